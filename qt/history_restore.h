// The backups kept beside a history file, described for the one who picks one to restore, and
// a backup read back as the history to put in place (through the same commit as an import).
#ifndef LK_QT_HISTORY_RESTORE_H_
#define LK_QT_HISTORY_RESTORE_H_

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/draw_store.h"

namespace lk {

// One backup beside the history file.
struct BackupInfo {
  QString path;
  QString name;    // its file name, as `lottery-history restore NAME` takes it
  QDateTime made;  // when it was kept, from its name; invalid when the name does not say
  int draws = 0;
  std::string first;  // "Friday 1991-05-24": its first and last draw's dates
  std::string last;
  std::string fault;  // why it cannot be restored (not a valid history); empty when it can
  std::optional<DrawStore> store;  // its history, as read for the list, when it can
};

// The backups of the history file at `history_path`, newest first, each read once.
std::vector<BackupInfo> DescribeBackups(const QString& history_path);

// When a backup was made, in the words of a list: "2020-06-19 14:03:05" in local time.
QString MadeText(const BackupInfo& backup);

// The backup named `name` (its file name, or its path) among those of `history_path`, read and
// validated: its history, or why it cannot be restored. Only a backup the list holds is read,
// so no other file can be put in the history's place this way.
std::variant<DrawStore, std::string> ReadBackup(const QString& history_path, const QString& name);

}  // namespace lk

#endif  // LK_QT_HISTORY_RESTORE_H_
