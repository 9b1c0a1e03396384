// lottery-history wheel: makes a wheel over the chosen numbers that keeps a promise, proves it,
// and sets it beside the best known size and its exact odds; or checks a player's own wheel.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cerrno>
#include <cmath>
#include <ostream>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/wheel.h"

namespace lk::cli {
namespace {

constexpr const char* kWheelHelp =
    "Usage: lottery-history wheel NUMBERS --promise TifP [--seconds S] [--seed S]\n"
    "                             [--check FILE] [--csv]\n"
    "Make a wheel: tickets of five of the chosen NUMBERS that keep a promise \"T if P\": whenever\n"
    "P of the five drawn are among the NUMBERS, at least one ticket matches T of them. The\n"
    "search (a greedy start, then simulated annealing on every core) runs until it reaches the\n"
    "best known size or the time is up; every P-subset is then checked before the tickets are\n"
    "written, one a line, ascending, to standard output. The proof, the best known size and the\n"
    "exact odds over all 575,757 draws go to standard error. A wheel spreads the same odds over\n"
    "more tickets: it raises no ticket's chance.\n"
    "\n"
    "NUMBERS: 6 to 39 distinct numbers of 1..39, as 1,5,9,12,... or ranges, 1-12 or 1-6,9,12.\n"
    "\n"
    "  -p, --promise TifP  the promise: 2 <= T <= P <= 5, as 3if4\n"
    "      --seconds S     the time limit of the search (default 10)\n"
    "      --seed S        the seed of the search (default 1): the same seed repeats a wheel\n"
    "                      that reached its target before the time limit\n"
    "      --check FILE    check the wheel in FILE ('-': standard input; one ticket a line)\n"
    "                      instead of making one: exit 0 when it keeps the promise, 1 with its\n"
    "                      holes (the first 20, and how many) when not\n"
    "      --csv           write only the summary, under the header\n"
    "                      v,promise,tickets,best_known,verified,p5,p4,p3,p2\n"
    "  -h, --help          display this help and exit\n";

constexpr double kMaxSeconds = 24 * 3600;

}  // namespace

int Wheel(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption promise_option({"p", "promise"}, "promise", "TifP");
  const QCommandLineOption seconds_option("seconds", "seconds", "S");
  const QCommandLineOption seed_option("seed", "seed", "S");
  const QCommandLineOption check_option("check", "check", "FILE");
  const QCommandLineOption csv_option("csv", "csv");
  if (auto done = ParseOptions(
          io, parser, args, {promise_option, seconds_option, seed_option, check_option, csv_option},
          "wheel", kWheelHelp)) {
    return *done;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return io.Usage("missing NUMBERS", "wheel");
  if (positional.size() > 1) {
    return io.Usage("one list of NUMBERS only, not also '" + Text(positional[1]) + "'", "wheel");
  }
  if (!parser.isSet(promise_option)) return io.Usage("missing --promise TifP", "wheel");
  std::string error;
  const std::optional<std::vector<int>> numbers =
      ParseWheelNumbers(Text(positional.front()), &error);
  if (!numbers) return io.Usage(error, "wheel");
  const std::optional<Promise> promise = ParsePromise(Text(parser.value(promise_option)), &error);
  if (!promise) return io.Usage(error, "wheel");

  WheelSearchOptions options;
  if (parser.isSet(seconds_option)) {
    bool ok = false;
    options.seconds = parser.value(seconds_option).toDouble(&ok);
    if (!ok || !std::isfinite(options.seconds) || options.seconds <= 0 ||
        options.seconds > kMaxSeconds) {
      return io.Usage("--seconds " + Text(parser.value(seconds_option)) +
                          ": expected a time limit above 0, at most 86400",
                      "wheel");
    }
  }
  if (parser.isSet(seed_option)) {
    bool ok = false;
    options.seed = parser.value(seed_option).toULongLong(&ok);
    if (!ok) {
      return io.Usage("--seed " + Text(parser.value(seed_option)) + ": expected a whole number",
                      "wheel");
    }
  }
  const bool csv = parser.isSet(csv_option);
  const int v = static_cast<int>(numbers->size());

  std::vector<WheelTicket> tickets;
  const bool checking = parser.isSet(check_option);
  if (checking) {
    const QString name = parser.value(check_option);
    const DrawFileText read = ReadDrawText(io, name);
    if (read.error) return io.Fail(*read.error);
    const std::string shown = name == QStringLiteral("-") ? kStdinName : Text(name);
    int line = 0;
    const auto parsed = ParseWheelTickets(read.text, *numbers, &error, &line);
    if (!parsed) return io.Fail(shown + ":" + std::to_string(line) + ": " + error);
    if (parsed->empty()) return io.Fail(shown + ": no tickets");
    tickets = *parsed;
  } else {
    tickets = SearchWheel(*numbers, *promise, options).tickets;
  }

  const WheelProof proof = ProveWheel(*numbers, *promise, tickets);
  if (!checking && !proof.Keeps()) {
    // Never shown: a wheel that fails its proof is a fault of the search, not a result.
    return io.Fail("the wheel found fails its proof; nothing written");
  }
  const WheelOdds odds = ComputeWheelOdds(tickets);
  std::string out;
  std::string notes;
  if (csv) {
    out = std::string(kWheelCsvHeader) + "\n" +
          WheelCsvLine(v, *promise, tickets.size(), proof.Keeps(), odds);
    if (!proof.Keeps()) notes = ProofText(*numbers, *promise, proof);
  } else {
    if (!checking) out = TicketsText(tickets);
    notes = ProofText(*numbers, *promise, proof) + BestKnownText(v, *promise, tickets.size()) +
            WheelOddsText(tickets.size(), odds, WheelPrizes{});
  }
  errno = 0;
  io.io.out->write(out.data(), static_cast<std::streamsize>(out.size()));
  io.io.out->flush();
  if (!*io.io.out) return io.OutputFailed(errno);
  *io.io.err << notes;
  return proof.Keeps() ? kExitOk : kExitBadData;
}

}  // namespace lk::cli
