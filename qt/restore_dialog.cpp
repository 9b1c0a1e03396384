/*
 * Lists the backups that DescribeBackups finds and lets the user pick one; it restores nothing
 * itself. The constructor reads the backups once and adds one row for each in the same order, so a
 * row's index is also its index in `backups_`. Chosen relies on that to turn the current row back
 * into a backup. The pointer it returns points into the dialog's own vector, so it must not be
 * used after the dialog is gone.
 */
#include "qt/restore_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "qt/native_path.h"

namespace lk {

RestoreDialog::RestoreDialog(QWidget* parent, const QString& history_path)
    : QDialog(parent), backups_(DescribeBackups(history_path)) {
  setWindowTitle(QStringLiteral("Restore a Backup"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(this);
  intro->setWordWrap(true);
  // Keeps a path with characters such as `<` from being read as markup.
  intro->setTextFormat(Qt::PlainText);
  intro->setText(
      backups_.empty()
          ? QStringLiteral("No backup is kept beside %1 yet: one is kept each time the history "
                           "is replaced, by an import or a saved draw.")
                .arg(QString::fromStdString(ShownPath(history_path)))
          : QStringLiteral("The backups kept beside %1, newest first. The one you restore becomes "
                           "the history; the history it replaces is kept as a backup first.")
                .arg(QString::fromStdString(ShownPath(history_path))));
  layout->addWidget(intro);
  list_ = new QTreeWidget(this);
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Made"), QStringLiteral("Draws"),
                          QStringLiteral("First draw"), QStringLiteral("Last draw"),
                          QStringLiteral("File")});
  for (const BackupInfo& b : backups_) {
    // Appended in the order of `backups_`; sorting the list would make Chosen return the wrong
    // backup.
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, MadeText(b));
    if (b.fault.empty()) {
      item->setText(1, QString::fromStdString(GroupedNumber(b.draws)));
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
      item->setText(2, QString::fromStdString(b.first));
      item->setText(3, QString::fromStdString(b.last));
    } else {
      item->setText(1, QStringLiteral("cannot be restored"));
      item->setToolTip(1, QString::fromStdString(b.fault));
      // A faulty backup stays visible, with its reason as a tooltip, but cannot be picked.
      item->setDisabled(true);
    }
    item->setText(4, b.name);
  }
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(this);
  restore_ = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  restore_->setEnabled(false);
  // Connected before the first row is selected below, so that this selection already enables the
  // button.
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    const QTreeWidgetItem* item = list_->currentItem();
    restore_->setEnabled(item != nullptr && !item->isDisabled());
  });
  // Activating a row, as by a double click, accepts the dialog without the button, so it needs its
  // own test.
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr && !item->isDisabled()) accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Chosen() != nullptr) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Preselects the first row that can be restored, passing over faulty ones; with none, nothing is
  // selected here and the button stays disabled.
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    if (!list_->topLevelItem(i)->isDisabled()) {
      list_->setCurrentItem(list_->topLevelItem(i));
      break;
    }
  }
  resize(760, 360);
}

// Goes by the current row, accepted or not, which lets the button's handler use it as its test.
// Null when no row is current (the index is then -1) or when the backup has a fault.
const BackupInfo* RestoreDialog::Chosen() const {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0 || row >= static_cast<int>(backups_.size())) return nullptr;
  const BackupInfo& b = backups_[static_cast<std::size_t>(row)];
  return b.fault.empty() ? &b : nullptr;
}

}  // namespace lk
