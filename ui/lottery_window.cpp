#include "ui/lottery_window.h"

#include <algorithm>
#include <utility>

#include "core/random_numbers.h"
#include "ui/command_table.h"

namespace lk {

namespace {

inline constexpr Point kLogoAt{227, 35};
inline constexpr Rect kViewRect{3, 3, 637, 394};

// The main window's buttons, in the order they are created.
std::vector<ButtonSpec> MainWindowButtons() {
  return {
      {kIdFrequencyAnalyses, "Frequency Analyses", 10, 260, 229, 35},
      {kIdRegressionAnalyses, "Regression Analyses", 30, 295, 229, 35},
      {kIdConjunctionAnalyses, "Conjunction Analyses", 50, 330, 229, 35},
      {kIdOverdueChart, "'OVERDUE' Chart", 70, 365, 229, 35},
      {kIdFrequencyChart, "Frequency Chart", 90, 400, 229, 35},
      {kIdPatterns, "Patterns", 399, 260, 229, 35},
      {kIdSkipTable, "Skipping Habit Table", 379, 295, 229, 35},
      {kIdArchives, "Archives and Trend Analyses", 359, 330, 229, 35},
      {kIdEnterData, "Enter New or Change Old Data", 339, 365, 229, 35},
      {kIdRandomGenerator, "Random Generator", 319, 400, 229, 35},
      {kIdExitProgram, "Exit Program", 259, 260, 120, 70},
  };
}

}  // namespace

LotteryWindow::LotteryWindow(WindowContext& context, LotteryWindow* parent, AppState state)
    : context_(context),
      parent_(parent),
      title_(WindowOf(state).title),
      menu_name_(WindowOf(state).menu) {
  canvas_.SetFont(context.ViewFont());
  context.State().AppState = state;
}

LotteryWindow::~LotteryWindow() = default;

void LotteryWindow::Paint(Canvas& dc) {
  if (logo_) dc.DrawBitmap(kLogoAt.x, kLogoAt.y, *logo_);
}

void LotteryWindow::OnLeftButtonDown(int /*x*/, int /*y*/) {}

void LotteryWindow::InternalRedraw(int /*command*/) {}

bool LotteryWindow::OverrideCommand(CommandKind /*kind*/, int /*id*/) { return false; }

void LotteryWindow::InvalidateView() { context_.System().Invalidate(*this, kViewRect); }

void LotteryWindow::GrayMainMenu() {
  SetMenuItemEnabled(kCmdAbout, false);
  for (int id = kCmdHelpFirst; id <= kCmdHelpLast; ++id) SetMenuItemEnabled(id, false);
}

void LotteryWindow::SetMenuItemEnabled(int command, bool enabled) {
  context_.System().SetMenuItemEnabled(*this, command, enabled);
}

bool LotteryWindow::IsMenuItemEnabled(int command) const {
  return context_.System().IsMenuItemEnabled(*this, command);
}

Canvas& LotteryWindow::BeginRedraw() {
  canvas_.ClearClip();
  canvas_.SetBkColor(colors::kLightGrey);
  return canvas_;
}

void LotteryWindow::EndRedraw() { context_.System().Present(*this); }

void LotteryWindow::Close() { context_.CloseWindow(*this); }

ProgramState& LotteryWindow::State() { return context_.State(); }

WindowContext::WindowContext(ProgramState& state, WindowSystem& system, WindowFactory factory,
                             const Font* font, HistorySaver* saver)
    : state_(state), system_(system), factory_(std::move(factory)), font_(font), saver_(saver) {}

WindowContext::~WindowContext() {
  // Take every window off the screen first, so the window system keeps no dangling window.
  while (!windows_.empty()) {
    system_.DestroyWindow(*windows_.back());
    windows_.pop_back();
  }
}

LotteryWindow& WindowContext::CreateMainWindow(std::unique_ptr<Bitmap> logo) {
  auto main = std::make_unique<LotteryWindow>(*this, nullptr, AppState::kMain);
  for (ButtonSpec& button : MainWindowButtons()) main->AddButton(std::move(button));
  main->SetLogo(std::move(logo));
  DrawRandomSet(state_.RandomNumbers, TimeOfDaySeed());
  state_.TestedNumber = 1;
  LotteryWindow& window = *main;
  windows_.insert(windows_.begin(), std::move(main));
  system_.CreateWindow(window);
  return window;
}

LotteryWindow* WindowContext::MainWindow() {
  return windows_.empty() || windows_.front()->Parent() != nullptr ? nullptr
                                                                   : windows_.front().get();
}

LotteryWindow* WindowContext::Topmost() {
  return windows_.empty() ? nullptr : windows_.back().get();
}

LotteryWindow* WindowContext::OpenWindow(AppState state, LotteryWindow* parent) {
  std::unique_ptr<LotteryWindow> window = factory_(*this, state, parent);
  if (!window) return nullptr;
  LotteryWindow* opened = window.get();
  windows_.push_back(std::move(window));
  system_.CreateWindow(*opened);
  return opened;
}

void WindowContext::CloseWindow(LotteryWindow& window) {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const auto& open) { return open.get() == &window; });
  if (it == windows_.end()) return;
  const bool ends_program = it == windows_.begin();
  // Windows opened over this one go with it, the topmost first.
  const auto keep = static_cast<std::size_t>(it - windows_.begin());
  while (windows_.size() > keep) {
    std::unique_ptr<LotteryWindow> closing = std::move(windows_.back());
    windows_.pop_back();
    system_.DestroyWindow(*closing);
    // A handler of this window may still be on the stack (a button that closes its window).
    if (dispatch_depth_ > 0) retired_.push_back(std::move(closing));
  }
  if (ends_program) system_.QuitProgram();
}

void WindowContext::Dispatch(LotteryWindow& window, CommandKind kind, int id) {
  ++dispatch_depth_;
  if (!window.OverrideCommand(kind, id)) {
    if (const CommandEntry* entry = FindSharedCommand(kind, id)) entry->handler(*this, window, id);
  }
  if (--dispatch_depth_ == 0) retired_.clear();
}

void WindowContext::SendToMainWindow(int command) {
  if (LotteryWindow* target = Topmost()) Dispatch(*target, CommandKind::kCommand, command);
}

HistoryReplaced WindowContext::ReplaceHistory(DrawStore store) {
  HistoryReplaced outcome;
  // On the disk before anything in memory changes, so a failed write leaves the run as it was.
  if (saver_ != nullptr) {
    outcome = saver_->Replace(store);
    if (outcome.error) return outcome;
  }
  state_.store = std::move(store);
  state_.RecentDraws = state_.store.BuildRecentDraws();
  state_.cursor = DateCursor{};  // each selection window sets its own when it opens
  for (const auto& window : windows_) window->InvalidateView();
  return outcome;
}

}  // namespace lk
