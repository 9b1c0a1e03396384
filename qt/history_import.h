// The reading half of the import lottery-history and the analyzer share: a draw file read from
// disk as safely as the history itself, through the reader, and planned for the history in use.
#ifndef LK_QT_HISTORY_IMPORT_H_
#define LK_QT_HISTORY_IMPORT_H_

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/draw_file_reader.h"
#include "core/draw_store.h"
#include "core/history_import.h"

namespace lk {

// The largest draw file read: far more than a full history in any shape lotteries publish.
inline constexpr qint64 kMaxDrawFileBytes = 64LL * 1024 * 1024;

// The text of the draw file at `path`, or what kept it from being read, as a clause naming the
// file and the system's reason. Read without blocking and bounded by kMaxDrawFileBytes; a
// folder, and unless `streams_too` anything but a regular file, is refused.
struct DrawFileText {
  std::string text;
  std::optional<std::string> error;
};
DrawFileText ReadDrawFileAt(const QString& path, bool streams_too = false);

// How far a read has come: the bytes read and the file's size (0 when it has none, a pipe);
// false asks the read to stop, as Cancel does.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// A draw file read through the draw-file reader.
struct DrawFileRead {
  DrawFileResult result;
  std::optional<std::string> error;  // what kept the file from being read, as ReadDrawFileAt
  bool cancelled = false;            // `progress` asked the read to stop
};

// The draw file at `path`, opened as ReadDrawFileAt opens it, read a piece at a time into the
// reader: no more of it is read once the reader wants no more, so memory stays that of the
// draws kept, whatever the file's size.
DrawFileRead ReadDrawFileThrough(const QString& path, const DrawFileOptions& options,
                                 bool streams_too = false, const ReadProgress& progress = {});

// What reading and planning a draw file gave.
struct PlannedImport {
  std::optional<ImportPlan> plan;    // none on an error or a Cancel
  std::optional<std::string> error;  // what kept the file from being read
  bool cancelled = false;
};

// The draw file at `path` read through the reader (see ReadDrawFileThrough) and planned for
// `current`, the history in use: the import's steps before its preview and its commit.
PlannedImport ReadAndPlan(const QString& path, bool streams_too, const DrawStore& current,
                          const ImportRequest& request, const ReadProgress& progress = {});

}  // namespace lk

#endif  // LK_QT_HISTORY_IMPORT_H_
