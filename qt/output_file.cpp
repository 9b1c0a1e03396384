#include "qt/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace lk {

namespace {

// Writes into what is already there; a device or a pipe cannot be replaced by a rename, and
// must not be: /dev/null renamed over is every program's loss.
std::optional<std::string> WriteInto(const QString& path, const QByteArray& bytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = n < 0 ? std::strerror(errno) : "nothing could be written";
      ::close(fd);
      return reason;
    }
    data += n;
    left -= n;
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

std::optional<std::string> WriteOutputFile(const QString& path, const QByteArray& bytes) {
  struct stat st;
  const bool there = ::stat(QFile::encodeName(path).constData(), &st) == 0;
  // A folder is left to the save, which names the fault as for any path it cannot write.
  if (there && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return WriteInto(path, bytes);
  return Replace(path, bytes);
}

}  // namespace lk
