#include "qt/history_repository.h"

#include <sys/stat.h>

#include <utility>
#include <variant>

#include "qt/history_backup.h"
#include "qt/history_file.h"
#include "qt/native_path.h"

namespace lk {

namespace {

std::string Text(const QString& s) { return ShownPath(s); }

}  // namespace

std::optional<std::string> HistoryTargetRefusal(const QString& path) {
  const QByteArray name = NativePath(path);
  struct stat st;
  if (::lstat(name.constData(), &st) != 0) return std::nullopt;  // nothing there
  if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return std::string("it is not a regular file");
  }
  return std::nullopt;
}

HistoryRepository HistoryRepository::Open(QString path) {
  HistoryRepository repository(std::move(path));
  const QString& at = repository.path_;
  if (auto refusal = HistoryTargetRefusal(at)) {
    repository.found_ = Found::kRefused;
    repository.fault_ = *refusal;
    return repository;
  }
  struct stat st;
  if (::lstat(NativePath(at).constData(), &st) != 0) return repository;  // absent
  auto read = ReadHistoryFile(at);
  if (auto* store = std::get_if<DrawStore>(&read)) {
    repository.found_ = Found::kValid;
    repository.store_ = std::move(*store);
  } else {
    repository.found_ = Found::kDamaged;
    repository.fault_ = std::get<std::string>(read);
  }
  return repository;
}

CommitOutcome HistoryRepository::Commit(const DrawStore& result, const QString& damaged_as) const {
  CommitOutcome outcome;
  if (found_ == Found::kRefused) {
    outcome.error = Text(path_) + ": " + fault_ + "; a history is written only over a regular " +
                    "file, so nothing is written";
    return outcome;
  }
  // A valid history replaced is backed up; a damaged one is kept by the save itself, under its
  // damaged-copy name, as the analyzer keeps one.
  std::optional<HistoryBackup> backup;
  HistoryFile saver = HistoryFile::AtPath(path_);
  if (found_ == Found::kValid) {
    backup.emplace(path_);
    if (auto error = backup->Stage()) {
      outcome.error = "nothing written to " + Text(path_) + ": " + *error;
      return outcome;
    }
  } else if (found_ == Found::kDamaged) {
    outcome.damaged = damaged_as.isEmpty() ? DamagedCopyPathOf(path_) : damaged_as;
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

HistoryReplaced HistoryFile::Replace(const DrawStore& store) {
  HistoryReplaced outcome;
  const HistoryRepository there = HistoryRepository::Open(path_);
  const HistoryRepository::Found found = there.State();
  if (path_.isEmpty() || found == HistoryRepository::Found::kDamaged ||
      found == HistoryRepository::Found::kRefused) {
    QString kept;
    outcome.error = SaveKeeping(store, kept);
    if (!outcome.error) outcome.kept_as = Text(kept);
    return outcome;
  }
  const CommitOutcome commit = there.Commit(store);
  outcome.error = commit.error;
  if (!commit.error) outcome.kept_as = Text(commit.backup);
  return outcome;
}

CommitOutcome CommitHistory(const QString& path, const DrawStore& result,
                            const QString& damaged_as) {
  return HistoryRepository::Open(path).Commit(result, damaged_as);
}

}  // namespace lk
