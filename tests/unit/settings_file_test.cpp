// The settings file as bytes and values: what a line sets, what is reported
// and ignored, what a rewrite keeps, and the environment's precedence.

#include <gtest/gtest.h>

#include "editor/files/settings_file.h"

namespace quarlo {
namespace {

// `values` and `problems` are compared whole, so a row that leaves `problems` empty also checks
// that nothing was reported. `name` ends up in the gtest name, which has to be unique within the
// suite and made of letters, digits or underscores.
struct ParseCase {
  const char* name;
  std::string bytes;
  std::map<std::string, std::string> values;
  std::vector<std::string> problems;  // as row 25 shows them
};

class ParseSettingsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingsTest, TakesWhatItCanUseAndReportsTheRest) {
  const ParseCase& c = GetParam();
  const ParsedSettings parsed = ParseSettings(c.bytes);
  EXPECT_EQ(parsed.values, c.values);
  // Comparing the finished texts rather than the problem records pins the line number, the wording
  // and the order of the reports in one step.
  std::vector<std::string> problems;
  for (const SettingsProblem& p : parsed.problems) problems.push_back(SettingsProblemText(p));
  EXPECT_EQ(problems, c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSettingsTest,
    ::testing::Values(
        ParseCase{"CommentsAndBlankLinesSetNothing", "# my settings\n\n   # indented\n", {}, {}},
        ParseCase{"ValuesWithBlanksAndCase",
                  "keys = modern\n  Insert=ON \r\nwrap-width =  65\ncharset = UTF-8\n",
                  {{"keys", "modern"}, {"insert", "on"}, {"wrap-width", "65"}, {"charset", "utf-8"}},
                  {}},
        ParseCase{"YesNoTrueFalseForOnOff", "wrap = yes\nline-numbers = false\n",
                  {{"wrap", "on"}, {"line-numbers", "off"}}, {}},
        ParseCase{"TrailingCommentAfterABlank", "replace = ask  # ask me each time\n", {{"replace", "ask"}}, {}},
        ParseCase{"HashInsideAValueIsKept", "printer = |lp -d office#2\n", {{"printer", "|lp -d office#2"}}, {}},
        ParseCase{"UnknownSettingIsReportedWithItsLine", "keys = modern\n\n# c\nwrapp = on\n",
                  {{"keys", "modern"}},
                  {"quarlo.conf line 4: unknown setting \"wrapp\""}},
        ParseCase{"BadValuesAreReportedAndIgnored",
                  "wrap-width = 90\ncolours = two\nkeys = emacs\nwrap = on\n",
                  {{"wrap", "on"}},
                  {"quarlo.conf line 1: wrap-width: \"90\" is not a number from 25 to 79",
                   "quarlo.conf line 2: colours: \"two\" is not a number from 1 to 6",
                   "quarlo.conf line 3: keys: \"emacs\" is not classic | modern"}},
        ParseCase{"ALineWithoutEquals", "insert\n", {}, {"quarlo.conf line 1: no \"=\" in \"insert\""}},
        ParseCase{"TheLastLineForANameWins", "colours = 2\ncolours = 5\n", {{"colours", "5"}}, {}},
        ParseCase{"ControlCharacterInAText", std::string("printer = a\x1b[2Jb\n"), {},
                  {"quarlo.conf line 1: printer: a control character in the value"}},
        ParseCase{"NoFinalNewline", "mouse = off", {{"mouse", "off"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseSettingsTest, AFileOverTheLimitSetsNothing) {
  // The first line is valid by itself, and the "#" padding would be a mere comment, so an empty
  // result shows that the size alone rejects the whole file. It is 14 bytes over the limit.
  const ParsedSettings parsed = ParseSettings("keys = modern\n" + std::string(kSettingsFileMaxBytes, '#'));
  EXPECT_TRUE(parsed.values.empty());
  // ASSERT rather than EXPECT, because the next line indexes the first problem.
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(SettingsProblemText(parsed.problems[0]), "quarlo.conf: too large (over 64 KB)");
}

TEST(UpdateSettingsTest, ChangesOnlyTheLinesOfTheSettingsItSets) {
  const std::string before =
      "# QUARLO settings\r\n"
      "keys = classic   # for now\r\n"
      "frobnicate = 3\r\n"
      "colours = 2\r\n"
      "colours = 4\r\n";
  // "keys" is rewritten where it stands, its comment kept two blanks after the value. The unknown
  // "frobnicate" line stays. Of the two "colours" lines only the last changes, since that one wins
  // on reading. "insert" has no line, so it is appended, ending in a bare LF even though the
  // others end in CR LF.
  const std::string after = UpdateSettings(before, {{"keys", "modern"}, {"colours", "6"}, {"insert", "on"}});
  EXPECT_EQ(after,
            "# QUARLO settings\r\n"
            "keys = modern  # for now\r\n"
            "frobnicate = 3\r\n"
            "colours = 2\r\n"
            "colours = 6\r\n"
            "insert = on\n");
  // Had the first "colours" line been changed instead, the 4 below it would still win here.
  EXPECT_EQ(ParseSettings(after).values.at("colours"), "6");
}

TEST(UpdateSettingsTest, AValueStartingWithAHashStaysAValue) {
  // The result is read back instead of compared as bytes: what matters is that "#lab" is not taken
  // for a comment, as a "#" after a blank would be.
  const std::string rewritten = UpdateSettings("printer=#office\n", {{"printer", "#lab"}});
  EXPECT_EQ(ParseSettings(rewritten).values.at("printer"), "#lab");
  // Here the "#" follows a blank inside the value, so reading the line back would cut it to "|lp";
  // the check yields no value for it.
  EXPECT_FALSE(CheckSettingValue(*FindSetting("printer"), "|lp #2").value);
}

TEST(UpdateSettingsTest, AnEmptyFileGetsTheLines) {
  EXPECT_EQ(UpdateSettings("", {{"wrap", "on"}}), "wrap = on\n");
}

TEST(SettingInForceTest, EnvironmentThenFileThenDefault) {
  const SettingRow& charset = *FindSetting("charset");
  const ParsedSettings file = ParseSettings("charset = utf-8\n");
  EXPECT_EQ(SettingInForce(charset, file, std::string("cp437")), "cp437");
  EXPECT_EQ(SettingInForce(charset, file, std::nullopt), "utf-8");
  // A variable that is set but empty counts as not set, so the file's value applies.
  EXPECT_EQ(SettingInForce(charset, file, std::string("")), "utf-8");
  EXPECT_EQ(SettingInForce(charset, ParseSettings(""), std::nullopt), "auto");
  EXPECT_EQ(SettingInForce(*FindSetting("wrap-width"), ParseSettings(""), std::nullopt), "70");
}

}  // namespace
}  // namespace quarlo
