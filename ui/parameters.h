// The two analysis parameters, TestedNumber and DrawsToTest: how they step and how a change
// reaches the open window.
#ifndef LK_UI_PARAMETERS_H_
#define LK_UI_PARAMETERS_H_

namespace lk {

class LotteryWindow;
class WindowContext;

// One down with wrap-around: 1 or less becomes 39.
int TestedNumberDown(int number);
// One up with wrap-around: 39 or more becomes 1.
int TestedNumberUp(int number);

// Commands 601..639: TestedNumber := the number of the item, then the redraw of the open window.
void OnChooseTestedNumber(WindowContext& context, LotteryWindow& window, int id);
// Commands 101..106: DrawsToTest := the window the item chooses, then the redraw of the open
// window.
void OnChooseDrawsToTest(WindowContext& context, LotteryWindow& window, int id);
// Children 1015 and 1016: TestedNumber one down or up, then the redraw of the open window.
void OnStepTestedNumber(WindowContext& context, LotteryWindow& window, int id);
// Children 717..721: DrawsToTest := the window the button chooses, then InvalidateView
// whatever the state.
void OnDrawsButton(WindowContext& context, LotteryWindow& window, int id);

}  // namespace lk

#endif  // LK_UI_PARAMETERS_H_
