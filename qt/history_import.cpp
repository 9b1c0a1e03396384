#include "qt/history_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "core/number_text.h"
#include "qt/history_backup.h"
#include "qt/history_file.h"

namespace lk {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

DrawFileText ReadDrawFileAt(const QString& path, bool streams_too) {
  DrawFileText out;
  const std::string name = Text(path);
  // Without blocking: a FIFO nobody writes would hold the reader for good.
  int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
  if (S_ISFIFO(st.st_mode)) {
    // A named pipe given on purpose is waited on until its writer comes, as cat waits: opened
    // without blocking, it would read as empty before that.
    ::close(fd);
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      out.error = name + ": " + std::strerror(errno);
      return out;
    }
  } else if (!regular) {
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

std::optional<std::string> HistoryTargetRefusal(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (::lstat(name.constData(), &st) != 0) return std::nullopt;  // nothing there
  if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::string("it is not a regular file");
  }
  return std::nullopt;
}

CommitOutcome CommitHistory(const QString& path, const DrawStore& result,
                            const QString& damaged_as) {
  CommitOutcome outcome;
  if (auto refusal = HistoryTargetRefusal(path)) {
    outcome.error = Text(path) + ": " + *refusal + "; a history is written only over a regular " +
                    "file, so nothing is written";
    return outcome;
  }
  struct stat st;
  const bool exists = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
  // A valid history replaced is backed up; a damaged one is kept by the save itself, under its
  // damaged-copy name, as the analyzer keeps one.
  const bool valid = exists && std::holds_alternative<DrawStore>(ReadHistoryFile(path));
  std::optional<HistoryBackup> backup;
  HistoryFile saver = HistoryFile::AtPath(path);
  if (valid) {
    backup.emplace(path);
    if (auto error = backup->Stage()) {
      outcome.error = "nothing written to " + Text(path) + ": " + *error;
      return outcome;
    }
  } else if (exists) {
    outcome.damaged = damaged_as.isEmpty() ? DamagedCopyPathOf(path) : damaged_as;
    saver.KeepDamagedAs(outcome.damaged);
  }
  if (auto error = saver.Save(result)) {
    if (backup) backup->Discard();
    outcome.error = *error;
    outcome.damaged.clear();
    return outcome;
  }
  if (backup) outcome.backup = backup->Keep();
  return outcome;
}

}  // namespace lk
