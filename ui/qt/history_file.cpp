#include "ui/qt/history_file.h"

#include <QStandardPaths>

namespace lk {

QString UserDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

HistoryLoad LoadHistory(const QString& /*dir*/) { return {DrawStore::Builtin(), std::nullopt}; }

std::optional<std::string> HistoryFile::Save(const DrawStore& /*store*/) {
  return std::string("saving is not built yet");
}

}  // namespace lk
