// The user's own draw history on disk: read and validated at start-up, written atomically, and
// a damaged file kept aside rather than overwritten.
#ifndef LK_UI_QT_HISTORY_FILE_H_
#define LK_UI_QT_HISTORY_FILE_H_

#include <QString>
#include <optional>
#include <string>

#include "core/draw_store.h"
#include "ui/history_saver.h"

namespace lk {

// The largest file that can hold a draw history: a full ring count of archive records.
inline constexpr qint64 kMaxHistoryFileSize =
    kArchiveOffset + static_cast<qint64>(kRecordSize) * kMaxTotalDraws;

// The user data directory (QStandardPaths::AppDataLocation).
QString UserDataDir();

// The user's history file in `dir`: dir/draws.dat.
QString HistoryFilePath(const QString& dir);

// The name a damaged history file in `dir` is kept under before the first save:
// draws.dat.damaged-<its last change, yyyyMMdd-HHmmss>, with -2, -3 ... when that is taken.
QString DamagedCopyPath(const QString& dir);

struct HistoryLoad {
  DrawStore store;
  // Set when a user file was there but refused: the text names the file and the fault.
  std::optional<std::string> warning;
};

// The user's file in `dir` when present and valid, else the built-in history. A file that is
// too large, unreadable or fails validation is left untouched and named in the warning.
HistoryLoad LoadHistory(const QString& dir);

// Saves the whole store to the user's file in `dir`, creating the directory when needed.
class HistoryFile : public HistorySaver {
 public:
  explicit HistoryFile(QString dir) : dir_(std::move(dir)) {}
  // Writes atomically (the old file stays whole until the new one is complete); a file there
  // that is not a valid history is first renamed to DamagedCopyPath. An error text names the
  // file and the reason; the file on disk is then as it was.
  std::optional<std::string> Save(const DrawStore& store) override;

 private:
  QString dir_;
};

}  // namespace lk

#endif  // LK_UI_QT_HISTORY_FILE_H_
