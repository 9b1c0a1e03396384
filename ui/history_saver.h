// Where an entered or corrected draw is written so that it survives the program.
#ifndef LK_UI_HISTORY_SAVER_H_
#define LK_UI_HISTORY_SAVER_H_

#include <optional>
#include <string>

#include "core/draw_store.h"

namespace lk {

// What putting a new history in place of the old one did.
struct HistoryReplaced {
  std::optional<std::string> error;  // nothing changed when set
  std::string kept_as;               // where the replaced history is kept; empty: nowhere
};

class HistorySaver {
 public:
  virtual ~HistorySaver() = default;
  // Writes the whole store atomically; an error text when it could not (nothing changed then).
  virtual std::optional<std::string> Save(const DrawStore& store) = 0;
  // Puts `store` in place of the whole history, as an import does: the history it replaces
  // is kept first where the saver can keep it. By default a plain save that keeps nothing.
  virtual HistoryReplaced Replace(const DrawStore& store) { return {Save(store), {}}; }
  // The file it writes, whose backups lie beside it; empty when there is none.
  virtual std::string Location() const { return {}; }
};

}  // namespace lk

#endif  // LK_UI_HISTORY_SAVER_H_
