// The single-instance lock: held by the analyzer for its whole run, and by any command that
// writes the user's history, so that no two of them write it at once.
#ifndef LK_QT_INSTANCE_LOCK_H_
#define LK_QT_INSTANCE_LOCK_H_

#include <QString>
#include <memory>

class QLockFile;

namespace lk {

// The lock file in the user's runtime directory, named after the application.
QString InstanceLockPath();

class InstanceLock {
 public:
  enum class Outcome {
    kHeld,    // this process holds the lock until the object goes
    kTaken,   // a live instance holds it
    kNoPlace  // no lock can be kept there; the caller runs unguarded
  };

  explicit InstanceLock(QString path = InstanceLockPath());
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock without waiting. A stale lock is removed first: one whose process is gone or
  // is another program, or one with no readable owner that is older than a few seconds.
  Outcome Acquire();

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace lk

#endif  // LK_QT_INSTANCE_LOCK_H_
