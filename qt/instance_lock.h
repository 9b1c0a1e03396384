// The lock that keeps one writer of a history file at a time: held by the analyzer for its
// whole run, and by any command that writes the history, so that no two of them write it at
// once.
#ifndef LK_QT_INSTANCE_LOCK_H_
#define LK_QT_INSTANCE_LOCK_H_

#include <QByteArray>
#include <QString>
#include <string>

namespace lk {

// The lock guarding the history file at `history_path`: <file>.lock beside the file the path
// really names (links to the file and to its folders followed, also a link to a file not there
// yet), so that every name of one file finds one lock. It lives where the user's history
// lives, a place no other user can write.
QString HistoryLockPath(const QString& history_path);

// `bytes` (text another process wrote) as plain printable text: every control character,
// escape sequence introducer or invisible format character shown as '?'.
std::string PlainText(const QByteArray& bytes);

// The name the analyzer holds its lock under.
inline constexpr const char* kAnalyzerHolder = "LotteryAnalyzer";

class InstanceLock {
 public:
  enum class Outcome {
    kHeld,    // this process holds the lock until the object goes
    kTaken,   // a live process holds it: Holder() says which
    kNoPlace  // no lock can be taken there (Failure() says why): the caller must not write
  };

  // `holder` names this process in the lock while it holds it, e.g. "lottery-history import".
  InstanceLock(QString path, QString holder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock without waiting. An advisory file lock is let go with its process, however
  // it ends, so whatever a dead holder left in the file never blocks anyone.
  Outcome Acquire();

  // After kTaken: the holder's name (as plain text) and process id as the lock file gives them,
  // e.g. "lottery-history import", 4711; an empty name when it had not written them yet.
  const QString& Holder() const { return holder_seen_; }
  qint64 HolderPid() const { return holder_pid_seen_; }
  // After kNoPlace: why.
  const std::string& Failure() const { return failure_; }

 private:
  void ReadHolder();

  QString path_;
  QString holder_;
  int fd_ = -1;
  QString holder_seen_;
  qint64 holder_pid_seen_ = 0;
  std::string failure_;
};

}  // namespace lk

#endif  // LK_QT_INSTANCE_LOCK_H_
