#include "qt/instance_lock.h"

#include <signal.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace lk {

namespace {

// How long a lock file may stay without a readable owner: an instance that is starting writes
// its process id straight after creating the file, so an empty lock is only that young.
constexpr qint64 kUnreadableGraceMs = 5000;

// Whether the lock at `path` belongs to no live instance: its process is gone, or it names no
// process at all and is older than the grace time. A live process that is not this program
// is recognised by QLockFile itself.
bool IsStale(QLockFile& lock, const QString& path) {
  qint64 pid = 0;
  QString host_name;
  QString app_name;
  if (lock.getLockInfo(&pid, &host_name, &app_name) && pid > 0) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  }
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return false;  // gone meanwhile: just try again
  const QDateTime changed = info.lastModified();
  return !changed.isValid() ||
         std::llabs(changed.msecsTo(QDateTime::currentDateTime())) > kUnreadableGraceMs;
}

}  // namespace

QString InstanceLockPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/") + QCoreApplication::applicationName() + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(QString path)
    : path_(std::move(path)), lock_(std::make_unique<QLockFile>(path_)) {
  // Held for the whole run, so never stale by age; a lock left by a crashed instance is
  // recognised from its content instead.
  lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::Acquire() {
  if (lock_->tryLock(0)) return Outcome::kHeld;
  if (lock_->error() != QLockFile::LockFailedError) return Outcome::kNoPlace;
  // Only one starting instance at a time may judge and remove a stale lock, so that none
  // removes the fresh lock another has just taken in its place. QLockFile guards its own
  // removal of stale locks with the same file.
  QLockFile judge(path_ + QStringLiteral(".rmlock"));
  if (!judge.tryLock(0)) return Outcome::kTaken;
  if (IsStale(*lock_, path_)) lock_->removeStaleLockFile();
  return lock_->tryLock(0) ? Outcome::kHeld : Outcome::kTaken;
}

}  // namespace lk
