#include "ui/window_keys.h"

#include <array>

namespace lk {

namespace {

constexpr const char* kSelect = "date selection windows";

constexpr std::array<KeyHelpLine, 18> kLines = {{
    {"Left / Right", kSelect, "one draw back / ahead, as \"1 Draw Back\" / \"1 Draw Ahead\""},
    {"Up / Down", kSelect, "eight draws back / ahead, as \"8 Draws Back\" / \"8 Draws Ahead\""},
    {"Page Up / Page Down", kSelect, "the nearest draw a month earlier / later"},
    {"Home", kSelect, "the first draw the window reaches"},
    {"End", kSelect, "the newest entered draw, as \"Last Entered Draw\""},
    {"Ctrl+G", kSelect, "Go to Date...: any day, or the nearest draw to it"},
    {"A click on a day", kSelect, "that day's first draw; a day without a draw says so"},
    {"0 .. 9, Space or comma", "Enter New Data",
     "type a number and end it with a space or a comma: it is picked or dropped as a click on "
     "it does"},
    {"Backspace", "Enter New Data", "takes back the last digit, else the last number typed"},
    {"Enter", "Enter New Data", "\"Save New Data and Exit\" (a number being typed is taken first)"},
    {"Escape", "every window but the main one", "closes it, as its Exit button does"},
    {"Ctrl+C", "every window", "copies the window's picture to the clipboard"},
    {"Ctrl+S", "every window", "saves the window's picture as a PNG file"},
    {"Ctrl+P", "every window",
     "prints the window's picture under its title (\"Print to PDF\" "
     "needs no printer)"},
    {"Ctrl++ or Ctrl+=", "every window",
     "zooms every window in by a whole step, as far as the screen holds; remembered"},
    {"Ctrl+-", "every window", "zooms every window out by a step"},
    {"Ctrl+0", "every window", "shows every window at its actual size"},
    {"Resting the pointer", "the charts, tables and calendars", "tells the exact figure under it"},
}};

}  // namespace

std::span<const KeyHelpLine> WindowKeysHelp() { return kLines; }

}  // namespace lk
