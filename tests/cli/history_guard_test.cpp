// Tests of what keeps lottery-history from losing draws: one lock for every name of a history
// file, a lock that cannot be taken refused rather than run without, no data folder refused,
// and file names that are not UTF-8 written and read under their own bytes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/history_command.h"
#include "core/draw_store.h"
#include "core/draws_csv.h"
#include "qt/history_file.h"
#include "qt/instance_lock.h"
#include "qt/native_path.h"

namespace lk {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class HistoryGuard : public ::testing::Test {
 protected:
  HistoryGuard() {
    io_.in = &in_;
    io_.out = &out_;
    io_.err = &err_;
    io_.data_dir = Path("data");
    csv_ = WriteDrawsCsv(DrawStore::Builtin());
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  std::string P(const QString& name) const { return ShownPath(Path(name)); }

  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "lottery-history");
    out_.str("");
    err_.str("");
    return RunHistoryCommand(args, io_);
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  // Writes `bytes` at the native name `name` (bytes too) inside the test's folder.
  void WriteNative(const QByteArray& name, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(dir_.path()) + "/" + name;
    FILE* file = std::fopen(native.constData(), "wb");
    ASSERT_NE(file, nullptr) << native.constData();
    ASSERT_EQ(std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file),
              static_cast<std::size_t>(bytes.size()));
    std::fclose(file);
  }
  std::optional<QByteArray> ReadNative(const QByteArray& name) const {
    const QByteArray native = QFile::encodeName(dir_.path()) + "/" + name;
    FILE* file = std::fopen(native.constData(), "rb");
    if (file == nullptr) return std::nullopt;
    QByteArray bytes;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
      bytes.append(buffer, static_cast<qsizetype>(n));
    }
    std::fclose(file);
    return bytes;
  }
  // The folder's entries as the system has them, bytes and all.
  std::vector<QByteArray> Entries(const QByteArray& folder = "") const {
    std::vector<QByteArray> names;
    const QByteArray native = QFile::encodeName(dir_.path()) + "/" + folder;
    if (DIR* dir = ::opendir(native.constData())) {
      while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  QTemporaryDir dir_;
  std::istringstream in_;
  std::ostringstream out_;
  std::ostringstream err_;
  CommandIo io_;
  std::string csv_;
};

// The analyzer holds the history through one name; the command is given the other.
struct TwoNames {
  const char* name;
  const char* analyzers;
  const char* commands;
};

class HistoryGuardTwoNames : public HistoryGuard, public ::testing::WithParamInterface<TwoNames> {};

TEST_P(HistoryGuardTwoNames, TheSecondWriterIsRefusedAndNoDrawIsLost) {
  ASSERT_TRUE(QDir().mkpath(Path("sync")) && QDir().mkpath(Path("data")));
  WriteNative("all.csv", QByteArray::fromStdString(csv_));
  ASSERT_EQ(Run({"import", P("all.csv"), "--file", P("sync/draws.dat")}), kExitOk) << Err();
  ASSERT_TRUE(QFile::link(Path("sync/draws.dat"), Path("data/draws.dat")));
  const std::optional<QByteArray> before = ReadNative("sync/draws.dat");
  InstanceLock analyzer(HistoryLockPath(Path(GetParam().analyzers)), kAnalyzerHolder);
  ASSERT_EQ(analyzer.Acquire(), InstanceLock::Outcome::kHeld);
  for (const char* command : {"import", "append"}) {
    EXPECT_EQ(Run({command, P("all.csv"), "--file", P(GetParam().commands)}), kExitBadData);
    EXPECT_TRUE(Contains(Err(), "The Lottery Analyzer is running: close it first")) << Err();
  }
  EXPECT_EQ(ReadNative("sync/draws.dat"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, HistoryGuardTwoNames,
    ::testing::Values(TwoNames{"AnalyzerThroughTheLink", "data/draws.dat", "sync/draws.dat"},
                      TwoNames{"CommandThroughTheLink", "sync/draws.dat", "data/draws.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryGuard, ALockThatCannotBeTakenIsARefusalThatWritesNothing) {
  ASSERT_TRUE(QDir().mkpath(Path("data")));
  WriteNative("all.csv", QByteArray::fromStdString(csv_));
  ASSERT_EQ(Run({"import", P("all.csv"), "--file", P("data/draws.dat")}), kExitOk) << Err();
  const std::optional<QByteArray> before = ReadNative("data/draws.dat");
  // Someone made the lock a link (in a folder others can write, a planted one).
  ASSERT_TRUE(QFile::remove(Path("data/draws.dat.lock")));
  ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("data/draws.dat.lock")));
  for (const char* command : {"import", "append"}) {
    EXPECT_EQ(Run({command, P("all.csv"), "--file", P("data/draws.dat")}), kExitBadData);
    EXPECT_EQ(Err(), "lottery-history: the lock " + P("data/draws.dat.lock") +
                         " cannot be taken: it is a symbolic link, and a lock is never taken "
                         "through one; without it the history is not written, so nothing is\n");
  }
  EXPECT_EQ(ReadNative("data/draws.dat"), before);
  EXPECT_FALSE(QFile::exists(Path("elsewhere")));
}

TEST_F(HistoryGuard, NoDataFolderIsARefusalNamingWhy) {
  io_.data_dir.clear();
  const QByteArray home = qgetenv("HOME");
  qunsetenv("HOME");
  WriteNative("all.csv", QByteArray::fromStdString(csv_));
  const int status = Run({"import", P("all.csv")});
  qputenv("HOME", home);
  EXPECT_EQ(status, kExitBadData);
  EXPECT_EQ(Err(),
            "lottery-history: no folder for the user's data can be found: HOME is not set, nor is "
            "XDG_DATA_HOME: name the history file with --file\n");
}

TEST(UserDataDir, IsFoundFromTheEnvironmentsBytesOrNotAtAll) {
  const QByteArray home = qgetenv("HOME");
  const QByteArray xdg = qgetenv("XDG_DATA_HOME");
  const bool had_xdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  struct Case {
    const char* home;  // nullptr: unset
    const char* xdg;
    QByteArray want;  // as bytes; empty: none
  };
  const Case cases[] = {
      {nullptr, nullptr, ""},
      {"", nullptr, ""},
      {"relative", nullptr, ""},
      {"/home/u", nullptr, "/home/u/.local/share/Larkstead/LotteryAnalyzer"},
      {"/home/u/", nullptr, "/home/u/.local/share/Larkstead/LotteryAnalyzer"},
      {"/home/d\377", nullptr, "/home/d\377/.local/share/Larkstead/LotteryAnalyzer"},
      {"/home/u", "relative", "/home/u/.local/share/Larkstead/LotteryAnalyzer"},
      {nullptr, "/data", "/data/Larkstead/LotteryAnalyzer"},
  };
  const QString org = QCoreApplication::organizationName();
  const QString app = QCoreApplication::applicationName();
  QCoreApplication::setOrganizationName("Larkstead");
  QCoreApplication::setApplicationName("LotteryAnalyzer");
  for (const Case& c : cases) {
    c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
    c.xdg ? qputenv("XDG_DATA_HOME", c.xdg) : qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(NativePath(UserDataDir()), c.want) << (c.home ? c.home : "(unset)");
  }
  QCoreApplication::setOrganizationName(org);
  QCoreApplication::setApplicationName(app);
  qputenv("HOME", home);
  had_xdg ? qputenv("XDG_DATA_HOME", xdg) : qunsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace lk
