// The history file an import, a restore or the analyzer writes: located once, read once into
// what is there (nothing, a valid history, a damaged file, or something never ours to write
// over), and replaced knowing what was read: a valid history kept as a backup, a damaged file
// kept aside, then the atomic save.
#ifndef LK_QT_HISTORY_REPOSITORY_H_
#define LK_QT_HISTORY_REPOSITORY_H_

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/draw_store.h"

namespace lk {

// Why `path` cannot be written as a history file, in the loader's words; none when it is a
// regular file (also through a link) or there is nothing there. A device, a FIFO, a folder or
// a link to nothing is the user's or the system's, never ours to replace or write into.
std::optional<std::string> HistoryTargetRefusal(const QString& path);

// What replacing the history file did.
struct CommitOutcome {
  std::optional<std::string> error;  // nothing was changed when set
  QString backup;   // where the valid history it replaced is kept; empty when none was
  QString damaged;  // where the damaged file it replaced is kept; empty when none was
};

class HistoryRepository;

// Replaces the history file at `path` with `result`: HistoryRepository::Open(path).Commit.
CommitOutcome CommitHistory(const QString& path, const DrawStore& result,
                            const QString& damaged_as = QString());

class HistoryRepository {
 public:
  enum class Found {
    kAbsent,   // nothing at the path
    kValid,    // a history: Store()
    kDamaged,  // a regular file that is no valid history: Fault() says why
    kRefused,  // not a regular file (a device, a FIFO, a folder, a dangling link): Fault()
  };

  // Reads what is at `path`, once.
  static HistoryRepository Open(QString path);
  // What is at `path` just after this program put a valid history there: known, not read.
  static HistoryRepository Written(QString path);

  const QString& Path() const { return path_; }
  Found State() const { return found_; }
  // The history there, when valid (and not taken).
  const std::optional<DrawStore>& Store() const { return store_; }
  // The history there, handed over: Store() is empty after.
  std::optional<DrawStore> TakeStore();
  // What is wrong with the file there, as a clause (HistoryTargetRefusal's or the loader's).
  const std::string& Fault() const { return fault_; }
  // Whether the entry at the path is still the one read: the same file (and link), size, mode
  // and times of change. Any write, rename over it or change of mode or links tells.
  bool Unchanged() const;

  // Puts `result` there by what was read: a valid history kept as a backup beside it (a hard
  // link of the replaced file, a copy only across file systems, staged under a name no backup
  // has and named <file>.bak-YYYYMMDD-HHMMSSZ[-NNNN] (UTC) only once the new file is in place,
  // the newest ten kept); a damaged file kept under `damaged_as` (when given and free, the name
  // promised to the user) or a free damaged-copy name; then the atomic save. What is refused
  // is refused. On an error the folder is as it was. The caller holds the history's lock, so
  // that what was read is what is there.
  CommitOutcome Commit(const DrawStore& result, const QString& damaged_as = QString()) const;

 private:
  friend class HistoryFile;  // commits over what it refuses, as the analyzer keeps it aside
  struct Stamp {
    bool there = false;    // an entry at the path (also a dangling link)
    bool reached = false;  // and what it leads to
    std::int64_t entry[4] = {};
    std::int64_t file[8] = {};
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const QString& path);
  // Commit, with a refused entry kept aside as a damaged one when `over_refused`.
  CommitOutcome CommitAs(const DrawStore& result, const QString& damaged_as,
                         bool over_refused) const;

  explicit HistoryRepository(QString path) : path_(std::move(path)) {}

  QString path_;
  Found found_ = Found::kAbsent;
  std::optional<DrawStore> store_;
  std::string fault_;
  Stamp stamp_;
};

}  // namespace lk

#endif  // LK_QT_HISTORY_REPOSITORY_H_
