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
  const Step<QString> asked_rule =
      OneArgument(io, parser, "missing RULE (" + RuleNames() + ")", "one RULE", "backtest");
  if (!asked_rule) return asked_rule.exit;
  std::vector<PickRule> rules;
  const std::string name = Text(*asked_rule.value);
  if (name == "all") {
    rules = AllRules();
  } else if (const std::optional<PickRule> rule = ParseRule(name)) {
    rules.push_back(*rule);
  } else {
    return io.Usage("unknown rule '" + name + "' (" + RuleNames() + ")", "backtest");
  }
  BacktestOptions chosen;
  const auto runs = WholeOption(
      io, parser, "runs", kMinRandomRuns, kMaxRandomRuns,
      "expected " + GroupedNumber(kMinRandomRuns) + " to " + GroupedNumber(kMaxRandomRuns),
      "backtest");
  if (!runs) return runs.exit;
  if (*runs.value) chosen.runs = static_cast<int>(**runs.value);
  const auto seed = SeedOption(io, parser, "backtest");
  if (!seed) return seed.exit;
  if (*seed.value) chosen.seed = **seed.value;
  const Step<RangedSource> ranged = OpenRange(io, parser, "backtest");
  if (!ranged) return ranged.exit;
  const DrawStore& store = ranged.value->Store();
  const std::string& history = ranged.value->source.name;
  const DrawSpan asked{ranged.value->range.first, ranged.value->range.end};
  const auto tested = TestedSpan(asked);
  if (const std::string* why = std::get_if<std::string>(&tested)) {
    // The whole history too short is the data's fault; a range too early, the options'.
    const bool whole = asked.first == 0 && asked.end == store.TotalDraws();
    if (whole) return io.Fail(history + ": " + *why);
    return io.Usage(*why, "backtest");
  }
  const lk::Backtest bt = RunBacktest(store, rules, asked, chosen);
  const std::string out = parser.isSet(QStringLiteral("csv"))
                              ? BacktestCsv(bt)
                              : BacktestReport(bt, DrawCalendar(store));
  return Emit(io, parser, QByteArray::fromStdString(out));
}

}  // namespace lk::cli
