// A render request is checked once: what the check finds (the draw a date names) is what the
// paint uses, and the report's plan hands its pages on already checked.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <variant>

#include "core/draw_calendar.h"
#include "core/draw_store.h"
#include "qt/history_report.h"
#include "qt/offscreen_render.h"

namespace lk {
namespace {

TEST(CheckedRender, KeepsTheDrawItsDateNamesAndPaintsAsTheUncheckedRequest) {
  const DrawStore& store = DrawStore::Builtin();
  RenderRequest request;
  request.window = "trend-graph";
  request.tested_number = 3;
  request.date = "1993-03-02";
  const auto checked = CheckRender(store, request);
  ASSERT_TRUE(std::holds_alternative<CheckedRender>(checked));
  const CheckedRender& good = std::get<CheckedRender>(checked);
  const DrawOnDate found = DrawCalendar(store).Find(CivilDate{1993, 3, 2});
  ASSERT_GE(found.index, 0);
  EXPECT_EQ(good.DateDraw(), found.index);
  EXPECT_EQ(good.Request().window, "trend-graph");

  const auto painted = RenderWindow(store, good);
  const auto unchecked = RenderWindow(store, request);
  ASSERT_TRUE(std::holds_alternative<QImage>(painted));
  ASSERT_TRUE(std::holds_alternative<QImage>(unchecked));
  EXPECT_EQ(std::get<QImage>(painted), std::get<QImage>(unchecked));

  request.window = "frequency";
  request.date.reset();
  const auto undated = CheckRender(store, request);
  ASSERT_TRUE(std::holds_alternative<CheckedRender>(undated));
  EXPECT_FALSE(std::get<CheckedRender>(undated).DateDraw().has_value());
}

TEST(CheckedRender, RefusesWhatTheOldCheckRefused) {
  const DrawStore& store = DrawStore::Builtin();
  RenderRequest request;
  request.window = "frequency";
  request.date = "1993-03-02";  // no date cursor
  const auto checked = CheckRender(store, request);
  ASSERT_TRUE(std::holds_alternative<RenderError>(checked));
  const std::optional<RenderError> same = CheckRenderRequest(store, request);
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ(std::get<RenderError>(checked).message, same->message);
  request.window = "nowhere";
  EXPECT_TRUE(std::holds_alternative<RenderError>(CheckRender(store, request)));
}

// Every page of the plan comes checked, its date kept where the window reaches it and dropped
// where it does not, as its note says.
TEST(CheckedRender, TheReportsPlanHandsOnEveryPageChecked) {
  const DrawStore& store = DrawStore::Builtin();
  const auto planned = PlanReportWindows(store, std::string("1993-03-02"));
  ASSERT_TRUE(std::holds_alternative<std::vector<ReportWindowPage>>(planned));
  bool some_dated = false;
  bool some_beyond = false;
  for (const ReportWindowPage& page : std::get<std::vector<ReportWindowPage>>(planned)) {
    ASSERT_TRUE(page.checked.has_value()) << page.request.window;
    EXPECT_EQ(page.checked->Request().window, page.request.window);
    EXPECT_EQ(page.checked->Request().date, page.request.date) << page.request.window;
    EXPECT_EQ(page.checked->DateDraw().has_value(), page.request.date.has_value());
    some_dated = some_dated || page.request.date.has_value();
    some_beyond = some_beyond || page.note.find("beyond its reach") != std::string::npos;
  }
  EXPECT_TRUE(some_dated);
  EXPECT_TRUE(some_beyond) << "the entry windows reach only the last 208 draws";
}

}  // namespace
}  // namespace lk
