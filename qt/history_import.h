// The import step lottery-history and the analyzer share: a draw file read from disk as safely
// as the history itself, and a history file replaced by a planned history (the backup of the
// file it replaces, then the atomic save).
#ifndef LK_QT_HISTORY_IMPORT_H_
#define LK_QT_HISTORY_IMPORT_H_

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/draw_file_reader.h"
#include "core/draw_store.h"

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

// Why `path` cannot be written as a history file, in the loader's words; none when it is a
// regular file (also through a link) or there is nothing there. A device, a FIFO or a folder
// is the user's or the system's, never ours to replace or write into.
std::optional<std::string> HistoryTargetRefusal(const QString& path);

// What replacing the history file did.
struct CommitOutcome {
  std::optional<std::string> error;  // nothing was changed when set
  QString backup;   // where the valid history it replaced is kept; empty when none was
  QString damaged;  // where the damaged file it replaced is kept; empty when none was
};

// Replaces the history file at `path` with `result` by the atomic save. A valid history there
// is kept as a backup beside it: a hard link of the replaced file (a copy only across file
// systems), staged under a name no backup has and named <file>.bak-YYYYMMDD-HHMMSSZ[-NNNN] (UTC)
// only once the new file is in place, the newest ten kept. A damaged file there is kept under
// `damaged_as` (when given, the name promised to the user) or a free damaged-copy name. On an
// error the folder is as it was. The caller holds the history's lock.
CommitOutcome CommitHistory(const QString& path, const DrawStore& result,
                            const QString& damaged_as = QString());

}  // namespace lk

#endif  // LK_QT_HISTORY_IMPORT_H_
