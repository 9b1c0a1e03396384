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
  if (auto done = ParseOptions(io, parser, args, "tickets")) return *done;
  const Step<QString> from =
      OneArgument(io, parser, "missing FILE of tickets (a file, or '-' for standard input)",
                  "one FILE", "tickets");
  if (!from) return from.exit;
  const Step<std::optional<MoneyTerms>> money = MoneyOf(io, parser);
  if (!money) return money.exit;
  const Step<RangedSource> ranged = OpenRange(io, parser, "tickets");
  if (!ranged) return ranged.exit;
  const DrawStore& store = ranged.value->Store();
  const Step<std::vector<TicketLine>> tickets = ReadTicketFile(io, *from.value);
  if (!tickets) return tickets.exit;

  const DrawSpan span{ranged.value->range.first, ranged.value->range.end};
  const TicketsCheck check = CheckTickets(store, *tickets.value, span, *money.value);
  const DrawCalendar calendar(store);
  const std::string out = parser.isSet(QStringLiteral("csv"))
                              ? TicketsCsv(check, calendar)
                              : TicketsReport(check, store, calendar);
  return Emit(io, parser, QByteArray::fromStdString(out));
}

}  // namespace lk::cli
