#include "cli/option_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lk::cli {

namespace {

// --- the options several commands share -------------------------------------------------------

constexpr OptionText kHelp{"h", "help", "", "display this help and exit"};
constexpr const char* kFileManual = "Works on the history file at PATH instead of the user's.";
constexpr OptionText kReadFile{"f", "file", "PATH",
                               "read this history file instead of the analyzer's", kFileManual};
constexpr OptionText kLast{"l", "last", "N", "only the last N draws"};
constexpr OptionText kFrom{"", "from", "DATE", "from the first draw on DATE (YYYY-MM-DD)"};
constexpr OptionText kTo{"", "to", "DATE", "to the last draw on DATE (YYYY-MM-DD)"};
constexpr OptionText kOutput{"o", "output", "OUT", "write to OUT instead of standard output"};

// --- export, import and append ----------------------------------------------------------------

constexpr std::array kExportOptions = {
    kReadFile,
    OptionText{"o", "output", "OUT",
               "write to OUT (replaced whole or not at all); '-' or none:\nstandard output"},
    kHelp};

// The text and options import and append share.
#define LK_CSV_ABOUT                                                                         \
  "CSV: the draw files lotteries publish and simple lists alike: fields separated by\n"      \
  "commas, semicolons or tabs (RFC 4180 quoting), or fixed-width columns; title lines\n"     \
  "before the header are passed over. The date column and the number columns (five of one\n" \
  "number each, or columns holding a draw's five numbers each) are found by the header's\n"  \
  "names, else by content. Dates as 2020-06-16, 06/16/2020, 16.06.2020, Jun 16, 2020 ...,\n" \
  "with or without a weekday; a file whose newest draw comes first is read in reverse.\n"    \
  "Without --own-dates a date must be the Tuesday/Friday draw calendar's date of the draw\n" \
  "the line becomes. A history that keeps its own dates always needs dated lines. append\n"  \
  "passes over the draws the history holds already (same date, same numbers).\n"
constexpr const char* kCsvAfter =
    "Any fault is reported as FILE:LINE: what is wrong, and nothing is written. The file\n"
    "replaced is kept beside it as FILE.bak-YYYYMMDD-HHMMSSZ, in UTC (a link, with its\n"
    "mode); the newest ten backups are kept. While the analyzer runs, or another import\n"
    "writes the file, the command refuses: close the analyzer first.\n";
constexpr const char* kCsvSynopsis =
    "CSV [--file PATH] [--dry-run] [--own-dates|--no-date-check] [--date COLUMN] "
    "[--numbers COLUMN[,COLUMN...]] [--date-order dmy|mdy]";
constexpr std::array kCsvOptions = {
    OptionText{"f", "file", "PATH", "write this history file instead of the analyzer's",
               kFileManual},
    OptionText{"n", "dry-run", "", "check and report what would be written; write nothing",
               "Checks the input and reports what would be written, writing nothing."},
    OptionText{"", "own-dates", "", "keep each line's date: for a game that draws on other days",
               "Keeps each line's date as its draw's own, for a game that draws on other days "
               "than the Tuesday/Friday calendar (daily, twice a day, days that changed): every "
               "line needs a date within 1901-01-01..2199-12-31. Dates that are the calendar's "
               "keep the history on the calendar. Without it the file's first new draw decides, "
               "as the analyzer's \"Draws\" menu decides: dated off the calendar's draw at its "
               "place, the file is another game's history and keeps its own dates all the same "
               "(one line says so); see DATES."},
    OptionText{"", "no-date-check", "",
               "take the draws in order and ignore their dates (they are then\n"
               "dated by the Tuesday/Friday calendar)",
               "Takes the draws in their order and ignores their dates; they are dated by the "
               "Tuesday/Friday calendar."},
    OptionText{"", "date", "COLUMN", "the date column (a header name or a 1-based position)",
               "The date column, by its header name or 1-based position."},
    OptionText{"", "numbers", "COLUMN[,COLUMN...]",
               "five one-number columns, or columns of five\n"
               "numbers each, one draw each, in the order drawn",
               "The number columns: five of one number each, or columns of five numbers each, "
               "each a draw of its own in the order named (midday before evening, say)."},
    OptionText{"", "date-order", "dmy|mdy", "how to read slash dates the file leaves open",
               "How to read slash dates that the file itself leaves open."},
    kHelp};

// --- the commands that read ---------------------------------------------------------------------

constexpr std::array kRestoreOptions = {
    OptionText{"f", "file", "PATH",
               "the history file whose backups these are, instead of the\nanalyzer's",
               "The history file whose backups these are, instead of the user's."},
    OptionText{"n", "dry-run", "", "say what would be restored, and write nothing"}, kHelp};

constexpr std::array kCheckOptions = {
    OptionText{"f", "file", "PATH", "check this history file instead of the analyzer's",
               kFileManual},
    OptionText{"v", "verbose", "",
               "also how the file stores its newest draws: RingPosition (the\n"
               "newest draw's place among the last 208) and RingPasses (how\n"
               "often those 208 places have been filled over)"},
    kHelp};

constexpr std::array kStatsOptions = {
    kReadFile, kLast,
    OptionText{"", "csv", "", "write the table as CSV: number,count,expected,difference"}, kHelp};

constexpr std::array kFairnessOptions = {
    kReadFile,
    kLast,
    kFrom,
    kTo,
    OptionText{"", "sims", "S", "fair histories to simulate, 1..1,000,000 (default 10,000)"},
    OptionText{"", "seed", "S", "the simulation's seed, 0..18446744073709551615 (default 1)"},
    OptionText{"", "csv", "",
               "one line a test under \"test,statistic,df,p,method,verdict\",\n"
               "then \"overall,,,P,holm,VERDICT\""},
    kHelp};

constexpr std::array kRenderOptions = {
    OptionText{"o", "output", "OUT", "the PNG to write ('-': standard output)"},
    kReadFile,
    OptionText{"", "number", "N", "the tested number, 1..39 (default 1)",
               "The tested number, 1 to 39 (default 1)."},
    OptionText{"", "draws", "D", "the draws window: 208, 104, 52, 26 or 13 (default 208)",
               "The draws window: 208 (the default), 104, 52, 26 or 13."},
    OptionText{"", "date", "DATE",
               "the selected draw of the date windows, YYYY-MM-DD, or\n"
               "YYYY-MM-DD/K for the K-th draw of that day (default: the\n"
               "window's own opening draw)",
               "The selected draw of the date windows, YYYY-MM-DD, or YYYY-MM-DD/K for the K-th "
               "draw of that day (default: each window's own opening draw). A date on which "
               "there was no draw is an error naming the nearest draws."},
    OptionText{"", "ticket", "A,B,C,D,E",
               "the random window's five numbers (default: drawn at random)",
               "The five numbers of the random window (default: drawn as at start-up)."},
    OptionText{"", "scale", "K", "each pixel a K x K block, K = 1..8 (default 1)",
               "Makes each pixel of the picture a K x K block, K from 1 (the default) to 8, as "
               "the analyzer's zoom shows it."},
    kHelp};

constexpr std::array kTicketsOptions = {
    kReadFile,
    kLast,
    kFrom,
    kTo,
    OptionText{"", "price", "P", "what one ticket costs for one draw, up to two decimals"},
    OptionText{"", "prizes", "LIST",
               "the prize of each tier, 5=A,4=B,3=C,2=D; a tier left out wins\n"
               "nothing (needs --price, and --price needs it)"},
    OptionText{"", "csv", "",
               "write one line per ticket in the order given, then the line\n"
               "\"all\", under the header ticket,draws,match5,match4,match3,\n"
               "match2,expected5,expected4,expected3,expected2,last5,last4,\n"
               "last3,longest_without3"},
    kOutput,
    kHelp};

constexpr std::array kBacktestOptions = {
    kReadFile,
    kLast,
    kFrom,
    kTo,
    OptionText{"", "runs", "R", "random runs, 1000 to 100000 (default 1000)"},
    OptionText{"", "seed", "S",
               "the seed of the random rule and the random runs, 0 to\n"
               "18446744073709551615 (default 1): the same seed, the same result"},
    OptionText{"", "csv", "",
               "write one line per rule and tier under the header\n"
               "rule,tier,hits,expected,random_low,random_high,p,verdict (p before\n"
               "the correction; verdict chance, more or fewer)"},
    kOutput,
    kHelp};

constexpr std::array kWheelOptions = {
    OptionText{"p", "promise", "TifP", "the promise: 2 <= T <= P <= 5, as 3if4"},
    OptionText{"", "seconds", "S", "the time limit of the search (default 10)"},
    OptionText{"", "seed", "S",
               "the seed of the search (default 1): the same seed repeats a wheel\n"
               "that reached its target before the time limit"},
    OptionText{"", "check", "FILE",
               "check the wheel in FILE ('-': standard input; one ticket a line)\n"
               "instead of making one: exit 0 when it keeps the promise, 1 with its\n"
               "holes (the first 20, and how many) when not"},
    OptionText{"", "csv", "",
               "write only the summary, under the header\n"
               "v,promise,tickets,best_known,verified,p5,p4,p3,p2"},
    kHelp};

constexpr std::array kReportOptions = {
    OptionText{"o", "output", "OUT", "the PDF to write ('-': standard output)"}, kReadFile,
    OptionText{"", "date", "DATE",
               "the selected draw of the date windows, YYYY-MM-DD, or\n"
               "YYYY-MM-DD/K for the K-th draw of that day (default: each\n"
               "window's own opening draw); the entry windows, which reach\n"
               "only the last 208 draws, show their opening draw for an older date"},
    OptionText{"", "tickets", "FILE",
               "check these tickets against the whole history, one a line\n"
               "(as `tickets` reads them; '-': standard input)"},
    kHelp};

constexpr std::array kCommands = {
    CommandText{"export", "write the history as CSV", "[--file PATH] [-o OUT.csv]",
                "Write the history as CSV: a header line \"date,n1,n2,n3,n4,n5\", then one draw "
                "a line\n"
                "in draw order, its date as YYYY-MM-DD and its five numbers ascending.\n",
                kExportOptions},
    CommandText{"import", "replace the history with the draws of a CSV file", kCsvSynopsis,
                "Replace the whole history with the draws of CSV ('-': standard input).\n"
                "\n" LK_CSV_ABOUT,
                kCsvOptions, kCsvAfter},
    CommandText{"append", "add the draws of a CSV file after the last stored draw", kCsvSynopsis,
                "Add the draws of CSV ('-': standard input) after the last stored draw.\n"
                "\n" LK_CSV_ABOUT,
                kCsvOptions, kCsvAfter},
    CommandText{"restore", "list the backups of the history, or put one back",
                "[NAME] [--file PATH] [--dry-run]",
                "Without NAME, list the backups kept beside the history file, newest first: when "
                "each\n"
                "was made (local time), its draws, its first and last draw, and its name. A "
                "backup is\n"
                "kept each time the history is replaced: by import, append, a draw saved in the\n"
                "analyzer, or a restore.\n"
                "With NAME, one of the names the list shows, put that backup back as the "
                "history: the\n"
                "file it replaces is kept as a backup first, as an import keeps it, so a restore "
                "can be\n"
                "taken back too. Only a backup of the list is taken, never another file.\n",
                kRestoreOptions},
    CommandText{"check", "check a history file and describe it", "[--file PATH] [--verbose]",
                "Check a history file and print its number of draws, how its draws are dated, "
                "the dates\n"
                "of its first and last draw, the draw days of its last four weeks, a warning for "
                "each\n"
                "stretch without draws longer than its draw days allow, and \"valid\"; or what is "
                "wrong\n"
                "with it (status 1).\n",
                kCheckOptions},
    CommandText{"stats", "count each number and test the draws for fairness",
                "[--file PATH] [--last N] [--csv]",
                "Count each number over the history or its last N draws beside the 5N/39 a fair "
                "draw\n"
                "expects, and test the counts with Pearson's chi-square corrected for five "
                "numbers\n"
                "drawn without replacement (38 degrees of freedom), at the 5 % level.\n",
                kStatsOptions},
    CommandText{"fairness", "the fairness report: five tests, the verdict first",
                "[--file PATH] [--last N | --from DATE --to DATE] [--sims S] [--seed S] [--csv]",
                "Test whether the draws look like those of a fair draw, five ways, and say so "
                "first in\n"
                "one sentence, then the table of the tests, then each test's details:\n"
                "  numbers      each number as often as the others: the corrected chi-square of "
                "stats\n"
                "  each-number  each number alone against the binomial law, exact p, Holm over "
                "the 39\n"
                "  pairs        how often numbers come together, beyond their own counts "
                "(simulation)\n"
                "  skips        the draws a number skips between two of its draws, against the\n"
                "               geometric law (Knuth's gap test, pooled over the 39; simulation)\n"
                "  repeats      how many numbers a draw shares with the one before it "
                "(simulation)\n"
                "The five p are corrected together (Holm): a test says \"differs\" when its "
                "corrected p\n"
                "is under 0.05. A simulated p is (1 + the fair histories at least as far off) / "
                "(S + 1),\n"
                "from S fair histories of the same size drawn on every core; the same seed gives "
                "the same\n"
                "report on any machine. A fair game has no numbers that are \"due\".\n",
                kFairnessOptions},
    CommandText{"render", "paint one window of the analyzer to a PNG",
                "WINDOW -o OUT.png [--file PATH] [--number N] [--draws 208|104|52|26|13] "
                "[--date DATE] [--ticket A,B,C,D,E] [--scale K]",
                "Paint one window of the analyzer, offscreen, as the analyzer shows it in that "
                "state,\n"
                "and write its 638 x 440 client area as a PNG.\n"
                "\n"
                "WINDOW: main, frequency, regression, conjunction, overdue, patterns, "
                "skip-table,\n"
                "random, chart-select, frequency-chart, entry-select, entry, graph-select, "
                "trend-graph.\n",
                kRenderOptions},
    CommandText{"tickets", "match tickets against the history, beside chance",
                "[--file PATH] [--last N | --from DATE --to DATE] "
                "[--price P --prizes 5=A,4=B,3=C,2=D] [--csv] [-o OUT] FILE|-",
                "Match each ticket of FILE ('-': standard input) against every draw of the "
                "history or\n"
                "of its range. A ticket is five distinct numbers 1..39 on a line of their own, "
                "parted\n"
                "by spaces, commas or dashes (\"3 9 17 28 33\", \"3,9,17,28,33\", "
                "\"03-09-17-28-33\");\n"
                "blank lines and lines starting with '#' are skipped; at most 1,000 tickets.\n"
                "For each ticket and for all together: the draws matched in 5, 4, 3 and 2 "
                "numbers\n"
                "beside what chance gives, and a verdict by the exact two-sided binomial test at "
                "the\n"
                "1 % level, corrected for the number of tickets (Holm); the last draw of each "
                "tier,\n"
                "the longest run of draws without a match of 3 or more, and the draws matched in "
                "3 or\n"
                "more, newest first. With a price and prizes, also what was spent and won.\n",
                kTicketsOptions},
    CommandText{"backtest", "test whether a pick rule beats chance on the history",
                "RULE|all [--file PATH] [--last N | --from DATE --to DATE] [--runs R] [--seed S] "
                "[--csv] [-o OUT]",
                "For every draw of the history or of its range, let RULE pick a ticket from the\n"
                "draws before that draw only, and match it against the draw. Per tier (5, 4, 3 "
                "and\n"
                "2 numbers): the rule's hits, what chance gives exactly, the band in which 95 % "
                "of R\n"
                "runs of random tickets on the same draws fall, the exact two-sided binomial p "
                "and\n"
                "the verdict at the 1 % level. Only draws with 208 draws before them are tested, "
                "so\n"
                "that every rule is tested on the same draws. Past draws do not change the odds "
                "of\n"
                "the next: a rule that did well is no likelier to win the next draw.\n"
                "\n"
                "RULE: hot-N (the five numbers drawn most often in the last N draws), cold-N "
                "(the\n"
                "five drawn least), N one of 6, 13, 26, 52, 104, 208; overdue (the five rated "
                "highest\n"
                "on the 'OVERDUE' chart); random (the Random Generator's rule); or all, every "
                "rule\n"
                "with the verdicts corrected for the number of rules (Holm). Ties go to the "
                "lower\n"
                "number.\n",
                kBacktestOptions},
    CommandText{"wheel", "make or check a wheel of tickets that keeps a promise",
                "NUMBERS --promise TifP [--seconds S] [--seed S] [--check FILE] [--csv]",
                "Make a wheel: tickets of five of the chosen NUMBERS that keep a promise \"T if "
                "P\": whenever\n"
                "P of the five drawn are among the NUMBERS, at least one ticket matches T of "
                "them. The\n"
                "search (a greedy start, then simulated annealing on every core) runs until it "
                "reaches the\n"
                "best known size or the time is up; every P-subset is then checked before the "
                "tickets are\n"
                "written, one a line, ascending, to standard output. The proof, the best known "
                "size and the\n"
                "exact odds over all 575,757 draws go to standard error. A wheel spreads the "
                "same odds over\n"
                "more tickets: it raises no ticket's chance.\n"
                "\n"
                "NUMBERS: 6 to 39 distinct numbers of 1..39, as 1,5,9,12,... or ranges, 1-12 or "
                "1-6,9,12.\n",
                kWheelOptions},
    CommandText{"report", "write the whole history with every window as a PDF",
                "-o OUT.pdf [--file PATH] [--date DATE] [--tickets FILE]",
                "Write a report of the whole history as PDF: a first page naming the history "
                "(its draws,\n"
                "first and last date, draw days and gaps), then one page per window of the "
                "analyzer in\n"
                "the main window's order, each painted as `render` paints it and embedded "
                "without loss,\n"
                "then the fairness report, then the check of the tickets when given.\n",
                kReportOptions},
};

constexpr std::array kProgramOptions = {
    OptionText{"h", "help", "", "display this help and exit (COMMAND --help: that command's)",
               "Prints the usage, of the command or of one subcommand, and exits."},
    OptionText{"", "version", "", "output version information and exit",
               "Prints the version and exits."},
};

// Usage lines are broken between groups before they pass this width.
constexpr std::size_t kUsageWidth = 85;

// The synopsis in groups that a line break may not split: a bracket is one group.
std::vector<std::string> Groups(std::string_view synopsis) {
  std::vector<std::string> groups;
  std::string group;
  int depth = 0;
  for (const char c : synopsis) {
    if (c == ' ' && depth == 0) {
      if (!group.empty()) groups.push_back(group);
      group.clear();
      continue;
    }
    if (c == '[') ++depth;
    if (c == ']') --depth;
    group += c;
  }
  if (!group.empty()) groups.push_back(group);
  return groups;
}

// The text for roff: hyphens and backslashes as the manual writes them.
std::string Roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A list of names ("ticket,draws,match5,...") may break after a comma, as a line of its
    // own could not fit; "1,000,000" never does.
    if (c == ',' && i > 0 && i + 1 < text.size() &&
        std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0 &&
        std::isalpha(static_cast<unsigned char>(text[i + 1])) != 0) {
      out += ",\\:";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  // A line may not start with a control character.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A synopsis or a value in roff: options and literal words bold, the names of values italic,
// the punctuation roman.
std::string RoffSynopsis(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  int depth = 0;
  bool after_option = false;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ') {
      // A line breaks between the groups, never inside a bracket or after an option's name.
      out += depth > 0 || after_option ? "\\~" : " ";
      after_option = false;
      ++at;
      continue;
    }
    if (c == '[' || c == ']' || c == '|' || c == ',') {
      depth += c == '[' ? 1 : c == ']' ? -1 : 0;
      out += c;
      after_option = false;
      ++at;
      continue;
    }
    if (text.substr(at, 3) == "...") {
      out += "...";
      at += 3;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && std::string_view(" []|,").find(text[end]) == std::string::npos &&
           text.substr(end, 3) != "...") {
      ++end;
    }
    const std::string_view word = text.substr(at, end - at);
    const bool literal = word[0] == '-' || std::none_of(word.begin(), word.end(), [](char ch) {
                           return std::isupper(ch) != 0;
                         });
    out += (literal ? "\\fB" : "\\fI") + Roff(word) + "\\fR";
    after_option = word[0] == '-' && end < text.size() && text[end] == ' ' &&
                   end + 1 < text.size() && text[end + 1] != '[' && text[end + 1] != '-';
    at = end;
  }
  return out;
}

// The help's lines of an option as one sentence for the manual.
std::string Sentence(std::string_view help) {
  std::string text;
  for (const char c : help) {
    // A list broken after its comma ("match3,\nmatch2") is one word again.
    const bool in_list = text.size() >= 2 && text.back() == ',' &&
                         std::isalnum(static_cast<unsigned char>(text[text.size() - 2])) != 0;
    if (c != '\n') {
      text += c;
    } else if (!in_list) {
      text += ' ';
    }
  }
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

// An option's heading line in the manual: "\fB\-f\fR, \fB\-\-file\fR \fIPATH\fR".
std::string ManualHeading(const OptionText& option) {
  std::string line;
  if (*option.short_name != '\0') line += "\\fB\\-" + Roff(option.short_name) + "\\fR, ";
  line += "\\fB\\-\\-" + Roff(option.long_name) + "\\fR";
  if (*option.value != '\0') line += " " + RoffSynopsis(option.value);
  return line;
}

std::string ManualEntry(const OptionText& option) {
  return ".TP\n" + ManualHeading(option) + "\n" +
         Roff(*option.manual != '\0' ? std::string(option.manual) : Sentence(option.help)) + "\n";
}

}  // namespace

std::span<const CommandText> CommandTexts() { return kCommands; }

const CommandText* CommandTextNamed(std::string_view name) {
  for (const CommandText& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

std::span<const OptionText> ProgramOptions() { return kProgramOptions; }

const OptionText& HelpOptionText() { return kHelp; }

std::span<const OptionText> RangeOptionTexts() {
  static constexpr std::array kRange = {kLast, kFrom, kTo};
  return kRange;
}

std::string OptionLines(std::span<const OptionText> options, int column) {
  std::string lines;
  const std::string indent(static_cast<std::size_t>(column), ' ');
  for (const OptionText& option : options) {
    std::string left = "  ";
    left += *option.short_name != '\0' ? std::string("-") + option.short_name + ", " : "    ";
    left += std::string("--") + option.long_name;
    if (*option.value != '\0') left += std::string(" ") + option.value;
    // The text starts at the column, or two spaces after a longer name.
    if (left.size() < static_cast<std::size_t>(column)) {
      left.resize(static_cast<std::size_t>(column), ' ');
    } else {
      left += "  ";
    }
    std::string_view help = option.help;
    lines += left;
    for (std::size_t cut = help.find('\n'); cut != std::string_view::npos; cut = help.find('\n')) {
      lines += std::string(help.substr(0, cut)) + "\n" + indent;
      help.remove_prefix(cut + 1);
    }
    lines += std::string(help) + "\n";
  }
  return lines;
}

std::string CommandHelp(const CommandText& command) {
  const std::string lead = std::string("Usage: lottery-history ") + command.name + " ";
  std::string help = lead;
  std::size_t width = lead.size();
  bool first = true;
  for (const std::string& group : Groups(command.synopsis)) {
    if (!first && width + 1 + group.size() > kUsageWidth) {
      help += "\n" + std::string(lead.size(), ' ');
      width = lead.size();
    } else if (!first) {
      help += ' ';
      ++width;
    }
    help += group;
    width += group.size();
    first = false;
  }
  help += "\n";
  help += command.about;
  help += "\n" + OptionLines(command.options, kCommandHelpColumn);
  if (*command.after != '\0') help += std::string("\n") + command.after;
  return help;
}

std::string ManualSynopsis() {
  std::string roff = ".SH SYNOPSIS\n";
  // Each command a paragraph of its own, its lines hung under the first, broken between words.
  for (const CommandText& command : kCommands) {
    roff += std::string(".SY \"lottery-history ") + command.name + "\"\n" +
            RoffSynopsis(command.synopsis) + "\n.YS\n";
  }
  roff += ".SY lottery-history\n";
  bool first = true;
  for (const OptionText& option : kProgramOptions) {
    if (!first) roff += " | ";
    roff += "\\fB\\-\\-" + Roff(option.long_name) + "\\fR";
    first = false;
  }
  return roff + "\n.YS\n";
}

std::string ManualOptions() {
  // --help is every command's: it is told once, with lottery-history's own options.
  // Ragged right and unhyphenated: the lists of CSV columns are words to copy, not to break.
  std::string roff = ".SH OPTIONS\n.na\n.nh\n.SS lottery-history\n";
  for (const OptionText& option : kProgramOptions) roff += ManualEntry(option);
  // Commands that share their options (import and append) share their list.
  for (std::size_t i = 0; i < kCommands.size();) {
    const std::span<const OptionText> options = kCommands[i].options;
    std::string names = kCommands[i].name;
    std::size_t next = i + 1;
    for (; next < kCommands.size() && kCommands[next].options.data() == options.data(); ++next) {
      names += std::string(", ") + kCommands[next].name;
    }
    roff += ".SS \"" + names + "\"\n";
    for (const OptionText& option : options) {
      if (std::string_view(option.long_name) != kHelp.long_name) roff += ManualEntry(option);
    }
    i = next;
  }
  return roff + ".ad\n.hy\n";
}

}  // namespace lk::cli
