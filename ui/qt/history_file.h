// The user's own draw history on disk: read and validated at start-up, written atomically.
#ifndef LK_UI_QT_HISTORY_FILE_H_
#define LK_UI_QT_HISTORY_FILE_H_

#include <optional>
#include <string>

#include <QString>

#include "core/draw_store.h"
#include "ui/history_saver.h"

namespace lk {

// The user data directory (QStandardPaths::AppDataLocation).
QString UserDataDir();

struct HistoryLoad {
  DrawStore store;
  // Set when a user file was there but refused: the text names the file and the fault.
  std::optional<std::string> warning;
};

// The user's file in `dir` when present and valid, else the built-in history.
HistoryLoad LoadHistory(const QString& dir);

// Saves the whole store to the user's file in `dir`.
class HistoryFile : public HistorySaver {
 public:
  explicit HistoryFile(QString dir) : dir_(std::move(dir)) {}
  std::optional<std::string> Save(const DrawStore& store) override;

 private:
  QString dir_;
};

}  // namespace lk

#endif  // LK_UI_QT_HISTORY_FILE_H_
