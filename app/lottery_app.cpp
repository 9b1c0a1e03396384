#include "app/lottery_app.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <utility>

#include "core/draw_store.h"
#include "qt/bundled_font.h"
#include "qt/dialogs.h"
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
  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) return 0;

  const QString data_dir = UserDataDir();
  // The lock lives beside the history it guards, in the user's own folder.
  if (!data_dir.isEmpty()) QDir().mkpath(data_dir);
  lock_ = std::make_unique<InstanceLock>(
      data_dir.isEmpty() ? QString() : HistoryLockPath(HistoryFilePath(data_dir)),
      QString::fromUtf8(kAnalyzerHolder));
  // With no place to keep a lock it is better to run unguarded than not at all.
  if (!data_dir.isEmpty() && lock_->Acquire() == InstanceLock::Outcome::kTaken) {
    // A second analyzer stops without a word; anything else holding the history is named.
    if (lock_->Holder().isEmpty() || lock_->Holder() == QString::fromUtf8(kAnalyzerHolder)) {
      return 0;
    }
    ApplyClassicLook(*app);
    ShowMessageBox(nullptr, QStringLiteral("Larkstead 'Vorrel 5' Lottery Analyzer"),
                   QStringLiteral("The draw history is being written by %1 (process %2). Start "
                                  "the Lottery Analyzer again when it has finished.")
                       .arg(lock_->Holder())
                       .arg(lock_->HolderPid()));
    return 1;
  }

  ApplyClassicLook(*app);
  QApplication::setQuitOnLastWindowClosed(false);

  HistoryLoad history = LoadHistory(data_dir);
  ProgramState state(std::move(history.store));
  HistoryFile saver(data_dir);
  saver.KeepDamagedAs(history.damaged_copy);

  HostWindow host;
  host.RestoreZoom();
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
