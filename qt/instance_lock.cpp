#include "qt/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace lk {

QString HistoryLockPath(const QString& history_path) {
  const QFileInfo info(history_path);
  const QString folder = info.absolutePath();
  const QString real = QFileInfo(folder).canonicalFilePath();
  return QDir(real.isEmpty() ? folder : real).filePath(info.fileName() + QStringLiteral(".lock"));
}

InstanceLock::InstanceLock(QString path, QString holder)
    : path_(std::move(path)), holder_(std::move(holder)) {}

InstanceLock::~InstanceLock() {
  // The file stays: removing it would let a process that opened it meanwhile lock a name
  // that is no longer there. Closing lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Outcome InstanceLock::Acquire() {
  if (fd_ >= 0) return Outcome::kHeld;
  const QByteArray name = QFile::encodeName(path_);
  // Never through a link: the lock is this folder's own file.
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0 && errno == EACCES) {
    // A lock file this user may only read still locks: the lock is the file's, not its text.
    fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  }
  if (fd < 0) {
    failure_ = std::strerror(errno);
    return Outcome::kNoPlace;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    failure_ = "it is not a regular file";
    ::close(fd);
    return Outcome::kNoPlace;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) {
      ReadHolder();
      return Outcome::kTaken;
    }
    failure_ = std::strerror(reason);
    return Outcome::kNoPlace;
  }
  fd_ = fd;
  // Who holds it, for the refusal another process gives: written over the old text first and
  // then cut to length, so that a reader never sees an empty lock while it is held.
  const QByteArray text = holder_.toUtf8() + ' ' + QByteArray::number(::getpid()) + '\n';
  if (::pwrite(fd_, text.constData(), static_cast<std::size_t>(text.size()), 0) == text.size()) {
    ::ftruncate(fd_, text.size());
  }
  return Outcome::kHeld;
}

void InstanceLock::ReadHolder() {
  // A holder that has just taken the lock writes its name straight after; a moment's patience
  // gives the name instead of none.
  for (int attempt = 0; attempt < 20; ++attempt) {
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
      QByteArray line = file.read(256);
      line = line.left(line.indexOf('\n')).trimmed();
      const qsizetype space = line.lastIndexOf(' ');
      bool ok = false;
      const qint64 pid = space > 0 ? line.mid(space + 1).toLongLong(&ok) : 0;
      if (ok && pid > 0) {
        holder_seen_ = QString::fromUtf8(line.left(space));
        holder_pid_seen_ = pid;
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  holder_seen_.clear();
  holder_pid_seen_ = 0;
}

}  // namespace lk
