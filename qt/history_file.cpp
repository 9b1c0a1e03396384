#include "qt/history_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "qt/history_import.h"

namespace lk {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

// Whether a directory entry of that name exists, also a dangling symbolic link.
bool Occupied(const QString& path) {
  struct stat st;
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

std::string ErrnoText() { return std::strerror(errno); }

// Why a write or flush failed: the system's own words where it set errno (Qt says "Unknown
// error" for a file too large), else Qt's.
std::string WriteFailure(const QFileDevice& file) {
  return errno != 0 ? ErrnoText() : Text(file.errorString());
}

// Flushes a folder's entries to the disk. Best effort: a file system that cannot sync a folder
// still holds the complete new file under its name.
void SyncFolder(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `bytes` over the file at `path` through QSaveFile: the old file stays whole until the
// complete new one replaces it. The reason when it could not; nothing changed then.
std::optional<std::string> WriteAtomically(const QString& path,
                                           const std::vector<std::uint8_t>& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Text(file.errorString());
  const qint64 size = static_cast<qint64>(bytes.size());
  errno = 0;
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush()) {
    const std::string reason = WriteFailure(file);
    file.cancelWriting();
    return reason;
  }
  // On the disk before the rename, so a crash cannot leave the new name over missing data.
  if (::fsync(file.handle()) != 0) {
    const std::string reason = ErrnoText();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return Text(file.errorString());
  return std::nullopt;
}

// Puts `bytes` at `path` in place of a damaged entry, which is kept as `aside`. The new file is
// written and synced first under a temporary name; only then does the damaged entry get its
// second name (a hard link, or a rename for a folder, never over an existing entry), and a
// rename puts the new file in its place. On any failure every step is undone: the folder is as
// it was found. (QSaveFile cannot be used here: it writes through a symbolic link.)
std::optional<std::string> ReplaceDamaged(const QString& path, const QString& aside,
                                          const std::vector<std::uint8_t>& bytes) {
  QTemporaryFile staged(path + QStringLiteral(".XXXXXX"));
  if (!staged.open()) return Text(staged.errorString());
  const qint64 size = static_cast<qint64>(bytes.size());
  errno = 0;
  if (staged.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !staged.flush()) {
    return WriteFailure(staged);
  }
  const QByteArray from = QFile::encodeName(path);
  const QByteArray kept = QFile::encodeName(aside);
  struct stat st;
  if (::lstat(from.constData(), &st) != 0) return ErrnoText();
  // The replaced file's mode (a private file stays private); else the one a new file gets
  // from QSaveFile, not the temporary file's private one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = S_ISREG(st.st_mode) ? (st.st_mode & 07777) : (0666 & ~mask);
  if (::fchmod(staged.handle(), mode) != 0 || ::fsync(staged.handle()) != 0) {
    return ErrnoText();
  }
  const bool linked = !S_ISDIR(st.st_mode) && ::link(from.constData(), kept.constData()) == 0;
  if (!linked &&
      ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, kept.constData(), RENAME_NOREPLACE) != 0) {
    return "the damaged file there could not be kept as " + Text(aside) + ": " + ErrnoText();
  }
  if (::rename(QFile::encodeName(staged.fileName()).constData(), from.constData()) != 0) {
    const std::string reason = ErrnoText();
    if (linked) {
      ::unlink(kept.constData());
    } else {
      ::renameat2(AT_FDCWD, kept.constData(), AT_FDCWD, from.constData(), RENAME_NOREPLACE);
    }
    return reason;
  }
  staged.setAutoRemove(false);  // its name is the history file's now
  return std::nullopt;
}

// Whether a file the program could not use is there: it may be the user's only copy.
bool IsDamaged(const QString& path) {
  const QFileInfo info(path);
  return (info.exists() || info.isSymLink()) &&
         std::holds_alternative<std::string>(ReadHistoryFile(path));
}

}  // namespace

void ReportWritesPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

QString UserDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QString HistoryFilePath(const QString& dir) {
  return QDir(dir).filePath(QStringLiteral("draws.dat"));
}

std::variant<QByteArray, std::string> ReadHistoryBytes(const QString& path) {
  // Opened without blocking and looked at through the descriptor, so that a FIFO or a device
  // put there (or swapped in meanwhile) is refused at once rather than waited on or read
  // without end.
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT && Occupied(path)) return std::string("it is not a regular file");
    return "it cannot be read: " + ErrnoText();
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return "it cannot be read: " + ErrnoText();
  if (!S_ISREG(st.st_mode)) return std::string("it is not a regular file");
  if (st.st_size > kMaxHistoryFileSize) {
    return "it is " + std::to_string(st.st_size) + " bytes, more than the " +
           std::to_string(kMaxHistoryFileSize) + " bytes of the largest possible draw history";
  }
  // At most one byte past the limit, in case the file grew since it was looked at.
  QByteArray bytes(static_cast<qsizetype>(kMaxHistoryFileSize + 1), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "it cannot be read: " + ErrnoText();
    if (n == 0) break;
    got += n;
  }
  if (got > kMaxHistoryFileSize) {
    return std::string("it is larger than the largest possible draw history");
  }
  bytes.truncate(got);
  return bytes;
}

std::variant<DrawStore, std::string> ReadHistoryFile(const QString& path) {
  auto read = ReadHistoryBytes(path);
  if (std::string* error = std::get_if<std::string>(&read)) return std::move(*error);
  const QByteArray& bytes = std::get<QByteArray>(read);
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
  // lstat: a dangling symbolic link has a time of its own, where the clock would give a new
  // name at every call.
  struct stat st;
  QDateTime changed = ::lstat(QFile::encodeName(path).constData(), &st) == 0
                          ? QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec)
                          : QDateTime::currentDateTime();
  const QString base =
      path + QStringLiteral(".damaged-") + changed.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString candidate = base;
  for (int n = 2; Occupied(candidate); ++n) {
    candidate = base + QStringLiteral("-") + QString::number(n);
  }
  return candidate;
}

HistoryLoad LoadHistory(const QString& dir) {
  // No known data folder: never fall back to a file in the working directory.
  if (dir.isEmpty()) return {DrawStore::Builtin(), std::nullopt, {}};
  const QString path = HistoryFilePath(dir);
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return {DrawStore::Builtin(), std::nullopt, {}};
  auto read = ReadHistoryFile(path);
  if (DrawStore* store = std::get_if<DrawStore>(&read))
    return {std::move(*store), std::nullopt, {}};
  const QString aside = DamagedCopyPath(dir);
  return {DrawStore::Builtin(),
          "The draw history file " + Text(path) +
              " cannot be used: " + std::get<std::string>(read) +
              ".\n\nThe built-in draw history is used instead. The file is left as it is; "
              "before anything is saved it will be kept as " +
              Text(aside) + ".",
          aside};
}

HistoryFile::HistoryFile(QString dir)
    : dir_(std::move(dir)), path_(dir_.isEmpty() ? QString() : HistoryFilePath(dir_)) {}

HistoryFile HistoryFile::AtPath(QString path) {
  QString dir = QFileInfo(path).absolutePath();
  return HistoryFile(std::move(dir), std::move(path));
}

std::optional<std::string> HistoryFile::Save(const DrawStore& store) {
  QString kept;
  return SaveKeeping(store, kept);
}

HistoryReplaced HistoryFile::Replace(const DrawStore& store) {
  HistoryReplaced outcome;
  if (path_.isEmpty() || IsDamaged(path_)) {
    QString kept;
    outcome.error = SaveKeeping(store, kept);
    if (!outcome.error) outcome.kept_as = Text(kept);
    return outcome;
  }
  const CommitOutcome commit = CommitHistory(path_, store);
  outcome.error = commit.error;
  if (!commit.error) outcome.kept_as = Text(commit.backup);
  return outcome;
}

std::optional<std::string> HistoryFile::SaveKeeping(const DrawStore& store, QString& kept) {
  if (path_.isEmpty()) return std::string("no folder for the user's data is known on this system");
  const QString& path = path_;
  if (!QDir().mkpath(dir_)) {
    return "could not write " + Text(path) + ": the folder " + Text(dir_) + " cannot be created";
  }
  const std::vector<std::uint8_t> bytes = store.Serialize();
  // A file the program could not use may still be the user's only copy: it is kept aside.
  std::optional<std::string> error;
  if (IsDamaged(path)) {
    QString aside = promised_aside_;
    if (aside.isEmpty() || Occupied(aside)) aside = DamagedCopyPathOf(path);
    error = ReplaceDamaged(path, aside, bytes);
    if (!error) kept = aside;
  } else {
    error = WriteAtomically(path, bytes);
  }
  if (error) return "could not write " + Text(path) + ": " + *error;
  // The rename itself on the disk too, so that a power cut cannot bring the old file back.
  SyncFolder(dir_);
  return std::nullopt;
}

}  // namespace lk
