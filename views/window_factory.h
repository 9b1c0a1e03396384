// Builds the program window of each AppState: the one place that knows every window class.
#ifndef LK_VIEWS_WINDOW_FACTORY_H_
#define LK_VIEWS_WINDOW_FACTORY_H_

#include <memory>

#include "ui/lottery_window.h"
#include "ui/window_table.h"

namespace lk {

// The window class of `state`'s row in the window table, constructed with `parent`; null for
// kMain, which only start-up builds.
std::unique_ptr<LotteryWindow> MakeProgramWindow(WindowContext& context, AppState state,
                                                 LotteryWindow* parent);

}  // namespace lk

#endif  // LK_VIEWS_WINDOW_FACTORY_H_
