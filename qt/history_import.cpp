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

PlannedImport ReadAndPlan(const QString& path, bool streams_too, const DrawStore& current,
                          const ImportRequest& request, const ReadProgress& progress) {
  PlannedImport out;
  DrawFileRead read = ReadDrawFileThrough(path, request.file, streams_too, progress);
  if (read.cancelled) {
    out.cancelled = true;
  } else if (read.error) {
    out.error = std::move(read.error);
  } else {
    out.plan = PlanImport(current, std::move(read.result), request);
  }
  return out;
}

}  // namespace lk
