// lottery-history report: the whole history as one PDF, the analyzer's windows in it.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <variant>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "core/number_text.h"
#include "core/tickets.h"
#include "qt/history_report.h"

namespace lk::cli {

namespace {

constexpr const char* kReportHelp =
    "Usage: lottery-history report -o OUT.pdf [--date DATE] [--tickets FILE] [OPTION]...\n"
    "Write a report of the whole history as PDF: a first page naming the history (its draws,\n"
    "first and last date, draw days and gaps), then one page per window of the analyzer in\n"
    "the main window's order, each painted as `render` paints it and embedded without loss,\n"
    "then the fairness report, then the check of the tickets when given.\n"
    "\n"
    "  -o, --output OUT    the PDF to write ('-': standard output)\n"
    "  -f, --file PATH     read this history file instead of the analyzer's\n"
    "      --date DATE     the selected draw of the date windows, YYYY-MM-DD, or\n"
    "                      YYYY-MM-DD/K for the K-th draw of that day (default: each\n"
    "                      window's own opening draw); the entry windows, which reach\n"
    "                      only the last 208 draws, show their opening draw for an older date\n"
    "      --tickets FILE  check these tickets against the whole history, one a line\n"
    "                      (as `tickets` reads them; '-': standard input)\n"
    "  -h, --help          display this help and exit\n";

}  // namespace

int Report(const Io& io, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption file = FileOption(), output = OutputOption();
  const QCommandLineOption date("date", "date", "DATE");
  const QCommandLineOption tickets("tickets", "tickets", "FILE");
  if (auto done =
          ParseOptions(io, parser, args, {file, output, date, tickets}, "report", kReportHelp)) {
    return *done;
  }
  if (auto done = NoArguments(io, parser, "report")) return *done;
  // A PDF is no text for a terminal: standard output only when asked for by name.
  if (!parser.isSet(output)) return io.Usage("missing -o OUT.pdf", "report");
  const auto source = OpenSource(io, parser, file);
  if (!source) return kExitBadData;
  ReportRequest request;
  request.history_name = source->name;
  if (parser.isSet(date)) request.date = Text(parser.value(date));
  if (parser.isSet(tickets)) {
    // Read and told as `tickets` reads and tells them: nothing is written on a fault.
    const QString from = parser.value(tickets);
    request.tickets_name = from == QStringLiteral("-") ? std::string(kStdinName) : Text(from);
    const DrawFileText text = ReadDrawText(io, from);
    if (text.error) return io.Fail(*text.error);
    const TicketsRead read = ReadTickets(text.text);
    for (const TicketFault& fault : read.faults) {
      *io.io.err << request.tickets_name << ":" << fault.line << ": " << fault.what << "\n";
    }
    const int more = read.fault_count - static_cast<int>(read.faults.size());
    if (more > 0) {
      *io.io.err << request.tickets_name << ": " << GroupedNumber(more) << " more fault"
                 << (more == 1 ? "" : "s") << " not listed\n";
    }
    if (read.fault_count > 0) return kExitBadData;
    if (read.tickets.empty()) return io.Fail(request.tickets_name + ": no ticket in it");
    request.tickets = read.tickets;
  }
  if (auto planned = PlanReportWindows(*source->store, request.date);
      auto* error = std::get_if<RenderError>(&planned)) {
    if (error->bad_data) return io.Fail(error->message);
    return io.Usage(error->message, "report");
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return io.Fail("report needs a GUI application");
  }
  auto report = MakeHistoryReport(*source->store, request);
  if (auto* error = std::get_if<RenderError>(&report)) return io.Fail(error->message);
  return Emit(io, parser, output, std::get<QByteArray>(report));
}

}  // namespace lk::cli
