// The command line's options as its three texts name them: each command's --help, its parser
// and the manual page say the same, so that none of them drifts from the others.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/history_command.h"
#include "cli/option_table.h"

namespace lk {
namespace {

// What one run printed, and its status.
struct Ran {
  int status = 0;
  std::string out;
  std::string err;
};

Ran RunCommand(const std::vector<std::string>& args, const QString& data_dir) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> full = {"lottery-history"};
  full.insert(full.end(), args.begin(), args.end());
  const int status = RunHistoryCommand(full, CommandIo{&in, &out, &err, data_dir});
  return {status, out.str(), err.str()};
}

// The long options a text names: "--name" in a help text, "\-\-name" in the manual's source.
std::set<std::string> LongOptions(const std::string& text, bool manual) {
  static const std::regex help_option("--([a-z][a-z0-9-]*)");
  static const std::regex manual_option(R"(\\-\\-([a-z](?:[a-z0-9]|\\-)*))");
  std::set<std::string> names;
  const std::regex& pattern = manual ? manual_option : help_option;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    std::string name = (*it)[1];
    // The manual escapes a word's hyphens too: "\-\-dry\-run".
    name = std::regex_replace(name, std::regex(R"(\\-)"), "-");
    while (!name.empty() && name.back() == '-') name.pop_back();
    names.insert(name);
  }
  return names;
}

// The page as it is installed: its SYNOPSIS and OPTIONS made from the table of options, the
// rest from its source.
std::string ManualSource() {
  QFile page(QStringLiteral(LK_MANUAL_PAGE));
  if (!page.open(QIODevice::ReadOnly)) return {};
  return page.readAll().toStdString();
}

class OptionTexts : public ::testing::Test {
 protected:
  QTemporaryDir data_;
};

// Every option a command's help names is one its parser takes, and the manual names it too.
TEST_F(OptionTexts, EachHelpsOptionsAreTakenAndInTheManual) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("LK_SOURCE_DIR")) << "LK_SOURCE_DIR is not set";
  const std::string manual = ManualSource();
  ASSERT_FALSE(manual.empty());
  const std::set<std::string> in_manual = LongOptions(manual, true);
  for (const cli::Subcommand& command : cli::Subcommands()) {
    const Ran help = RunCommand({command.name, "--help"}, data_.path());
    ASSERT_EQ(help.status, kExitOk) << command.name;
    const std::set<std::string> named = LongOptions(help.out, false);
    EXPECT_FALSE(named.empty()) << command.name;
    for (const std::string& option : named) {
      EXPECT_TRUE(in_manual.count(option) == 1)
          << command.name << " --help names --" << option << ", the manual does not";
      const Ran tried = RunCommand({command.name, "--" + option}, data_.path());
      EXPECT_EQ(tried.err.find("unknown option"), std::string::npos)
          << command.name << " --help names --" << option << ", its parser refuses it";
    }
  }
}

// Every option the manual names is one some help names: the manual keeps no option that went.
TEST_F(OptionTexts, TheManualNamesNoOptionTheHelpsDoNot) {
  std::set<std::string> in_helps = LongOptions(RunCommand({"--help"}, data_.path()).out, false);
  for (const cli::Subcommand& command : cli::Subcommands()) {
    const std::set<std::string> named =
        LongOptions(RunCommand({command.name, "--help"}, data_.path()).out, false);
    in_helps.insert(named.begin(), named.end());
  }
  for (const std::string& option : LongOptions(ManualSource(), true)) {
    EXPECT_TRUE(in_helps.count(option) == 1) << "the manual names --" << option << ", no help does";
  }
}

// The table of texts and the table of subcommands list the same commands in the same order.
TEST_F(OptionTexts, EverySubcommandHasItsTextsAndNoTextLacksItsCommand) {
  const auto commands = cli::Subcommands();
  const auto texts = cli::CommandTexts();
  ASSERT_EQ(commands.size(), texts.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_STREQ(commands[i].name, texts[i].name);
    EXPECT_EQ(cli::CommandTextNamed(commands[i].name), &texts[i]) << commands[i].name;
  }
  EXPECT_EQ(cli::CommandTextNamed("frobnicate"), nullptr);
}

// What the help calls an option's value the parser wants: a value option given none is refused
// by name, a switch given as NAME=VALUE is refused, and its help says what it takes.
TEST_F(OptionTexts, TheParserTakesAValueExactlyWhereTheHelpShowsOne) {
  for (const cli::CommandText& command : cli::CommandTexts()) {
    const std::string help = RunCommand({command.name, "--help"}, data_.path()).out;
    for (const cli::OptionText& option : command.options) {
      const std::string name = std::string("--") + option.long_name;
      if (name == "--help") continue;
      const bool takes_value = *option.value != '\0';
      if (takes_value) {
        EXPECT_NE(help.find(name + " " + option.value), std::string::npos)
            << command.name << " --help does not show " << name << " " << option.value;
        const Ran bare = RunCommand({command.name, name}, data_.path());
        EXPECT_EQ(bare.status, kExitUsage) << command.name << " " << name;
        EXPECT_NE(bare.err.find("missing value after '" + name + "'"), std::string::npos)
            << command.name << " " << name << ": " << bare.err;
      } else {
        const Ran given = RunCommand({command.name, name + "=x"}, data_.path());
        EXPECT_EQ(given.status, kExitUsage) << command.name << " " << name;
        EXPECT_NE(given.err.find("unexpected value after '" + name + "'"), std::string::npos)
            << command.name << " " << name << ": " << given.err;
      }
    }
  }
}

// Each usage starts as the command is called and keeps to the width of a terminal; a bracket
// is never split over two lines.
TEST_F(OptionTexts, UsageLinesNameTheCommandAndBreakBetweenGroups) {
  for (const cli::CommandText& command : cli::CommandTexts()) {
    const std::string help = RunCommand({command.name, "--help"}, data_.path()).out;
    const std::string lead = std::string("Usage: lottery-history ") + command.name + " ";
    ASSERT_EQ(help.rfind(lead, 0), 0u) << help;
    std::istringstream lines(help);
    std::string line;
    std::getline(lines, line);
    int open = 0;
    for (bool first = true; first || line.rfind(std::string(lead.size(), ' '), 0) == 0;
         first = false) {
      EXPECT_LE(line.size(), 85u) << line;
      for (const char c : line) open += c == '[' ? 1 : c == ']' ? -1 : 0;
      EXPECT_EQ(open, 0) << command.name << ": a bracket left open at the end of: " << line;
      if (!std::getline(lines, line)) break;
    }
  }
}

// The installed page has each generated section once, in its place, and no marker left.
TEST_F(OptionTexts, TheManualHasItsGeneratedSectionsInPlace) {
  const std::string manual = ManualSource();
  ASSERT_FALSE(manual.empty());
  EXPECT_EQ(manual.find("generated:"), std::string::npos);
  const std::size_t synopsis = manual.find(".SH SYNOPSIS\n");
  const std::size_t description = manual.find(".SH DESCRIPTION\n");
  const std::size_t options = manual.find(".SH OPTIONS\n");
  const std::size_t csv = manual.find(".SH CSV INPUT\n");
  ASSERT_NE(synopsis, std::string::npos);
  ASSERT_NE(options, std::string::npos);
  EXPECT_EQ(manual.find(".SH SYNOPSIS\n", synopsis + 1), std::string::npos);
  EXPECT_EQ(manual.find(".SH OPTIONS\n", options + 1), std::string::npos);
  EXPECT_LT(manual.find(".SH NAME\n"), synopsis);
  EXPECT_LT(synopsis, description);
  EXPECT_LT(options, csv);
  for (const cli::CommandText& command : cli::CommandTexts()) {
    EXPECT_NE(manual.find(std::string(".SY \"lottery-history ") + command.name + "\"\n"),
              std::string::npos)
        << command.name;
  }
}

}  // namespace
}  // namespace lk
