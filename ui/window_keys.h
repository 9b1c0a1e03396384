// The keys of the program windows: what the keyboard says, independent of the toolkit, and the
// list of them the keys help page shows.
#ifndef LK_UI_WINDOW_KEYS_H_
#define LK_UI_WINDOW_KEYS_H_

#include <span>

namespace lk {

enum class KeyName {
  kLeft,
  kRight,
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kEscape,
  kEnter,
  kBackspace,
  kSeparator,  // a space or a comma between typed numbers
  kDigit,
};

// One key pressed without Ctrl or Alt; `digit` 0..9 with kDigit.
struct KeyPress {
  KeyName name = KeyName::kEscape;
  int digit = 0;
};

// One line of the keys help: the keys, where they work, what they do.
struct KeyHelpLine {
  const char* keys;
  const char* where;
  const char* what;
};

// The keys the windows handle themselves, beside those of the menus' items.
std::span<const KeyHelpLine> WindowKeysHelp();

}  // namespace lk

#endif  // LK_UI_WINDOW_KEYS_H_
