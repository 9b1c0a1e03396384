// Tests of the single-instance lock on real lock files: a live instance keeps it, and a lock
// left behind in any shape (a dead process, another program, an empty or garbled file) never
// blocks a start once it is old enough to be no instance's that is still starting.
#include "qt/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <string>

namespace lk {
namespace {

// A process that is gone: its id is free (until the system reuses it).
pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

struct LeftLock {
  const char* name;
  // The lock file's content; %1 is replaced by a process id of the case's own.
  const char* content;
  enum class Pid { kNone, kDead, kOtherProgram } pid;
  int age_seconds;  // how long ago the file last changed
  bool stale;       // whether a start may take the lock
};

class InstanceLockLeft : public ::testing::TestWithParam<LeftLock> {};

TEST_P(InstanceLockLeft, BlocksAStartOnlyWhileItMayBeALiveInstances) {
  const LeftLock& c = GetParam();
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString path = tmp.filePath("LotteryAnalyzer.lock");
  pid_t other = 0;
  QByteArray content(c.content);
  if (c.pid == LeftLock::Pid::kDead) {
    content.replace("%1", QByteArray::number(DeadPid()));
  } else if (c.pid == LeftLock::Pid::kOtherProgram) {
    other = ::fork();
    if (other == 0) {
      ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::usleep(200'000);  // until it is `sleep`, not a copy of this test
    content.replace("%1", QByteArray::number(other));
  }
  content.replace("%h", QSysInfo::machineHostName().toUtf8());
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
    ASSERT_TRUE(file.flush());  // before the time is set, or the write sets it again
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-c.age_seconds),
                                 QFileDevice::FileModificationTime));
  }

  InstanceLock lock(path);
  const InstanceLock::Outcome outcome = lock.Acquire();
  if (other > 0) {
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
  }
  if (c.stale) {
    EXPECT_EQ(outcome, InstanceLock::Outcome::kHeld);
    // Now it names this process.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().trimmed() == QByteArray::number(::getpid()));
  } else {
    EXPECT_EQ(outcome, InstanceLock::Outcome::kTaken);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);  // left as it was
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InstanceLockLeft,
    ::testing::Values(
        LeftLock{"dead_process", "%1\nlottery-analyzer\n%h\n", LeftLock::Pid::kDead, 0, true},
        LeftLock{"dead_process_other_host", "%1\nlottery-analyzer\nelsewhere\n",
                 LeftLock::Pid::kDead, 0, true},
        LeftLock{"another_program", "%1\nlottery-analyzer\n%h\n", LeftLock::Pid::kOtherProgram, 0,
                 true},
        LeftLock{"empty_old", "", LeftLock::Pid::kNone, 60, true},
        LeftLock{"empty_days_old", "", LeftLock::Pid::kNone, 3 * 86400, true},
        LeftLock{"garbage_old", "not a lock\x01\x02", LeftLock::Pid::kNone, 60, true},
        LeftLock{"negative_pid_old", "-5\nlottery-analyzer\n%h\n", LeftLock::Pid::kNone, 60, true},
        LeftLock{"from_the_future", "", LeftLock::Pid::kNone, -3600, true},
        // An instance that is starting this very moment has created its lock but not yet
        // written it.
        LeftLock{"empty_fresh", "", LeftLock::Pid::kNone, 0, false},
        LeftLock{"garbage_fresh", "x", LeftLock::Pid::kNone, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceLock, ALiveInstanceKeepsItAndLetsGoWhenItEnds) {
  QTemporaryDir tmp;
  const QString path = tmp.filePath("LotteryAnalyzer.lock");
  {
    InstanceLock first(path);
    ASSERT_EQ(first.Acquire(), InstanceLock::Outcome::kHeld);
    InstanceLock second(path);
    EXPECT_EQ(second.Acquire(), InstanceLock::Outcome::kTaken);
  }
  InstanceLock later(path);
  EXPECT_EQ(later.Acquire(), InstanceLock::Outcome::kHeld);
}

TEST(InstanceLock, NoPlaceForALockIsSaidSo) {
  QTemporaryDir tmp;
  QFile blocker(tmp.filePath("a file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  InstanceLock lock(tmp.filePath("a file/LotteryAnalyzer.lock"));
  EXPECT_EQ(lock.Acquire(), InstanceLock::Outcome::kNoPlace);
}

}  // namespace
}  // namespace lk
