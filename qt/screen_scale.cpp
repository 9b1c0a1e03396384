#include "qt/screen_scale.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace lk {

std::string RoundScaleFactor(std::string_view value) {
  bool ok = false;
  const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
  const double factor = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(factor) || factor <= 0 || factor == std::floor(factor)) {
    return std::string(value);
  }
  // Half up, as Qt's Round policy does; below 1 a whole factor can only be 1.
  const double whole = std::max(1.0, std::floor(factor + 0.5));
  return QString::number(whole, 'f', 0).toStdString();
}

std::string RoundScreenScaleFactors(std::string_view value) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(value.find(';', start), value.size());
    const std::string_view entry = value.substr(start, end - start);
    // Qt reads "name=factor" from the last '=', so a screen name may hold one.
    const std::size_t equals = entry.rfind('=');
    if (equals == std::string_view::npos) {
      out += RoundScaleFactor(entry);
    } else {
      out += entry.substr(0, equals + 1);
      out += RoundScaleFactor(entry.substr(equals + 1));
    }
    if (end == value.size()) break;
    out += ';';
    start = end + 1;
  }
  return out;
}

void UseWholeScaleFactors() {
  // Only a factor the user set is rounded here; the policy rounds what a platform reports.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(RoundScaleFactor(value.toStdString())));
  }
  if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
    const QByteArray value = qgetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_SCREEN_SCALE_FACTORS",
            QByteArray::fromStdString(RoundScreenScaleFactors(value.toStdString())));
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

}  // namespace lk
