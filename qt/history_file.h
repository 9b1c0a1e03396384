// The user's own draw history on disk: read and validated at start-up, written atomically, and
// a damaged file kept aside rather than overwritten.
#ifndef LK_QT_HISTORY_FILE_H_
#define LK_QT_HISTORY_FILE_H_

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <variant>

#include "core/draw_store.h"
#include "qt/history_repository.h"
#include "ui/history_saver.h"

namespace lk {

// The largest file that can hold a draw history: a full ring count of archive records, with
// their own dates.
inline constexpr qint64 kMaxHistoryFileSize = kMaxStoreBytes;

// Makes a write past the file size limit fail with an error (EFBIG) that a save reports,
// instead of a signal that ends the process. Called at start-up by every program that saves.
void ReportWritesPastTheSizeLimit();

// The user data directory (QStandardPaths::AppDataLocation: XDG_DATA_HOME, else
// HOME/.local/share, then the organization's and the application's names); empty when the
// environment names no such folder (HOME unset).
QString UserDataDir();

// Why UserDataDir() is empty, as a clause ("no folder for the user's data can be found: HOME
// is not set, nor is XDG_DATA_HOME").
std::string NoDataFolderText();

// Creates the folder `dir` and those above it where they are missing, as `mkdir -p`; else the
// folder that could not be made and why, as a clause.
std::optional<std::string> MakeDataFolder(const QString& dir);

// The user's history file in `dir`: dir/draws.dat.
QString HistoryFilePath(const QString& dir);

// The name a damaged history file in `dir` is kept under before the first save:
// draws.dat.damaged-<its last change, yyyyMMdd-HHmmss>, with -2, -3 ... when that is taken.
QString DamagedCopyPath(const QString& dir);
// The same for the history file at `path`: <path>.damaged-<...>.
QString DamagedCopyPathOf(const QString& path);

// The bytes of the history file at `path`, read in bounded time and memory: a regular file of
// at most kMaxHistoryFileSize bytes, opened without blocking; else what is wrong, as a clause.
std::variant<QByteArray, std::string> ReadHistoryBytes(const QString& path);

// The history file at `path` read and validated: its store, or what is wrong with it, as a
// clause ("it is not a regular file", or the loader's message naming the check and record).
std::variant<DrawStore, std::string> ReadHistoryFile(const QString& path);

// Why the entry at `path`, which is there, leads nowhere, `error` being the errno of following
// it: a link to nothing named as such.
std::string UnreachedEntryText(const QString& path, int error);

// Writes `store` at `path` by what was read there: over a damaged (or refused) entry, which is
// kept as `damaged_as` (when given and free, else a free damaged-copy name, set in `kept`) once
// the new file is written; else atomically. The folder is made when missing and synced after.
// An error text names the file and the reason; the folder is then as it was.
std::optional<std::string> WriteHistoryOver(const QString& path, const DrawStore& store,
                                            bool over_damaged, const QString& damaged_as,
                                            QString& kept);

struct HistoryLoad {
  DrawStore store;
  // Set when a user file was there but refused: the text names the file and the fault.
  std::optional<std::string> warning;
  // With a warning: the name the warning says the refused file will be kept under.
  QString damaged_copy;
};

// The user's file in `dir` when present and valid, else the built-in history: HistoryFile(dir)
// .Load().
HistoryLoad LoadHistory(const QString& dir);

// The one history file a program reads and writes. What it read (or last wrote) is kept, so
// that a save or replace writes by it without reading the file again; only when the file has
// changed since (another program wrote it) is it read again, and what is there then is kept
// as a backup or aside as damaged, never written over unseen.
class HistoryFile : public HistorySaver {
 public:
  // The user's file in the data folder `dir` (an empty `dir`: no folder is known).
  explicit HistoryFile(const QString& dir);
  // The history file at `path`.
  static HistoryFile AtPath(QString path);

  // The file, read: its history when present and valid, else the built-in one. A file that
  // is too large, unreadable or fails validation is left untouched and named in the warning,
  // with the name it will be kept under before anything is saved.
  HistoryLoad Load();
  // Writes atomically (the old file stays whole until the new one is complete) and syncs the
  // folder; a file there that is not a valid history is kept under its damaged-copy name once
  // the new file is written. An error text names the file and the reason; the folder is then
  // as it was.
  std::optional<std::string> Save(const DrawStore& store) override;
  // As an import does it: the file there kept as a backup beside it (a damaged one under the
  // name promised for it, as Save keeps it), then the atomic save.
  HistoryReplaced Replace(const DrawStore& store) override;
  std::string Location() const override { return path_.toStdString(); }
  // The file (empty when no folder is known).
  const QString& Path() const { return path_; }
  // The name a damaged file there is to be kept under, as promised to the user at start-up;
  // another free name is taken only when that one is in use by then.
  void KeepDamagedAs(QString aside) { promised_aside_ = std::move(aside); }

 private:
  explicit HistoryFile(QString path, bool /*at_path*/) : path_(std::move(path)) {}
  // What is there: what was read or written last while the file is as it was then, else what
  // a new read finds.
  const HistoryRepository& Known();

  QString path_;
  QString promised_aside_;
  std::optional<HistoryRepository> known_;
};

}  // namespace lk

#endif  // LK_QT_HISTORY_FILE_H_
