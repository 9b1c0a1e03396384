#include "core/draw_file_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace lk {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kQuotedLength = 24;
// The lines looked at to choose the separator.
constexpr std::size_t kSampleLines = 200;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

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

// A header name as a preview may show it: control bytes escaped, a long one cut.
std::string Printable(std::string_view name) {
  constexpr std::size_t kLongest = 40;
  std::string s;
  for (std::size_t i = 0; i < name.size() && i < kLongest; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  if (name.size() > kLongest) s += "...";
  return s;
}

// Digits only (leading zeros allowed); the value saturates so that no length overflows.
bool ParseNumber(std::string_view field, long long& value) {
  if (field.empty()) return false;
  long long v = 0;
  for (char c : field) {
    if (!IsDigit(c)) return false;
    v = std::min<long long>(v * 10 + (c - '0'), 1000000000);
  }
  value = v;
  return true;
}

// --- fields ------------------------------------------------------------------------------------

enum class Separator { kTab, kSemicolon, kComma, kFixed, kSpaces };

const char* SeparatorName(Separator s) {
  switch (s) {
    case Separator::kTab:
      return "tabs";
    case Separator::kSemicolon:
      return "semicolons";
    case Separator::kComma:
      return "commas";
    case Separator::kFixed:
      return "fixed-width columns";
    case Separator::kSpaces:
      break;
  }
  return "spaces";
}

char SeparatorChar(Separator s) {
  return s == Separator::kTab ? '\t' : s == Separator::kSemicolon ? ';' : ',';
}

// The fields of many lines in one piece of memory: their text end to end, and where each ends.
struct FieldStore {
  std::string text;
  std::vector<std::uint32_t> ends;

  void Clear() {
    text.clear();
    ends.clear();
  }
  void Truncate(std::size_t text_size, std::size_t ends_size) {
    text.resize(text_size);
    ends.resize(ends_size);
  }
  void EndField() { ends.push_back(static_cast<std::uint32_t>(text.size())); }
};

// The fields of one line in a FieldStore.
class FieldsView {
 public:
  FieldsView() = default;
  FieldsView(const FieldStore* store, std::size_t text_start, std::size_t first, std::size_t count)
      : store_(store),
        text_start_(static_cast<std::uint32_t>(text_start)),
        first_(static_cast<std::uint32_t>(first)),
        count_(static_cast<std::uint32_t>(count)) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const {
    const std::size_t at = first_ + i;
    const std::size_t from = i == 0 ? text_start_ : store_->ends[at - 1];
    return std::string_view(store_->text).substr(from, store_->ends[at] - from);
  }

  class Iterator {
   public:
    Iterator(const FieldsView* view, std::size_t i) : view_(view), i_(i) {}
    std::string_view operator*() const { return (*view_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return i_ != other.i_; }

   private:
    const FieldsView* view_;
    std::size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count_); }

 private:
  const FieldStore* store_ = nullptr;
  std::uint32_t text_start_ = 0;
  std::uint32_t first_ = 0;
  std::uint32_t count_ = 0;
};

// Fields between one separator character, RFC 4180 quoting ("" inside quotes is a quote),
// the blanks around each field dropped. True when a quote is left open.
bool SplitDelimited(std::string_view line, char sep, FieldStore& out) {
  bool unclosed_quote = false;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && line[i] != sep && IsBlank(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            out.text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        out.text += line[i++];
      }
      if (!closed) unclosed_quote = true;
      // Anything between the closing quote and the separator is kept, as spreadsheets do.
      const std::size_t end = std::min(line.find(sep, i), line.size());
      out.text += Trim(line.substr(i, end - i));
      i = end;
    } else {
      const std::size_t end = std::min(line.find(sep, i), line.size());
      out.text += Trim(line.substr(i, end - i));
      i = end;
    }
    out.EndField();
    if (i >= line.size()) break;
    ++i;  // the separator
  }
  return unclosed_quote;
}

// Fields between runs of blanks: of two or more for fixed-width columns (a single space
// belongs to the field, as in "Jun 16, 2020"), of one or more for spaces.
void SplitBlanks(std::string_view line, std::size_t least_run, FieldStore& out) {
  line = Trim(line);
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!IsBlank(line[i])) {
      ++i;
      continue;
    }
    std::size_t run_end = i;
    bool tab = false;
    while (run_end < line.size() && IsBlank(line[run_end])) tab |= line[run_end++] == '\t';
    if (run_end - i >= least_run || tab) {
      out.text += line.substr(start, i - start);
      out.EndField();
      start = run_end;
    }
    i = run_end;
  }
  if (!line.empty()) {
    out.text += line.substr(start);
    out.EndField();
  }
}

// Appends the fields of `line` to `out`; true when a quote is left open.
bool SplitInto(std::string_view line, Separator sep, FieldStore& out) {
  switch (sep) {
    case Separator::kFixed:
      SplitBlanks(line, 2, out);
      return false;
    case Separator::kSpaces:
      SplitBlanks(line, 1, out);
      return false;
    default:
      return SplitDelimited(line, SeparatorChar(sep), out);
  }
}

struct SplitLine {
  std::vector<std::string> fields;
  bool unclosed_quote = false;
};

SplitLine Split(std::string_view line, Separator sep) {
  FieldStore store;
  SplitLine out;
  out.unclosed_quote = SplitInto(line, sep, store);
  const FieldsView view(&store, 0, 0, store.ends.size());
  for (std::string_view f : view) out.fields.emplace_back(f);
  return out;
}

// How a separator splits the sample: the most common field count of the lines it splits at
// all, how many lines from the first it splits go on being split, how many from the first with
// that count keep it exactly, and whether some field of those lines holds a space.
struct SeparatorFit {
  std::size_t fields = 0;
  double present = 0;
  double exact = 0;
  bool inner_space = false;
};

SeparatorFit FitOf(const std::vector<std::string_view>& sample, Separator sep) {
  std::vector<SplitLine> splits;
  splits.reserve(sample.size());
  std::vector<std::size_t> counts;
  for (std::string_view line : sample) {
    splits.push_back(Split(line, sep));
    counts.push_back(splits.back().fields.size());
  }
  SeparatorFit fit;
  std::vector<std::size_t> sorted;
  for (std::size_t n : counts)
    if (n >= 2) sorted.push_back(n);
  std::sort(sorted.begin(), sorted.end());
  std::size_t best_lines = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    if (j - i >= best_lines) {  // ties go to the larger count
      best_lines = j - i;
      fit.fields = sorted[i];
    }
    i = j;
  }
  if (fit.fields < 2) return fit;
  auto from = [&](auto pred) {
    const auto first = std::find_if(counts.begin(), counts.end(), pred);
    const auto n = std::count_if(first, counts.end(), pred);
    return static_cast<double>(n) / static_cast<double>(counts.end() - first);
  };
  fit.present = from([](std::size_t n) { return n >= 2; });
  fit.exact = from([&](std::size_t n) { return n == fit.fields; });
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] != fit.fields) continue;
    for (const std::string& f : splits[i].fields)
      if (f.find(' ') != std::string::npos) fit.inner_space = true;
  }
  return fit;
}

// The separator that splits most lines from the first it splits into the most
// columns; between equals, the one that keeps its count best, then tabs, semicolons, commas.
// Fixed-width columns need an exact count and a field with a space in it (where no field
// holds one, single spaces read the same); single spaces are what is left.
Separator ChooseSeparator(const std::vector<std::string_view>& sample) {
  Separator best = Separator::kSpaces;
  SeparatorFit best_fit;
  best_fit.fields = 1;
  for (Separator sep :
       {Separator::kTab, Separator::kSemicolon, Separator::kComma, Separator::kFixed}) {
    const SeparatorFit fit = FitOf(sample, sep);
    const bool valid =
        sep == Separator::kFixed ? fit.exact >= 0.9 && fit.inner_space : fit.present > 0.5;
    if (!valid || fit.fields < best_fit.fields) continue;
    if (fit.fields == best_fit.fields && fit.exact <= best_fit.exact) continue;
    best = sep;
    best_fit = fit;
  }
  return best;
}

// --- dates -------------------------------------------------------------------------------------

enum class DateFamily { kIso, kSlash, kDot, kMonthName, kDayMonthName };

// A date field taken apart, before the file's order of slash dates is known.
struct DateText {
  DateFamily family = DateFamily::kIso;
  int year = 0;
  int first = 0;     // ISO, month names: the month; slash: the first field; dot, day-month: day
  int second = 0;    // the other one
  int weekday = -1;  // 0 = Sunday..6, when the field starts with one
  bool time = false;
};

constexpr std::array<const char*, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                  "thursday", "friday", "saturday"};
constexpr std::array<const char*, 12> kMonths = {"january",   "february", "march",    "april",
                                                 "may",       "june",     "july",     "august",
                                                 "september", "october",  "november", "december"};

// The index of the name `word` begins (three letters at least), or -1.
template <std::size_t N>
int NameIndex(std::string_view word, const std::array<const char*, N>& names) {
  if (word.size() < 3) return -1;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = names[i];
    if (word.size() > name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) same = Lower(word[k]) == name[k];
    if (same) return static_cast<int>(i);
  }
  return -1;
}

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool Done() const { return i_ >= s_.size(); }
  char Peek() const { return Done() ? '\0' : s_[i_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  // Digits, between `least` and `most` of them.
  bool Number(std::size_t least, std::size_t most, int& value, std::size_t* length = nullptr) {
    std::size_t n = 0;
    int v = 0;
    while (!Done() && IsDigit(s_[i_]) && n < most) {
      v = v * 10 + (s_[i_++] - '0');
      ++n;
    }
    if (length) *length = n;
    if (n < least || (!Done() && IsDigit(s_[i_]))) return false;
    value = v;
    return true;
  }
  std::string_view Word() {
    const std::size_t start = i_;
    while (!Done() && IsLetter(s_[i_])) ++i_;
    return s_.substr(start, i_ - start);
  }
  bool Blanks() {
    const std::size_t start = i_;
    while (!Done() && IsBlank(s_[i_])) ++i_;
    return i_ > start;
  }
  std::size_t Position() const { return i_; }
  void Reset(std::size_t at) { i_ = at; }
  std::string_view Rest() const { return s_.substr(std::min(i_, s_.size())); }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// A time of day after a date: 00:00, 00:00:00.000, with a Z, an offset or AM/PM.
bool IsTimeOfDay(std::string_view s) {
  std::size_t i = 0;
  bool colon = false;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ':' || s[i] == '.')) colon |= s[i++] == ':';
  if (!colon || !IsDigit(s[0])) return false;
  std::string_view rest = s.substr(i);
  if (rest.empty() || rest == "Z") return true;
  if (rest[0] == '+' || rest[0] == '-') {
    return rest.size() > 1 &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return IsDigit(c) || c == ':'; });
  }
  rest = Trim(rest);
  return rest.size() == 2 && (Lower(rest[0]) == 'a' || Lower(rest[0]) == 'p') &&
         Lower(rest[1]) == 'm';
}

// Reads a date field in any of the forms lotteries write; nothing when it is none.
std::optional<DateText> ParseDateText(std::string_view field) {
  Cursor c(Trim(field));
  DateText d;
  // An optional weekday: "Tue.", "Tuesday,", "Tue".
  const std::size_t start = c.Position();
  const std::string_view word = c.Word();
  if (const int w = NameIndex(word, kWeekdays); w >= 0) {
    c.Take('.');
    c.Take(',');
    if (!c.Blanks()) return std::nullopt;
    d.weekday = w;
  } else {
    c.Reset(start);
  }
  if (IsLetter(c.Peek())) {  // Jun 16, 2020 / June 16 2020
    const int month = NameIndex(c.Word(), kMonths);
    c.Take('.');
    if (month < 0 || !c.Blanks() || !c.Number(1, 2, d.second)) return std::nullopt;
    c.Take(',');
    c.Blanks();
    if (!c.Number(4, 4, d.year) || !c.Done()) return std::nullopt;
    d.family = DateFamily::kMonthName;
    d.first = month + 1;
  } else {
    int a = 0;
    std::size_t length = 0;
    if (!c.Number(1, 4, a, &length)) return std::nullopt;
    if (length == 4 && c.Take('-')) {  // 2020-06-16, 2020-06-16T00:00:00.000
      d.family = DateFamily::kIso;
      d.year = a;
      if (!c.Number(2, 2, d.first) || !c.Take('-') || !c.Number(2, 2, d.second)) {
        return std::nullopt;
      }
      if (!c.Done()) {
        if (!(c.Take('T') || c.Take(' ')) || !IsTimeOfDay(c.Rest())) return std::nullopt;
        d.time = true;
      }
    } else if (length <= 2 && (c.Peek() == '/' || c.Peek() == '.')) {  // 06/16/2020, 16.06.2020
      const char sep = c.Peek();
      c.Take(sep);
      d.family = sep == '/' ? DateFamily::kSlash : DateFamily::kDot;
      d.first = a;
      if (!c.Number(1, 2, d.second) || !c.Take(sep) || !c.Number(4, 4, d.year)) {
        return std::nullopt;
      }
      if (!c.Done()) {
        if (!c.Blanks() || !IsTimeOfDay(c.Rest())) return std::nullopt;
        d.time = true;
      }
    } else if (length <= 2 && c.Blanks()) {  // 16 June 2020
      const int month = NameIndex(c.Word(), kMonths);
      c.Take('.');
      c.Take(',');
      if (month < 0 || !c.Blanks() || !c.Number(4, 4, d.year) || !c.Done()) return std::nullopt;
      d.family = DateFamily::kDayMonthName;
      d.first = a;
      d.second = month + 1;
    } else {
      return std::nullopt;
    }
  }
  // Plausible parts; whether the day exists in its month is asked once the order is known.
  if (d.first < 1 || d.second < 1 || d.first > 31 || d.second > 31) return std::nullopt;
  if (d.family == DateFamily::kSlash) {
    if (d.first > 12 && d.second > 12) return std::nullopt;
  } else if (d.family == DateFamily::kIso || d.family == DateFamily::kMonthName) {
    if (d.first > 12) return std::nullopt;
  } else if (d.second > 12) {
    return std::nullopt;
  }
  return d;
}

std::string DateFormName(DateFamily family, DateOrder order, bool time, bool weekday) {
  std::string form;
  switch (family) {
    case DateFamily::kIso:
      form = time ? "YYYY-MM-DD with a time" : "YYYY-MM-DD";
      break;
    case DateFamily::kSlash:
      form = order == DateOrder::kDayFirst ? "DD/MM/YYYY" : "MM/DD/YYYY";
      break;
    case DateFamily::kDot:
      form = "DD.MM.YYYY";
      break;
    case DateFamily::kMonthName:
      form = "Mon DD, YYYY";
      break;
    case DateFamily::kDayMonthName:
      form = "DD Mon YYYY";
      break;
  }
  return weekday ? form + " after a weekday" : form;
}

// A rule under a title or header: only dashes, equals signs and the like.
bool IsRule(const FieldsView& fields) {
  std::size_t marks = 0;
  for (std::string_view f : fields) {
    for (char c : f) {
      if (std::string_view("-=_*~+|").find(c) == std::string_view::npos && !IsBlank(c)) {
        return false;
      }
      ++marks;
    }
  }
  return marks >= 3;
}

bool AllEmpty(const FieldsView& fields) {
  for (std::string_view f : fields) {
    if (!f.empty()) return false;
  }
  return true;
}

// The numbers of a field that holds a whole draw, "01 05 09 12 39", "1-5-9-12-39", "1,5,9":
// at least three digit groups parted by spaces, dashes or commas.
bool SplitJoined(std::string_view field, std::vector<std::string_view>* parts) {
  std::size_t groups = 0;
  std::size_t i = 0;
  bool parted = false;
  while (i < field.size()) {
    const std::size_t start = i;
    while (i < field.size() && std::string_view(" \t,-").find(field[i]) == std::string_view::npos)
      ++i;
    if (i > start) {
      ++groups;
      if (parts) parts->push_back(field.substr(start, i - start));
    }
    while (i < field.size() && std::string_view(" \t,-").find(field[i]) != std::string_view::npos) {
      ++i;
      parted = true;
    }
  }
  return parted && groups >= 3;
}

bool IsJoinedDraw(std::string_view field) {
  if (field.empty() || !IsDigit(field.front())) return false;
  std::size_t run = 0;
  for (char c : field) {
    if (IsDigit(c)) {
      if (++run > 2) return false;  // no lottery number has three digits
    } else if (std::string_view(" \t,-").find(c) == std::string_view::npos) {
      return false;
    } else {
      run = 0;
    }
  }
  return !ParseDateText(field) && SplitJoined(field, nullptr);
}

// A date-like first field in a plain line, as the export's reader always took it: a
// separator inside it, or a long one with a dot.
bool LooksLikeDate(std::string_view field) {
  if (ParseDateText(field)) return true;
  if (field.size() >= 8 && field.find('.') != std::string_view::npos) return true;
  const std::size_t dash = field.find_first_of("-/");
  return dash != std::string_view::npos && dash > 0;
}

// A header name reduced to lower-case letters, digits and '#'.
std::string NormalName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (IsLetter(c) || IsDigit(c) || c == '#') out += Lower(c);
  }
  return out;
}

bool IsDrawNumberName(std::string_view name) {
  const std::string n = NormalName(name);
  for (const char* form : {"draw", "draw#", "drawno", "drawnr", "drawnumber", "drawnum", "drawid",
                           "#", "no", "nr", "drawing", "drawingnumber", "drawing#"}) {
    if (n == form) return true;
  }
  return false;
}

// Columns beside the draw's own numbers, by the words lotteries name them with.
bool IsOtherNumberName(std::string_view name) {
  const std::string n = NormalName(name);
  for (const char* word :
       {"bonus", "extra", "multipl", "megaplier", "jackpot", "prize", "winner", "payout", "power",
        "kicker", "lucky", "star", "plus", "sum", "total", "sales"}) {
    if (n.find(word) != std::string::npos) return true;
  }
  return false;
}

// The digit a name ends with ("Number_3", "n3", "Ball 3"), or 0.
int TrailingDigit(std::string_view name) {
  name = Trim(name);
  if (name.empty() || !IsDigit(name.back())) return 0;
  if (name.size() >= 2 && IsDigit(name[name.size() - 2])) return 0;
  return name.back() - '0';
}

// --- the reader ----------------------------------------------------------------------------------

struct Line {
  int number = 0;  // 1-based in the file
  FieldsView fields;
};

// A line met before the separator is chosen, kept until it is.
struct PendingLine {
  int number = 0;
  std::string text;        // empty when overlong
  std::size_t length = 0;  // its length in the file
  bool overlong = false;
};

// Lines of a file beside its draws (titles, rules, a spreadsheet's empty rows) read before a
// file is taken to hold more than any history can.
constexpr long long kLinesBesideDraws = 4096;

// What each column holds over the data lines.
struct ColumnStats {
  int filled = 0;
  int dates = 0;
  int numbers = 0;  // digits only
  int joined = 0;
};

// Where the draw of a line is.
struct Layout {
  bool plain = false;  // [date] and the numbers, every non-empty field after the date
  bool plain_dated = false;
  int date = -1;                   // 0-based column, -1 when undated
  int draw_number = -1;            // 0-based column, -1 when none
  std::vector<int> singles;        // five columns of one number each, or none
  std::vector<int> joined;         // columns each holding a draw
  std::size_t header_columns = 0;  // 0 without a header
};

// A line's draws and date, before the order of the file is known.
struct LineDraws {
  int line = 0;
  std::optional<CivilDate> date;
  std::optional<long long> draw_number;
  std::uint32_t first = 0;  // its draws in the reader's store of line draws
  std::uint32_t count = 0;
};

}  // namespace

namespace draw_file_detail {

class Reader {
 public:
  explicit Reader(DrawFileOptions options) : options_(std::move(options)) {}

  // Takes the next bytes of the file; false once no more are wanted.
  bool Feed(std::string_view bytes);
  DrawFileResult Finish();

 private:
  // The bytes as UTF-8 text: the byte order mark dropped, UTF-16 decoded.
  void Decode(std::string_view bytes);
  void DecodeUtf16(std::string_view bytes);
  void AppendCodePoint(char32_t c, std::string& out);
  // Cuts UTF-8 text into lines at LF, CRLF or a lone CR.
  void FeedText(std::string_view text);
  void EndLine(std::string_view line, std::size_t length, bool overlong);
  void ChooseSeparatorNow();
  void TakeLine(int number, std::string_view text, std::size_t length, bool overlong);
  void Stop(int line) {
    stopped_ = true;
    result_.stopped_at_line = line;
  }
  void Analyse();

  void Fault(int line, std::string what) {
    ++result_.fault_count;
    auto& kept = result_.faults;
    if (static_cast<int>(kept.size()) >= kDrawFileFaultsKept && line >= kept.back().line) return;
    const auto at = std::upper_bound(kept.begin(), kept.end(), line,
                                     [](int l, const DrawFileFault& f) { return l < f.line; });
    kept.insert(at, DrawFileFault{line, std::move(what)});
    if (static_cast<int>(kept.size()) > kDrawFileFaultsKept) kept.pop_back();
  }

  std::string ColumnName(int column) const {
    if (header_ && static_cast<std::size_t>(column) < header_->fields.size() &&
        !header_->fields[static_cast<std::size_t>(column)].empty()) {
      return std::string(header_->fields[static_cast<std::size_t>(column)]);
    }
    return "column " + std::to_string(column + 1);
  }
  // "1 "Draw Date", 2 "Evening Winning Numbers"": what the reader saw, for a fault.
  std::string ColumnList() const;
  int FaultLine() const { return header_ ? header_->number : data_.front()->number; }

  bool FindLayout();
  bool ResolveColumn(const std::string& given, int& column);
  bool FindDateForm();
  std::optional<CivilDate> ReadDate(const Line& line, std::string_view field);
  // Reads the numbers of one draw; faults are put after `prefix`.
  bool ReadNumbers(const Line& line, const std::vector<std::string_view>& fields,
                   const std::string& prefix, DrawRecord& draw);
  void ReadLine(const Line& line, LineDraws& out);
  // Adds `draw` to the draws of `out`, a line's, which are the last ones kept so far.
  void KeepLineDraw(LineDraws& out, const DrawRecord& draw) {
    if (out.count == 0) out.first = static_cast<std::uint32_t>(line_draws_.size());
    line_draws_.push_back(draw);
    ++out.count;
  }
  void CheckOrder(std::vector<LineDraws>& lines);

  const DrawFileOptions options_;
  DrawFileResult result_;

  // The bytes as they come.
  enum class Encoding { kUnknown, kUtf8, kUtf16Le, kUtf16Be };
  Encoding encoding_ = Encoding::kUnknown;
  std::string head_;      // the first bytes, until the encoding is known
  std::string odd_byte_;  // UTF-16: half a code unit left from the last piece
  char16_t high_surrogate_ = 0;
  std::string decoded_;  // UTF-16: the piece as UTF-8
  bool bad_utf16_ = false;
  std::string carry_;  // the line not ended yet (its first kMaxDrawFileLineLength + 1 bytes)
  std::size_t carry_length_ = 0;
  bool after_cr_ = false;
  int line_number_ = 0;
  long long content_lines_ = 0;
  bool stopped_ = false;
  bool binary_ = false;  // stopped at a NUL byte: nothing else is said of the file
  bool finished_ = false;

  // The lines as they are cut.
  std::vector<PendingLine> pending_;
  std::size_t sample_lines_ = 0;
  bool separator_known_ = false;
  Separator separator_ = Separator::kSpaces;
  int header_lines_ = 0;
  int after_header_line_ = 0;
  std::vector<Line> kept_;
  FieldStore fields_;         // the fields of the lines kept
  FieldStore header_fields_;  // the fields of the header

  std::optional<Line> header_;
  std::vector<const Line*> data_;
  std::vector<std::string_view> values_;   // a plain line's values, reused line after line
  std::vector<DrawRecord> scratch_draws_;  // a line's draws until the line is whole
  std::vector<DrawRecord> line_draws_;     // the draws of every line read, end to end
  std::vector<ColumnStats> stats_;
  Layout layout_;
  DateFamily family_ = DateFamily::kIso;
  DateOrder order_ = DateOrder::kMonthFirst;
  int first_dated_line_ = 0;
};

std::string Reader::ColumnList() const {
  std::string out;
  const Line& shown = header_ ? *header_ : *data_.front();
  for (std::size_t i = 0; i < shown.fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(i + 1) + " " + Quoted(shown.fields[i]);
  }
  return out;
}

bool Reader::ResolveColumn(const std::string& given, int& column) {
  const std::string_view want = Trim(given);
  if (header_) {
    for (std::size_t i = 0; i < header_->fields.size(); ++i) {
      const std::string_view name = header_->fields[i];
      if (name.size() == want.size() &&
          std::equal(name.begin(), name.end(), want.begin(),
                     [](char a, char b) { return Lower(a) == Lower(b); })) {
        column = static_cast<int>(i);
        return true;
      }
    }
  }
  long long position = 0;
  if (ParseNumber(want, position) && position >= 1 &&
      position <= static_cast<long long>(stats_.size())) {
    column = static_cast<int>(position - 1);
    return true;
  }
  Fault(FaultLine(), "no column " + Quoted(want) + "; the columns are " + ColumnList());
  return false;
}

bool Reader::FindLayout() {
  Layout& l = layout_;
  l.header_columns = header_ ? header_->fields.size() : 0;
  const int columns = static_cast<int>(stats_.size());
  auto majority = [&](int column, int ColumnStats::*kind) {
    const ColumnStats& s = stats_[static_cast<std::size_t>(column)];
    return s.*kind > 0 && 2 * (s.*kind) > s.filled;
  };
  auto name = [&](int column) -> std::string {
    return header_ && static_cast<std::size_t>(column) < header_->fields.size()
               ? std::string(header_->fields[static_cast<std::size_t>(column)])
               : std::string();
  };

  // The date column: as given, by its name, or the first that holds dates.
  bool given_date = false;
  if (!options_.date_column.empty()) {
    if (!ResolveColumn(options_.date_column, l.date)) return false;
    given_date = true;
  } else {
    for (int c = 0; c < columns && l.date < 0; ++c) {
      if (NormalName(name(c)).find("date") != std::string::npos) l.date = c;
    }
    for (int c = 0; c < columns && l.date < 0; ++c) {
      if (majority(c, &ColumnStats::dates)) l.date = c;
    }
  }
  for (int c = 0; c < columns && l.draw_number < 0; ++c) {
    // By its name, and only when it holds numbers: a "Draw" column may say "Midday".
    if (c != l.date && IsDrawNumberName(name(c)) && majority(c, &ColumnStats::numbers)) {
      l.draw_number = c;
    }
  }

  if (!options_.number_columns.empty()) {
    std::vector<int> named;
    for (const std::string& given : options_.number_columns) {
      int c = -1;
      if (!ResolveColumn(given, c)) return false;
      named.push_back(c);
    }
    const bool all_joined = std::all_of(named.begin(), named.end(),
                                        [&](int c) { return majority(c, &ColumnStats::joined); });
    if (named.size() == 5 && !all_joined) {
      l.singles = named;
    } else {
      l.joined = named;
    }
    return true;
  }

  std::vector<int> joined;
  std::vector<int> singles;
  int mostly_filled_singles = 0;  // filled on most lines: an extra one is a column, not a slip
  bool special = l.draw_number >= 0;
  for (int c = 0; c < columns; ++c) {
    if (c == l.date || c == l.draw_number) continue;
    if (IsOtherNumberName(name(c))) {
      special = true;
      continue;
    }
    if (majority(c, &ColumnStats::joined)) {
      joined.push_back(c);
    } else if (majority(c, &ColumnStats::numbers)) {
      singles.push_back(c);
      if (2 * stats_[static_cast<std::size_t>(c)].filled > static_cast<int>(data_.size())) {
        ++mostly_filled_singles;
      }
    }
  }

  // The plain shape of the export and of hand-made lists: a date first (or none), then the
  // numbers and nothing else. Each line's non-empty fields are its numbers, so a line with one
  // too few or too many says so.
  const int dated = l.date == 0 ? 1 : 0;
  const int number_columns = (header_ ? static_cast<int>(l.header_columns) : columns) - dated;
  if (joined.empty() && !special && (l.date < 0 || l.date == 0) && !given_date &&
      (header_ ? number_columns <= 5 : mostly_filled_singles <= 5)) {
    l.plain = true;
    l.plain_dated = l.date == 0;
    return true;
  }
  if (joined.size() == 1) {
    l.joined = joined;
    return true;
  }
  if (joined.size() > 1) {
    Fault(FaultLine(),
          "cannot tell the order of the draws of a line: " + std::to_string(joined.size()) +
              " columns hold five numbers each; the columns are " + ColumnList() +
              "; name them in the order drawn with --numbers COLUMN,COLUMN");
    return false;
  }
  if (singles.size() > 5) {
    std::vector<int> by_name;
    int seen = 0;
    for (int c : singles) {
      const int digit = TrailingDigit(name(c));
      if (digit >= 1 && digit <= 5 && (seen & (1 << digit)) == 0) {
        seen |= 1 << digit;
        by_name.push_back(c);
      }
    }
    if (by_name.size() == 5) {
      l.singles = by_name;
      return true;
    }
  } else if (singles.size() == 5) {
    l.singles = singles;
    return true;
  }
  Fault(FaultLine(),
        "cannot tell which columns hold the draw's numbers: " + std::to_string(singles.size()) +
            (singles.size() == 1 ? " column holds" : " columns hold") +
            " one number each; the columns are " + ColumnList() +
            "; name the five with --numbers COLUMN,... (and the date with --date "
            "COLUMN)");
  return false;
}

bool Reader::FindDateForm() {
  // The file's date form is that of its first date; slash dates take their order from the
  // first line that shows it (a first field above 12: day first; a second: month first).
  // When no line shows it and some line reads as two different days, the file is refused:
  // a guess would put every such draw on a wrong day without a word.
  std::optional<DateText> first;
  const Line* two_ways = nullptr;
  DateOrder shown = DateOrder::kAuto;
  bool weekday = false;
  bool time = false;
  for (const Line* line : data_) {
    std::string_view field;
    if (layout_.plain) {
      for (std::string_view f : line->fields) {
        if (!f.empty()) {
          field = f;
          break;
        }
      }
      if (field.empty()) continue;
    } else if (static_cast<std::size_t>(layout_.date) < line->fields.size()) {
      field = line->fields[static_cast<std::size_t>(layout_.date)];
    }
    const std::optional<DateText> d = ParseDateText(field);
    if (!d) continue;
    if (!first) first = d;
    if (d->family != first->family) continue;
    weekday |= d->weekday >= 0;
    time |= d->time;
    if (d->family != DateFamily::kSlash || shown != DateOrder::kAuto) continue;
    if (d->first > 12) {
      shown = DateOrder::kDayFirst;
    } else if (d->second > 12) {
      shown = DateOrder::kMonthFirst;
    } else if (d->first != d->second && !two_ways) {
      two_ways = line;
    }
  }
  if (!first) {
    result_.shape.date_form = "";
    return true;
  }
  family_ = first->family;
  order_ = options_.date_order != DateOrder::kAuto ? options_.date_order
           : shown != DateOrder::kAuto             ? shown
                                                   : DateOrder::kMonthFirst;
  result_.shape.date_form = DateFormName(family_, order_, time, weekday);
  if (family_ == DateFamily::kSlash && options_.date_order == DateOrder::kAuto &&
      shown == DateOrder::kAuto && two_ways) {
    std::string_view field = layout_.plain
                                 ? std::string_view()
                                 : two_ways->fields[static_cast<std::size_t>(layout_.date)];
    if (layout_.plain) {
      for (std::string_view f : two_ways->fields) {
        if (!f.empty()) {
          field = f;
          break;
        }
      }
    }
    const DateText d = *ParseDateText(field);
    Fault(two_ways->number, Quoted(field) + " can be " + IsoText({d.year, d.first, d.second}) +
                                " or " + IsoText({d.year, d.second, d.first}) +
                                ", and no date in the file shows which; say it with "
                                "--date-order mdy or --date-order dmy");
    return false;
  }
  return true;
}

std::optional<CivilDate> Reader::ReadDate(const Line& line, std::string_view field) {
  const std::optional<DateText> d = ParseDateText(field);
  std::optional<CivilDate> date;
  if (d && d->family == family_) {
    CivilDate c{d->year, d->first, d->second};
    if (family_ == DateFamily::kDot || family_ == DateFamily::kDayMonthName ||
        (family_ == DateFamily::kSlash && order_ == DateOrder::kDayFirst)) {
      std::swap(c.month, c.day);
    }
    // The export writes the draw calendar's dates, which count February 29 every fourth
    // year (2100 too); whether a history may hold such a day is its own check.
    const bool calendar_leap_day =
        family_ == DateFamily::kIso && c.month == 2 && c.day == 29 && c.year % 4 == 0;
    if (IsRealDate(c) || calendar_leap_day) date = c;
  }
  if (!date) {
    Fault(line.number, Quoted(field) + " is not a date, expected " +
                           DateFormName(family_, order_, false, false));
    return std::nullopt;
  }
  if (d->weekday >= 0 && IsRealDate(*date) && WeekdayOf(*date) != d->weekday) {
    std::string named = kWeekdays[static_cast<std::size_t>(d->weekday)];
    std::string real = kWeekdays[static_cast<std::size_t>(WeekdayOf(*date))];
    named[0] = static_cast<char>(named[0] - 'a' + 'A');
    real[0] = static_cast<char>(real[0] - 'a' + 'A');
    Fault(line.number,
          Quoted(field) + " says " + named + ", but " + IsoText(*date) + " is a " + real);
    return std::nullopt;
  }
  return date;
}

bool Reader::ReadNumbers(const Line& line, const std::vector<std::string_view>& fields,
                         const std::string& prefix, DrawRecord& draw) {
  bool whole = true;
  if (fields.size() != kNumbersPerDraw) {
    Fault(line.number, prefix + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " number" : " numbers") + ", expected " +
                           std::to_string(kNumbersPerDraw));
    whole = false;
  }
  PerNumber<bool> seen{};
  std::size_t filled = 0;
  for (std::string_view field : fields) {
    long long value = 0;
    if (!ParseNumber(field, value)) {
      Fault(line.number,
            prefix + Quoted(field) + " is not a number " + NumberRangeText() + " (digits only)");
      whole = false;
    } else if (value < 1 || value > kNumberCount) {
      Fault(line.number, prefix + (field.size() > 7 ? Quoted(field) : std::to_string(value)) +
                             " is outside " + NumberRangeText());
      whole = false;
    } else if (seen[static_cast<std::size_t>(value)]) {
      Fault(line.number, prefix + std::to_string(value) + " appears twice");
      whole = false;
    } else {
      seen[static_cast<std::size_t>(value)] = true;
      if (filled < draw.numbers.size()) draw.numbers[filled++] = static_cast<std::uint8_t>(value);
    }
  }
  if (whole) std::sort(draw.numbers.begin(), draw.numbers.end());
  return whole;
}

void Reader::ReadLine(const Line& line, LineDraws& out) {
  out.line = line.number;
  const FieldsView& f = line.fields;
  auto field = [&](int column) -> std::string_view {
    return column >= 0 && static_cast<std::size_t>(column) < f.size()
               ? std::string_view(f[static_cast<std::size_t>(column)])
               : std::string_view();
  };
  bool whole = true;

  if (layout_.plain) {
    std::vector<std::string_view>& values = values_;
    values.clear();
    for (std::string_view v : f)
      if (!v.empty()) values.push_back(v);
    const bool dated = !values.empty() && LooksLikeDate(values.front());
    if (line.number == first_dated_line_) {
      result_.dated = dated;
    } else if (dated != result_.dated) {
      Fault(line.number, std::string(dated ? "starts with a date" : "has no date") +
                             ", but the first draw, on line " + std::to_string(first_dated_line_) +
                             (result_.dated ? ", has one" : ", has none"));
      return;
    }
    if (dated) {
      const std::string_view date_field = values.front();
      values.erase(values.begin());
      DrawRecord draw;
      const bool numbers_whole = ReadNumbers(line, values, "", draw);
      out.date = ReadDate(line, date_field);
      if (!numbers_whole || !out.date) return;
      KeepLineDraw(out, draw);
      return;
    }
    DrawRecord draw;
    if (ReadNumbers(line, values, "", draw)) KeepLineDraw(out, draw);
    return;
  }

  if (layout_.header_columns > 0 && f.size() > layout_.header_columns) {
    bool extra = false;
    for (std::size_t c = layout_.header_columns; c < f.size(); ++c) extra |= !f[c].empty();
    if (extra) {
      Fault(line.number, std::to_string(f.size()) + " fields, but the header on line " +
                             std::to_string(header_->number) + " names " +
                             std::to_string(layout_.header_columns) + " columns");
      return;
    }
  }
  std::vector<DrawRecord>& draws = scratch_draws_;
  draws.clear();
  if (!layout_.singles.empty()) {
    std::vector<std::string_view> values;
    for (int c : layout_.singles)
      if (!field(c).empty()) values.push_back(field(c));
    DrawRecord draw;
    if (ReadNumbers(line, values, "", draw)) {
      draws.push_back(draw);
    } else {
      whole = false;
    }
  }
  for (int c : layout_.joined) {
    const std::string_view text = field(c);
    if (text.empty()) continue;  // a draw not held
    std::vector<std::string_view> values;
    SplitJoined(text, &values);
    if (values.empty()) values.push_back(text);
    const std::string prefix =
        layout_.joined.size() > 1 ? "in " + Quoted(ColumnName(c)) + ": " : std::string();
    DrawRecord draw;
    if (ReadNumbers(line, values, prefix, draw)) {
      draws.push_back(draw);
    } else {
      whole = false;
    }
  }
  if (layout_.date >= 0) {
    const std::string_view date = field(layout_.date);
    if (date.empty()) {
      Fault(line.number, "no date in " + Quoted(ColumnName(layout_.date)));
      whole = false;
    } else {
      out.date = ReadDate(line, date);
      whole = whole && out.date.has_value();
    }
  }
  if (layout_.draw_number >= 0) {
    const std::string_view number = field(layout_.draw_number);
    long long value = 0;
    if (ParseNumber(number, value)) {
      out.draw_number = value;
    } else if (!number.empty()) {
      Fault(line.number, Quoted(number) + " in " + Quoted(ColumnName(layout_.draw_number)) +
                             " is not a draw number");
      whole = false;
    }
  }
  if (whole) {
    for (const DrawRecord& d : draws) KeepLineDraw(out, d);
  }
}

void Reader::CheckOrder(std::vector<LineDraws>& lines) {
  // Dates rise (oldest first) or fall (newest first), as most steps from line to line do;
  // a step the other way is a fault. Equal dates are several draws a day. Without dates,
  // draw numbers tell; without either, the file's order is the draws' order.
  auto direction_of = [&](auto key) {
    int rising = 0;
    int falling = 0;
    int first = 0;
    const LineDraws* previous = nullptr;
    for (const LineDraws& l : lines) {
      if (!key(l)) continue;
      if (previous && *key(*previous) != *key(l)) {
        const int step = *key(l) > *key(*previous) ? 1 : -1;
        (step > 0 ? rising : falling) += 1;
        if (first == 0) first = step;
      }
      previous = &l;
    }
    return rising > falling ? 1 : falling > rising ? -1 : first;
  };
  const auto date_of = [](const LineDraws& l) -> const std::optional<CivilDate>& { return l.date; };
  const auto number_of = [](const LineDraws& l) -> const std::optional<long long>& {
    return l.draw_number;
  };
  int direction = direction_of(date_of);
  if (direction != 0) {
    const LineDraws* previous = nullptr;
    for (const LineDraws& l : lines) {
      if (!l.date) continue;
      if (previous && *previous->date != *l.date &&
          (*l.date > *previous->date ? 1 : -1) != direction) {
        Fault(l.line, IsoText(*l.date) +
                          (*l.date > *previous->date ? " is later than " : " is earlier than ") +
                          IsoText(*previous->date) + " on line " + std::to_string(previous->line) +
                          ": the dates go up and down");
      }
      previous = &l;
    }
  } else {
    direction = direction_of(number_of);
  }
  result_.shape.newest_first = direction < 0;
  if (direction < 0) std::reverse(lines.begin(), lines.end());

  // Draw numbers, oldest first, go up by one: a gap is a warning, anything else a fault.
  const LineDraws* previous = nullptr;
  for (const LineDraws& l : lines) {
    if (!l.draw_number) continue;
    if (previous) {
      const long long before = *previous->draw_number;
      const long long now = *l.draw_number;
      if (now == before) {
        Fault(l.line, "draw number " + std::to_string(now) + " is also on line " +
                          std::to_string(previous->line));
      } else if (now < before) {
        Fault(l.line, "draw number " + std::to_string(now) + " is out of order next to " +
                          std::to_string(before) + " on line " + std::to_string(previous->line));
      } else if (now > before + 1) {
        std::string text = now == before + 2 ? "draw " + std::to_string(before + 1) + " is missing"
                                             : "draws " + std::to_string(before + 1) + " to " +
                                                   std::to_string(now - 1) + " are missing";
        if (previous->date && l.date) {
          text += ", between " + IsoText(*previous->date) + " and " + IsoText(*l.date);
        }
        ++result_.warning_count;
        if (static_cast<int>(result_.warnings.size()) < kDrawFileWarningsKept) {
          result_.warnings.push_back(std::move(text));
        }
      }
    }
    previous = &l;
  }
}

bool Reader::Feed(std::string_view bytes) {
  if (stopped_ || finished_) return false;
  Decode(bytes);
  return !stopped_;
}

void Reader::Decode(std::string_view bytes) {
  if (encoding_ == Encoding::kUnknown) {
    // The byte order mark decides; it needs the first three bytes, or the whole of a shorter file.
    const std::size_t wanted = 3 - head_.size();
    const std::size_t taken = std::min(wanted, bytes.size());
    head_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (head_.size() < 3 && !finished_) return;
    std::string_view head = head_;
    if (head.substr(0, 2) == "\xFF\xFE") {
      encoding_ = Encoding::kUtf16Le;
      head.remove_prefix(2);
    } else if (head.substr(0, 2) == "\xFE\xFF") {
      encoding_ = Encoding::kUtf16Be;
      head.remove_prefix(2);
    } else {
      encoding_ = Encoding::kUtf8;
      if (head.substr(0, kBom.size()) == kBom) head.remove_prefix(kBom.size());
    }
    result_.utf16 = encoding_ != Encoding::kUtf8;
    const std::string first(head);
    head_.clear();
    Decode(first);
  }
  if (encoding_ == Encoding::kUtf8) {
    FeedText(bytes);
  } else {
    DecodeUtf16(bytes);
  }
}

void Reader::AppendCodePoint(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void Reader::DecodeUtf16(std::string_view bytes) {
  decoded_.clear();
  std::size_t i = 0;
  auto unit_at = [&](unsigned char a, unsigned char b) -> char16_t {
    return encoding_ == Encoding::kUtf16Le ? static_cast<char16_t>(a | (b << 8))
                                           : static_cast<char16_t>((a << 8) | b);
  };
  auto take = [&](char16_t unit) {
    if (high_surrogate_ != 0) {
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        AppendCodePoint(
            0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00),
            decoded_);
        high_surrogate_ = 0;
        return;
      }
      high_surrogate_ = 0;
      bad_utf16_ = true;
      AppendCodePoint(0xFFFD, decoded_);
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high_surrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      bad_utf16_ = true;
      AppendCodePoint(0xFFFD, decoded_);
    } else {
      AppendCodePoint(unit, decoded_);
    }
  };
  if (!odd_byte_.empty() && !bytes.empty()) {
    take(unit_at(static_cast<unsigned char>(odd_byte_[0]), static_cast<unsigned char>(bytes[0])));
    odd_byte_.clear();
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    take(unit_at(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])));
  }
  if (i < bytes.size()) odd_byte_.assign(1, bytes[i]);
  FeedText(decoded_);
}

void Reader::FeedText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !stopped_) {
    if (after_cr_) {
      after_cr_ = false;
      if (text[i] == '\n') {
        ++i;
        continue;
      }
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    const std::string_view piece = text.substr(i, end - i);
    if (end == text.size()) {
      // The line goes on in the next piece: only its start is kept, enough to see it is too long.
      if (carry_.size() <= kMaxDrawFileLineLength) {
        carry_.append(piece.substr(0, kMaxDrawFileLineLength + 1 - carry_.size()));
      }
      carry_length_ += piece.size();
      break;
    }
    after_cr_ = text[end] == '\r';
    if (carry_length_ == 0) {
      EndLine(piece, piece.size(), piece.size() > kMaxDrawFileLineLength);
    } else {
      if (carry_.size() <= kMaxDrawFileLineLength) {
        carry_.append(piece.substr(0, kMaxDrawFileLineLength + 1 - carry_.size()));
      }
      carry_length_ += piece.size();
      const std::string line = std::move(carry_);
      const std::size_t length = carry_length_;
      carry_.clear();
      carry_length_ = 0;
      EndLine(line, length, length > kMaxDrawFileLineLength);
    }
    i = end + 1;
  }
}

void Reader::EndLine(std::string_view line, std::size_t length, bool overlong) {
  const int number = ++line_number_;
  // No text holds a NUL byte: a picture, an archive or a program is said to be one, not read
  // as lines of garbage.
  if (line.find('\0') != std::string_view::npos) {
    Fault(number,
          "a NUL byte: this is not a text file (a draw file is text, as lotteries publish it; "
          "UTF-16 needs its byte order mark)");
    binary_ = true;
    stopped_ = true;
    return;
  }
  // Blank lines and '#' comments are passed over.
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return;
  if (++content_lines_ > std::max(options_.max_draws, 0) + kLinesBesideDraws) {
    Stop(number);
    return;
  }
  if (separator_known_) {
    TakeLine(number, line, length, overlong);
    return;
  }
  PendingLine pending;
  pending.number = number;
  pending.length = length;
  pending.overlong = overlong;
  if (!overlong) {
    pending.text = std::string(line);
    ++sample_lines_;
  }
  pending_.push_back(std::move(pending));
  if (sample_lines_ == kSampleLines) ChooseSeparatorNow();
}

void Reader::ChooseSeparatorNow() {
  std::vector<std::string_view> sample;
  for (const PendingLine& l : pending_) {
    if (!l.overlong) sample.push_back(l.text);
  }
  separator_ = ChooseSeparator(sample);
  separator_known_ = true;
  result_.shape.separator = SeparatorName(separator_);
  std::vector<PendingLine> pending = std::move(pending_);
  pending_.clear();
  for (const PendingLine& l : pending) {
    if (stopped_) break;
    TakeLine(l.number, l.text, l.length, l.overlong);
  }
}

void Reader::TakeLine(int number, std::string_view text, std::size_t length, bool overlong) {
  if (overlong) {
    Fault(number, "line is " + std::to_string(length) + " characters long, more than " +
                      std::to_string(kMaxDrawFileLineLength));
    return;
  }
  const std::size_t text_mark = fields_.text.size();
  const std::size_t ends_mark = fields_.ends.size();
  const bool unclosed_quote = SplitInto(text, separator_, fields_);
  const FieldsView split(&fields_, text_mark, ends_mark, fields_.ends.size() - ends_mark);
  // A spreadsheet's empty row, a rule.
  if (AllEmpty(split) || IsRule(split)) {
    fields_.Truncate(text_mark, ends_mark);
    return;
  }
  if (kept_.empty()) {
    // Titles, notes and rules come before the header; the header is the last line before the
    // first line of data, which has a date, a joined draw, or starts with no letter.
    bool data = false;
    std::size_t digit_fields = 0;
    char c = '\0';
    for (std::string_view f : split) {
      if (ParseDateText(f) || IsJoinedDraw(f)) data = true;
      if (AllDigits(f)) ++digit_fields;
      if (c == '\0' && !f.empty()) c = f.front();
    }
    if (!data && (IsLetter(c) || (!IsDigit(c) && c != '+' && c != '-' && digit_fields < 3))) {
      if (++header_lines_ == 2) after_header_line_ = number;
      header_fields_.Clear();
      for (std::string_view f : split) {
        header_fields_.text += f;
        header_fields_.EndField();
      }
      header_ = Line{number, FieldsView(&header_fields_, 0, 0, header_fields_.ends.size())};
      fields_.Truncate(text_mark, ends_mark);
      return;
    }
  }
  if (unclosed_quote) {
    fields_.Truncate(text_mark, ends_mark);
    Fault(number, "a quoted field is not closed on its line");
    return;
  }
  kept_.push_back(Line{number, split});
  // One line more than a history can hold draws is enough to refuse the file.
  if (kept_.size() > static_cast<std::size_t>(std::max(options_.max_draws, 0))) Stop(number);
}

DrawFileResult Reader::Finish() {
  if (!finished_) {
    finished_ = true;
    if (!stopped_) {
      Decode({});  // a file shorter than a byte order mark
      if (!odd_byte_.empty() || high_surrogate_ != 0) bad_utf16_ = true;
      if (carry_length_ > 0) {
        const std::string line = std::move(carry_);
        EndLine(line, carry_length_, carry_length_ > kMaxDrawFileLineLength);
      }
    }
    if (binary_) return std::move(result_);
    if (!separator_known_) ChooseSeparatorNow();
    if (bad_utf16_) {
      Fault(std::max(line_number_, 1), "the file is UTF-16 but some of its characters are not");
    }
    for (const Line& l : kept_) data_.push_back(&l);
    Analyse();
    if (result_.stopped_at_line > 0) {
      result_.too_many = true;
      result_.draws.clear();
    }
  }
  return std::move(result_);
}

void Reader::Analyse() {
  if (data_.empty()) {
    // One line of names alone is a file without draws; more is a file this reader cannot read.
    if (after_header_line_ > 0) {
      Fault(after_header_line_,
            "no draw found from this line on: no line holds a date or "
            "starts with a number");
    }
    return;
  }

  std::size_t columns = header_ ? header_->fields.size() : 0;
  for (const Line* l : data_) columns = std::max(columns, l->fields.size());
  stats_.assign(columns, ColumnStats{});
  for (const Line* l : data_) {
    for (std::size_t c = 0; c < l->fields.size(); ++c) {
      const std::string_view f = l->fields[c];
      if (f.empty()) continue;
      ColumnStats& s = stats_[c];
      ++s.filled;
      if (AllDigits(f)) {
        ++s.numbers;
      } else if (ParseDateText(f)) {
        ++s.dates;
      } else if (IsJoinedDraw(f)) {
        ++s.joined;
      }
    }
  }

  if (!FindLayout()) return;
  DrawFileShape& shape = result_.shape;
  if (layout_.plain) {
    const std::size_t shown =
        header_ ? header_->fields.size() : std::max<std::size_t>(stats_.size(), 1);
    for (std::size_t c = 0; c < shown; ++c) {
      shape.columns_used.push_back(Printable(ColumnName(static_cast<int>(c))));
    }
  } else {
    if (layout_.date >= 0) shape.columns_used.push_back(Printable(ColumnName(layout_.date)));
    for (int c : layout_.singles) shape.columns_used.push_back(Printable(ColumnName(c)));
    for (int c : layout_.joined) shape.columns_used.push_back(Printable(ColumnName(c)));
    if (layout_.draw_number >= 0) {
      shape.draw_number_column = Printable(ColumnName(layout_.draw_number));
    }
  }
  if (!FindDateForm()) return;
  result_.dated = !layout_.plain && layout_.date >= 0;
  first_dated_line_ = data_.front()->number;

  std::vector<LineDraws> read;
  read.reserve(data_.size());
  std::size_t draws = 0;
  for (const Line* l : data_) {
    LineDraws out;
    ReadLine(*l, out);
    draws += out.count;
    if (draws > static_cast<std::size_t>(std::max(options_.max_draws, 0))) {
      result_.too_many = true;
      break;
    }
    read.push_back(out);
  }
  if (layout_.plain && !result_.dated) shape.date_form = "";
  if (result_.too_many) return;
  CheckOrder(read);
  if (result_.fault_count > 0) return;
  result_.draws.reserve(draws);
  for (const LineDraws& l : read) {
    for (std::uint32_t k = l.first; k < l.first + l.count; ++k) {
      result_.draws.push_back(FileDraw{line_draws_[k], l.date, l.line});
    }
  }
}

}  // namespace draw_file_detail

using draw_file_detail::Reader;

DrawFileReader::DrawFileReader(const DrawFileOptions& options)
    : reader_(std::make_unique<Reader>(options)) {}

DrawFileReader::~DrawFileReader() = default;

bool DrawFileReader::Feed(std::string_view bytes) { return reader_->Feed(bytes); }

DrawFileResult DrawFileReader::Finish() { return reader_->Finish(); }

DrawFileResult ReadDrawFile(std::string_view text, const DrawFileOptions& options) {
  DrawFileReader reader(options);
  reader.Feed(text);
  return reader.Finish();
}

TypedDate ParseTypedDate(std::string_view text, DateOrder order) {
  TypedDate out;
  const std::optional<DateText> d = ParseDateText(text);
  if (!d || d->time) {
    out.error = Quoted(Trim(text)) +
                " is not a date: write it as 2020-06-16, 06/16/2020, 16.06.2020, June 16, 2020 "
                "or 16 June 2020";
    return out;
  }
  CivilDate c{d->year, d->first, d->second};
  bool day_first = d->family == DateFamily::kDot || d->family == DateFamily::kDayMonthName;
  if (d->family == DateFamily::kSlash) {
    // Only an order that fits both fields can be the one meant.
    day_first = d->first > 12 || (d->second <= 12 && order == DateOrder::kDayFirst);
  }
  if (day_first) std::swap(c.month, c.day);
  if (!IsRealDate(c)) {
    out.error = Quoted(Trim(text)) + " is not a day of the calendar";
    return out;
  }
  if (d->weekday >= 0 && WeekdayOf(c) != d->weekday) {
    std::string real = kWeekdays[static_cast<std::size_t>(WeekdayOf(c))];
    real[0] = static_cast<char>(real[0] - 'a' + 'A');
    out.error = Quoted(Trim(text)) + " names another weekday: " + IsoText(c) + " is a " + real;
    return out;
  }
  out.date = c;
  return out;
}

}  // namespace lk
