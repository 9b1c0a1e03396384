// The words of lottery-history's command line, in one table: each subcommand's synopsis, its
// help and its options. The parser takes its options from here, every --help is made from here,
// and so are the manual page's SYNOPSIS and OPTIONS, so that none of them can name an option the
// others do not. Plain C++: the manual's generator is built from it without Qt.
#ifndef LK_CLI_OPTION_TABLE_H_
#define LK_CLI_OPTION_TABLE_H_

#include <span>
#include <string>
#include <string_view>

namespace lk::cli {

// One option of a command.
struct OptionText {
  const char* short_name;   // "f", or "" for none
  const char* long_name;    // "file"
  const char* value;        // the value as the texts name it ("PATH"); "" for a switch
  const char* help;         // its lines in --help, parted by '\n'
  const char* manual = "";  // the manual's paragraph, where it says more than the help
};

// One subcommand: what its help and the manual say of it.
struct CommandText {
  const char* name;
  const char* summary;                  // its line in lottery-history --help
  const char* synopsis;                 // its arguments and options, after "lottery-history NAME "
  const char* about;                    // the help's text between the usage and the options
  std::span<const OptionText> options;  // -h, --help comes last in every command
  const char* after = "";               // the help's text after the options, if any
};

inline constexpr int kCommandHelpColumn = 22;
inline constexpr int kProgramHelpColumn = 17;

// Every subcommand, in the order of the help.
std::span<const CommandText> CommandTexts();
// The subcommand called `name`; none for no such command.
const CommandText* CommandTextNamed(std::string_view name);
// The options of lottery-history itself: --help and --version.
std::span<const OptionText> ProgramOptions();
// Every command's -h, --help.
const OptionText& HelpOptionText();
// --last N, --from DATE and --to DATE, as every command that works on a range of draws takes them.
std::span<const OptionText> RangeOptionTexts();

// The option lines of a help, each option's text starting at `column`.
std::string OptionLines(std::span<const OptionText> options, int column);
// A command's whole --help.
std::string CommandHelp(const CommandText& command);

// The manual page's SYNOPSIS and OPTIONS sections, in roff, each with its heading.
std::string ManualSynopsis();
std::string ManualOptions();

}  // namespace lk::cli

#endif  // LK_CLI_OPTION_TABLE_H_
