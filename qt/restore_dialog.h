// "Restore a Backup...": the backups beside the history, newest first, each with when it was
// made, its draws and its first and last date; "Restore" puts the chosen one back.
#ifndef LK_QT_RESTORE_DIALOG_H_
#define LK_QT_RESTORE_DIALOG_H_

#include <QDialog>
#include <QString>
#include <vector>

#include "qt/history_restore.h"

class QPushButton;
class QTreeWidget;

namespace lk {

class RestoreDialog : public QDialog {
 public:
  RestoreDialog(QWidget* parent, const QString& history_path);

  // The backup chosen, once accepted; null before.
  const BackupInfo* Chosen() const;
  QTreeWidget* List() const { return list_; }
  QPushButton* RestoreButton() const { return restore_; }

 private:
  std::vector<BackupInfo> backups_;
  QTreeWidget* list_;
  QPushButton* restore_;
};

}  // namespace lk

#endif  // LK_QT_RESTORE_DIALOG_H_
