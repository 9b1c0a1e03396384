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

// A button click or a menu / internal command.
enum class CommandKind { kChild, kCommand };

}  // namespace lk

#endif  // LK_UI_COMMAND_IDS_H_
