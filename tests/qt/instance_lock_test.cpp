// Tests of the history lock on real lock files: a live holder keeps it and is named, whatever a
// holder that is gone left behind never blocks anyone (not for a moment), and a lock file of
// another user that this user can only read still locks.
#include "qt/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace lk {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(content), content.size());
}

struct LeftLock {
  const char* name;
  const char* content;  // what a holder that is gone left in the file
  int age_seconds;      // how long ago the file last changed
};

class InstanceLockLeft : public ::testing::TestWithParam<LeftLock> {};

TEST_P(InstanceLockLeft, NeverBlocksOnceItsHolderIsGone) {
  const LeftLock& c = GetParam();
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString path = tmp.filePath("draws.dat.lock");
  WriteFile(path, c.content);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-c.age_seconds),
                                 QFileDevice::FileModificationTime));
  }
  InstanceLock lock(path, "lottery-history import");
  ASSERT_EQ(lock.Acquire(), InstanceLock::Outcome::kHeld);
  // Now it names this process, and nothing of the old text is left.
  EXPECT_EQ(ReadAll(path), "lottery-history import " + QByteArray::number(::getpid()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InstanceLockLeft,
    ::testing::Values(
        // A holder killed between creating the file and writing its name.
        LeftLock{"empty_fresh", "", 0}, LeftLock{"empty_old", "", 3 * 86400},
        LeftLock{"garbage_fresh", "x\x01\x02", 0},
        // A holder that is gone but whose process id now belongs to a live process.
        LeftLock{"naming_a_live_process", "LotteryAnalyzer 1\n", 0},
        LeftLock{"longer_than_ours", "lottery-history append 123456789 and much more text\n", 0},
        LeftLock{"an_older_programs", "1\nLotteryAnalyzer\nhost\n", 60},
        LeftLock{"from_the_future", "", -3600}),
    [](const auto& info) { return std::string(info.param.name); });

// A child process that holds the lock at `path` under `holder` until it is killed; it writes
// one byte to the pipe once it holds it (nothing when `write_name` is false: it dies there).
pid_t HoldInChild(const QString& path, const char* holder, bool write_name) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    if (write_name) {
      InstanceLock lock(path, holder);
      if (lock.Acquire() != InstanceLock::Outcome::kHeld) ::_exit(1);
      (void)!::write(ready[1], "x", 1);
      ::pause();
    }
    // Locked, then killed before any name is written.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    ::raise(SIGKILL);
  }
  ::close(ready[1]);
  char byte = 0;
  if (write_name) {
    if (::read(ready[0], &byte, 1) != 1) {
      ::close(ready[0]);
      return -1;
    }
  } else {
    ::waitpid(pid, nullptr, 0);
  }
  ::close(ready[0]);
  return pid;
}

TEST(InstanceLock, ALiveHolderKeepsItIsNamedAndLetsGoTheMomentItDies) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("draws.dat.lock");
  const pid_t holder = HoldInChild(path, "lottery-history import", true);
  ASSERT_GT(holder, 0);
  InstanceLock analyzer(path, kAnalyzerHolder);
  EXPECT_EQ(analyzer.Acquire(), InstanceLock::Outcome::kTaken);
  EXPECT_EQ(analyzer.Holder(), "lottery-history import");
  EXPECT_EQ(analyzer.HolderPid(), holder);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(analyzer.Acquire(), InstanceLock::Outcome::kHeld);
  // And in the same process a second taker is refused too, naming the first.
  InstanceLock second(path, "lottery-history append");
  EXPECT_EQ(second.Acquire(), InstanceLock::Outcome::kTaken);
  EXPECT_EQ(second.Holder(), kAnalyzerHolder);
  EXPECT_EQ(second.HolderPid(), ::getpid());
}

TEST(InstanceLock, AHolderKilledBeforeWritingItsNameBlocksNoOne) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("draws.dat.lock");
  ASSERT_GT(HoldInChild(path, "", false), 0);
  ASSERT_TRUE(QFile::exists(path));
  InstanceLock lock(path, kAnalyzerHolder);
  EXPECT_EQ(lock.Acquire(), InstanceLock::Outcome::kHeld);
}

TEST(InstanceLock, ALockFileOfAnotherUserThatCanOnlyBeReadStillLocks) {
  if (::geteuid() != 0) GTEST_SKIP() << "taking another user's part needs root";
  QTemporaryDir tmp;
  ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
  const QString path = tmp.filePath("draws.dat.lock");
  WriteFile(path, "LotteryAnalyzer 1\n");  // root's, 0644: the other user may only read it
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    InstanceLock lock(path, kAnalyzerHolder);
    if (lock.Acquire() != InstanceLock::Outcome::kHeld) ::_exit(1);
    // Held: no one else gets it meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(InstanceLock, TheLockIsBesideTheHistoryFileInTheFolderAsItReallyIs) {
  QTemporaryDir tmp;
  ASSERT_TRUE(QFile::link(tmp.path(), tmp.path() + "-link"));
  EXPECT_EQ(HistoryLockPath(tmp.path() + "-link/draws.dat"), tmp.filePath("draws.dat.lock"));
  QFile::remove(tmp.path() + "-link");
}

TEST(InstanceLock, NoPlaceForALockIsSaidSo) {
  QTemporaryDir tmp;
  QFile blocker(tmp.filePath("a file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  InstanceLock lock(tmp.filePath("a file/draws.dat.lock"), kAnalyzerHolder);
  EXPECT_EQ(lock.Acquire(), InstanceLock::Outcome::kNoPlace);
  EXPECT_EQ(lock.Failure(), "Not a directory");
}

TEST(InstanceLock, EveryNameOfOneFileFindsOneLockBesideTheFileItself) {
  QTemporaryDir tmp;
  ASSERT_TRUE(QDir().mkpath(tmp.filePath("sync")) && QDir().mkpath(tmp.filePath("data")));
  WriteFile(tmp.filePath("sync/draws.dat"), "history");
  const QString lock = tmp.filePath("sync/draws.dat.lock");
  // An absolute link, a relative one, a chain, and a folder reached through a link.
  ASSERT_TRUE(QFile::link(tmp.filePath("sync/draws.dat"), tmp.filePath("data/draws.dat")));
  ASSERT_EQ(::symlink("../sync/draws.dat", QFile::encodeName(tmp.filePath("data/rel.dat"))), 0);
  ASSERT_EQ(::symlink("rel.dat", QFile::encodeName(tmp.filePath("data/chain.dat"))), 0);
  ASSERT_TRUE(QFile::link(tmp.filePath("sync"), tmp.filePath("sync-link")));
  for (const char* name : {"sync/draws.dat", "data/draws.dat", "data/rel.dat", "data/chain.dat",
                           "sync-link/draws.dat", "data/../sync/./draws.dat"}) {
    EXPECT_EQ(HistoryLockPath(tmp.filePath(name)), lock) << name;
  }
  // A link to a file not made yet locks the file it will make.
  ASSERT_TRUE(QFile::link(tmp.filePath("sync/new.dat"), tmp.filePath("data/new.dat")));
  EXPECT_EQ(HistoryLockPath(tmp.filePath("data/new.dat")), tmp.filePath("sync/new.dat.lock"));
  // Taken through one name, the lock is refused through any other.
  InstanceLock analyzer(HistoryLockPath(tmp.filePath("data/draws.dat")), kAnalyzerHolder);
  ASSERT_EQ(analyzer.Acquire(), InstanceLock::Outcome::kHeld);
  InstanceLock command(HistoryLockPath(tmp.filePath("sync/draws.dat")), "lottery-history append");
  EXPECT_EQ(command.Acquire(), InstanceLock::Outcome::kTaken);
}

// A holder that wrote any bytes at all in the lock and holds it.
pid_t HoldWithText(const QString& path, const QByteArray& text) {
  WriteFile(path, text);
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  const bool held = ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return held ? pid : -1;
}

TEST(InstanceLock, TheHoldersTextIsShownOnlyAsPlainText) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("draws.dat.lock");
  // A title change, a screen clear, a bell, a right-to-left override and a C1 introducer.
  const pid_t holder = HoldWithText(path,
                                    "\x1b]0;owned\x07"
                                    "evil\x1b[2J\xe2\x80\xae"
                                    "txt\xc2\x9b tool 4242\n");
  ASSERT_GT(holder, 0);
  InstanceLock lock(path, kAnalyzerHolder);
  EXPECT_EQ(lock.Acquire(), InstanceLock::Outcome::kTaken);
  EXPECT_EQ(lock.HolderPid(), 4242);
  EXPECT_EQ(lock.Holder(), "?]0;owned?evil?[2J?txt? tool");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

struct RefusedLock {
  const char* name;
  void (*make)(const QString& lock);
  const char* failure;
};

class InstanceLockRefused : public ::testing::TestWithParam<RefusedLock> {};

TEST_P(InstanceLockRefused, IsNoLockAndSaysWhy) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("draws.dat.lock");
  GetParam().make(path);
  InstanceLock lock(path, kAnalyzerHolder);
  EXPECT_EQ(lock.Acquire(), InstanceLock::Outcome::kNoPlace);
  EXPECT_EQ(lock.Failure(), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InstanceLockRefused,
    ::testing::Values(RefusedLock{"DanglingLink",
                                  [](const QString& p) {
                                    ASSERT_TRUE(QFile::link(p + "-elsewhere", p));
                                  },
                                  "it is a symbolic link, and a lock is never taken through one"},
                      RefusedLock{"LinkToAFile",
                                  [](const QString& p) {
                                    WriteFile(p + "-elsewhere", "");
                                    ASSERT_TRUE(QFile::link(p + "-elsewhere", p));
                                  },
                                  "it is a symbolic link, and a lock is never taken through one"},
                      RefusedLock{"Folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); },
                                  "it is a folder, not a lock file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceLock, AMissingFolderIsNamed) {
  QTemporaryDir tmp;
  InstanceLock lock(tmp.filePath("gone/draws.dat.lock"), kAnalyzerHolder);
  EXPECT_EQ(lock.Acquire(), InstanceLock::Outcome::kNoPlace);
  EXPECT_EQ(lock.Failure(), "its folder " + tmp.filePath("gone").toStdString() + " does not exist");
}

// In a folder every user may write (as /tmp), another user's lock file, readable or not, is
// refused: its owner could remove it while it is held and a second writer would lock anew.
TEST(InstanceLock, AnotherUsersLockInAFolderForAllIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "taking two other users' parts needs root";
  for (const mode_t mode : {0600, 0644}) {
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    const QString path = tmp.filePath("draws.dat.lock");
    WriteFile(path, "LotteryAnalyzer 1\n");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(65533) != 0 || ::setuid(65533) != 0) ::_exit(2);
      InstanceLock lock(path, kAnalyzerHolder);
      if (lock.Acquire() != InstanceLock::Outcome::kNoPlace) ::_exit(1);
      ::_exit(lock.Failure().starts_with("it belongs to another user (uid 65534)") ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "mode " << std::oct << mode << ": 1 taken, 2 no such user, 3 another reason";
  }
}

}  // namespace
}  // namespace lk
