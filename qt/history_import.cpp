#include "qt/history_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/number_text.h"
#include "qt/history_file.h"

namespace lk {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

namespace {

std::string TooLarge(const std::string& name) {
  return name + ": larger than " + std::to_string(kMaxDrawFileBytes >> 20) +
         " MiB, far more than a history of " + GroupedNumber(kMaxTotalDraws) + " draws needs";
}

// Reads the draw file at `path` a piece at a time into `take`, until the end, until `take`
// wants no more, or until `progress` asks to stop (then `cancelled`); what kept it from being
// read, as a clause naming the file.
std::optional<std::string> ReadPieces(const QString& path, bool streams_too,
                                      const std::function<bool(std::string_view)>& take,
                                      const ReadProgress& progress, bool& cancelled) {
  const std::string name = Text(path);
  // Without blocking: a FIFO nobody writes would hold the reader for good.
  int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return name + ": " + std::strerror(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const std::string error = name + ": " + std::strerror(errno);
    ::close(fd);
    return error;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return name + ": is a folder";
  }
  const bool regular = S_ISREG(st.st_mode);
  if (!regular && !streams_too) {
    ::close(fd);
    return name + ": not a regular file";
  }
  if (regular && st.st_size > kMaxDrawFileBytes) {
    ::close(fd);
    return TooLarge(name);
  }
  if (S_ISFIFO(st.st_mode)) {
    // A named pipe given on purpose is waited on until its writer comes, as cat waits: opened
    // without blocking, it would read as empty before that.
    ::close(fd);
    fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return name + ": " + std::strerror(errno);
  } else if (!regular) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  const qint64 total = regular ? static_cast<qint64>(st.st_size) : 0;
  std::optional<std::string> error;
  // One byte past the limit is refused, so that a file grown meanwhile (or an endless device)
  // is not cut.
  std::vector<char> buffer(1 << 16);
  qint64 done = 0;
  for (;;) {
    if (progress && !progress(done, total)) {
      cancelled = true;
      break;
    }
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = name + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    done += n;
    if (done > kMaxDrawFileBytes) {
      error = TooLarge(name);
      break;
    }
    if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return error;
}

}  // namespace

DrawFileText ReadDrawFileAt(const QString& path, bool streams_too) {
  DrawFileText out;
  bool cancelled = false;
  out.error = ReadPieces(
      path, streams_too,
      [&out](std::string_view piece) {
        out.text.append(piece);
        return true;
      },
      ReadProgress(), cancelled);
  if (out.error) out.text.clear();
  return out;
}

DrawFileRead ReadDrawFileThrough(const QString& path, const DrawFileOptions& options,
                                 bool streams_too, const ReadProgress& progress) {
  DrawFileRead out;
  DrawFileReader reader(options);
  out.error = ReadPieces(
      path, streams_too, [&reader](std::string_view piece) { return reader.Feed(piece); }, progress,
      out.cancelled);
  if (!out.error && !out.cancelled) out.result = reader.Finish();
  return out;
}

std::optional<std::string> HistoryTargetRefusal(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (::lstat(name.constData(), &st) != 0) return std::nullopt;  // nothing there
  if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::string("it is not a regular file");
  }
  return std::nullopt;
}

namespace {

// How many backups of a history file are kept beside it.
constexpr int kBackupsKept = 10;

// A backup's place in the order they were made: its time, then its number within the second.
struct BackupName {
  QString name;
  QString stamp;
  int number;
};

// The backups of `path` beside it, oldest first: regular files named
// <file>.bak-YYYYMMDD-HHMMSS with -NNNN when that second had more.
std::vector<BackupName> ListBackups(const QString& path) {
  const QFileInfo info(path);
  const QRegularExpression pattern(QStringLiteral("^") +
                                   QRegularExpression::escape(info.fileName()) +
                                   QStringLiteral("\\.bak-(\\d{8}-\\d{6})(?:-(\\d{1,6}))?$"));
  std::vector<BackupName> found;
  const QDir dir = info.absoluteDir();
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) continue;
    struct stat st;
    if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    found.push_back(
        {name, match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
  }
  std::sort(found.begin(), found.end(), [](const BackupName& a, const BackupName& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.number < b.number;
  });
  return found;
}

// Removes the oldest backups of `path` until at most `keep` are left.
void PruneBackups(const QString& path, int keep) {
  const std::vector<BackupName> backups = ListBackups(path);
  const QDir dir = QFileInfo(path).absoluteDir();
  for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < backups.size(); ++i) {
    ::unlink(QFile::encodeName(dir.filePath(backups[i].name)).constData());
  }
}

// A free backup name for `path` made now: <path>.bak-YYYYMMDD-HHMMSS, then -0002, -0003 ...
// past every backup of that second, so that the names sort in the order the backups were made
// (also once older ones of the same second have been removed).
QString FreeBackupName(const QString& path) {
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QString base = path + QStringLiteral(".bak-") + stamp;
  int number = 0;
  for (const BackupName& backup : ListBackups(path)) {
    if (backup.stamp == stamp) number = std::max(number, backup.number);
  }
  QString candidate;
  struct stat st;
  do {
    ++number;
    candidate =
        number == 1 ? base : base + QStringLiteral("-%1").arg(number, 4, 10, QLatin1Char('0'));
  } while (::lstat(QFile::encodeName(candidate).constData(), &st) == 0);
  return candidate;
}

// The replaced history file kept as a backup. Staged first under a name no backup has, as a
// second name of the very file (a hard link: no copy, no space, never partial); only once the
// new history is in place does it get its backup name, so that a failed or killed write leaves
// no backup of a file that was never replaced.
class Backup {
 public:
  explicit Backup(QString path)
      : path_(std::move(path)), staged_(path_ + QStringLiteral(".backup-pending")) {}
  ~Backup() {
    if (staging_) Discard();
  }
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;

  // Gives the file at the history's path its staged name; the reason when it cannot.
  std::optional<std::string> Stage() {
    RecoverLeftOver();
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(staged_);
    // AT_SYMLINK_FOLLOW: of a linked history file, the file itself, not the link.
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) {
      staging_ = true;
      return std::nullopt;
    }
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != EOPNOTSUPP) {
      return "the backup " + Text(staged_) + " cannot be made: " + std::strerror(errno);
    }
    // A link across file systems (the history a link to another disk) cannot be: a copy.
    if (auto error = CopyToStaged()) return error;
    staging_ = true;
    return std::nullopt;
  }

  // After the new history is in place: the backup under its final name, the oldest removed
  // so that at most kBackupsKept are left.
  QString Keep() {
    staging_ = false;
    PruneBackups(path_, kBackupsKept - 1);
    QString name = FreeBackupName(path_);
    if (::renameat2(AT_FDCWD, QFile::encodeName(staged_).constData(), AT_FDCWD,
                    QFile::encodeName(name).constData(), RENAME_NOREPLACE) != 0) {
      return staged_;
    }
    return name;
  }

  void Discard() {
    staging_ = false;
    ::unlink(QFile::encodeName(staged_).constData());
  }

 private:
  // A staged backup left by a killed run (the lock keeps any other run out): the history
  // itself when the run died before its write, else the file it replaced, kept now.
  void RecoverLeftOver() {
    struct stat left;
    struct stat current;
    if (::lstat(QFile::encodeName(staged_).constData(), &left) != 0) return;
    const bool same = ::stat(QFile::encodeName(path_).constData(), &current) == 0 &&
                      current.st_dev == left.st_dev && current.st_ino == left.st_ino;
    if (!same && S_ISREG(left.st_mode)) {
      staging_ = true;
      Keep();
    } else {
      Discard();
    }
  }

  std::optional<std::string> CopyToStaged() {
    auto read = ReadHistoryBytes(path_);
    if (auto* error = std::get_if<std::string>(&read)) {
      return "the file to replace cannot be copied for its backup: " + *error;
    }
    const QByteArray& bytes = std::get<QByteArray>(read);
    struct stat st;
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) return std::strerror(errno);
    const int fd = ::open(QFile::encodeName(staged_).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (fd < 0) return "the backup " + Text(staged_) + " cannot be made: " + std::strerror(errno);
    staging_ = true;  // removed again on any failure below
    const bool written =
        ::fchmod(fd, st.st_mode & 07777) == 0 &&
        ::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size() &&
        ::fsync(fd) == 0;
    const std::string reason = written ? std::string() : std::strerror(errno);
    ::close(fd);
    if (!written) {
      Discard();
      return "the backup " + Text(staged_) + " cannot be written: " + reason;
    }
    return std::nullopt;
  }

  QString path_;
  QString staged_;
  bool staging_ = false;
};

}  // namespace

CommitOutcome CommitHistory(const QString& path, const DrawStore& result,
                            const QString& damaged_as) {
  CommitOutcome outcome;
  if (auto refusal = HistoryTargetRefusal(path)) {
    outcome.error = Text(path) + ": " + *refusal + "; a history is written only over a regular " +
                    "file, so nothing is written";
    return outcome;
  }
  struct stat st;
  const bool exists = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
  // A valid history replaced is backed up; a damaged one is kept by the save itself, under its
  // damaged-copy name, as the analyzer keeps one.
  const bool valid = exists && std::holds_alternative<DrawStore>(ReadHistoryFile(path));
  std::optional<Backup> backup;
  HistoryFile saver = HistoryFile::AtPath(path);
  if (valid) {
    backup.emplace(path);
    if (auto error = backup->Stage()) {
      outcome.error = "nothing written to " + Text(path) + ": " + *error;
      return outcome;
    }
  } else if (exists) {
    outcome.damaged = damaged_as.isEmpty() ? DamagedCopyPathOf(path) : damaged_as;
    saver.KeepDamagedAs(outcome.damaged);
  }
  if (auto error = saver.Save(result)) {
    if (backup) backup->Discard();
    outcome.error = *error;
    outcome.damaged.clear();
    return outcome;
  }
  if (backup) outcome.backup = backup->Keep();
  return outcome;
}

}  // namespace lk
