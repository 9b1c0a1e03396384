// The two analysis parameters, TestedNumber and DrawsToTest: how they step and what each
// button and menu item makes of them.
#ifndef LK_UI_PARAMETERS_H_
#define LK_UI_PARAMETERS_H_

namespace lk {

class LotteryWindow;
class WindowContext;

// One down with wrap-around: 1 or less becomes 39.
int TestedNumberDown(int number);
// One up with wrap-around: 39 or more becomes 1.
int TestedNumberUp(int number);

// "Number to Test": TestedNumber := n, the open windows told.
void ChooseTestedNumber(WindowContext& context, int n);
// "Draws to Test": DrawsToTest := `selector` (a draws window's), the open windows told; an
// unknown selector changes nothing.
void ChooseDrawsToTest(WindowContext& context, int selector);
// "Number DN" / "Number UP": TestedNumber one down (step < 0) or up, the open windows told.
void StepTestedNumber(WindowContext& context, int step);
// A draws window's button: DrawsToTest := `selector`, then `window`'s view repainted whatever
// the state, the open windows told.
void PressDrawsButton(WindowContext& context, LotteryWindow& window, int selector);

}  // namespace lk

#endif  // LK_UI_PARAMETERS_H_
