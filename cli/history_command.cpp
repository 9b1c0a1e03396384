#include "cli/history_command.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <variant>
#include <vector>

#include "core/draw_store.h"
#include "core/draws_csv.h"
#include "core/fairness.h"
#include "qt/history_file.h"
#include "qt/instance_lock.h"
#include "qt/offscreen_render.h"
#include "qt/output_file.h"

#ifndef LK_VERSION
#define LK_VERSION "0"
#endif

namespace lk {

namespace {

constexpr const char* kProgram = "lottery-history";
constexpr const char* kStdinName = "(standard input)";
constexpr const char* kAnalyzerRunning =
    "The Lottery Analyzer is running: close it first, or it would write over the imported "
    "history at its next save";

std::string Text(const QString& s) { return s.toStdString(); }

// --- help texts --------------------------------------------------------------------------------

constexpr const char* kMainHelp =
    "Usage: lottery-history COMMAND [OPTION]...\n"
    "Move draw histories in and out of the Lottery Analyzer's history file, check one,\n"
    "test it for fairness, and render any window of the analyzer to a PNG.\n"
    "\n"
    "Commands:\n"
    "  export    write the history as CSV\n"
    "  import    replace the history with the draws of a CSV file\n"
    "  append    add the draws of a CSV file after the last stored draw\n"
    "  check     check a history file and describe it\n"
    "  stats     count each number and test the draws for fairness\n"
    "  render    paint one window of the analyzer to a PNG\n"
    "\n"
    "Options:\n"
    "  -h, --help     display this help and exit (COMMAND --help: that command's)\n"
    "      --version  output version information and exit\n"
    "\n"
    "Without --file PATH every command works on the analyzer's own history file:\n"
    "  %s\n"
    "Where there is none, the commands that only read use the built-in history.\n"
    "\n"
    "Exit status: 0 done, 1 bad data or a refusal (nothing is written then), 2 bad usage.\n";

constexpr const char* kExportHelp =
    "Usage: lottery-history export [--file PATH] [-o OUT.csv]\n"
    "Write the history as CSV: a header line \"date,n1,n2,n3,n4,n5\", then one draw a line\n"
    "in draw order, its date as YYYY-MM-DD and its five numbers ascending.\n"
    "\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "  -o, --output OUT    write to OUT (replaced whole or not at all); '-' or none:\n"
    "                      standard output\n"
    "  -h, --help          display this help and exit\n";

constexpr const char* kImportHelp =
    "Usage: lottery-history import CSV [--file PATH] [--dry-run] [--own-dates|--no-date-check]\n"
    "Replace the whole history with the draws of CSV ('-': standard input).\n"
    "\n"
    "%s";

constexpr const char* kAppendHelp =
    "Usage: lottery-history append CSV [--file PATH] [--dry-run] [--own-dates|--no-date-check]\n"
    "Add the draws of CSV ('-': standard input) after the last stored draw.\n"
    "\n"
    "%s";

constexpr const char* kCsvHelp =
    "CSV: one draw a line, five distinct numbers 1..39 in any order, separated by commas,\n"
    "semicolons, tabs or spaces, each line led by its date (YYYY-MM-DD) or none; an optional\n"
    "header line and UTF-8 byte order mark, LF or CRLF; blank and '#' lines are skipped.\n"
    "Lines go oldest first. A date must be the Tuesday/Friday draw calendar's date of the\n"
    "draw the line becomes, unless the draws keep their own dates (--own-dates, and always\n"
    "when appending to a history that keeps them): then every line needs one, never earlier\n"
    "than the line before or the newest stored draw, within 1901-01-01..2199-12-31.\n"
    "\n"
    "  -f, --file PATH     write this history file instead of the analyzer's\n"
    "  -n, --dry-run       check and report what would be written; write nothing\n"
    "      --own-dates     keep each line's date: for a game that draws on other days\n"
    "      --no-date-check take the draws in order and ignore their dates (they are then\n"
    "                      dated by the Tuesday/Friday calendar)\n"
    "  -h, --help          display this help and exit\n"
    "\n"
    "Any fault is reported as FILE:LINE: what is wrong, and nothing is written. The file\n"
    "replaced is kept beside it as FILE.bak-YYYYMMDD-HHMMSS (a link, with its mode); the\n"
    "newest ten backups are kept. While the analyzer runs, or another import writes the\n"
    "file, the command refuses: close the analyzer first.\n";

constexpr const char* kCheckHelp =
    "Usage: lottery-history check [--file PATH]\n"
    "Check a history file and print its number of draws, how its draws are dated, the dates\n"
    "of its first and last draw, the draw days of its last four weeks, RingPosition and\n"
    "RingPasses, a warning for each stretch without draws longer than its draw days allow,\n"
    "and \"valid\"; or what is wrong with it (status 1).\n"
    "\n"
    "  -f, --file PATH     check this history file instead of the analyzer's\n"
    "  -h, --help          display this help and exit\n";

constexpr const char* kStatsHelp =
    "Usage: lottery-history stats [--file PATH] [--last N] [--csv]\n"
    "Count each number over the history or its last N draws beside the 5N/39 a fair draw\n"
    "expects, and test the counts with Pearson's chi-square corrected for five numbers\n"
    "drawn without replacement (38 degrees of freedom), at the 5 % level.\n"
    "\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "  -l, --last N        only the last N draws\n"
    "      --csv           write the table as CSV: number,count,expected,difference\n"
    "  -h, --help          display this help and exit\n";

constexpr const char* kRenderHelp =
    "Usage: lottery-history render WINDOW -o OUT.png [OPTION]...\n"
    "Paint one window of the analyzer, offscreen, as the analyzer shows it in that state,\n"
    "and write its 638 x 440 client area as a PNG.\n"
    "\n"
    "WINDOW: main, frequency, regression, conjunction, overdue, patterns, skip-table,\n"
    "random, chart-select, frequency-chart, entry-select, entry, graph-select, trend-graph.\n"
    "\n"
    "  -o, --output OUT    the PNG to write ('-': standard output)\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "      --number N      the tested number, 1..39 (default 1)\n"
    "      --draws D       the draws window: 208, 104, 52, 26 or 13 (default 208)\n"
    "      --date DATE     the selected draw of the date windows, YYYY-MM-DD, or\n"
    "                      YYYY-MM-DD/K for the K-th draw of that day (default: the\n"
    "                      window's own opening draw)\n"
    "      --ticket A,B,C,D,E  the random window's five numbers (default: drawn at random)\n"
    "  -h, --help          display this help and exit\n";

std::string Format(const char* format, const std::string& arg) {
  const int size = std::snprintf(nullptr, 0, format, arg.c_str());
  std::string s(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(s.data(), s.size(), format, arg.c_str());
  s.resize(static_cast<std::size_t>(size));
  return s;
}

// --- small helpers ---------------------------------------------------------------------------

struct Io {
  const CommandIo& io;

  int Fail(const std::string& what, int status = kExitBadData) const {
    *io.err << kProgram << ": " << what << "\n";
    return status;
  }
  int Usage(const std::string& what, const std::string& command) const {
    *io.err << kProgram << ": " << what << "\n"
            << "Try '" << kProgram << (command.empty() ? "" : " " + command) << " --help'.\n";
    return kExitUsage;
  }
  void Note(const std::string& what) const { *io.err << kProgram << ": " << what << "\n"; }
  // Standard output that could not be written, with the system's reason when it gave one;
  // said once however often it is found.
  int OutputFailed(int reason) const {
    if (!output_failure_told) {
      output_failure_told = true;
      Fail("could not write to standard output" +
           (reason != 0 ? ": " + std::string(std::strerror(reason)) : std::string()));
    }
    return kExitBadData;
  }

  mutable bool output_failure_told = false;
};

QCommandLineOption FileOption() {
  return QCommandLineOption({"f", "file"}, "history file", "PATH");
}
QCommandLineOption HelpOption() { return QCommandLineOption({"h", "help"}, "help"); }
QCommandLineOption OutputOption() { return QCommandLineOption({"o", "output"}, "output", "OUT"); }

// Reads a command's options, with its --help, and prints its help or the usage error. A result
// is the exit status the command ends with at once.
std::optional<int> ParseOptions(const Io& io, QCommandLineParser& parser, const QStringList& args,
                                const QList<QCommandLineOption>& options,
                                const std::string& command, const std::string& help) {
  parser.addOptions(options);
  parser.addOption(HelpOption());
  if (!parser.parse(args)) return io.Usage(Text(parser.errorText()), command);
  if (parser.isSet(QStringLiteral("help"))) {
    *io.io.out << help;
    return kExitOk;
  }
  return std::nullopt;
}

// The usage error of a command that takes no argument and was given one.
std::optional<int> NoArguments(const Io& io, const QCommandLineParser& parser,
                               const std::string& command) {
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return std::nullopt;
  return io.Usage(command + " takes no argument '" + Text(positional.front()) + "'", command);
}

// The history the read-only commands work on, and how to name it.
struct Source {
  std::optional<DrawStore> store;
  std::string name;  // the file's path, or "the built-in history"
};

std::optional<DrawStore> ReadStoreFile(const Io& io, const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) {
    io.Fail(Text(path) + ": no such file");
    return std::nullopt;
  }
  auto read = ReadHistoryFile(path);
  if (auto* error = std::get_if<std::string>(&read)) {
    io.Fail(Text(path) + ": " + *error);
    return std::nullopt;
  }
  return std::get<DrawStore>(std::move(read));
}

// --file, else the analyzer's file, else (only when there is no such file) the built-in one.
std::optional<Source> OpenSource(const Io& io, const QCommandLineParser& parser,
                                 const QCommandLineOption& file) {
  Source source;
  QString path;
  if (parser.isSet(file)) {
    path = parser.value(file);
  } else if (!io.io.data_dir.isEmpty()) {
    path = HistoryFilePath(io.io.data_dir);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) path.clear();
  }
  if (path.isEmpty()) {
    io.Note("no history file" +
            (io.io.data_dir.isEmpty() ? std::string()
                                      : " at " + Text(HistoryFilePath(io.io.data_dir))) +
            ": using the built-in history");
    source.store = DrawStore::Builtin();
    source.name = "the built-in history";
    return source;
  }
  source.store = ReadStoreFile(io, path);
  if (!source.store) return std::nullopt;
  source.name = Text(path);
  return source;
}

// Text or bytes to -o OUT, or to standard output for none or "-".
int Emit(const Io& io, const QCommandLineParser& parser, const QCommandLineOption& output,
         const QByteArray& bytes) {
  const QString out = parser.isSet(output) ? parser.value(output) : QStringLiteral("-");
  if (out == QStringLiteral("-")) {
    errno = 0;
    io.io.out->write(bytes.constData(), bytes.size());
    io.io.out->flush();
    if (!*io.io.out) return io.OutputFailed(errno);
    return kExitOk;
  }
  if (auto error = WriteOutputFile(out, bytes)) return io.Fail(Text(out) + ": " + *error);
  return kExitOk;
}

// The CSV's bytes, at most kMaxCsvBytes; an error text when it cannot be had.
std::variant<std::string, std::string> ReadCsv(const Io& io, const QString& name) {
  std::string data;
  auto too_large = [&name] {
    return Text(name) + ": larger than " + std::to_string(kMaxCsvBytes >> 20) +
           " MiB, far more than a history of " + GroupedNumber(kMaxTotalDraws) + " draws needs";
  };
  if (name == QStringLiteral("-")) {
    char buffer[1 << 16];
    while (*io.io.in) {
      io.io.in->read(buffer, sizeof buffer);
      data.append(buffer, static_cast<std::size_t>(io.io.in->gcount()));
      if (data.size() > kMaxCsvBytes)
        return std::variant<std::string, std::string>(
            std::in_place_index<1>, Text(QString::fromUtf8(kStdinName)) + ": larger than " +
                                        std::to_string(kMaxCsvBytes >> 20) + " MiB");
    }
    if (io.io.in->bad()) {
      return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                    std::string(kStdinName) + ": read error");
    }
    return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(data));
  }
  if (QFileInfo(name).isDir()) {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  Text(name) + ": is a folder");
  }
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  Text(name) + ": " + Text(file.errorString()));
  }
  // Read one byte past the limit, so that a larger file (or a pipe) is refused, not cut.
  const QByteArray bytes = file.read(static_cast<qint64>(kMaxCsvBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  Text(name) + ": " + Text(file.errorString()));
  }
  if (static_cast<std::size_t>(bytes.size()) > kMaxCsvBytes) {
    return std::variant<std::string, std::string>(std::in_place_index<1>, too_large());
  }
  return std::variant<std::string, std::string>(std::in_place_index<0>,
                                                std::string(bytes.constData(), bytes.size()));
}

// --- the history file written: its checks, its lock and its backups --------------------------

// How many backups of a history file are kept beside it.
constexpr int kBackupsKept = 10;

// Why `path` cannot be written as a history file, in the loader's words; none when it is a
// regular file (also through a link) or there is nothing there. A device, a FIFO or a folder
// is the user's or the system's, never ours to replace or write into.
std::optional<std::string> HistoryTargetRefusal(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st;
  if (::lstat(name.constData(), &st) != 0) return std::nullopt;  // nothing there
  if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::string("it is not a regular file");
  }
  return std::nullopt;
}

// Takes the lock beside the history file for the command's whole run; an exit status when the
// command must stop.
std::optional<int> LockHistory(const Io& io, InstanceLock& lock, const QString& path) {
  switch (lock.Acquire()) {
    case InstanceLock::Outcome::kHeld:
      return std::nullopt;
    case InstanceLock::Outcome::kTaken: {
      const QString& holder = lock.Holder();
      if (holder.startsWith(QStringLiteral("lottery-history"))) {
        return io.Fail(Text(path) + " is being written by " + Text(holder) + " (process " +
                       std::to_string(lock.HolderPid()) + "): try again when it has finished");
      }
      if (holder.isEmpty() || holder == QString::fromUtf8(kAnalyzerHolder)) {
        return io.Fail(kAnalyzerRunning);
      }
      return io.Fail(Text(path) + " is locked by " + Text(holder) + " (process " +
                     std::to_string(lock.HolderPid()) + ")");
    }
    case InstanceLock::Outcome::kNoPlace:
      io.Note("warning: no lock can be kept at " + Text(HistoryLockPath(path)) + " (" +
              lock.Failure() + "), so a running analyzer cannot be told apart");
      return std::nullopt;
  }
  return std::nullopt;
}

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

std::string DrawSpan(const DrawStore& store, int from = 0) {
  const int last = store.TotalDraws() - 1;
  const DrawCalendar calendar(store);
  return calendar.WeekdayIsoDate(from) + " to " + calendar.WeekdayIsoDate(last);
}

CivilDate CalendarDay(int index) {
  const DrawDay d = DrawDate(index);
  return {d.year, d.month, d.day};
}

// True when `dates` are the Tuesday/Friday calendar's from draw `first` on: such a history
// is kept as one that follows the calendar.
bool FollowsCalendar(const std::vector<CivilDate>& dates, int first) {
  for (std::size_t i = 0; i < dates.size(); ++i) {
    if (dates[i] != CalendarDay(first + static_cast<int>(i))) return false;
  }
  return true;
}

// `store`, a calendar history, made to keep its calendar dates as its own.
std::optional<StoreError> KeepCalendarDates(DrawStore& store) {
  std::vector<CivilDate> dates;
  dates.reserve(static_cast<std::size_t>(store.TotalDraws()));
  for (int i = 0; i < store.TotalDraws(); ++i) dates.push_back(CalendarDay(i));
  if (auto error = store.SetOwnDates(std::move(dates))) {
    return StoreError{"the stored draws cannot keep their calendar dates as their own: " +
                      error->message};
  }
  return std::nullopt;
}

// --- the commands ------------------------------------------------------------------------------

int Export(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption(), output = OutputOption();
  if (auto done = ParseOptions(io, parser, args, {file, output}, "export", kExportHelp))
    return *done;
  if (auto done = NoArguments(io, parser, "export")) return *done;
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  return Emit(io, parser, output, QByteArray::fromStdString(WriteDrawsCsv(*source->store)));
}

void ReportFaults(const Io& io, const std::string& name, const CsvReadResult& read) {
  for (const CsvFault& fault : read.faults) {
    *io.io.err << name << ":" << fault.line << ": " << fault.what << "\n";
  }
  const int more = read.fault_count - static_cast<int>(read.faults.size());
  if (more > 0) {
    *io.io.err << name << ": " << GroupedNumber(more) << " more fault" << (more == 1 ? "" : "s")
               << " not listed\n";
  }
  if (read.date_faults) {
    *io.io.err << name
               << ": the dates do not follow the Tuesday/Friday draw calendar; for a game that "
                  "draws on other days, --own-dates keeps the file's dates; --no-date-check "
                  "ignores them and takes the draws in order\n";
  }
}

// import (replace = true) and append.
int Write(const Io& io, const QStringList& args, bool replace) {
  const std::string command = replace ? "import" : "append";
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption();
  const QCommandLineOption dry_run({"n", "dry-run"}, "dry run");
  const QCommandLineOption no_date_check("no-date-check", "no date check");
  const QCommandLineOption own_dates_option("own-dates", "own dates");
  if (auto done = ParseOptions(io, parser, args, {file, dry_run, no_date_check, own_dates_option},
                               command, Format(replace ? kImportHelp : kAppendHelp, kCsvHelp))) {
    return *done;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) {
    return io.Usage(positional.isEmpty() ? "missing CSV (a file, or '-' for standard input)"
                                         : "one CSV only, not also '" + Text(positional[1]) + "'",
                    command);
  }
  const QString& csv = positional.front();
  const std::string csv_name = csv == QStringLiteral("-") ? kStdinName : Text(csv);
  const bool dry = parser.isSet(dry_run);
  if (parser.isSet(own_dates_option) && parser.isSet(no_date_check)) {
    return io.Usage("--own-dates keeps the dates and --no-date-check ignores them: choose one",
                    command);
  }

  QString path;
  if (parser.isSet(file)) {
    path = parser.value(file);
  } else if (!io.io.data_dir.isEmpty()) {
    path = HistoryFilePath(io.io.data_dir);
  } else {
    return io.Fail("no folder for the user's data is known here: name the file with --file");
  }

  // Held to the end: a running analyzer would write its own history over ours at its next
  // save. A dry run writes nothing and need not keep the analyzer from starting.
  // The lock lives in the history's folder, made now as the save would make it.
  if (!dry) QDir().mkpath(QFileInfo(path).absolutePath());
  InstanceLock lock(HistoryLockPath(path), QString::fromStdString(kProgram + (" " + command)));
  if (!dry) {
    if (auto done = LockHistory(io, lock, path)) return *done;
  }
  if (auto refusal = HistoryTargetRefusal(path)) {
    return io.Fail(Text(path) + ": " + *refusal + "; a history is written only over a regular " +
                   "file, so nothing is written");
  }

  const QFileInfo target(path);
  const bool exists = target.exists() || target.isSymLink();
  std::optional<DrawStore> current;
  if (exists) {
    auto read = ReadHistoryFile(path);
    if (auto* store = std::get_if<DrawStore>(&read)) {
      current = std::move(*store);
    } else if (!replace) {
      return io.Fail(Text(path) + ": " + std::get<std::string>(read) +
                     "; only a valid history can be appended to (import replaces it)");
    }
  }
  if (!replace && !current) {
    io.Note("no history file at " + Text(path) + ": appending to the built-in history");
    current = DrawStore::Builtin();
  }

  auto csv_read = ReadCsv(io, csv);
  if (auto* error = std::get_if<1>(&csv_read)) return io.Fail(*error);
  const std::string& text = std::get<0>(csv_read);

  const int base = replace ? 0 : current->TotalDraws();
  const bool stored_own = !replace && current->HasOwnDates();
  if (stored_own && parser.isSet(no_date_check)) {
    return io.Fail(Text(path) +
                   " keeps each draw's own date, so the draws appended need theirs: "
                   "--no-date-check cannot be used");
  }
  CsvReadOptions options;
  options.first_index = base;
  options.own_dates = parser.isSet(own_dates_option) || stored_own;
  options.check_dates = !parser.isSet(no_date_check) && !options.own_dates;
  if (options.own_dates && !replace) {
    options.not_before = stored_own ? current->OwnDates().back() : CalendarDay(base - 1);
  }
  options.max_draws = kMaxTotalDraws - base;
  const CsvReadResult read = ReadDrawsCsv(text, options);
  ReportFaults(io, csv_name, read);
  if (read.too_many) {
    io.Fail(csv_name + ": more than " + GroupedNumber(options.max_draws) + " draws" +
            (replace ? ", the store's capacity"
                     : ", which after the " + GroupedNumber(base) +
                           " stored would pass the store's capacity of " +
                           GroupedNumber(kMaxTotalDraws)));
  }
  if (read.fault_count > 0 || read.too_many) return kExitBadData;

  DrawStore result = DrawStore::Builtin();
  if (replace) {
    auto built = StoreFromDraws(read.draws, DrawStore::Builtin().HeaderBytes());
    if (auto* error = std::get_if<StoreError>(&built))
      return io.Fail(csv_name + ": " + error->message);
    result = std::get<DrawStore>(std::move(built));
    if (options.own_dates && !FollowsCalendar(read.dates, 0)) {
      if (auto error = result.SetOwnDates(read.dates)) {
        return io.Fail(csv_name + ": " + error->message);
      }
    }
  } else {
    if (read.draws.empty()) {
      *io.io.out << csv_name << ": no draws to append; " << Text(path) << " is left as it is\n";
      return kExitOk;
    }
    result = *current;
    // Dates that go on as the calendar's leave a calendar history as it was.
    const bool dated = options.own_dates && (stored_own || !FollowsCalendar(read.dates, base));
    if (dated && !stored_own) {
      if (auto error = KeepCalendarDates(result)) return io.Fail(error->message);
    }
    for (std::size_t i = 0; i < read.draws.size(); ++i) {
      const std::optional<CivilDate> date =
          dated ? std::optional<CivilDate>(read.dates[i]) : std::nullopt;
      if (auto error = result.AppendDraw(read.draws[i], date)) {
        return io.Fail(csv_name + ": " + error->message);
      }
    }
  }

  const std::string what =
      replace ? GroupedNumber(result.TotalDraws()) + " draws, " + DrawSpan(result)
              : GroupedNumber(static_cast<long long>(read.draws.size())) + " draws, " +
                    DrawSpan(result, base) + ", making " + GroupedNumber(result.TotalDraws());
  if (dry) {
    *io.io.out << "would " << command << " " << what << " into " << Text(path);
    if (exists && current) {
      *io.io.out << ", keeping the file it replaces as " << Text(path) << ".bak-...";
    } else if (exists) {
      *io.io.out << ", keeping the damaged file it replaces as " << Text(path) << ".damaged-...";
    }
    *io.io.out << "; nothing written (dry run)\n";
    return kExitOk;
  }

  // A valid history replaced is backed up; a damaged one is kept by the save itself, under
  // its damaged-copy name, as the analyzer keeps one.
  std::optional<Backup> backup;
  HistoryFile saver = HistoryFile::AtPath(path);
  QString damaged;
  if (exists && current) {
    backup.emplace(path);
    if (auto error = backup->Stage()) {
      return io.Fail("nothing written to " + Text(path) + ": " + *error);
    }
  } else if (exists) {
    damaged = DamagedCopyPathOf(path);
    saver.KeepDamagedAs(damaged);
  }
  if (auto error = saver.Save(result)) {
    if (backup) backup->Discard();
    return io.Fail(*error);
  }
  const QString kept = backup ? backup->Keep() : QString();
  *io.io.out << (replace ? "imported " : "appended ") << what << " into " << Text(path);
  if (!kept.isEmpty()) *io.io.out << "; the file it replaced is kept as " << Text(kept);
  if (!damaged.isEmpty()) {
    *io.io.out << "; the damaged file it replaced is kept as " << Text(damaged);
  }
  *io.io.out << "\n";
  return kExitOk;
}

int Check(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption();
  if (auto done = ParseOptions(io, parser, args, {file}, "check", kCheckHelp)) return *done;
  if (auto done = NoArguments(io, parser, "check")) return *done;
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  const DrawStore& store = *source->store;
  std::ostream& out = *io.io.out;
  const DrawCalendar calendar(store);
  const int last = store.TotalDraws() - 1;
  out << "file: " << source->name << "\n"
      << "draws: " << store.TotalDraws() << "\n"
      << "dates: "
      << (calendar.OwnDates() ? "each draw keeps its own" : "the Tuesday/Friday draw calendar")
      << "\n"
      << "first draw: " << calendar.WeekdayIsoDate(0) << "\n"
      << "last draw: " << calendar.WeekdayIsoDate(last) << "\n"
      << "draw days of the last four weeks: " << ScheduleText(calendar.ScheduleBefore(last)) << "\n"
      << "RingPosition: " << store.RingPosition() << "\n"
      << "RingPasses: " << store.RingPasses() << "\n";
  for (const DrawGap& gap : calendar.Gaps()) {
    out << "warning: no draw from " << IsoText(gap.first) << " to " << IsoText(gap.last) << "\n";
  }
  out << "valid\n";
  return kExitOk;
}

int Stats(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption();
  const QCommandLineOption last({"l", "last"}, "last", "N");
  const QCommandLineOption csv("csv", "csv");
  if (auto done = ParseOptions(io, parser, args, {file, last, csv}, "stats", kStatsHelp)) {
    return *done;
  }
  if (auto done = NoArguments(io, parser, "stats")) return *done;
  int n = -1;
  if (parser.isSet(last)) {
    bool ok = false;
    n = parser.value(last).toInt(&ok);
    if (!ok || n < 1) {
      return io.Usage(
          "--last " + Text(parser.value(last)) + ": expected a number of draws, 1 or more",
          "stats");
    }
  }
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  const DrawStore& store = *source->store;
  if (n > store.TotalDraws()) {
    return io.Usage("--last " + std::to_string(n) + ": " + source->name + " holds only " +
                        GroupedNumber(store.TotalDraws()) + " draws",
                    "stats");
  }
  if (n < 0) n = store.TotalDraws();
  *io.io.out << (parser.isSet(csv) ? FairnessCsv(store, n)
                                   : FairnessReport(store, n, source->name));
  return kExitOk;
}

int Render(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption(), output = OutputOption();
  const QCommandLineOption number("number", "number", "N");
  const QCommandLineOption draws("draws", "draws", "D");
  const QCommandLineOption date("date", "date", "DATE");
  const QCommandLineOption ticket("ticket", "ticket", "A,B,C,D,E");
  if (auto done = ParseOptions(io, parser, args, {file, output, number, draws, date, ticket},
                               "render", kRenderHelp)) {
    return *done;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) {
    return io.Usage(positional.isEmpty()
                        ? "missing WINDOW"
                        : "one WINDOW only, not also '" + Text(positional[1]) + "'",
                    "render");
  }
  if (!parser.isSet(output)) return io.Usage("missing -o OUT.png", "render");
  RenderRequest request;
  request.window = Text(positional.front());
  auto whole = [](const QString& s, int& value) {
    bool ok = false;
    value = s.toInt(&ok);
    return ok;
  };
  if (parser.isSet(number) && !whole(parser.value(number), request.tested_number)) {
    return io.Usage("--number " + Text(parser.value(number)) + ": expected 1..39", "render");
  }
  if (parser.isSet(draws)) {
    int d = 0;
    if (!whole(parser.value(draws), d)) {
      return io.Usage("--draws " + Text(parser.value(draws)) + ": expected 208, 104, 52, 26 or 13",
                      "render");
    }
    request.draws = d;
  }
  if (parser.isSet(date)) request.date = Text(parser.value(date));
  if (parser.isSet(ticket)) {
    const QStringList parts = parser.value(ticket).split(QLatin1Char(','));
    std::array<int, 5> set{};
    bool ok = parts.size() == 5;
    for (int i = 0; ok && i < 5; ++i) ok = whole(parts[i], set[static_cast<std::size_t>(i)]);
    if (!ok) {
      return io.Usage(
          "--ticket " + Text(parser.value(ticket)) + ": expected five numbers A,B,C,D,E", "render");
    }
    request.ticket = set;
  }
  if (std::find(RenderWindowNames().begin(), RenderWindowNames().end(), request.window) ==
      RenderWindowNames().end()) {
    return io.Usage("unknown window '" + request.window + "'", "render");
  }
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  if (auto error = CheckRenderRequest(*source->store, request)) {
    return io.Usage(error->message, "render");
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return io.Fail("render needs a GUI application");
  }
  auto rendered = RenderWindow(*source->store, request);
  if (auto* error = std::get_if<RenderError>(&rendered)) return io.Usage(error->message, "render");
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!std::get<QImage>(rendered).save(&buffer, "PNG")) return io.Fail("the PNG could not be made");
  return Emit(io, parser, output, png);
}

}  // namespace

bool WantsRender(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!args[i].empty() && args[i][0] == '-') continue;
    return args[i] == "render";
  }
  return false;
}

namespace {

int Dispatch(const Io& io, const std::vector<std::string>& args) {
  const CommandIo& command_io = io.io;
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  if (list.isEmpty()) list << QString::fromUtf8(kProgram);

  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  const QCommandLineOption help = HelpOption();
  const QCommandLineOption version("version", "version");
  parser.addOptions({help, version});
  if (!parser.parse(list)) return io.Usage(Text(parser.errorText()), "");
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) {
    if (parser.isSet(version)) {
      *command_io.out << kProgram << " " << LK_VERSION << "\n";
      return kExitOk;
    }
    if (parser.isSet(help)) {
      const std::string where = command_io.data_dir.isEmpty()
                                    ? std::string("(no data folder is known here)")
                                    : Text(HistoryFilePath(command_io.data_dir));
      *command_io.out << Format(kMainHelp, where);
      return kExitOk;
    }
    return io.Usage("missing COMMAND (export, import, append, check, stats or render)", "");
  }
  const QString& command = positional.front();
  QStringList rest = positional.mid(1);
  rest.prepend(list.front() + QStringLiteral(" ") + command);
  if (command == QStringLiteral("export")) return Export(io, rest);
  if (command == QStringLiteral("import")) return Write(io, rest, true);
  if (command == QStringLiteral("append")) return Write(io, rest, false);
  if (command == QStringLiteral("check")) return Check(io, rest);
  if (command == QStringLiteral("stats")) return Stats(io, rest);
  if (command == QStringLiteral("render")) return Render(io, rest);
  return io.Usage("unknown command '" + Text(command) + "'", "");
}

}  // namespace

int RunHistoryCommand(const std::vector<std::string>& args, const CommandIo& command_io) {
  const Io io{command_io};
  const int status = Dispatch(io, args);
  // Results, tables and help that never arrived are a failure like any other write's.
  errno = 0;
  command_io.out->flush();
  if (command_io.out->fail()) {
    io.OutputFailed(errno);
    return status == kExitOk ? kExitBadData : status;
  }
  return status;
}

}  // namespace lk
