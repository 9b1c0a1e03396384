// The backups of a history file, kept beside it when it is replaced: their names (in UTC, in
// the order they were made whatever the clock did), the newest ten kept, and the staging that
// makes a backup appear only once the new history is in place.
#ifndef LK_QT_HISTORY_BACKUP_H_
#define LK_QT_HISTORY_BACKUP_H_

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace lk {

// How many backups of a history file are kept beside it.
inline constexpr int kBackupsKept = 10;

// The backups of the history file at `path` beside it, oldest first, as paths: regular files
// named <file>.bak-YYYYMMDD-HHMMSSZ[-NNNN] (UTC), and those an older version named in local
// time without the Z, which all came before.
std::vector<QString> ListBackups(const QString& path);

// Removes the oldest backups of `path` until at most `keep` are left.
void PruneBackups(const QString& path, int keep);

// A free name for a backup of `path` made at `now`: <file>.bak-<now in UTC>Z, then -0002,
// -0003 ... Never one that sorts before a backup already there: after the clock went back, it
// takes the newest backup's second with the next number, so that the names (and the pruning)
// keep the order the backups were made in. A long file name is shortened to leave room.
QString FreeBackupName(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

// The replaced history file kept as a backup. Staged first under a name no backup has, as a
// second name of the very file (a hard link: no copy, no space, never partial); only once the
// new history is in place does it get its backup name, so that a failed or killed write leaves
// no backup of a file that was never replaced.
class HistoryBackup {
 public:
  explicit HistoryBackup(QString path);
  ~HistoryBackup();
  HistoryBackup(const HistoryBackup&) = delete;
  HistoryBackup& operator=(const HistoryBackup&) = delete;

  // Gives the file at the history's path its staged name; the reason when it cannot.
  std::optional<std::string> Stage();
  // After the new history is in place: the backup under its final name, the oldest removed
  // so that at most kBackupsKept are left. Its path.
  QString Keep();
  // The staged name given up: the replace did not happen.
  void Discard();

 private:
  void RecoverLeftOver();
  std::optional<std::string> CopyToStaged();

  QString path_;
  QString staged_;
  bool staging_ = false;
};

}  // namespace lk

#endif  // LK_QT_HISTORY_BACKUP_H_
