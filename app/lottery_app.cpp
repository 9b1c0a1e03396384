#include "app/lottery_app.h"

#include <signal.h>
#include <sys/types.h>

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <utility>

#include "core/draw_store.h"
#include "ui/lottery_window.h"
#include "ui/program_state.h"
#include "ui/qt/bundled_font.h"
#include "ui/qt/history_file.h"
#include "ui/qt/host_window.h"
#include "views/window_factory.h"

namespace lk {

QString InstanceLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/") + QCoreApplication::applicationName() + QStringLiteral(".lock");
}

LotteryApp::LotteryApp(std::string name) : name_(std::move(name)) {}

LotteryApp::~LotteryApp() = default;

bool LotteryApp::AcquireInstanceLock() {
  lock_ = std::make_unique<QLockFile>(InstanceLockPath());
  // Held for the whole run, so never stale by age; a lock left by a crashed instance is
  // still recognised as stale from its process id and removed by tryLock.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  if (lock_->error() != QLockFile::LockFailedError) {
    // No place to keep a lock: better to run unguarded than not at all.
    return true;
  }
  // A lock whose process is gone is left over from a crash and must not block the start.
  qint64 pid = 0;
  QString host_name;
  QString app_name;
  if (lock_->getLockInfo(&pid, &host_name, &app_name) && pid > 0 &&
      ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
    lock_->removeStaleLockFile();
    return lock_->tryLock(0);
  }
  return false;
}

int LotteryApp::Run() {
  if (!AcquireInstanceLock()) return 0;

  QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) return 0;
  ApplyClassicLook(*app);
  QApplication::setQuitOnLastWindowClosed(false);

  const QString data_dir = UserDataDir();
  HistoryLoad history = LoadHistory(data_dir);
  ProgramState state(std::move(history.store));
  HistoryFile saver(data_dir);

  HostWindow host;
  {
    WindowContext context(state, host, MakeProgramWindow, &BundledFont(), &saver);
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
