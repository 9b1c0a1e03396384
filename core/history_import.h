// What a draw file does to a history, worked out before anything is written: the file read,
// its dates checked against the calendar or kept as the draws' own, the draws a fresh download
// repeats passed over, and the history that results. lottery-history and the analyzer's
// "Draws" menu both show and commit this plan.
#ifndef LK_CORE_HISTORY_IMPORT_H_
#define LK_CORE_HISTORY_IMPORT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw_file_reader.h"
#include "core/draw_store.h"

namespace lk {

// What the file's dates mean.
enum class DateHandling {
  kCalendar,  // each must be its draw's Tuesday/Friday calendar date (a typing error is caught)
  kOwn,       // the draws keep them: the history keeps its own dates unless they are the calendar's
  kIgnore,    // not read: the draws are taken in order and dated by the calendar
  // The first new draw decides: dated off its calendar place, the file is another game's and
  // the draws keep their own dates; on it, the file follows the calendar and a later date off
  // it is a fault (likelier a typing error).
  kAuto,
};

struct ImportRequest {
  bool replace = true;  // import: the file becomes the history; else update: appended after it
  DateHandling dates = DateHandling::kCalendar;
  DrawFileOptions file;
};

struct ImportPlan {
  DrawFileResult read;  // the reader's result: the shape, the draws, its warnings
  // Every fault by line, the reader's and the plan's (a date off the calendar, a stored draw the
  // file changes), the first kDrawFileFaultsKept; all of them counted.
  std::vector<DrawFileFault> faults;
  int fault_count = 0;
  bool date_faults = false;           // some date is not its draw's calendar date
  std::vector<std::string> warnings;  // the reader's, then the plan's
  int warning_count = 0;
  // With no fault: the history that results, and what changed.
  std::optional<DrawStore> result;
  int first_new = 0;          // the index of the first draw the file adds
  int added = 0;              // draws the file adds
  int already_held = 0;       // draws of an update the history holds already, passed over
  bool own_dates = false;     // the result keeps each draw's own date
  int off_calendar_line = 0;  // the first file line whose date is not the calendar's; 0: none
  // How the dates were decided, in one line, when the file's dates did the deciding (another
  // game's own dates, or a calendar file that leaves the calendar); empty otherwise.
  std::string dates_note;
  std::string refusal;  // with no fault and no result: why nothing can be built
};

// The plan of `text` (a draw file) for `current`, the history in use (for an update; unused
// when replacing). Nothing is written.
ImportPlan PlanImport(const DrawStore& current, std::string_view text,
                      const ImportRequest& request);
// The same for a file the reader has read already (`read` is what it gave for request.file).
ImportPlan PlanImport(const DrawStore& current, DrawFileResult read, const ImportRequest& request);

}  // namespace lk

#endif  // LK_CORE_HISTORY_IMPORT_H_
