#include "core/history_import.h"

#include <algorithm>
#include <utility>

#include "core/draw_calendar.h"
#include "core/draws_csv.h"
#include "core/number_text.h"

namespace lk {

namespace {

// "Tuesday 1992-02-04"; the ISO date alone for a day no calendar has.
std::string DayText(const CivilDate& d) {
  if (!IsRealDate(d)) return IsoText(d);
  return std::string(DayNames[static_cast<std::size_t>(WeekdayOf(d))]) + " " + IsoText(d);
}

CivilDate CalendarDay(int index) {
  const DrawDay d = DrawDate(index);
  return {d.year, d.month, d.day};
}

class Planner {
 public:
  Planner(const DrawStore& current, const ImportRequest& request, ImportPlan& plan)
      : current_(current), request_(request), plan_(plan) {}

  void Fault(int line, std::string what) {
    ++plan_.fault_count;
    faults_.push_back({line, std::move(what)});
  }

  // The draws of the file the history does not hold yet, with their lines; an update passes
  // over those it holds (the same date, the same numbers) and faults those it holds otherwise.
  std::vector<const FileDraw*> NewDraws() {
    std::vector<const FileDraw*> fresh;
    const bool compare = !request_.replace && plan_.read.dated &&
                         request_.dates != DateHandling::kIgnore && current_.TotalDraws() > 0;
    if (!compare) {
      // Without dates to tell, an update that begins with the history's newest draws, in their
      // order, repeats them: a fresh download of the whole history or an export sent twice.
      const bool repeats = !request_.replace && current_.TotalDraws() > 0;
      const std::size_t held = repeats ? RepeatedDraws() : 0;
      plan_.already_held = static_cast<int>(held);
      for (std::size_t i = held; i < plan_.read.draws.size(); ++i) {
        fresh.push_back(&plan_.read.draws[i]);
      }
      return fresh;
    }
    const DrawCalendar calendar(current_);
    const CivilDate newest = calendar.Day(current_.TotalDraws() - 1);
    CivilDate day{};
    int on_day = 0;  // file draws seen so far on `day`
    for (const FileDraw& d : plan_.read.draws) {
      if (!fresh.empty() || *d.date > newest) {
        fresh.push_back(&d);
        continue;
      }
      on_day = *d.date == day ? on_day + 1 : 0;
      day = *d.date;
      const DrawOnDate held = calendar.Find(day);
      if (on_day < held.count) {
        const DrawRecord& stored = current_.DrawArchive(held.index + on_day);
        if (stored == d.draw) {
          ++plan_.already_held;
        } else {
          Fault(d.line, "dated " + IsoText(day) + ", where the history holds " +
                            NumbersText(stored) + ", not " + NumbersText(d.draw));
        }
      } else if (day == newest && calendar.OwnDates()) {
        fresh.push_back(&d);  // another draw of the newest day, as a game of two a day has
      } else {
        Fault(d.line, "dated " + IsoText(day) + ", before the newest stored draw (" +
                          IsoText(newest) + "), which the history does not hold");
      }
    }
    return fresh;
  }

  // The most draws the file begins with that are the history's newest, in the same order
  // (Knuth-Morris-Pratt: the longest start of the file that ends the history).
  std::size_t RepeatedDraws() const {
    const std::vector<FileDraw>& file = plan_.read.draws;
    const std::size_t total = static_cast<std::size_t>(current_.TotalDraws());
    if (file.empty()) return 0;
    std::vector<std::size_t> fallback(file.size(), 0);
    for (std::size_t i = 1, k = 0; i < file.size(); ++i) {
      while (k > 0 && !(file[i].draw == file[k].draw)) k = fallback[k - 1];
      if (file[i].draw == file[k].draw) ++k;
      fallback[i] = k;
    }
    std::size_t matched = 0;
    for (std::size_t i = total - std::min(total, file.size()); i < total; ++i) {
      const DrawRecord& stored = current_.DrawArchive(static_cast<int>(i));
      if (matched == file.size()) matched = fallback[matched - 1];
      while (matched > 0 && !(stored == file[matched].draw)) matched = fallback[matched - 1];
      if (stored == file[matched].draw) ++matched;
    }
    return matched;
  }

  // True when every draw of `fresh` bears the calendar's date of the index it becomes; notes
  // the first line that does not.
  bool FollowCalendar(const std::vector<const FileDraw*>& fresh, int base) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (*fresh[i]->date != CalendarDay(base + static_cast<int>(i))) {
        plan_.off_calendar_line = fresh[i]->line;
        return false;
      }
    }
    return true;
  }

  void CheckCalendar(const std::vector<const FileDraw*>& fresh, int base) {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      const int index = base + static_cast<int>(i);
      if (*fresh[i]->date == CalendarDay(index)) continue;
      plan_.date_faults = true;
      if (plan_.off_calendar_line == 0) plan_.off_calendar_line = fresh[i]->line;
      Fault(fresh[i]->line, "dated " + IsoText(*fresh[i]->date) + ", but draw index " +
                                std::to_string(index) + " falls on " + WeekdayIsoDrawDate(index));
    }
  }

  void CheckOwn(const std::vector<const FileDraw*>& fresh) {
    for (const FileDraw* d : fresh) {
      const CivilDate& date = *d->date;
      if (!IsRealDate(date)) {
        Fault(d->line, IsoText(date) + " is not a day of the calendar");
      } else if (date < kFirstCivilDate || date > kLastCivilDate) {
        Fault(d->line, "dated " + IsoText(date) + ", outside " + IsoText(kFirstCivilDate) + ".." +
                           IsoText(kLastCivilDate));
      }
    }
  }

  void Finish() {
    std::stable_sort(
        faults_.begin(), faults_.end(),
        [](const DrawFileFault& a, const DrawFileFault& b) { return a.line < b.line; });
    if (faults_.size() > static_cast<std::size_t>(kDrawFileFaultsKept)) {
      faults_.resize(kDrawFileFaultsKept);
    }
    plan_.faults = std::move(faults_);
  }

 private:
  const DrawStore& current_;
  const ImportRequest& request_;
  ImportPlan& plan_;
  std::vector<DrawFileFault> faults_;
};

}  // namespace

ImportPlan PlanImport(const DrawStore& current, std::string_view text,
                      const ImportRequest& request) {
  return PlanImport(current, ReadDrawFile(text, request.file), request);
}

ImportPlan PlanImport(const DrawStore& current, DrawFileResult read, const ImportRequest& request) {
  ImportPlan plan;
  plan.read = std::move(read);
  plan.fault_count = plan.read.fault_count;
  plan.warnings = plan.read.warnings;
  plan.warning_count = plan.read.warning_count;
  Planner planner(current, request, plan);
  if (plan.read.fault_count > 0 || plan.read.too_many) {
    plan.faults = plan.read.faults;
    if (plan.read.too_many) {
      plan.refusal = "more than " + GroupedNumber(request.file.max_draws) + " draws";
      // Stopped there, the file's faults past that line are neither seen nor counted.
      if (plan.read.stopped_at_line > 0 && plan.read.fault_count > 0) {
        plan.refusal = "more lines than a history of " + GroupedNumber(request.file.max_draws) +
                       " draws can be read from; reading stopped at line " +
                       GroupedNumber(plan.read.stopped_at_line);
      }
    }
    return plan;
  }

  const int base = request.replace ? 0 : current.TotalDraws();
  const bool stored_own = !request.replace && current.HasOwnDates();
  const bool dated = plan.read.dated && request.dates != DateHandling::kIgnore;
  if (stored_own && !dated) {
    plan.refusal = "the history keeps each draw's own date, so the draws added need theirs";
    return plan;
  }
  const std::vector<const FileDraw*> fresh = planner.NewDraws();
  if (!request.replace && !dated && fresh.empty() && plan.already_held > 0) {
    plan.refusal = "already held: its " + GroupedNumber(plan.already_held) +
                   " draws are the history's newest, in the same order; nothing to add";
    return plan;
  }
  // Whether the result keeps its own dates: always for a history that does, never by the
  // calendar's rule, else when the dates are not the calendar's (kOwn, kAuto).
  bool own = stored_own;
  if (dated && !stored_own) {
    switch (request.dates) {
      case DateHandling::kCalendar:
        planner.CheckCalendar(fresh, base);
        break;
      case DateHandling::kOwn:
        own = !planner.FollowCalendar(fresh, base);
        break;
      case DateHandling::kAuto:
        if (!fresh.empty() && *fresh.front()->date != CalendarDay(base)) {
          // Another game: no draw of this calendar was ever held on that day.
          own = true;
          planner.FollowCalendar(fresh, base);
          plan.dates_note = "the first " + std::string(request.replace ? "" : "new ") +
                            "draw, dated " + DayText(*fresh.front()->date) +
                            ", is not the Tuesday/Friday calendar's draw at its place (" +
                            WeekdayIsoDrawDate(base) +
                            "): another game's history, so the draws keep their own dates";
        } else {
          planner.CheckCalendar(fresh, base);
          if (plan.date_faults) {
            plan.dates_note =
                "the dates follow the Tuesday/Friday calendar from the first " +
                std::string(request.replace ? "" : "new ") + "draw and leave it at line " +
                std::to_string(plan.off_calendar_line) + ": likelier a typing error, to check";
          }
        }
        break;
      case DateHandling::kIgnore:
        break;
    }
  } else if (stored_own) {
    planner.FollowCalendar(fresh, base);  // only to say from which line, in the preview
  }
  if (own) planner.CheckOwn(fresh);
  planner.Finish();
  if (plan.fault_count > 0) return plan;

  const long long total = static_cast<long long>(base) + static_cast<long long>(fresh.size());
  if (total > kMaxTotalDraws) {
    plan.refusal = GroupedNumber(static_cast<long long>(fresh.size())) + " draws" +
                   (request.replace ? ", more than the store's capacity of "
                                    : ", which after the " + GroupedNumber(base) +
                                          " stored would pass the store's capacity of ") +
                   GroupedNumber(kMaxTotalDraws);
    return plan;
  }

  std::optional<DrawStore> result;
  if (request.replace) {
    std::vector<DrawRecord> draws;
    draws.reserve(fresh.size());
    for (const FileDraw* d : fresh) draws.push_back(d->draw);
    auto built = DrawStore::FromDraws(draws, DrawStore::Builtin().HeaderBytes());
    if (auto* error = std::get_if<StoreError>(&built)) {
      plan.refusal = error->message;
      return plan;
    }
    result = std::get<DrawStore>(std::move(built));
    if (own) {
      std::vector<CivilDate> dates;
      dates.reserve(fresh.size());
      for (const FileDraw* d : fresh) dates.push_back(*d->date);
      if (auto error = result->SetOwnDates(std::move(dates))) {
        plan.refusal = error->message;
        return plan;
      }
    }
  } else {
    result = current;
    if (own && !stored_own) {
      // The stored draws keep the calendar dates they had.
      std::vector<CivilDate> dates;
      dates.reserve(static_cast<std::size_t>(base));
      for (int i = 0; i < base; ++i) dates.push_back(CalendarDay(i));
      if (auto error = result->SetOwnDates(std::move(dates))) {
        plan.refusal =
            "the stored draws cannot keep their calendar dates as their own: " + error->message;
        return plan;
      }
    }
    for (const FileDraw* d : fresh) {
      const std::optional<CivilDate> date = own ? d->date : std::nullopt;
      if (auto error = result->AppendDraw(d->draw, date)) {
        plan.refusal = error->message;
        return plan;
      }
    }
  }
  plan.result = std::move(result);
  plan.first_new = base;
  plan.added = static_cast<int>(fresh.size());
  plan.own_dates = plan.result->HasOwnDates();
  return plan;
}

}  // namespace lk
