#include "qt/history_report.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include "core/civil_date.h"
#include "core/draw_calendar.h"
#include "core/fairness_tests.h"
#include "core/number_text.h"
#include "qt/print_page.h"
#include "ui/window_table.h"

namespace lk {

namespace {

constexpr char kReportTitle[] = "Lottery history report";
// Enough for each picture pixel to stay a 4 x 4 block on an A4 page held sideways.
constexpr int kReportResolution = 300;
// Gaps named one by one on the first page; the rest are counted.
constexpr int kGapsNamed = 20;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Every window row in the main window's order: each first-level window, and right after a
// selection window the window it opens.
std::vector<const WindowRow*> WindowsInMainOrder() {
  std::vector<const WindowRow*> rows;
  for (const WindowRow& row : WindowTable()) {
    if (IsSecondLevel(row.state)) continue;
    rows.push_back(&row);
    for (const WindowRow& over : WindowTable()) {
      if (IsSecondLevel(over.state) && over.opened_from == row.state && over.state != row.state) {
        rows.push_back(&over);
      }
    }
  }
  return rows;
}

QStringList HistoryLines(const DrawStore& store, const ReportRequest& request) {
  const DrawCalendar calendar(store);
  const int last = store.TotalDraws() - 1;
  QStringList lines;
  lines << QStringLiteral("History: ") + Q(request.history_name)
        << QStringLiteral("Draws: ") + Q(GroupedNumber(store.TotalDraws()))
        << QStringLiteral("First draw: ") + Q(calendar.WeekdayIsoDate(0))
        << QStringLiteral("Last draw: ") + Q(calendar.WeekdayIsoDate(last))
        << QStringLiteral("Dates: ") + (calendar.OwnDates()
                                            ? QStringLiteral("each draw keeps its own")
                                            : QStringLiteral("the Tuesday/Friday draw calendar"))
        << QStringLiteral("Draw days of the last four weeks: ") +
               Q(ScheduleText(calendar.ScheduleBefore(last)));
  const std::vector<DrawGap> gaps = calendar.Gaps();
  if (gaps.empty()) lines << QStringLiteral("Gaps: none longer than the draw days allow");
  for (std::size_t i = 0; i < gaps.size() && i < kGapsNamed; ++i) {
    lines << QStringLiteral("Gap: no draw from ") + Q(IsoText(gaps[i].first)) +
                 QStringLiteral(" to ") + Q(IsoText(gaps[i].last));
  }
  if (gaps.size() > kGapsNamed) {
    lines << QStringLiteral("... and %1 more gaps").arg(gaps.size() - kGapsNamed);
  }
  lines << QString()
        << (request.date ? QStringLiteral("The date windows show the draw of ") + Q(*request.date)
                         : QStringLiteral("The date windows show the draw they open on"))
        << QStringLiteral("Made ") + WeekdayIsoText(request.made);
  return lines;
}

// `text` as lines, without the empty ones at its end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::vector<ReportTextPart> ReportTextParts(const DrawStore& store, const ReportRequest& request) {
  std::vector<ReportTextPart> parts;
  // Seeded: the same history gives the same report.
  const std::optional<FairnessReportData> fairness = ComputeFairnessReport(
      store, DrawRange{0, store.TotalDraws()}, request.history_name, FairnessOptions{});
  if (fairness) parts.push_back({"Fairness test", Lines(FairnessReportText(*fairness))});
  if (!request.tickets.empty()) {
    const DrawCalendar calendar(store);
    const TicketsCheck check =
        CheckTickets(store, request.tickets, DrawSpan{0, store.TotalDraws()}, std::nullopt);
    std::vector<std::string> lines = {"Tickets: " + request.tickets_name, ""};
    for (std::string& line : Lines(TicketsReport(check, store, calendar))) {
      lines.push_back(std::move(line));
    }
    parts.push_back({"Check of the tickets", std::move(lines)});
  }
  return parts;
}

std::variant<std::vector<ReportWindowPage>, RenderError> PlanReportWindows(
    const DrawStore& store, const std::optional<std::string>& date) {
  const std::vector<const WindowRow*> rows = WindowsInMainOrder();
  if (date) {
    // Checked first on a window that reaches every draw: a date no draw has is refused.
    for (const WindowRow* row : rows) {
      if (row->cursor != DateCursorUse::kArchive) continue;
      RenderRequest probe;
      probe.window = row->render_name;
      probe.date = date;
      if (auto error = CheckRenderRequest(store, probe)) return *error;
      break;
    }
  }
  std::vector<ReportWindowPage> pages;
  for (const WindowRow* row : rows) {
    ReportWindowPage page;
    page.request.window = row->render_name;
    page.title = row->title;
    if (row->cursor != DateCursorUse::kNone) {
      page.note = "At the draw it opens on";
      if (date) {
        page.request.date = date;
        auto checked = CheckRender(store, page.request);
        if (auto* good = std::get_if<CheckedRender>(&checked)) {
          page.checked = std::move(*good);
          page.note = "At the draw of " + *date;
        } else {
          // The entry windows reach only the last draws: they show their opening draw.
          page.request.date.reset();
          page.note = "At the draw it opens on: " + *date + " is beyond its reach";
        }
      }
    }
    if (!page.checked) {
      auto checked = CheckRender(store, page.request);
      // A window of the table at its opening state: every such request is good.
      if (auto* error = std::get_if<RenderError>(&checked)) return std::move(*error);
      page.checked = std::get<CheckedRender>(std::move(checked));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::variant<QByteArray, RenderError> MakeHistoryReport(const DrawStore& store,
                                                        const ReportRequest& request) {
  auto planned = PlanReportWindows(store, request.date);
  if (auto* error = std::get_if<RenderError>(&planned)) return *error;
  return MakeHistoryReport(store, request, std::get<std::vector<ReportWindowPage>>(planned));
}

std::variant<QByteArray, RenderError> MakeHistoryReport(
    const DrawStore& store, const ReportRequest& request,
    const std::vector<ReportWindowPage>& windows) {
  // Painted before the PDF is begun, so that a failure leaves nothing half made.
  std::vector<QImage> pictures;
  pictures.reserve(windows.size());
  for (const ReportWindowPage& page : windows) {
    auto rendered =
        page.checked ? RenderWindow(store, *page.checked) : RenderWindow(store, page.request);
    if (auto* error = std::get_if<RenderError>(&rendered)) {
      RenderError failed = *error;
      failed.bad_data = true;
      return failed;
    }
    pictures.push_back(std::get<QImage>(std::move(rendered)));
  }
  const std::vector<ReportTextPart> parts = ReportTextParts(store, request);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kReportResolution);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  writer.setTitle(QString::fromLatin1(kReportTitle));
  writer.setCreator(QStringLiteral("Larkstead 'Vorrel 5' Lottery Analyzer"));
  QPainter painter;
  if (!painter.begin(&writer)) return RenderError{"the PDF could not be begun", true};
  const QRect page(0, 0, writer.width(), writer.height());

  const QString range = HistoryRangeText(store);
  DrawTextPage(painter, page, {QString::fromLatin1(kReportTitle), {}}, HistoryLines(store, request),
               0);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    writer.newPage();
    PageHeading heading{Q(windows[i].title), {QStringLiteral("The draw history: ") + range}};
    if (!windows[i].note.empty()) heading.lines << Q(windows[i].note);
    DrawPicturePage(painter, page, heading, pictures[i]);
  }
  for (const ReportTextPart& part : parts) {
    QStringList lines;
    for (const std::string& line : part.lines) lines << Q(line);
    for (int line = 0; line < lines.size();) {
      writer.newPage();
      line = DrawTextPage(painter, page, {Q(part.heading), {}}, lines, line);
    }
  }
  if (!painter.end()) return RenderError{"the PDF could not be finished", true};
  buffer.close();
  return bytes;
}

}  // namespace lk
