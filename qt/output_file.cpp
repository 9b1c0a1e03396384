#include "qt/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qt/native_path.h"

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
  const int fd = ::open(NativePath(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | wait);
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

// The mode a new file gets here: 0666 less the umask, read without changing it (another thread
// may be creating files meanwhile).
mode_t NewFileMode() {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned mask = 0;
      if (std::sscanf(line, "Umask: %o", &mask) == 1) {
        std::fclose(status);
        return 0666 & ~static_cast<mode_t>(mask);
      }
    }
    std::fclose(status);
  }
  return 0644;
}

// Replaces (or makes) the file at `path` whole: the bytes go to a new file beside it, synced,
// which is then renamed over it; the replaced file's mode is kept. (Through a link, the file it
// names is replaced.)
std::optional<std::string> Replace(const QString& path, const QByteArray& bytes) {
  QByteArray target = NativePath(path);
  if (char* real = ::realpath(target.constData(), nullptr)) {
    target = QByteArray(real);
    std::free(real);
  }
  struct stat st;
  const mode_t mode = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode)
                          ? (st.st_mode & 07777)
                          : NewFileMode();
  QByteArray staged =
      NativePath(SideFilePath(PathFromNative(target), QStringLiteral(".XXXXXX"), 7));
  const int fd = ::mkostemp(staged.data(), O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  int failure = ::fchmod(fd, mode) != 0 ? errno : WriteAll(fd, bytes);
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0 && ::rename(staged.constData(), target.constData()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(staged.constData());
    return std::strerror(failure);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WriteOutputFile(const QString& path, const QByteArray& bytes,
                                           PipeReader reader) {
  struct stat st;
  const bool there = ::stat(NativePath(path).constData(), &st) == 0;
  // A folder is left to the save, which names the fault as for any path it cannot write.
  if (there && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return WriteInto(path, bytes, reader);
  return Replace(path, bytes);
}

}  // namespace lk
