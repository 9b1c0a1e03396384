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

std::string RuleNames() {
  std::string names;
  for (const PickRule& rule : AllRules()) names += RuleName(rule) + ", ";
  return names + "all";
}

}  // namespace

int Backtest(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  if (auto done = ParseOptions(io, parser, args, "backtest")) return *done;
  const QString csv = QStringLiteral("csv"), runs = QStringLiteral("runs"),
                seed = QStringLiteral("seed");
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
  const auto source = OpenSource(io, parser);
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
  return Emit(io, parser, QByteArray::fromStdString(out));
}

}  // namespace lk::cli
