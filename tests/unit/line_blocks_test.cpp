// Whole-line commands: DeleteLines, Ctrl-PgUp, and moving or copying a block
// through the three prompts.

#include "tests/unit/editor_fixture.h"

#include "editor/commands/line_blocks.h"

namespace quarlo::testing {
namespace {

// A letter whose line n reads "Ln", so that every shift shows.
class LineBlockTest : public EditorTest {
 protected:
  void NumberEveryLine() {
    // Lines are numbered from 1 to kLineCapacity, and a line keeps the label of its first position
    // wherever it is moved. A wrong shift therefore shows which line went astray.
    for (int n = 1; n <= kLineCapacity; ++n) SetLine(n, "L" + std::to_string(n));
  }
  // The label each line holds, "" for a blank line.
  std::vector<std::string> Labels() const {
    // One entry more than the letter has lines, so the index is the line number. Entry 0 stays ""
    // here and in Numbered, which lets the two vectors be compared whole.
    std::vector<std::string> labels(kLineCapacity + 1);
    for (int n = 1; n <= kLineCapacity; ++n) labels[n] = LineText(n);
    return labels;
  }
  // The expected state before any command. Tests edit this vector with plain vector operations and
  // compare it with Labels, so the expectation does not depend on the code under test.
  static std::vector<std::string> Numbered() {
    std::vector<std::string> labels(kLineCapacity + 1);
    for (int n = 1; n <= kLineCapacity; ++n) labels[n] = "L" + std::to_string(n);
    return labels;
  }
  // Probes a single cell, row 1, column 8, for the highlight attribute; it is the column in which
  // the overlay writes its line numbers.
  bool OverlayShown() { return host.Attribute(1, 8) == s.screen.palette.current.highlight; }
  // Ctrl-PgUp on a numbered letter with the cursor on `line`, `top` shown first.
  void CtrlPgUpOn(int line, int top) {
    StartEditing();
    NumberEveryLine();
    s.doc().view.currentLine = line;
    s.doc().view.topLine = top;
    // The letter was filled directly and the view moved by hand, so the screen has to be redrawn
    // before the key. Otherwise the row checks would compare against what was drawn earlier.
    RedrawTextArea(s.screen, s.doc().letter, s.doc().view);
    // The view holds the cursor line in editLine as well, so it is brought into step with the
    // letter before the key is handled.
    s.doc().view.editLine = s.doc().letter[line];
    Keys({kCtrlPgUp});
  }
};

struct DeleteCase {
  const char* name;
  int first, count;
};

class DeleteLinesTest : public LineBlockTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteLinesTest, ClosesTheGapAndBlanksTheEnd) {
  const DeleteCase& c = GetParam();
  NumberEveryLine();
  DeleteLines(s.doc().letter, c.first, c.count);
  std::vector<std::string> expected = Numbered();
  // Models the deletion. With first 5 and count 3 the entries 5 to 7 go, "L8" lands at index 5,
  // and the resize below adds three blank entries at the end. A count of 0 erases nothing.
  expected.erase(expected.begin() + c.first, expected.begin() + c.first + c.count);
  expected.resize(kLineCapacity + 1, "");
  EXPECT_EQ(Labels(), expected);
  // Labels are compared as text, so the width needs its own check: the blanked lines at the end
  // must also be 79 characters long.
  for (int n = 1; n <= kLineCapacity; ++n) ASSERT_EQ(s.doc().letter[n].size(), 79u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteLinesTest,
                         ::testing::Values(DeleteCase{"FirstLine", 1, 1}, DeleteCase{"ThreeInside", 5, 3},
                                           DeleteCase{"LastLine", 312, 1}, DeleteCase{"ToTheEnd", 310, 3},
                                           DeleteCase{"None", 7, 0}, DeleteCase{"All", 1, 312}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CtrlPgUpCase {
  const char* name;
  int line, top;
  std::vector<std::pair<int, std::string>> lines;  // letter lines after the key
  std::vector<std::pair<int, std::string>> rows;   // screen rows (first 4 columns)
};

class CtrlPgUpTest : public LineBlockTest, public ::testing::WithParamInterface<CtrlPgUpCase> {};

TEST_P(CtrlPgUpTest, RemovesTheCursorLineAndShowsTheLinesBelow) {
  const CtrlPgUpCase& c = GetParam();
  CtrlPgUpOn(c.line, c.top);
  for (const auto& [line, text] : c.lines) EXPECT_EQ(LineText(line), text) << "line " << line;
  // Four columns are read, so the expected texts are padded to four, as in "L6  ".
  for (const auto& [row, text] : c.rows) EXPECT_EQ(host.Text(row, 1, 4), text) << "row " << row;
  EXPECT_EQ(s.doc().view.currentLine, c.line);
  // The cursor keeps its line number but now stands on different text, so editLine has to be
  // loaded again from the line that moved up.
  EXPECT_EQ(s.doc().view.editLine, s.doc().letter[c.line]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtrlPgUpTest,
    ::testing::Values(
        // Rows below the cursor scroll up; row 24 gets the line that moved into view.
        CtrlPgUpCase{"MidScreen", 5, 1, {{5, "L6"}, {312, ""}},
                     {{4, "L4  "}, {5, "L6  "}, {23, "L24 "}, {24, "L25 "}}},
        // On row 24 nothing scrolls; only that row is rewritten.
        CtrlPgUpCase{"Line312OnRow24", 312, 289, {{311, "L311"}, {312, ""}},
                     {{1, "L289"}, {23, "L311"}, {24, "    "}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The labels of a whole letter as runs of old line numbers, one after the
// other from line 1; lines past the runs are blank.
using Runs = std::vector<std::pair<int, int>>;
// A single run over the whole letter, used for cancelled commands and for moves that leave the
// block where it was.
const Runs kUnchanged = {{1, kLineCapacity}};

struct BlockCase {
  const char* name;
  bool copy;
  std::string answers;  // the answers, each ended by Enter
  Runs after;
};

class MoveOrCopyTest : public LineBlockTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MoveOrCopyTest, PlacesTheBlockBeforeTheTargetOrCancels) {
  const BlockCase& c = GetParam();
  StartEditing();
  NumberEveryLine();
  // The answers are queued before the command starts, because it reads them from the host while it
  // runs.
  host.Type(c.answers);
  EXPECT_EQ(MenuCommand(4, c.copy ? 'C' : 'M')(s), Next::ResumeEditing);
  // Starts with the unused entry 0, so that the first label pushed lands at index 1.
  std::vector<std::string> expected(1);
  for (const auto& [from, to] : c.after)
    for (int n = from; n <= to; ++n) expected.push_back("L" + std::to_string(n));
  expected.resize(kLineCapacity + 1, "");
  EXPECT_EQ(Labels(), expected);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(host.tones.empty());
  // A command that cancels must stop asking at the bad answer. With "5\r4\r" the last line is
  // below the first, so no target is asked for and both answers are used up.
  EXPECT_EQ(host.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveOrCopyTest,
    ::testing::Values(
        BlockCase{"MoveDown", false, "1\r3\r10\r", {{4, 9}, {1, 3}, {10, 312}}},
        BlockCase{"MoveUp", false, "10\r12\r2\r", {{1, 1}, {10, 12}, {2, 9}, {13, 312}}},
        BlockCase{"MoveToTheLineAfterTheBlock", false, "5\r7\r8\r", kUnchanged},
        BlockCase{"TargetInsideTheBlock5", false, "5\r7\r5\r", kUnchanged},
        BlockCase{"TargetInsideTheBlock7", false, "5\r7\r7\r", kUnchanged},
        BlockCase{"CopyPushesTheLastLinesOut", true, "1\r2\r4\r", {{1, 3}, {1, 2}, {4, 310}}},
        BlockCase{"BlockNeverTakesLine312", false, "300\r312\r1\r", {{300, 311}, {1, 299}, {312, 312}}},
        BlockCase{"FirstLine312IsAnEmptyBlock", false, "312\r312\r1\r", kUnchanged},
        BlockCase{"LastLineIsRounded", true, "3\r7.6\r20\r", {{1, 19}, {3, 8}, {20, 306}}},
        BlockCase{"CopyPastTheEndDropsTheRest", true, "1\r10\r310\r", {{1, 309}, {1, 3}}},
        BlockCase{"EmptyFirstLine", false, "\r", kUnchanged},
        BlockCase{"LettersOnly", false, "abc\r", kUnchanged},
        BlockCase{"LastBeforeFirst", false, "5\r4\r", kUnchanged},
        BlockCase{"EmptyTarget", false, "1\r3\r\r", kUnchanged},
        BlockCase{"TargetBelowOne", false, "1\r3\r0.4\r", kUnchanged},
        BlockCase{"TargetPast312", false, "1\r3\r313\r", kUnchanged},
        BlockCase{"FirstPast312", false, "313\r", kUnchanged}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineBlockTest, PromptsShareTheMessageLine) {
  StartEditing();
  std::vector<std::string> rows;
  std::string overlay;
  // The hook runs before a key is read, so it sees the screen as it stands while a prompt waits.
  host.beforeKeyRead = [&] {
    rows.push_back(host.Row(25));
    overlay += host.Text(3, 8, 3);
  };
  host.Type("4\r6\r1\r");
  MenuCommand(4, 'M')(s);
  // Three answers of one digit and Enter make six reads. Entries 0, 2 and 4 are the first reads of
  // the three prompts; entry 2 shows that the first answer stays on the row beside the second
  // prompt.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].substr(0, 21), "First line to move-->");
  EXPECT_EQ(rows[2].substr(0, 36), "First line to move-->4  Last line-->");
  EXPECT_EQ(rows[4].substr(0, 27), "Move to what line number-->");
  EXPECT_EQ(overlay, "3  3  3  3  3  3  ");  // the overlay shows while the prompts wait
}

TEST_F(LineBlockTest, ANumberTooLargeFailsWithoutTheOverlay) {
  StartEditing();
  // 313 merely cancels, as the cases above show, but 99999 raises a Failure with the overflow
  // code.
  host.Type("1\r99999\r");
  try {
    MenuCommand(4, 'M')(s);
    // Reached when nothing was thrown; FAIL then ends the test at once.
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.failureStep, FailureStep::MoveOrCopyLines);
    EXPECT_EQ(f.failureCode, dos_error::kOverflow);
  }
  // The failure leaves the command by an exception, and the overlay must be gone on that path too.
  EXPECT_FALSE(OverlayShown());
}

}  // namespace
}  // namespace quarlo::testing
