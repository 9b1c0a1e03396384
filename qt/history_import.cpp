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
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/number_text.h"
#include "qt/history_backup.h"
#include "qt/history_file.h"
#include "qt/native_path.h"

namespace lk {

namespace {

std::string Text(const QString& s) { return ShownPath(s); }

}  // namespace

namespace {

std::string TooLarge(const std::string& name) {
  return name + ": larger than " + std::to_string(kMaxDrawFileBytes >> 20) +
         " MiB, far more than a history of " + GroupedNumber(kMaxTotalDraws) + " draws needs";
}

// Reads the draw file at `path` a piece at a time into `take`, until the end, until `take`
// wants no more, or until `progress` asks to stop (then `cancelled`); what kept it from being
// read, as a clause naming the file.
std::optional<std::string> ReadPieces(const QString& path, bool streams_too,
                                      const std::function<bool(std::string_view)>& take,
                                      const ReadProgress& progress, bool& cancelled) {
  const std::string name = Text(path);
  // Without blocking: a FIFO nobody writes would hold the reader for good.
  int fd = ::open(NativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return name + ": " + std::strerror(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const std::string error = name + ": " + std::strerror(errno);
    ::close(fd);
    return error;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return name + ": is a folder";
  }
  const bool regular = S_ISREG(st.st_mode);
  if (!regular && !streams_too) {
    ::close(fd);
    return name + ": not a regular file";
  }
  if (regular && st.st_size > kMaxDrawFileBytes) {
    ::close(fd);
    return TooLarge(name);
  }
  if (S_ISFIFO(st.st_mode)) {
    // A named pipe given on purpose is waited on until its writer comes, as cat waits: opened
    // without blocking, it would read as empty before that.
    ::close(fd);
    fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return name + ": " + std::strerror(errno);
  } else if (!regular) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  const qint64 total = regular ? static_cast<qint64>(st.st_size) : 0;
  std::optional<std::string> error;
  // One byte past the limit is refused, so that a file grown meanwhile (or an endless device)
  // is not cut.
  std::vector<char> buffer(1 << 16);
  qint64 done = 0;
  for (;;) {
    if (progress && !progress(done, total)) {
      cancelled = true;
      break;
    }
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = name + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    done += n;
    if (done > kMaxDrawFileBytes) {
      error = TooLarge(name);
      break;
    }
    if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return error;
}

}  // namespace

DrawFileText ReadDrawFileAt(const QString& path, bool streams_too) {
  DrawFileText out;
  bool cancelled = false;
  out.error = ReadPieces(
      path, streams_too,
      [&out](std::string_view piece) {
        out.text.append(piece);
        return true;
      },
      ReadProgress(), cancelled);
  if (out.error) out.text.clear();
  return out;
}

DrawFileRead ReadDrawFileThrough(const QString& path, const DrawFileOptions& options,
                                 bool streams_too, const ReadProgress& progress) {
  DrawFileRead out;
  DrawFileReader reader(options);
  out.error = ReadPieces(
      path, streams_too, [&reader](std::string_view piece) { return reader.Feed(piece); }, progress,
      out.cancelled);
  if (!out.error && !out.cancelled) out.result = reader.Finish();
  return out;
}

std::optional<std::string> HistoryTargetRefusal(const QString& path) {
  const QByteArray name = NativePath(path);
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
  const bool exists = ::lstat(NativePath(path).constData(), &st) == 0;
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
