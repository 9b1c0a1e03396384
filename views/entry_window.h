// EntryWindow: the entry program window, where the five numbers of the next draw or
// of one of the last 208 draws are picked on a grid of 1..39 and saved.
#ifndef LK_VIEWS_ENTRY_WINDOW_H_
#define LK_VIEWS_ENTRY_WINDOW_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/draw_store.h"
#include "raster/canvas.h"
#include "ui/entered_draw.h"
#include "ui/lottery_window.h"
#include "ui/program_state.h"

namespace lk {

// A press x that lies on no cell: computing with it applies no press.
inline constexpr int kNoPress = 1000;

// Whether the boxes hold a draw that can be saved: all five filled.
enum class EntryValidity { kValid, kInvalid };

// The area a press must fall in to reach the number grid: x 54..299, y 143..410.
bool IsEntryPressArea(int x, int y);

// The number whose grid cell a press at (pick_x, pick_y) lies on, located by truncating
// division toward zero; 0 for an empty cell of the last column or a point off the grid.
int EntryPressNumber(int pick_x, int pick_y);

// Column 0..5 and row 0..6 of number n (1..39) in the grid, which runs down the columns.
Point EntryCell(int n);

// The box text of v: four characters, " 12 ", "  7 ", "  0 " for an empty box.
std::string EntryBoxText(int v);

// What one EntryRedraw shows, the pending press applied.
struct EntryResult {
  EntryBoxes numbers{};  // after the toggle, ascending, empty boxes first
  int erased = 0;        // the number just deselected, whose mark is wiped; 0 none
  EntryValidity validity = EntryValidity::kInvalid;  // invalid while a box is empty
};

// Applies the press at (pick_x, pick_y) to `boxes`: a selected number is deselected, another
// goes into the first empty box (refused when none is), then the boxes are sorted.
EntryResult ComputeEntry(const EntryBoxes& boxes, int pick_x, int pick_y);

// The static part: frame, instruction panel, texts, `date_text`, entry boxes, number grid.
void PaintEntryStatic(Canvas& dc, const std::string& date_text);
// The dynamic part: the wiped mark, the box texts, the red marks and the validity message.
void PaintEntry(Canvas& dc, const EntryResult& r);

class EntryWindow : public LotteryWindow {
 public:
  EntryWindow(WindowContext& context, LotteryWindow* parent);
  // Static part, then the boxes, marks and message as they stand; changes nothing.
  void Paint(Canvas& dc) override;
  // A press on the grid area records it and redraws it as kEntry does; others do
  // nothing.
  void OnLeftButtonDown(int x, int y) override;
  // kEntry: applies the recorded press and draws the dynamic part outside a paint.
  void InternalRedraw(ViewRedraw redraw) override;
  // "Save New Data and Exit": saves a valid entry and goes back to the selection.
  bool OnAction(const Action& action) override;
  // Typed numbers: digits, then a space or a comma, pick or drop the number as a click on it
  // does; Backspace takes back a digit or the last typed number; Enter presses "Save".
  bool OnKey(const KeyPress& key) override;
  // A number's cell: whether it is picked; an entry box: what it holds.
  std::string TooltipAt(int x, int y) override;
  // The digits typed of a number not yet ended.
  const std::string& Typed() const { return typed_; }
  // The boxes as they stand, and whether they can be saved.
  const EntryBoxes& Boxes() const { return boxes_; }
  EntryValidity Validity() const { return validity_; }
  // Where the last press fell; (0, 0) before any.
  Point LastPress() const { return press_; }
  // Puts `boxes` in the boxes, as if picked one by one; the caller repaints.
  void SetBoxes(const EntryBoxes& boxes);

 private:
  // Ends the number being typed: a number of 1..39 is clicked; false for any other.
  bool TakeTyped();
  // Shows what is being typed, or why a number was not taken, by the entry boxes.
  void Tell(const std::string& text);
  // Applies the recorded press and draws the dynamic part outside a paint.
  void RedrawPress();
  // Applies the recorded press to the entry boxes and draws the dynamic part on `dc`.
  void ApplyPress(Canvas& dc);
  // Stores the entry; on success closes as "Exit without Saving" does, else says why.
  void SaveAndExit();

  EntryBoxes boxes_{};
  EntryValidity validity_ = EntryValidity::kInvalid;
  Point press_{0, 0};  // the press a redraw applies
  std::string typed_;
  // The numbers typed whose click changed the boxes, the last one last: what Backspace undoes.
  std::vector<int> typed_numbers_;
};

}  // namespace lk

#endif  // LK_VIEWS_ENTRY_WINDOW_H_
