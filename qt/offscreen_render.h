// Paints one program window offscreen in a chosen state through the window family's own
// commands, and grabs its client area as the analyzer shows it.
#ifndef LK_QT_OFFSCREEN_RENDER_H_
#define LK_QT_OFFSCREEN_RENDER_H_

#include <QImage>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/draw_store.h"
#include "core/random_numbers.h"

namespace lk {

// The windows that can be rendered, by their command-line names, in the program's order.
const std::vector<std::string>& RenderWindowNames();

// Which window in which state.
struct RenderRequest {
  std::string window;               // one of RenderWindowNames()
  int tested_number = 1;            // TestedNumber, 1..39
  std::optional<int> draws;         // 208, 104, 52, 26 or 13: the draws window
  std::optional<std::string> date;  // YYYY-MM-DD, the date windows' selected draw
  std::optional<Ticket> ticket;     // RandomNumbers, five distinct 1..39
};

// Why a request cannot be rendered; every such fault is the caller's usage.
struct RenderError {
  std::string message;
  // The request is well formed but does not fit the history (a date that is no draw, or out of
  // the window's reach) or the paint failed: bad data rather than bad usage.
  bool bad_data = false;
};

class CheckedRender;

// The request checked against `store` without painting: a RenderError for an unknown window,
// parameters out of range, a date that is no draw (naming the nearest) or that the window
// cannot reach, or --date / --ticket on a window that has no such part. Else the request as
// checked, with the draw its date names, for RenderWindow to paint without a second check.
std::variant<CheckedRender, RenderError> CheckRender(const DrawStore& store,
                                                     const RenderRequest& request);
// The same check, for a caller that only asks whether the request would paint.
std::optional<RenderError> CheckRenderRequest(const DrawStore& store, const RenderRequest& request);

// A request CheckRender found good against one history. Only CheckRender makes one.
class CheckedRender {
 public:
  const RenderRequest& Request() const { return request_; }
  // The draw the request's date names, for a dated request.
  std::optional<int> DateDraw() const { return date_draw_; }

 private:
  friend std::variant<CheckedRender, RenderError> CheckRender(const DrawStore& store,
                                                              const RenderRequest& request);
  CheckedRender(RenderRequest request, std::optional<int> date_draw)
      : request_(std::move(request)), date_draw_(date_draw) {}

  RenderRequest request_;
  std::optional<int> date_draw_;
};

// Opens the requested window over a fresh main window on `store`, the history it was checked
// against, through its real commands (main buttons, button 1020, the cursor, tested-number and
// draws commands), lets every paint run and returns the client area, 638 x 440 RGB32. Needs a
// QApplication.
std::variant<QImage, RenderError> RenderWindow(const DrawStore& store,
                                               const CheckedRender& checked);
// CheckRender, then RenderWindow.
std::variant<QImage, RenderError> RenderWindow(const DrawStore& store,
                                               const RenderRequest& request);

}  // namespace lk

#endif  // LK_QT_OFFSCREEN_RENDER_H_
