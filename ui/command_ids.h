// Child ids and command ids: one vocabulary for every window.
#ifndef LK_UI_COMMAND_IDS_H_
#define LK_UI_COMMAND_IDS_H_

namespace lk {

// Internal redraw commands, sent to the main window and run on the open window.
inline constexpr int cm_CalendarUpdate = 11115;
inline constexpr int cm_PatternsUpdate = 11116;
inline constexpr int cm_SkipTableUpdate = 11117;
inline constexpr int cm_EntryUpdate = 11118;

// "208 Draws" .. "13 Draws": DrawsToTest := id - 716.
inline constexpr int kIdDrawsWindowFirst = 717;
inline constexpr int kIdDrawsWindowLast = 721;
inline constexpr int kIdFirstLevelExit = 1013;
inline constexpr int kIdNumberDown = 1015;
inline constexpr int kIdNumberUp = 1016;
inline constexpr int kIdSecondLevelExit = 1017;
inline constexpr int kIdGenerateRandom = 1019;
inline constexpr int kIdOpenSecondLevel = 1020;
inline constexpr int kIdSaveEntry = 1000;  // "Save New Data and Exit" of the entry window

// The main window's buttons; 1000..1009 each open a first-level window.
inline constexpr int kIdFrequencyAnalyses = 1000;
inline constexpr int kIdRegressionAnalyses = 1001;
inline constexpr int kIdConjunctionAnalyses = 1002;
inline constexpr int kIdOverdueChart = 1003;
inline constexpr int kIdFrequencyChart = 1004;
inline constexpr int kIdPatterns = 1005;
inline constexpr int kIdEnterData = 1006;
inline constexpr int kIdArchives = 1007;
inline constexpr int kIdSkipTable = 1008;
inline constexpr int kIdRandomGenerator = 1009;
inline constexpr int kIdExitProgram = 1010;

// Menu commands.
inline constexpr int kCmdAbout = 12;
inline constexpr int kCmdDrawsToTestFirst = 101;  // "Past 208 Draws": DrawsToTest := id - 100
inline constexpr int kCmdDrawsToTestLast = 106;   // "Since May 24, 1991"
inline constexpr int kCmdHelpFirst = 109;         // the main menu's help items
inline constexpr int kCmdHelpLast = 118;
// The main menu's "Draws" pop-up.
inline constexpr int kCmdImportDraws = 131;
inline constexpr int kCmdUpdateDraws = 132;
inline constexpr int kCmdExportDraws = 133;
inline constexpr int kCmdFairnessTest = 134;
inline constexpr int kCmdGoBackFirst = 301;  // the selection windows' "Go Back" items
inline constexpr int kCmdGoBackLast = 304;
inline constexpr int kCmdGoForwardFirst = 401;  // and their "Go Forward" items
inline constexpr int kCmdGoForwardLast = 404;
inline constexpr int kCmdNumberFirst = 601;  // "Number to Test": TestedNumber := id - 600
inline constexpr int kCmdNumberLast = 639;
// Each selection window's help item (grayed while its second-level window is open), and the
// help item of the window it opens.
inline constexpr int kCmdChartSelectHelp = 1131;
inline constexpr int kCmdFrequencyChartHelp = 1132;
inline constexpr int kCmdEntrySelectHelp = 1151;
inline constexpr int kCmdEntryHelp = 1152;
inline constexpr int kCmdGraphSelectHelp = 1161;
inline constexpr int kCmdTrendGraphHelp = 1162;

// A button click or a menu / internal command.
enum class CommandKind { kChild, kCommand };

}  // namespace lk

#endif  // LK_UI_COMMAND_IDS_H_
