// QUARLO's command line: each option, what it asks for and the exit status.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/app/command_line.h"

namespace {

using quarlo::Start;

// Passes argument lists to ReadCommandLine and checks the returned decision: what to start, the
// exit status, the letter's name and the text to print. No editor is started, since the function
// hands all of this back as a value. The two later tests look at the wording itself: an error has
// to stay on one line whatever the argument contains, and the usage text has to fit the screen and
// name what a user has to know.
struct OptionCase {
  std::vector<std::string> args;  // after the program name
  Start start;
  int exitStatus;
  std::string letterName;
  std::string textStart;  // what the printed text begins with
};

TEST(CommandLine, EachOptionGivesItsStartAndExitStatus) {
  const std::string help = "Usage: quarlo [OPTION]... [LETTER]\n";
  const std::string version = std::string("quarlo ") + QUARLO_VERSION + "\n";
  // Separate words are joined with a blank into one letter name, options may follow a name, and
  // "--" makes everything after it part of the name. A lone "-" is a name too. In "-Vh" the first
  // letter decides, but an unknown option wins on either side of a help option, as "-hx" and "-q"
  // before "--help" show. Control characters are printed in caret form: a line feed as ^J, DEL as
  // ^?.
  const OptionCase cases[] = {
      {{}, Start::kEdit, 0, "", ""},
      {{"NOTE.LTR"}, Start::kEdit, 0, "NOTE.LTR", ""},
      {{"MY", "NOTE.LTR"}, Start::kEdit, 0, "MY NOTE.LTR", ""},
      {{"-"}, Start::kEdit, 0, "-", ""},
      {{"-h"}, Start::kHelp, 0, "", help},
      {{"--help"}, Start::kHelp, 0, "", help},
      {{"--he"}, Start::kHelp, 0, "", help},
      {{"NOTE.LTR", "--help"}, Start::kHelp, 0, "", help},
      {{"-V"}, Start::kVersion, 0, "", version},
      {{"--version"}, Start::kVersion, 0, "", version},
      {{"-Vh"}, Start::kVersion, 0, "", version},
      {{"--", "-x"}, Start::kEdit, 0, "-x", ""},
      {{"--", "--help"}, Start::kEdit, 0, "--help", ""},
      {{"NOTE.LTR", "--", "-V"}, Start::kEdit, 0, "NOTE.LTR -V", ""},
      {{"-x"}, Start::kBadOption, 2, "", "quarlo: unknown option '-x'"},
      {{"-hx"}, Start::kBadOption, 2, "", "quarlo: unknown option '-x'"},
      {{"--frobnicate"}, Start::kBadOption, 2, "", "quarlo: unknown option '--frobnicate'"},
      {{"--help=yes"}, Start::kBadOption, 2, "", "quarlo: unknown option '--help=yes'"},
      {{"-\n"}, Start::kBadOption, 2, "", "quarlo: unknown option '-^J'"},
      {{"--a\x7f\tb"}, Start::kBadOption, 2, "", "quarlo: unknown option '--a^?^Ib'"},
      {{"NOTE.LTR", "-q", "--help"}, Start::kBadOption, 2, "", "quarlo: unknown option '-q'"},
  };
  for (const OptionCase& c : cases) {
    // ReadCommandLine expects the program name in front, as in argv.
    std::vector<std::string> args = {"quarlo"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The brackets show where one argument ends, so "MY" "NOTE.LTR" can be told from one argument
    // with a blank.
    std::string shown;
    for (const std::string& a : c.args) shown += " [" + a + "]";
    SCOPED_TRACE("quarlo" + shown);
    const quarlo::CommandLine got = quarlo::ReadCommandLine(args);
    EXPECT_EQ(got.start, c.start);
    EXPECT_EQ(got.exitStatus, c.exitStatus);
    EXPECT_EQ(got.letterName, c.letterName);
    // Only the beginning is compared; with an empty textStart this passes for any text, so the
    // rows that start the editor check nothing here.
    EXPECT_EQ(got.text.substr(0, c.textStart.size()), c.textStart);
  }
}

TEST(CommandLine, BadOptionIsOneLineThatPointsToHelp) {
  for (const char* bad : {"--frobnicate", "-\n", "--x\ny"}) {
    SCOPED_TRACE(bad);
    const std::string text = quarlo::ReadCommandLine({"quarlo", bad}).text;
    // The first line break must also be the last character, so one inside the bad argument may not
    // reach the output as it is.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_NE(text.find("quarlo --help"), std::string::npos);
  }
}

TEST(CommandLine, UsageFitsEightyColumnsAndCoversWhatAUserNeeds) {
  const std::string usage = quarlo::UsageText();
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    // The limit is 79, so that no line fills the last of 80 columns.
    EXPECT_LE(line.size(), 79u) << line;
  }
  // These are plain substring searches: they show that a word occurs somewhere in the text, not
  // that it is explained.
  for (const char* needed :
       {"LETTER", "--help", "--version", "QUARLO_PRINTER", "pdf:PATH", "cups:QUEUE", "lpstat -d", "QUARLO_PAPER", "QUARLO_LAYOUT", "QUARLO_DRIVE_X", "QUARLO_DICT", "QUARLO_CHARSET", "QUARLO_ADDRESSES", "QUARLO_ADDRESS_CHARSET", "QUARLO_DATE", "PATH", "TERM",
        "ORDEFILE.DAT", "QUARLO.WIN", "QUARLO.DOC", QUARLO_INSTALLED_DATA_DIR,
        "tmux set -g status off", "tmux set -sg escape-time 10", "man quarlo"}) {
    EXPECT_NE(usage.find(needed), std::string::npos) << needed;
  }
}

}  // namespace
