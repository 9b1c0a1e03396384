// What of the shared model changed: the open windows are told, and each repaints what it shows
// of it.
#ifndef LK_UI_MODEL_CHANGE_H_
#define LK_UI_MODEL_CHANGE_H_

namespace lk {

enum class ModelChange {
  kTestedNumber,   // TestedNumber
  kDrawsToTest,    // DrawsToTest, from the "Draws to Test" menu
  kRandomNumbers,  // the random ticket
  kDateCursor,     // the date cursor moved
  kHistory,        // the store, its working table and the date cursor replaced
};

}  // namespace lk

#endif  // LK_UI_MODEL_CHANGE_H_
