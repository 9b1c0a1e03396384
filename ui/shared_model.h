// The shared model every program window reads: the history, its working table, the tested
// number, the draws window, the date cursor and the random ticket. A change made through its
// setters tells each listener what changed.
#ifndef LK_UI_SHARED_MODEL_H_
#define LK_UI_SHARED_MODEL_H_

#include <cstdint>
#include <vector>

#include "core/date_cursor.h"
#include "core/draw_store.h"
#include "core/random_numbers.h"
#include "ui/model_change.h"

namespace lk {

class ModelListener {
 public:
  virtual void OnModelChanged(ModelChange what) = 0;

 protected:
  ModelListener() = default;
  ~ModelListener() = default;
  ModelListener(const ModelListener&) = default;
  ModelListener& operator=(const ModelListener&) = default;
};

class SharedModel {
 public:
  explicit SharedModel(DrawStore s) : store(std::move(s)), RecentDraws(store.BuildRecentDraws()) {}
  // A copy takes the values, never the listeners: those listen to the model they registered with.
  SharedModel(const SharedModel& other)
      : store(other.store),
        RecentDraws(other.RecentDraws),
        TestedNumber(other.TestedNumber),
        DrawsToTest(other.DrawsToTest),
        cursor(other.cursor),
        RandomNumbers(other.RandomNumbers) {}
  SharedModel& operator=(const SharedModel& other) {
    if (this == &other) return *this;
    store = other.store;
    RecentDraws = other.RecentDraws;
    TestedNumber = other.TestedNumber;
    DrawsToTest = other.DrawsToTest;
    cursor = other.cursor;
    RandomNumbers = other.RandomNumbers;
    return *this;
  }
  ~SharedModel() = default;

  // The values, read directly where a paint needs them (no call in the way); a change made to
  // them directly is told with Changed.
  DrawStore store;
  RecentDrawTable RecentDraws;
  int TestedNumber = 1;    // 1..39
  int DrawsToTest = 0;     // a DrawsWindow selector, 1..6, set by each window that uses it
  DateCursor cursor;       // SelectedDraw, DrawLimit, RingCursor and the entry window's count
  Ticket RandomNumbers{};  // positions 0..4, distinct 1..39

  void SetTestedNumber(int n) {
    TestedNumber = n;
    Changed(ModelChange::kTestedNumber);
  }
  void SetDrawsToTest(int selector) {
    DrawsToTest = selector;
    Changed(ModelChange::kDrawsToTest);
  }
  // A new random ticket drawn with `seed`, in ascending order.
  void NewRandomNumbers(std::uint64_t seed) {
    DrawRandomSet(RandomNumbers, seed);
    SortRandomNumbers(RandomNumbers);
    Changed(ModelChange::kRandomNumbers);
  }
  // `s` the history: its working table rebuilt and the date cursor reset (each selection
  // window sets its own when it opens).
  void ReplaceHistory(DrawStore s) {
    store = std::move(s);
    RecentDraws = store.BuildRecentDraws();
    cursor = DateCursor{};
    Changed(ModelChange::kHistory);
  }
  // Tells every listener, in the order they registered.
  void Changed(ModelChange what) {
    // By index: a listener told may register another.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnModelChanged(what);
  }

  void AddListener(ModelListener& listener) { listeners_.push_back(&listener); }
  void RemoveListener(const ModelListener& listener) { std::erase(listeners_, &listener); }

 private:
  std::vector<ModelListener*> listeners_;
};

}  // namespace lk

#endif  // LK_UI_SHARED_MODEL_H_
