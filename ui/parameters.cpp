#include "ui/parameters.h"

#include "core/game.h"
#include "ui/command_ids.h"
#include "ui/draws_window.h"
#include "ui/lottery_window.h"

namespace lk {

namespace {

// The Skipping Habit Table redraws its table in place; every other window repaints its view.
void ShowParameterChange(WindowContext& context, LotteryWindow& window) {
  if (context.State().AppState == AppState::kSkipTable) {
    context.SendToTopmost(cm_SkipTableUpdate);
  } else {
    window.InvalidateView();
  }
}

}  // namespace

int TestedNumberDown(int number) { return number <= 1 ? kNumberCount : number - 1; }

int TestedNumberUp(int number) { return number >= kNumberCount ? 1 : number + 1; }

void ChooseTestedNumber(WindowContext& context, LotteryWindow& window, int n) {
  context.State().TestedNumber = n;
  ShowParameterChange(context, window);
}

void ChooseDrawsToTest(WindowContext& context, LotteryWindow& window, int selector) {
  const DrawsWindow* chosen = FindDrawsWindow(selector);
  if (chosen == nullptr) return;
  context.State().DrawsToTest = chosen->selector;
  ShowParameterChange(context, window);
}

void StepTestedNumber(WindowContext& context, LotteryWindow& window, int step) {
  int& number = context.State().TestedNumber;
  number = step < 0 ? TestedNumberDown(number) : TestedNumberUp(number);
  ShowParameterChange(context, window);
}

void PressDrawsButton(WindowContext& context, LotteryWindow& window, int selector) {
  const DrawsWindow* chosen = FindDrawsWindow(selector);
  if (chosen == nullptr) return;
  context.State().DrawsToTest = chosen->selector;
  window.InvalidateView();
}

}  // namespace lk
