// The report of a whole draw history as PDF: a page naming the history, one page per program
// window with its picture, the fairness report, and the check of tickets when given.
#ifndef LK_QT_HISTORY_REPORT_H_
#define LK_QT_HISTORY_REPORT_H_

#include <QByteArray>
#include <QDate>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/draw_store.h"
#include "core/tickets.h"
#include "qt/offscreen_render.h"

namespace lk {

struct ReportRequest {
  std::string history_name;         // how the first page names the history
  std::optional<std::string> date;  // YYYY-MM-DD or YYYY-MM-DD/K: the date windows' draw
  QDate made = QDate::currentDate();
  // The player's tickets, checked against the whole history on the last pages; none: no such
  // pages. `tickets_name` names where they came from.
  std::vector<TicketLine> tickets;
  std::string tickets_name;
};

// One window's page: which window, in which state, and how its heading words the state.
struct ReportWindowPage {
  RenderRequest request;
  std::string title;                     // the window's own title
  std::string note;                      // the draw it shows, for a date window; empty otherwise
  std::optional<CheckedRender> checked;  // `request` as the plan checked it
};

// The windows in the main window's order (each window opened from a selection window right
// after it), each at `date` when it has a date cursor that reaches it. A RenderError when the
// date is malformed or no draw of the history.
std::variant<std::vector<ReportWindowPage>, RenderError> PlanReportWindows(
    const DrawStore& store, const std::optional<std::string>& date);

// The report's pages of text after the windows' pages: the fairness report, then the check of
// the tickets when there are any; each a heading and its lines.
struct ReportTextPart {
  std::string heading;
  std::vector<std::string> lines;
};
std::vector<ReportTextPart> ReportTextParts(const DrawStore& store, const ReportRequest& request);

// The report as PDF bytes, every window painted as `render` paints it and embedded at 1x
// without loss. Needs a QApplication. A RenderError for a date PlanReportWindows refuses.
std::variant<QByteArray, RenderError> MakeHistoryReport(const DrawStore& store,
                                                        const ReportRequest& request);
// The same over the windows PlanReportWindows planned for `request.date` on `store`, which it
// checked: nothing is checked twice.
std::variant<QByteArray, RenderError> MakeHistoryReport(
    const DrawStore& store, const ReportRequest& request,
    const std::vector<ReportWindowPage>& windows);

}  // namespace lk

#endif  // LK_QT_HISTORY_REPORT_H_
