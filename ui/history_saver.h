// Where an entered or corrected draw is written so that it survives the program.
#ifndef LK_UI_HISTORY_SAVER_H_
#define LK_UI_HISTORY_SAVER_H_

#include <optional>
#include <string>

#include "core/draw_store.h"

namespace lk {

class HistorySaver {
 public:
  virtual ~HistorySaver() = default;
  // Writes the whole store atomically; an error text when it could not (nothing changed then).
  virtual std::optional<std::string> Save(const DrawStore& store) = 0;
};

}  // namespace lk

#endif  // LK_UI_HISTORY_SAVER_H_
