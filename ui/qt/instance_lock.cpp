#include "ui/qt/instance_lock.h"

#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <utility>

namespace lk {

QString InstanceLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/") + QCoreApplication::applicationName() + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(QString path) : lock_(std::make_unique<QLockFile>(std::move(path))) {
  // Held for the whole run, so never stale by age; a lock left by a crashed instance is
  // still recognised as stale from its process id.
  lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::Acquire() {
  if (lock_->tryLock(0)) return Outcome::kHeld;
  if (lock_->error() != QLockFile::LockFailedError) return Outcome::kNoPlace;
  // A lock whose process is gone is left over from a crash and must not block the start.
  qint64 pid = 0;
  QString host_name;
  QString app_name;
  if (lock_->getLockInfo(&pid, &host_name, &app_name) && pid > 0 &&
      ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
    lock_->removeStaleLockFile();
    if (lock_->tryLock(0)) return Outcome::kHeld;
  }
  return Outcome::kTaken;
}

}  // namespace lk
