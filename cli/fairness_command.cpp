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

namespace {}  // namespace

int Fairness(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  if (auto done = ParseOptions(io, parser, args, "fairness")) return *done;
  const QString sims = QStringLiteral("sims"), seed = QStringLiteral("seed");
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
  const auto source = OpenSource(io, parser);
  if (!source) return kExitBadData;
  const DrawStore& store = *source->store;
  const Step<DrawRange> range = RangeOf(io, parser, store, source->name, "fairness");
  if (!range) return range.exit;
  const auto report = ComputeFairnessReport(
      store, lk::DrawRange{range.value->first, range.value->Count()}, source->name, run);
  if (!report) return io.Fail("the simulation was stopped");
  *io.io.out << (parser.isSet(QStringLiteral("csv")) ? FairnessReportCsv(*report)
                                                     : FairnessReportText(*report));
  return kExitOk;
}

}  // namespace lk::cli
