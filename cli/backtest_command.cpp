// lottery-history backtest: whether a pick rule's tickets would have beaten chance.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/backtest.h"
#include "core/draw_calendar.h"
#include "core/number_text.h"

namespace lk::cli {

namespace {

constexpr const char* kBacktestHelp =
    "Usage: lottery-history backtest RULE|all [--last N | --from DATE --to DATE]\n"
    "                                [--runs R] [--seed S] [--csv]\n"
    "For every draw of the history or of its range, let RULE pick a ticket from the\n"
    "draws before that draw only, and match it against the draw. Per tier (5, 4, 3 and\n"
    "2 numbers): the rule's hits, what chance gives exactly, the band in which 95 % of R\n"
    "runs of random tickets on the same draws fall, the exact two-sided binomial p and\n"
    "the verdict at the 1 % level. Only draws with 208 draws before them are tested, so\n"
    "that every rule is tested on the same draws. Past draws do not change the odds of\n"
    "the next: a rule that did well is no likelier to win the next draw.\n"
    "\n"
    "RULE: hot-N (the five numbers drawn most often in the last N draws), cold-N (the\n"
    "five drawn least), N one of 6, 13, 26, 52, 104, 208; overdue (the five rated highest\n"
    "on the 'OVERDUE' chart); random (the Random Generator's rule); or all, every rule\n"
    "with the verdicts corrected for the number of rules (Holm). Ties go to the lower\n"
    "number.\n"
    "\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "  -l, --last N        only the last N draws\n"
    "      --from DATE     from the first draw on DATE (YYYY-MM-DD)\n"
    "      --to DATE       to the last draw on DATE (YYYY-MM-DD)\n"
    "      --runs R        random runs, 1000 to 100000 (default 1000)\n"
    "      --seed S        the seed of the random rule and the random runs, 0 to\n"
    "                      18446744073709551615 (default 1): the same seed, the same result\n"
    "      --csv           write one line per rule and tier under the header\n"
    "                      rule,tier,hits,expected,random_low,random_high,p,verdict (p before\n"
    "                      the correction; verdict chance, more or fewer)\n"
    "  -o, --output OUT    write to OUT instead of standard output\n"
    "  -h, --help          display this help and exit\n";

std::string RuleNames() {
  std::string names;
  for (const PickRule& rule : AllRules()) names += RuleName(rule) + ", ";
  return names + "all";
}

}  // namespace

int Backtest(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption(), output = OutputOption();
  const QCommandLineOption csv("csv", "csv");
  const QCommandLineOption runs("runs", "runs", "R");
  const QCommandLineOption seed("seed", "seed", "S");
  QList<QCommandLineOption> options = {file, output, csv, runs, seed};
  options.append(RangeOptions());
  if (auto done = ParseOptions(io, parser, args, options, "backtest", kBacktestHelp)) {
    return *done;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) {
    return io.Usage(positional.isEmpty() ? "missing RULE (" + RuleNames() + ")"
                                         : "one RULE only, not also '" + Text(positional[1]) + "'",
                    "backtest");
  }
  std::vector<PickRule> rules;
  const std::string name = Text(positional.front());
  if (name == "all") {
    rules = AllRules();
  } else if (const std::optional<PickRule> rule = ParseRule(name)) {
    rules.push_back(*rule);
  } else {
    return io.Usage("unknown rule '" + name + "' (" + RuleNames() + ")", "backtest");
  }
  BacktestOptions chosen;
  if (parser.isSet(runs)) {
    bool ok = false;
    const int r = parser.value(runs).toInt(&ok);
    if (!ok || r < kMinRandomRuns || r > kMaxRandomRuns) {
      return io.Usage("--runs " + Text(parser.value(runs)) + ": expected " +
                          GroupedNumber(kMinRandomRuns) + " to " + GroupedNumber(kMaxRandomRuns),
                      "backtest");
    }
    chosen.runs = r;
  }
  if (parser.isSet(seed)) {
    bool ok = false;
    const QString value = parser.value(seed);
    const qulonglong s = value.toULongLong(&ok);
    if (!ok || value.startsWith('+') || value.startsWith('-')) {
      return io.Usage("--seed " + Text(value) + ": expected a whole number 0 to " +
                          std::to_string(~std::uint64_t{0}),
                      "backtest");
    }
    chosen.seed = s;
  }
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  const DrawStore& store = *source->store;
  const Step<DrawRange> range = RangeOf(io, parser, store, source->name, "backtest");
  if (!range) return range.exit;
  const DrawSpan asked{range.value->first, range.value->end};
  const auto tested = TestedSpan(asked);
  if (const std::string* why = std::get_if<std::string>(&tested)) {
    // The whole history too short is the data's fault; a range too early, the options'.
    const bool whole = asked.first == 0 && asked.end == store.TotalDraws();
    if (whole) return io.Fail(source->name + ": " + *why);
    return io.Usage(*why, "backtest");
  }
  const lk::Backtest bt = RunBacktest(store, rules, asked, chosen);
  const std::string out =
      parser.isSet(csv) ? BacktestCsv(bt) : BacktestReport(bt, DrawCalendar(store));
  return Emit(io, parser, output, QByteArray::fromStdString(out));
}

}  // namespace lk::cli
