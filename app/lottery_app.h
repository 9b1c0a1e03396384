// The application object: refuses a second instance, loads the draw history, builds the
// program state and the main window, and runs the event loop.
#ifndef LK_APP_LOTTERY_APP_H_
#define LK_APP_LOTTERY_APP_H_

#include <memory>
#include <string>

namespace lk {

class InstanceLock;

class LotteryApp {
 public:
  // `name` is the application object's name; a QApplication must exist.
  explicit LotteryApp(std::string name);
  ~LotteryApp();
  LotteryApp(const LotteryApp&) = delete;
  LotteryApp& operator=(const LotteryApp&) = delete;

  const std::string& Name() const { return name_; }
  // Runs the program until the main window is gone; 0 in every case, also when another
  // instance already runs (then at once, with no window).
  int Run();

 private:
  std::string name_;
  std::unique_ptr<InstanceLock> lock_;
};

}  // namespace lk

#endif  // LK_APP_LOTTERY_APP_H_
