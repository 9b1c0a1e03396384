// The three date selection windows: a calendar with a date cursor over the archive.
#ifndef LK_VIEWS_DATE_SELECT_WINDOW_H_
#define LK_VIEWS_DATE_SELECT_WINDOW_H_

#include <string>

#include "core/date_cursor.h"
#include "ui/lottery_window.h"

namespace lk {

// What the three windows share: the buttons, the calendar paint, the cursor kind.
class DateSelectWindow : public LotteryWindow {
 public:
  void Paint(Canvas& dc) override;
  void InternalRedraw(int command) override;
  CursorKind Kind() const { return kind_; }

 protected:
  DateSelectWindow(WindowContext& context, LotteryWindow* parent, std::string title,
                   CursorKind kind, int app_state, const char* menu, const char* action_text);

 private:
  CursorKind kind_;
};

class ChartSelectWindow : public DateSelectWindow {
 public:
  ChartSelectWindow(WindowContext& context, LotteryWindow* parent, std::string title);
};

class EntrySelectWindow : public DateSelectWindow {
 public:
  EntrySelectWindow(WindowContext& context, LotteryWindow* parent, std::string title);
};

class GraphSelectWindow : public DateSelectWindow {
 public:
  GraphSelectWindow(WindowContext& context, LotteryWindow* parent, std::string title);
};

}  // namespace lk

#endif  // LK_VIEWS_DATE_SELECT_WINDOW_H_
