/*
 * Builds the widgets that show a result: a bold verdict over a read-only report, with copy, save
 * and close buttons below. MakeResultPane connects no signals and puts the layout into no other,
 * so the caller must place `pane.layout` and wire the buttons.
 */
#include "qt/result_pane.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>

namespace lk {

ResultPane MakeResultPane(QWidget* parent, const QString& prompt) {
  ResultPane pane;
  pane.layout = new QVBoxLayout;
  pane.verdict = new QLabel(prompt, parent);
  pane.verdict->setWordWrap(true);
  pane.verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = pane.verdict->font();
  bold.setBold(true);
  pane.verdict->setFont(bold);
  // Room for the longest verdict from the start, so that a longer one never squeezes the report.
  pane.verdict->setMinimumHeight(QFontMetrics(bold).lineSpacing() * 5);
  pane.verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pane.report = new QPlainTextEdit(parent);
  pane.report->setReadOnly(true);
  // Long lines scroll sideways instead of wrapping, which keeps text columns aligned.
  pane.report->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane.report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics metrics(pane.report->font());
  // Room for about 80 characters by 20 lines, measured in the report's own font.
  pane.report->setMinimumWidth(metrics.averageCharWidth() * 80);
  pane.report->setMinimumHeight(metrics.lineSpacing() * 20);
  pane.layout->addWidget(pane.verdict);
  // The stretch of 1 gives spare height to the report rather than to the verdict.
  pane.layout->addWidget(pane.report, 1);
  auto* buttons = new QHBoxLayout;
  pane.copy = new QPushButton(QStringLiteral("Cop&y as Text"), parent);
  pane.save = new QPushButton(QStringLiteral("&Save as CSV..."), parent);
  pane.close = new QPushButton(QStringLiteral("Close"), parent);
  // Copy and save start disabled, and it is for the caller to enable them.
  pane.copy->setEnabled(false);
  pane.save->setEnabled(false);
  buttons->addWidget(pane.copy);
  buttons->addWidget(pane.save);
  buttons->addStretch();
  buttons->addWidget(pane.close);
  pane.layout->addLayout(buttons);
  return pane;
}

}  // namespace lk
