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
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "qt/native_path.h"

namespace lk {

namespace {

std::string OtherOwner(uid_t uid) {
  return "it belongs to another user (uid " + std::to_string(uid) + ")";
}

// The file `path` names in the end: links followed, also a link to a file not there yet, and
// its folder as it really is. Every name of one file gives the same answer.
QString RealFile(const QString& path) {
  QString at = path;
  for (int hops = 0; hops < 40; ++hops) {
    char target[4096];
    const ssize_t n = ::readlink(NativePath(at).constData(), target, sizeof target - 1);
    if (n <= 0) break;
    const QString next = PathFromNative(QByteArray(target, n));
    at = next.startsWith(QLatin1Char('/')) ? next : FolderOf(at) + QLatin1Char('/') + next;
  }
  const QString name = at.mid(at.lastIndexOf(QLatin1Char('/')) + 1);
  char* real = ::realpath(NativePath(FolderOf(at)).constData(), nullptr);
  if (real == nullptr) return at;
  QString folder = PathFromNative(QByteArray(real));
  std::free(real);
  return (folder == QStringLiteral("/") ? folder : folder + QLatin1Char('/')) + name;
}

}  // namespace

QString HistoryLockPath(const QString& history_path) {
  return SideFilePath(RealFile(history_path), QStringLiteral(".lock"), 5);
}

std::string PlainText(const QByteArray& bytes) {
  std::string out;
  for (const QChar c : QString::fromUtf8(bytes)) {
    if (c.isPrint() || c == QLatin1Char(' ')) {
      out += QString(c).toStdString();
    } else {
      out += '?';
    }
  }
  return out;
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
  const QByteArray name = NativePath(path_);
  // Never through a link: the lock is this folder's own file.
  int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  int reason = errno;
  if (fd < 0 && reason == EACCES) {
    // A lock file this user may only read still locks: the lock is the file's, not its text.
    fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    // None there to read: the folder is what may not be written.
    if (fd < 0 && errno != ENOENT) reason = errno;
  }
  if (fd < 0) {
    struct stat st;
    if (reason == ELOOP && ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
      failure_ = "it is a symbolic link, and a lock is never taken through one";
    } else if (reason == EISDIR) {
      failure_ = "it is a folder, not a lock file";
    } else if (reason == ENOENT && ::stat(NativePath(FolderOf(path_)).constData(), &st) != 0) {
      failure_ = "its folder " + ShownPath(FolderOf(path_)) + " does not exist";
    } else if (reason == EACCES && ::lstat(name.constData(), &st) == 0 &&
               st.st_uid != ::geteuid()) {
      failure_ = OtherOwner(st.st_uid) + " and cannot be opened: " + std::strerror(reason);
    } else {
      failure_ = std::strerror(reason);
    }
    return Outcome::kNoPlace;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    failure_ = "it is not a regular file";
    ::close(fd);
    return Outcome::kNoPlace;
  }
  // Another user's lock file (not root's) is no lock: its owner may remove it at any moment and
  // a second writer would then lock a new file of the same name.
  if (st.st_uid != ::geteuid() && st.st_uid != 0 && ::geteuid() != 0) {
    failure_ = OtherOwner(st.st_uid);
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
    const int fd =
        ::open(NativePath(path_).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      QByteArray line(256, Qt::Uninitialized);
      const ssize_t got = ::read(fd, line.data(), static_cast<std::size_t>(line.size()));
      ::close(fd);
      line.truncate(got > 0 ? got : 0);
      line = line.left(line.indexOf('\n')).trimmed();
      const qsizetype space = line.lastIndexOf(' ');
      bool ok = false;
      const qint64 pid = space > 0 ? line.mid(space + 1).toLongLong(&ok) : 0;
      if (ok && pid > 0) {
        // Any text at all may be there: only what can be shown as plain text is kept.
        holder_seen_ = QString::fromStdString(PlainText(line.left(space)));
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
