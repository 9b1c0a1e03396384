// lottery-history tickets: how a player's tickets would have done against the history.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <string>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/draw_calendar.h"
#include "core/number_text.h"
#include "core/tickets.h"

namespace lk::cli {

namespace {

constexpr const char* kTicketsHelp =
    "Usage: lottery-history tickets [--last N | --from DATE --to DATE]\n"
    "                               [--price P --prizes 5=A,4=B,3=C,2=D] [--csv] FILE|-\n"
    "Match each ticket of FILE ('-': standard input) against every draw of the history or\n"
    "of its range. A ticket is five distinct numbers 1..39 on a line of their own, parted\n"
    "by spaces, commas or dashes (\"3 9 17 28 33\", \"3,9,17,28,33\", \"03-09-17-28-33\");\n"
    "blank lines and lines starting with '#' are skipped; at most 1,000 tickets.\n"
    "For each ticket and for all together: the draws matched in 5, 4, 3 and 2 numbers\n"
    "beside what chance gives, and a verdict by the exact two-sided binomial test at the\n"
    "1 % level, corrected for the number of tickets (Holm); the last draw of each tier,\n"
    "the longest run of draws without a match of 3 or more, and the draws matched in 3 or\n"
    "more, newest first. With a price and prizes, also what was spent and won.\n"
    "\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "  -l, --last N        only the last N draws\n"
    "      --from DATE     from the first draw on DATE (YYYY-MM-DD)\n"
    "      --to DATE       to the last draw on DATE (YYYY-MM-DD)\n"
    "      --price P       what one ticket costs for one draw, up to two decimals\n"
    "      --prizes LIST   the prize of each tier, 5=A,4=B,3=C,2=D; a tier left out wins\n"
    "                      nothing (needs --price, and --price needs it)\n"
    "      --csv           write one line per ticket in the order given, then the line\n"
    "                      \"all\", under the header ticket,draws,match5,match4,match3,\n"
    "                      match2,expected5,expected4,expected3,expected2,last5,last4,\n"
    "                      last3,longest_without3\n"
    "  -o, --output OUT    write to OUT instead of standard output\n"
    "  -h, --help          display this help and exit\n";

// The terms of --price and --prizes, or the usage error they make.
Step<std::optional<MoneyTerms>> MoneyOf(const Io& io, const QCommandLineParser& parser) {
  using Result = Step<std::optional<MoneyTerms>>;
  const bool price = parser.isSet(QStringLiteral("price"));
  const bool prizes = parser.isSet(QStringLiteral("prizes"));
  if (!price && !prizes) return {std::optional<MoneyTerms>()};
  if (price != prizes) {
    return Result::Stop(
        io.Usage(price ? "--price needs --prizes" : "--prizes needs --price", "tickets"));
  }
  MoneyTerms terms;
  const std::string p = Text(parser.value(QStringLiteral("price")));
  const std::optional<std::int64_t> amount = ParseAmount(p);
  if (!amount) {
    return Result::Stop(io.Usage(
        "--price " + p + ": expected an amount such as 2 or 1.50, under 1,000,000,000", "tickets"));
  }
  terms.price = *amount;
  const std::string list = Text(parser.value(QStringLiteral("prizes")));
  std::array<bool, kTiers.size()> given{};
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string item = list.substr(at, end - at);
    at = end + 1;
    const std::size_t eq = item.find('=');
    const int tier = item.size() >= 2 && eq == 1 ? item[0] - '0' : 0;
    const std::optional<std::int64_t> prize =
        eq == std::string::npos ? std::nullopt : ParseAmount(item.substr(eq + 1));
    if (tier < 2 || tier > 5 || !prize) {
      return Result::Stop(io.Usage("--prizes: '" + item +
                                       "': expected TIER=AMOUNT with a tier 5, 4, 3 or 2, "
                                       "such as 5=100000,4=500,3=20,2=2",
                                   "tickets"));
    }
    if (given[TierSlot(tier)]) {
      return Result::Stop(
          io.Usage("--prizes: tier " + std::to_string(tier) + " is given twice", "tickets"));
    }
    given[TierSlot(tier)] = true;
    terms.prizes[TierSlot(tier)] = *prize;
  }
  return {std::optional<MoneyTerms>(terms)};
}

}  // namespace

int Tickets(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption(), output = OutputOption();
  const QCommandLineOption csv("csv", "csv");
  const QCommandLineOption price("price", "price", "P");
  const QCommandLineOption prizes("prizes", "prizes", "LIST");
  QList<QCommandLineOption> options = {file, output, csv, price, prizes};
  options.append(RangeOptions());
  if (auto done = ParseOptions(io, parser, args, options, "tickets", kTicketsHelp)) return *done;
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) {
    return io.Usage(positional.isEmpty()
                        ? "missing FILE of tickets (a file, or '-' for standard input)"
                        : "one FILE only, not also '" + Text(positional[1]) + "'",
                    "tickets");
  }
  const Step<std::optional<MoneyTerms>> money = MoneyOf(io, parser);
  if (!money) return money.exit;
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  const DrawStore& store = *source->store;
  const Step<DrawRange> range = RangeOf(io, parser, store, source->name, "tickets");
  if (!range) return range.exit;

  const QString& from = positional.front();
  const std::string name = from == QStringLiteral("-") ? std::string(kStdinName) : Text(from);
  const DrawFileText text = ReadDrawText(io, from);
  if (text.error) return io.Fail(*text.error);
  const TicketsRead read = ReadTickets(text.text);
  for (const TicketFault& fault : read.faults) {
    *io.io.err << name << ":" << fault.line << ": " << fault.what << "\n";
  }
  const int more = read.fault_count - static_cast<int>(read.faults.size());
  if (more > 0) {
    *io.io.err << name << ": " << GroupedNumber(more) << " more fault" << (more == 1 ? "" : "s")
               << " not listed\n";
  }
  if (read.fault_count > 0) return kExitBadData;
  if (read.tickets.empty()) return io.Fail(name + ": no ticket in it");

  const DrawSpan span{range.value->first, range.value->end};
  const TicketsCheck check = CheckTickets(store, read.tickets, span, *money.value);
  const DrawCalendar calendar(store);
  const std::string out =
      parser.isSet(csv) ? TicketsCsv(check, calendar) : TicketsReport(check, store, calendar);
  return Emit(io, parser, output, QByteArray::fromStdString(out));
}

}  // namespace lk::cli
