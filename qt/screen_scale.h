// Whole-number screen scaling: the scale factors a user sets in Qt's environment variables
// rounded as Qt rounds a platform's factor, so that every canvas pixel becomes an even block.
#ifndef LK_QT_SCREEN_SCALE_H_
#define LK_QT_SCREEN_SCALE_H_

#include <string>
#include <string_view>

namespace lk {

// A QT_SCALE_FACTOR value with its factor rounded half up to a whole number of at least 1
// ("1.5" -> "2", "1.25" -> "1"); a whole factor, or text that is no factor, is kept as it is.
std::string RoundScaleFactor(std::string_view value);

// A QT_SCREEN_SCALE_FACTORS value ("1.5;1.25" or "HDMI-1=1.5;DP-2=2") with each factor
// rounded as RoundScaleFactor does, screen names and separators kept.
std::string RoundScreenScaleFactors(std::string_view value);

// Rounds QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS in this process's environment and sets
// Qt's rounding policy for the factors platforms report. Call before the QApplication exists.
void UseWholeScaleFactors();

}  // namespace lk

#endif  // LK_QT_SCREEN_SCALE_H_
