#include "ui/qt/history_file.h"

#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace lk {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

QString UserDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString HistoryFilePath(const QString& dir) {
  return QDir(dir).filePath(QStringLiteral("draws.dat"));
}

std::variant<DrawStore, std::string> ReadHistoryFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return std::string("it is not a regular file");
  if (info.size() > kMaxHistoryFileSize) {
    return "it is " + std::to_string(info.size()) + " bytes, more than the " +
           std::to_string(kMaxHistoryFileSize) + " bytes of the largest possible draw history";
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "it cannot be read: " + Text(file.errorString());
  // Read at most one byte past the limit, in case the file grew since it was looked at.
  const QByteArray bytes = file.read(kMaxHistoryFileSize + 1);
  if (file.error() != QFileDevice::NoError) {
    return "it cannot be read: " + Text(file.errorString());
  }
  if (bytes.size() > kMaxHistoryFileSize) {
    return std::string("it is larger than the largest possible draw history");
  }
  const std::span<const std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            static_cast<std::size_t>(bytes.size()));
  auto loaded = DrawStore::Load(block);
  if (StoreError* error = std::get_if<StoreError>(&loaded)) return std::move(error->message);
  return std::get<DrawStore>(std::move(loaded));
}

QString DamagedCopyPath(const QString& dir) { return DamagedCopyPathOf(HistoryFilePath(dir)); }

QString DamagedCopyPathOf(const QString& path) {
  // Named after the file's own last change, so the name the start-up warning gives is the
  // name it will have.
  QDateTime changed = QFileInfo(path).lastModified();
  if (!changed.isValid()) changed = QDateTime::currentDateTime();
  const QString base =
      path + QStringLiteral(".damaged-") + changed.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString candidate = base;
  for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
    candidate = base + QStringLiteral("-") + QString::number(n);
  }
  return candidate;
}

HistoryLoad LoadHistory(const QString& dir) {
  // No known data folder: never fall back to a file in the working directory.
  if (dir.isEmpty()) return {DrawStore::Builtin(), std::nullopt};
  const QString path = HistoryFilePath(dir);
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return {DrawStore::Builtin(), std::nullopt};
  auto read = ReadHistoryFile(path);
  if (DrawStore* store = std::get_if<DrawStore>(&read)) return {std::move(*store), std::nullopt};
  return {DrawStore::Builtin(),
          "The draw history file " + Text(path) +
              " cannot be used: " + std::get<std::string>(read) +
              ".\n\nThe built-in draw history is used instead. The file is left as it is; "
              "before anything is saved it will be kept as " +
              Text(DamagedCopyPath(dir)) + "."};
}

HistoryFile::HistoryFile(QString dir)
    : dir_(std::move(dir)), path_(dir_.isEmpty() ? QString() : HistoryFilePath(dir_)) {}

HistoryFile HistoryFile::AtPath(QString path) {
  QString dir = QFileInfo(path).absolutePath();
  return HistoryFile(std::move(dir), std::move(path));
}

std::optional<std::string> HistoryFile::Save(const DrawStore& store) {
  if (path_.isEmpty()) return std::string("no folder for the user's data is known on this system");
  const QString& path = path_;
  if (!QDir().mkpath(dir_)) {
    return "could not write " + Text(path) + ": the folder " + Text(dir_) + " cannot be created";
  }
  const QFileInfo info(path);
  if (info.exists() || info.isSymLink()) {
    // A file the program could not use may still be the user's only copy: keep it aside.
    if (std::holds_alternative<std::string>(ReadHistoryFile(path))) {
      const QString aside = DamagedCopyPathOf(path);
      if (!QDir().rename(path, aside)) {
        return "could not write " + Text(path) + ": the damaged file there could not be kept as " +
               Text(aside);
      }
    }
  }

  const std::vector<std::uint8_t> bytes = store.Serialize();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return "could not write " + Text(path) + ": " + Text(file.errorString());
  }
  const qint64 size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
    const std::string reason = Text(file.errorString());
    file.cancelWriting();
    return "could not write " + Text(path) + ": " + reason;
  }
  // On the disk before the rename, so a crash cannot leave the new name over missing data.
  if (::fsync(file.handle()) != 0) {
    const std::string reason = std::strerror(errno);
    file.cancelWriting();
    return "could not write " + Text(path) + ": " + reason;
  }
  // The old file is replaced only here, by a rename of the complete new one.
  if (!file.commit()) return "could not write " + Text(path) + ": " + Text(file.errorString());
  return std::nullopt;
}

}  // namespace lk
