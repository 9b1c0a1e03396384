#include "qt/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace lk {

namespace {

// Writes all of `bytes` to `fd`: 0, or the errno of the failure (EIO for a write of nothing).
int WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    data += n;
    left -= n;
  }
  return 0;
}

// Writes into what is already there; a device or a pipe cannot be replaced by a rename, and
// must not be: /dev/null renamed over is every program's loss.
std::optional<std::string> WriteInto(const QString& path, const QByteArray& bytes,
                                     PipeReader reader) {
  const int wait = reader == PipeReader::kWait ? 0 : O_NONBLOCK;
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | wait);
  if (fd < 0) {
    if (errno == ENXIO && wait != 0) return std::string("no program is reading from it");
    return std::strerror(errno);
  }
  if (wait != 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  // SIGPIPE held back while writing, and one that came taken away after: a reader gone is
  // told as EPIPE.
  sigset_t pipe_signal;
  sigset_t old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  const int failure = WriteAll(fd, bytes);
  if (failure == EPIPE) {
    const timespec no_wait{};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  if (failure != 0) {
    ::close(fd);
    return std::strerror(failure);
  }
  if (::close(fd) != 0 && errno != EINTR) return std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> Replace(const QString& path, const QByteArray& bytes) {
  // QSaveFile keeps an existing file's permissions and gives a new one the umask's.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  errno = 0;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const std::string reason = errno != 0 ? std::strerror(errno) : file.errorString().toStdString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString().toStdString();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteOutputFile(const QString& path, const QByteArray& bytes,
                                           PipeReader reader) {
  struct stat st;
  const bool there = ::stat(QFile::encodeName(path).constData(), &st) == 0;
  // A folder is left to the save, which names the fault as for any path it cannot write.
  if (there && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return WriteInto(path, bytes, reader);
  return Replace(path, bytes);
}

}  // namespace lk
