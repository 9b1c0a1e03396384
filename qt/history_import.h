// The import step lottery-history and the analyzer share: a draw file read from disk as safely
// as the history itself, and a history file replaced by a planned history (the backup of the
// file it replaces, then the atomic save).
#ifndef LK_QT_HISTORY_IMPORT_H_
#define LK_QT_HISTORY_IMPORT_H_

#include <QString>
#include <optional>
#include <string>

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

// What replacing the history file did.
struct CommitOutcome {
  std::optional<std::string> error;  // nothing was changed when set
  QString backup;                    // where the replaced file is kept; empty when none was
};

// Replaces the history file at `path` with `result`: the file it replaces kept as a backup
// beside it, then the atomic save. On an error the folder is as it was.
CommitOutcome CommitHistory(const QString& path, const DrawStore& result);

}  // namespace lk

#endif  // LK_QT_HISTORY_IMPORT_H_
