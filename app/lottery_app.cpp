#include "app/lottery_app.h"

#include <QApplication>
#include <QTimer>
#include <utility>

#include "core/draw_store.h"
#include "qt/bundled_font.h"
#include "qt/history_file.h"
#include "qt/host_window.h"
#include "qt/instance_lock.h"
#include "ui/command_table.h"
#include "ui/lottery_window.h"
#include "ui/program_state.h"
#include "views/window_factory.h"

namespace lk {

LotteryApp::LotteryApp() = default;

LotteryApp::~LotteryApp() = default;

int LotteryApp::Run() {
  ReportWritesPastTheSizeLimit();
  lock_ = std::make_unique<InstanceLock>();
  // With no place to keep a lock it is better to run unguarded than not at all.
  if (lock_->Acquire() == InstanceLock::Outcome::kTaken) return 0;

  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) return 0;
  ApplyClassicLook(*app);
  QApplication::setQuitOnLastWindowClosed(false);

  const QString data_dir = UserDataDir();
  HistoryLoad history = LoadHistory(data_dir);
  ProgramState state(std::move(history.store));
  HistoryFile saver(data_dir);
  saver.KeepDamagedAs(history.damaged_copy);

  HostWindow host;
  {
    WindowContext context(state, host, MakeProgramWindow, FindSharedCommand, &BundledFont(),
                          &saver);
    LotteryWindow& main =
        context.CreateMainWindow(LoadBitmapResource(QStringLiteral(":/resources/logo.bmp")));
    if (history.warning) {
      // Shown once the main window is on the screen.
      const std::string text = *history.warning;
      QTimer::singleShot(0, &host, [&context, &host, &main, text] {
        if (context.MainWindow() == &main) host.ShowMessage(main, main.Title(), text);
      });
    }
    QApplication::exec();
  }
  return 0;
}

}  // namespace lk
