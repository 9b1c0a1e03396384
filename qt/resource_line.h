// The line syntax the menu and dialog resource files share: a keyword, an optional quoted
// text, and what follows it.
#ifndef LK_QT_RESOURCE_LINE_H_
#define LK_QT_RESOURCE_LINE_H_

#include <QString>
#include <optional>

namespace lk {

struct ResourceLine {
  QString keyword;
  std::optional<QString> text;  // the quoted text, without its quotes
  QString tail;  // the rest of the line, trimmed, after one comma that follows the text
  bool comma_after_text = false;
};

// Splits a resource line; null when a quoted text is not closed.
inline std::optional<ResourceLine> SplitResourceLine(const QString& raw) {
  ResourceLine line;
  QString s = raw.trimmed();
  const qsizetype space = s.indexOf(' ');
  line.keyword = space < 0 ? s : s.left(space);
  s = space < 0 ? QString() : s.mid(space + 1).trimmed();
  if (s.startsWith('"')) {
    const qsizetype close = s.indexOf('"', 1);
    if (close < 0) return std::nullopt;
    line.text = s.mid(1, close - 1);
    s = s.mid(close + 1).trimmed();
    if (s.startsWith(',')) {
      line.comma_after_text = true;
      s = s.mid(1).trimmed();
    }
  }
  line.tail = s;
  return line;
}

}  // namespace lk

#endif  // LK_QT_RESOURCE_LINE_H_
