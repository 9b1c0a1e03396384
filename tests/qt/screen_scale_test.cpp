// Rounding of the scale factors a user sets for Qt: fractional factors become whole, whole
// ones and anything that is no factor stay as written.
#include "qt/screen_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace lk {
namespace {

struct Case {
  const char* value;
  const char* rounded;
};

class ScaleFactorTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScaleFactorTest, RoundsToAWholeFactor) {
  EXPECT_EQ(RoundScaleFactor(GetParam().value), GetParam().rounded) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, ScaleFactorTest,
                         ::testing::Values(Case{"1.5", "2"}, Case{"1.25", "1"}, Case{"1.75", "2"},
                                           Case{"2.5", "3"}, Case{"2.4", "2"}, Case{" 1.5", "2"},
                                           Case{"0.75", "1"}, Case{"0.4", "1"},
                                           // whole factors are left as written
                                           Case{"1", "1"}, Case{"2", "2"}, Case{"2.0", "2.0"},
                                           // no factor: Qt's own handling stays
                                           Case{"", ""}, Case{"abc", "abc"}, Case{"1,5", "1,5"},
                                           Case{"-1.5", "-1.5"}, Case{"nan", "nan"}));

class ScreenScaleFactorsTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenScaleFactorsTest, RoundsEveryScreensFactor) {
  EXPECT_EQ(RoundScreenScaleFactors(GetParam().value), GetParam().rounded) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Lists, ScreenScaleFactorsTest,
                         ::testing::Values(Case{"1.5", "2"}, Case{"1.5;1.25", "2;1"},
                                           Case{"2;1.5", "2;2"},
                                           Case{"HDMI-1=1.5;DP-2=1.25", "HDMI-1=2;DP-2=1"},
                                           Case{"eDP-1=2;HDMI-1=1.5", "eDP-1=2;HDMI-1=2"},
                                           Case{"a=b=1.5", "a=b=2"}, Case{"1.5;", "2;"},
                                           Case{";1.5", ";2"}, Case{"", ""},
                                           Case{"VGA-1=x", "VGA-1=x"}));

}  // namespace
}  // namespace lk
