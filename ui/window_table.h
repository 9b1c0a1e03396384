// The fourteen windows of the program in one table: each AppState with its window class,
// title, menu resource and the button (in which state) that opens it.
#ifndef LK_UI_WINDOW_TABLE_H_
#define LK_UI_WINDOW_TABLE_H_

#include <span>

namespace lk {

// Which program window is open: the main window alone, one first-level window over it, or a
// second-level window over the selection window that opened it.
enum class AppState : int {
  kMain = 0,
  kFrequency = 1,
  kRegression = 2,
  kConjunction = 3,
  kOverdue = 4,
  kChartSelect = 5,
  kPatterns = 6,
  kEntrySelect = 7,
  kGraphSelect = 8,
  kSkipTable = 9,
  kRandom = 10,
  kFrequencyChart = 11,
  kTrendGraph = 12,
  kEntry = 13,
};

// Whether a second-level window grays its selection window's "Go Back" and "Go Forward".
enum class CursorMenu { kKept, kGrayed };

struct WindowRow {
  AppState state;
  const char* window_class;  // the class the factory builds for the state
  const char* title;
  const char* menu;      // menu resource
  AppState opened_from;  // the state whose window opens it; kMain's own row: kMain
  int opener;            // the child id that opens it there; 0: start-up
  // Second-level windows: the selection window's help item grayed while this one is open,
  // and whether its cursor items are grayed too. First-level windows gray the main menu.
  int grays_help = 0;
  CursorMenu grays_cursor = CursorMenu::kKept;
};

// Every row, in AppState order (row i has state i).
std::span<const WindowRow> WindowTable();
// The row of `state`.
const WindowRow& WindowOf(AppState state);
// The window that child `id` opens from the window of `from`, or null when it opens none.
const WindowRow* WindowOpenedBy(AppState from, int id);
// True for the second-level windows (opened over a selection window).
bool IsSecondLevel(AppState state);

}  // namespace lk

#endif  // LK_UI_WINDOW_TABLE_H_
