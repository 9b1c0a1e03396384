// lottery-history fairness: the five tests of a fair draw over the history or a stretch of it,
// the verdict first, as text or as one CSV line a test.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <ostream>
#include <string>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/fairness_tests.h"
#include "core/number_text.h"

namespace lk::cli {

namespace {

constexpr const char* kFairnessHelp =
    "Usage: lottery-history fairness [--file PATH] [--last N | --from DATE --to DATE]\n"
    "                                [--sims S] [--seed S] [--csv]\n"
    "Test whether the draws look like those of a fair draw, five ways, and say so first in\n"
    "one sentence, then the table of the tests, then each test's details:\n"
    "  numbers      each number as often as the others: the corrected chi-square of stats\n"
    "  each-number  each number alone against the binomial law, exact p, Holm over the 39\n"
    "  pairs        how often numbers come together, beyond their own counts (simulation)\n"
    "  skips        the draws a number skips between two of its draws, against the\n"
    "               geometric law (Knuth's gap test, pooled over the 39; simulation)\n"
    "  repeats      how many numbers a draw shares with the one before it (simulation)\n"
    "The five p are corrected together (Holm): a test says \"differs\" when its corrected p\n"
    "is under 0.05. A simulated p is (1 + the fair histories at least as far off) / (S + 1),\n"
    "from S fair histories of the same size drawn on every core; the same seed gives the same\n"
    "report on any machine. A fair game has no numbers that are \"due\".\n"
    "\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "  -l, --last N        only the last N draws\n"
    "      --from DATE     from the first draw on DATE (YYYY-MM-DD)\n"
    "      --to DATE       to the last draw on DATE (YYYY-MM-DD)\n"
    "      --sims S        fair histories to simulate, 1..1,000,000 (default 10,000)\n"
    "      --seed S        the simulation's seed, 0..18446744073709551615 (default 1)\n"
    "      --csv           one line a test under \"test,statistic,df,p,method,verdict\",\n"
    "                      then \"overall,,,P,holm,VERDICT\"\n"
    "  -h, --help          display this help and exit\n";

}  // namespace

int Fairness(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption();
  const QCommandLineOption sims("sims", "sims", "S");
  const QCommandLineOption seed("seed", "seed", "S");
  const QCommandLineOption csv("csv", "csv");
  QList<QCommandLineOption> options = RangeOptions();
  options << file << sims << seed << csv;
  if (auto done = ParseOptions(io, parser, args, options, "fairness", kFairnessHelp)) {
    return *done;
  }
  if (auto done = NoArguments(io, parser, "fairness")) return *done;
  FairnessOptions run;
  if (parser.isSet(sims)) {
    bool ok = false;
    run.sims = parser.value(sims).toInt(&ok);
    if (!ok || run.sims < 1 || run.sims > kMaxFairnessSims) {
      return io.Usage("--sims " + Text(parser.value(sims)) + ": expected a number of 1.." +
                          GroupedNumber(kMaxFairnessSims),
                      "fairness");
    }
  }
  if (parser.isSet(seed)) {
    bool ok = false;
    run.seed = parser.value(seed).toULongLong(&ok);
    if (!ok || parser.value(seed).startsWith(u'-') || parser.value(seed).startsWith(u'+')) {
      return io.Usage("--seed " + Text(parser.value(seed)) +
                          ": expected a whole number of 0..18446744073709551615",
                      "fairness");
    }
  }
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  const DrawStore& store = *source->store;
  const Step<DrawRange> range = RangeOf(io, parser, store, source->name, "fairness");
  if (!range) return range.exit;
  const auto report = ComputeFairnessReport(
      store, lk::DrawRange{range.value->first, range.value->Count()}, source->name, run);
  if (!report) return io.Fail("the simulation was stopped");
  *io.io.out << (parser.isSet(csv) ? FairnessReportCsv(*report) : FairnessReportText(*report));
  return kExitOk;
}

}  // namespace lk::cli
