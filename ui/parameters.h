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

// "Number to Test": TestedNumber := n, then the redraw of the open window.
void ChooseTestedNumber(WindowContext& context, LotteryWindow& window, int n);
// "Draws to Test": DrawsToTest := `selector` (a draws window's), then the redraw of the open
// window; an unknown selector changes nothing.
void ChooseDrawsToTest(WindowContext& context, LotteryWindow& window, int selector);
// "Number DN" / "Number UP": TestedNumber one down (step < 0) or up, then the redraw of the
// open window.
void StepTestedNumber(WindowContext& context, LotteryWindow& window, int step);
// A draws window's button: DrawsToTest := `selector`, then InvalidateView whatever the state.
void PressDrawsButton(WindowContext& context, LotteryWindow& window, int selector);

}  // namespace lk

#endif  // LK_UI_PARAMETERS_H_
