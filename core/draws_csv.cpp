#include "core/draws_csv.h"

#include <algorithm>
#include <cstdio>

#include "core/draw_calendar.h"

namespace lk {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kQuotedLength = 24;

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The fields of one line, split at runs of separators; a line's first kMaxFields are kept.
struct FieldList {
  static constexpr std::size_t kMaxFields = 8;
  std::array<std::string_view, kMaxFields> fields;
  std::size_t count = 0;  // every field, also those not kept

  std::size_t Kept() const { return std::min(count, kMaxFields); }
};

FieldList Fields(std::string_view line) {
  FieldList list;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    if (i > start) {
      if (list.count < FieldList::kMaxFields)
        list.fields[list.count] = line.substr(start, i - start);
      ++list.count;
    }
  }
  return list;
}

// The ISO texts of consecutive draws. A Tuesday is four days after its Friday and a Friday
// three after its Tuesday, so within a month the next date is a sum; only where a month may
// end is the calendar asked.
class DrawDateWalk {
 public:
  // The ISO date of draw `index`, written into a buffer valid until the next call.
  std::string_view At(int index) {
    if (index == index_ + 1 && index_ >= 0) {
      const int day = day_ + (index % 2 != 0 ? 4 : 3);
      if (day <= 28) {
        day_ = day;
        index_ = index;
        Put(8, day_);
        return {text_, 10};
      }
    }
    const std::string iso = IsoDrawDate(index);
    index_ = index;
    day_ = DrawDate(index).day;
    iso.copy(text_, 10);
    return {text_, 10};
  }

 private:
  void Put(int at, int two_digits) {
    text_[at] = static_cast<char>('0' + two_digits / 10);
    text_[at + 1] = static_cast<char>('0' + two_digits % 10);
  }

  int index_ = -1;
  int day_ = 0;
  char text_[16] = {};
};

// The field as it can be shown on a terminal: quoted, control bytes escaped, long ones cut.
std::string Quoted(std::string_view field) {
  std::string s = "\"";
  for (std::size_t i = 0; i < field.size() && i < kQuotedLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  if (field.size() > kQuotedLength) s += "...";
  return s + "\"";
}

// A field that is meant as a date rather than a number: a separator inside it, or a long one.
bool LooksLikeDate(std::string_view field) {
  if (field.size() >= 8 && field.find('.') != std::string_view::npos) return true;
  const std::size_t dash = field.find_first_of("-/");
  return dash != std::string_view::npos && dash > 0;
}

// Digits only (leading zeros allowed); the value saturates so that no length overflows.
bool ParseNumber(std::string_view field, int& value) {
  if (field.empty()) return false;
  long long v = 0;
  for (char c : field) {
    if (!IsDigit(c)) return false;
    v = std::min<long long>(v * 10 + (c - '0'), 1000000);
  }
  value = static_cast<int>(v);
  return true;
}

class Reader {
 public:
  Reader(const CsvReadOptions& options, CsvReadResult& result)
      : options_(options), result_(result) {}

  void Fault(int line, std::string what) {
    ++result_.fault_count;
    if (static_cast<int>(result_.faults.size()) < kCsvFaultsKept) {
      result_.faults.push_back({line, std::move(what)});
    }
  }

  // One line that is neither blank, a comment nor the header: the next draw.
  void DrawLine(int line_number, std::string_view line, const FieldList& list) {
    const int index = options_.first_index + draw_lines_;
    ++draw_lines_;
    if (line.size() > kMaxCsvLineLength) {
      Fault(line_number, "line is " + std::to_string(line.size()) + " characters long, more than " +
                             std::to_string(kMaxCsvLineLength));
      return;
    }
    const bool dated = LooksLikeDate(list.fields[0]);
    // The first draw line that is read sets whether lines lead with a date; an overlong line
    // before it is not read, so it sets nothing.
    if (first_draw_line_ == 0) {
      result_.dated = dated;
      first_draw_line_ = line_number;
    } else if (dated != result_.dated) {
      Fault(line_number, std::string(dated ? "starts with a date" : "has no date") +
                             ", but the first draw, on line " + std::to_string(first_draw_line_) +
                             (result_.dated ? ", has one" : ", has none"));
      return;
    }
    const std::string_view date = dated ? list.fields[0] : std::string_view();
    const std::size_t numbers = list.count - (dated ? 1 : 0);
    bool whole = true;
    if (numbers != kNumbersPerDraw) {
      Fault(line_number, std::to_string(numbers) + (numbers == 1 ? " number" : " numbers") +
                             ", expected " + std::to_string(kNumbersPerDraw));
      whole = false;
    }
    PerNumber<bool> seen{};
    DrawRecord record;
    std::size_t filled = 0;
    for (std::size_t f = dated ? 1 : 0; f < list.Kept(); ++f) {
      const std::string_view field = list.fields[f];
      int value = 0;
      if (!ParseNumber(field, value)) {
        Fault(line_number,
              Quoted(field) + " is not a number " + NumberRangeText() + " (digits only)");
        whole = false;
      } else if (!IsGameNumber(value)) {
        Fault(line_number, (field.size() > 7 ? Quoted(field) : std::to_string(value)) +
                               " is outside " + NumberRangeText());
        whole = false;
      } else if (seen[value]) {
        Fault(line_number, std::to_string(value) + " appears twice");
        whole = false;
      } else {
        seen[value] = true;
        if (filled < record.numbers.size()) {
          record.numbers[filled++] = static_cast<std::uint8_t>(value);
        }
      }
    }
    std::optional<CivilDate> own;
    if (options_.own_dates) {
      own = OwnDate(line_number, date, dated);
      if (!own) whole = false;
    } else if (dated && !CheckDate(line_number, date, index)) {
      whole = false;
    }
    if (!whole) return;
    std::sort(record.numbers.begin(), record.numbers.end());
    result_.draws.push_back(record);
    if (own) result_.dates.push_back(*own);
  }

  int DrawLines() const { return draw_lines_; }

 private:
  bool CheckDate(int line_number, std::string_view date, int index) {
    if (!IsIsoDate(date)) {
      Fault(line_number, Quoted(date) + " is not a date, expected YYYY-MM-DD");
      return false;
    }
    if (!options_.check_dates) return true;
    if (date == dates_.At(index)) return true;
    result_.date_faults = true;
    Fault(line_number, "dated " + std::string(date) + ", but draw index " + std::to_string(index) +
                           " falls on " + WeekdayIsoDrawDate(index));
    return false;
  }

  // The line's own date, or nothing after its fault. Each date is compared with the line above
  // even when that line had other faults, so that one wrong date is one fault.
  std::optional<CivilDate> OwnDate(int line_number, std::string_view date, bool dated) {
    if (!dated) {
      // The mix of dated and undated lines is faulted already; a file of none is faulted once.
      if (draw_lines_ == 1) Fault(line_number, "has no date, but each draw keeps its own date");
      return std::nullopt;
    }
    const std::optional<CivilDate> d = ParseIsoDate(date);
    if (!d) {
      Fault(line_number, Quoted(date) + " is not a date, expected YYYY-MM-DD");
      return std::nullopt;
    }
    const std::optional<CivilDate> floor = previous_date_ ? previous_date_ : options_.not_before;
    previous_date_ = *d;
    if (*d < kFirstCivilDate || *d > kLastCivilDate) {
      Fault(line_number, "dated " + IsoText(*d) + ", outside " + IsoText(kFirstCivilDate) + ".." +
                             IsoText(kLastCivilDate));
      return std::nullopt;
    }
    if (floor && *d < *floor) {
      Fault(line_number, "dated " + IsoText(*d) + ", earlier than " +
                             (draw_lines_ == 1 ? "the newest stored draw, " : "the line before, ") +
                             IsoText(*floor));
      return std::nullopt;
    }
    return d;
  }

  const CsvReadOptions& options_;
  CsvReadResult& result_;
  std::optional<CivilDate> previous_date_;
  int draw_lines_ = 0;
  int first_draw_line_ = 0;
  DrawDateWalk dates_;
};

}  // namespace

std::string WriteDrawsCsv(const DrawStore& store) {
  std::string out = "date,n1,n2,n3,n4,n5\n";
  out.reserve(out.size() + 26 * static_cast<std::size_t>(store.TotalDraws()));
  const DrawCalendar calendar(store);
  for (int i = 0; i < store.TotalDraws(); ++i) {
    out += calendar.IsoDate(i);
    for (std::uint8_t n : store.DrawArchive(i).numbers) {
      out += ',';
      out += std::to_string(n);
    }
    out += '\n';
  }
  return out;
}

CsvReadResult ReadDrawsCsv(std::string_view text, const CsvReadOptions& options) {
  CsvReadResult result;
  result.draws.reserve(std::min<std::size_t>(text.size() / 10 + 1, kMaxTotalDraws));
  Reader reader(options, result);
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  bool header_possible = true;
  int line_number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (header_possible) {
      header_possible = false;
      // A header names its columns: its first field starts with a letter or a quote.
      if (IsLetter(line[first]) || line[first] == '"') continue;
    }
    // An overlong line is a fault whatever it holds; it is not split.
    const FieldList fields = line.size() > kMaxCsvLineLength ? FieldList{{}, 1} : Fields(line);
    if (fields.count == 0) continue;  // only separators: a spreadsheet's empty row
    if (reader.DrawLines() >= options.max_draws) {
      result.too_many = true;
      break;
    }
    reader.DrawLine(line_number, line, fields);
  }
  return result;
}

}  // namespace lk
