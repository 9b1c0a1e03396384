// Builds the program window of each AppState: the one place that knows every window class.
#ifndef LK_VIEWS_WINDOW_FACTORY_H_
#define LK_VIEWS_WINDOW_FACTORY_H_

#include <memory>
#include <string>

#include "ui/lottery_window.h"

namespace lk {

// The window class of `app_state` (1..13), constructed with `parent` and `title`; null for
// any other state.
std::unique_ptr<LotteryWindow> MakeProgramWindow(WindowContext& context, int app_state,
                                                 LotteryWindow* parent, std::string title);

}  // namespace lk

#endif  // LK_VIEWS_WINDOW_FACTORY_H_
