// The application object: refuses a second instance, loads the draw history, builds the
// program state and the main window, and runs the event loop.
#ifndef LK_APP_LOTTERY_APP_H_
#define LK_APP_LOTTERY_APP_H_

#include <memory>

namespace lk {

class InstanceLock;

class LotteryApp {
 public:
  // A QApplication must exist.
  LotteryApp();
  ~LotteryApp();
  LotteryApp(const LotteryApp&) = delete;
  LotteryApp& operator=(const LotteryApp&) = delete;

  // Runs the program until the main window is gone; 0 then, and at once with no window when
  // another instance already runs. 1 after a message when lottery-history is writing the
  // history.
  int Run();

 private:
  std::unique_ptr<InstanceLock> lock_;
};

}  // namespace lk

#endif  // LK_APP_LOTTERY_APP_H_
