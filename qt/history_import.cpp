#include "qt/history_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/draws_csv.h"
#include "qt/history_file.h"

namespace lk {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

DrawFileText ReadDrawFileAt(const QString& path, bool streams_too) {
  DrawFileText out;
  const std::string name = Text(path);
  // Without blocking: a FIFO nobody writes would hold the reader for good.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    out.error = name + ": " + std::strerror(errno);
    return out;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    out.error = name + ": " + std::strerror(errno);
    ::close(fd);
    return out;
  }
  if (S_ISDIR(st.st_mode)) {
    out.error = name + ": is a folder";
    ::close(fd);
    return out;
  }
  const bool regular = S_ISREG(st.st_mode);
  if (!regular && !streams_too) {
    out.error = name + ": not a regular file";
    ::close(fd);
    return out;
  }
  if (!regular) {
    // A pipe given on purpose is read as it comes.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  // One byte past the limit, so that a larger file (or an endless device) is refused, not cut.
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = name + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    out.text.append(buffer, static_cast<std::size_t>(n));
    if (out.text.size() > static_cast<std::size_t>(kMaxDrawFileBytes)) {
      out.error = name + ": larger than " + std::to_string(kMaxDrawFileBytes >> 20) +
                  " MiB, far more than a history of " + GroupedNumber(kMaxTotalDraws) +
                  " draws needs";
      break;
    }
  }
  ::close(fd);
  if (out.error) out.text.clear();
  return out;
}

CommitOutcome CommitHistory(const QString& path, const DrawStore& result) {
  CommitOutcome outcome;
  QString backup;
  const QFileInfo there(path);
  if (there.exists() && there.isFile()) {
    backup = path + QStringLiteral(".bak-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 2; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++n) {
      backup = path + QStringLiteral(".bak-") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
               QStringLiteral("-%1").arg(n, 4, 10, QLatin1Char('0'));
    }
    // A second name of the file about to be replaced: no copy, never partial.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) != 0) {
      outcome.error = "nothing written to " + Text(path) + ": the backup " + Text(backup) +
                      " cannot be made: " + std::strerror(errno);
      return outcome;
    }
  }
  if (auto error = HistoryFile::AtPath(path).Save(result)) {
    if (!backup.isEmpty()) QFile::remove(backup);
    outcome.error = *error;
    return outcome;
  }
  outcome.backup = backup;
  return outcome;
}

}  // namespace lk
