// The command line's options as its three texts name them: each command's --help, its parser
// and the manual page say the same, so that none of them drifts from the others.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/history_command.h"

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

std::string ManualSource() {
  QFile page(QDir(qEnvironmentVariable("LK_SOURCE_DIR"))
                 .filePath(QStringLiteral("packaging/lottery-history.1.in")));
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

}  // namespace
}  // namespace lk
