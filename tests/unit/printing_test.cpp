// Printing: the options dialog, the exact bytes of a print run (plain, form
// letter, stored letter), the page rule, the stops, and the failure rows.

#include "tests/unit/editor_fixture.h"

#include <sys/stat.h>

#include <sstream>

#include "editor/text/numbers.h"
#include "editor/commands/movement.h"
#include "editor/commands/printing.h"

namespace quarlo::testing {
namespace {

// Tests build on these two bytes in more than one way. The start string goes out one byte per
// write, so a letter's first text line is the third printer write, and byte totals start from 2.
const std::string kStart = "\x1b@";  // control string 3 without a control file
// A blank line set before a block is sent as a space plus CR LF, while the blank lines inside
// kClosing are a bare CR LF. These constants have to keep the two apart because the tests compare
// exact bytes.
const std::string kOpening =
    " \r\nDATE OF LETTER\r\n"
    " \r\n" + std::string() +
    "YOUR NAME AND ADDRESS HERE\r\nYOUR NAME AND ADDRESS HERE\r\nYOUR NAME AND ADDRESS HERE\r\n"
    "YOUR NAME AND ADDRESS HERE\r\nYOUR NAME AND ADDRESS HERE\r\n";
// The three single-space lines are the run before the customer block, the run before the
// salutation, and the line that follows the salutation. The first two change with the settings.
const std::string kCustomer =
    " \r\nCUSTOMER'S NAME AND ADDRESS HERE\r\nCUSTOMER'S NAME AND ADDRESS HERE\r\n"
    "CUSTOMER'S NAME AND ADDRESS HERE\r\nCUSTOMER'S NAME AND ADDRESS HERE\r\n"
    "CUSTOMER'S NAME AND ADDRESS HERE\r\n"
    " \r\nDear SALUTATION\r\n \r\n";
const std::string kClosing =
    "\r\n\r\n\r\n\r\nYOUR CUSTOM SIGNED BY\r\n\r\nENCLOSED:  YOUR LIST OF ENCLOSED ITEMS\r\n\r\n";

class PrintingTest : public EditorTest {
 protected:
  TempDir dir;

  void SetUp() override { StartEditing(); }

  // Numbers the letter lines from 1 so that the output shows which line landed where.
  // LinesAfterBreaks depends on the default "L" prefix, so a test that passes another prefix would
  // get no break positions from it.
  void NumberLines(int count, const std::string& prefix = "L") {
    for (int i = 1; i <= count; ++i) SetLine(i, prefix + std::to_string(i));
  }
  // The numbers of the letter lines that follow a page break.
  std::vector<int> LinesAfterBreaks() const {
    // Only a form feed directly followed by "L" counts, so one sent at the end of a run, or ahead
    // of a line that is not numbered, is left out. stoi starts two bytes on and stops at the
    // carriage return: a form feed followed by "L58" and CR LF gives 58.
    std::vector<int> after;
    for (std::size_t at = host.printerBytes.find("\x0cL"); at != std::string::npos;
         at = host.printerBytes.find("\x0cL", at + 1))
      after.push_back(std::stoi(host.printerBytes.substr(at + 2)));
    return after;
  }
};

TEST_F(PrintingTest, PlainPrintSendsTrimmedLinesWithCrLfAndOneRun) {
  SetLine(1, "Hello");
  SetLine(3, "World   ");
  host.Press({kEnter, "f"});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::EditLoop);
  EXPECT_EQ(host.printerBytes, kStart + "Hello\r\n\r\nWorld\r\n" + "\x0c");
  EXPECT_EQ(host.printRunsOpened, 1);
  EXPECT_EQ(host.printRunsClosed, 1);
  // The text area shows the letter again.
  EXPECT_EQ(host.Text(1, 1, 5), "Hello");
  EXPECT_EQ(host.Text(3, 1, 5), "World");
}

TEST_F(PrintingTest, PrintedLinesScrollOnRowsOneToTwentyFour) {
  NumberLines(30);
  std::string rows1And24, message;
  host.beforeKeyRead = [&] {  // at the form-feed question
    rows1And24 = TrimTrailingBlanks(host.Row(1)) + "|" + TrimTrailingBlanks(host.Row(24));
    message = host.Row(25);
  };
  // The first Enter accepts the options; the second counts as "any key" at the form-feed question,
  // so no form feed goes out.
  host.Press({kEnter, kEnter});
  Run(MenuCommand(2, 'P'));
  EXPECT_EQ(rows1And24, "L7|L30");
  EXPECT_EQ(TrimTrailingBlanks(message), "Press [F] for FormFeed or any key to continue");
  EXPECT_EQ(host.printerBytes.find('\x0c'), std::string::npos);  // no form feed asked for
}

// A letter without text does not produce even one CR LF, which lets the control string tests below
// compare the bytes of the strings alone.
TEST_F(PrintingTest, EmptyLetterSendsOnlyTheStartString) {
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  EXPECT_EQ(host.printerBytes, kStart);
}

TEST_F(PrintingTest, FormLetterWrapsTheTextInTheBlocks) {
  SetLine(1, "Text");
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  EXPECT_EQ(host.printerBytes, kStart + kOpening + kCustomer + "Text\r\n" + kClosing);
}

// The number in the options starts at 1 and is the column where text begins, so typing 2 makes it
// 3 and indents by two spaces. The blank lines keep their single space or stay bare, without the
// indent.
TEST_F(PrintingTest, LetterheadLeavesOutTheSenderAndIndentsOnlyText) {
  SetLine(1, "Text");
  host.Press({"2", "l", kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  std::string expected = kStart + " \r\n  DATE OF LETTER\r\n";
  // The blank run belongs to the customer block as a whole, so it comes only before its first
  // line. The sender's own blank run disappears along with the sender block.
  for (int i = 0; i < 5; ++i) expected += (i == 0 ? " \r\n" : "") + std::string("  CUSTOMER'S NAME AND ADDRESS HERE\r\n");
  expected += " \r\n  Dear SALUTATION\r\n \r\n  Text\r\n";
  expected += "\r\n\r\n\r\n\r\n  YOUR CUSTOM SIGNED BY\r\n\r\n  ENCLOSED:  YOUR LIST OF ENCLOSED ITEMS\r\n\r\n";
  EXPECT_EQ(host.printerBytes, expected);
}

// Covers the cases of a blank-run setting: a positive number gives that many lines, a negative one
// gives none, and zero or text that is no number still gives one. The salutation word and text go
// on either side of the placeholder name.
TEST_F(PrintingTest, SettingsGiveTheBlankRunsAndTheSalutation) {
  s.suite.formLetter.linesBeforeDate = "3";
  s.suite.formLetter.linesBeforeSender = "-2";     // nothing printed
  s.suite.formLetter.linesBeforeCustomer = "text";  // counts 0: one blank line
  s.suite.formLetter.linesBeforeSalutation = "0";
  s.suite.formLetter.salutationWord = "Hello";
  s.suite.formLetter.salutationText = ", Sir";
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  const std::string& b = host.printerBytes;
  // Three blank lines of 3 bytes each, then the date line of 14 characters plus CR LF, 16 bytes,
  // so the compared part ends exactly after the date.
  EXPECT_EQ(b.substr(0, kStart.size() + 3 * 3 + 16), kStart + " \r\n \r\n \r\nDATE OF LETTER\r\n");
  EXPECT_NE(b.find("DATE OF LETTER\r\nYOUR NAME"), std::string::npos);
  EXPECT_NE(b.find("HERE\r\n \r\nCUSTOMER'S"), std::string::npos);
  EXPECT_NE(b.find("HERE\r\n \r\nHello SALUTATION, Sir\r\n \r\n"), std::string::npos);
}

struct PageCase {
  const char* name;
  bool formLetter;
  bool letterhead;
  const char* linesBeforeDate;  // setting 2
  // The expected letter line numbers that come first on each page after the first, in the form
  // LinesAfterBreaks returns them.
  std::vector<int> linesAfterBreaks;
};

class PageRuleTest : public PrintingTest, public ::testing::WithParamInterface<PageCase> {};

// All cases print the same 120 lines, so only the options and the blank-run setting move the
// breaks. The check for L120 makes sure that the run reached the end of the letter and did not
// merely break correctly on the way.
TEST_P(PageRuleTest, BreaksBeforeTheRightLines) {
  const PageCase& c = GetParam();
  NumberLines(120);
  s.suite.formLetter.linesBeforeDate = c.linesBeforeDate;
  if (c.letterhead) host.Press("L");
  host.Press({kEnter, "x"});
  Run(c.formLetter ? MenuCommand(2, 'F') : MenuCommand(2, 'P'));
  EXPECT_EQ(LinesAfterBreaks(), c.linesAfterBreaks);
  EXPECT_NE(host.printerBytes.find("L120\r\n"), std::string::npos);
}

// Each first number is the page 1 capacity less the opening lines, plus one; the next adds a full
// later page. FormLetter: 57 - 15 = 42 lines fit, so the break is before 43, then 43 + 58 = 101.
// NegativeRun: the opening counts 15 - 1 - 2 = 12, so 45 fit and the break is before 46.
// Letterhead pages hold 47 lines first and 48 later, hence 48 and 96; with a form letter the
// opening takes 9 of the 47, hence 39 and 87.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRuleTest,
    ::testing::Values(
        // 57 counted lines on page 1, 58 on every later page.
        PageCase{"Plain", false, false, "", {58, 116}},
        PageCase{"Letterhead", false, true, "", {48, 96}},
        // The opening counts 15 lines with one blank line per run.
        PageCase{"FormLetter", true, false, "", {43, 101}},
        // A run of -2 prints nothing and lowers the count by 2.
        PageCase{"NegativeRun", true, false, "-2", {46, 104}},
        // Letterhead: no sender block, 47 lines.
        PageCase{"FormLetterhead", true, true, "", {39, 87}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintingTest, TabRightDigitsAddUpAndZeroResets) {
  SetLine(1, "A");
  SetLine(2, "");
  SetLine(3, "B");
  std::vector<std::string> rows;
  std::vector<int> attributes;
  host.beforeKeyRead = [&] {
    rows.push_back(host.Row(24));
    // Taken at the first read only. Attribute 12 covers the field that holds the number and 7 the
    // text on either side of it, so the three columns show where the highlight starts and ends.
    if (rows.size() == 1)
      attributes = {host.Attribute(24, 1), host.Attribute(24, 21), host.Attribute(24, 25)};
  };
  host.Press({"5", "5", kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  EXPECT_EQ(host.printerBytes, kStart + std::string(10, ' ') + "A\r\n\r\n" + std::string(10, ' ') + "B\r\n");
  EXPECT_EQ(TrimTrailingBlanks(rows[0]), "Space to Tab Right:  1   Single Sheet: NO   Letterhead: NO");
  EXPECT_EQ(TrimTrailingBlanks(rows[2]), "Space to Tab Right:  11   Single Sheet: NO   Letterhead: NO");
  EXPECT_EQ(attributes, (std::vector<int>{7, 12, 7}));

  // The hook stays in place for the second dialog, so rows has to be emptied for rows.back() to
  // belong to it. printRunsOpened is still 1 from the first run, which shows that leaving with Esc
  // does not open the printer at all.
  host.printerBytes.clear();
  rows.clear();
  host.Press({"7", "0", "s", "l", kEsc});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::ResumeEditing);
  EXPECT_EQ(TrimTrailingBlanks(rows.back()), "Space to Tab Right:  1   Single Sheet: YES  Letterhead: YES");
  EXPECT_EQ(host.printerBytes, "");  // Esc prints nothing
  EXPECT_EQ(host.printRunsOpened, 1);
  EXPECT_EQ(host.Text(1, 1, 1), "A");
}

TEST_F(PrintingTest, OnlyAnExactYInControlStringSixSendsStringFive) {
  // The literal for ESC E is split in two because E is a hex digit: written as one literal, the
  // escape would take it in and no longer mean the byte 1Bh followed by a letter.
  for (const auto& [flag, expected] :
       std::vector<std::pair<std::string, std::string>>{{"Y", kStart + "\x1b" "E"}, {"y", kStart}, {"N", kStart}}) {
    // The scripted printer keeps adding to the same buffer, so each turn has to start from an
    // empty one. The flag is then set in the suite files and passed through ConfigFrom, so the
    // test covers how the setting is read as well as the printing.
    host.printerBytes.clear();
    SuiteFiles files = ReadSuiteFiles(host);
    files.controlStrings[6] = flag;
    s.suite = ConfigFrom(files);
    host.Press({kEnter, "x"});
    Run(MenuCommand(2, 'P'));
    EXPECT_EQ(host.printerBytes, expected) << flag;
  }
}

// The string is cut at the colons into "1", "", "2.6" and "x". An empty piece and one that is no
// number both send a zero byte, and a fraction is rounded, so 2.6 sends 3.
TEST_F(PrintingTest, ControlStringsSendEachColonPieceAsAByte) {
  s.suite.printer.startOfRun = "1::2.6:x";
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  // The length 4 is needed because the expected bytes contain zeros; without it the string would
  // end before the first of them.
  EXPECT_EQ(host.printerBytes, std::string("\x01\x00\x03\x00", 4));
}

// Pieces are sent as they are read, so 27 has already gone out when 256, too large for a byte,
// raises error 5. The letter's text is never reached, and the run is still closed. The second
// Enter answers the error report.
TEST_F(PrintingTest, ControlStringOutOfRangeIsAFailureOfTheRun) {
  s.suite.printer.startOfRun = "27:256";
  SetLine(1, "Hello");
  host.Press({kEnter, kEnter});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::ResumeEditing);
  EXPECT_EQ(host.printerBytes, "\x1b");
  EXPECT_EQ(host.Row(25).substr(0, 51), "ERROR IN LINE  33  ERROR NUMBER  5 illegal function");
  EXPECT_EQ(host.printRunsClosed, 1);
}

// In a form letter page 1 takes 42 letter lines, so the pause comes after L42, with the form feed
// already sent. Stopping here is a normal end of the run and returns EditLoop, unlike a printer
// failure, which returns ResumeEditing.
TEST_F(PrintingTest, SingleSheetEscAtThePauseStopsAtOnce) {
  NumberLines(60);
  std::string pauseRow;
  host.beforeKeyRead = [&] { pauseRow = host.Row(25); };
  host.Press({"S", kEnter, kEsc});
  EXPECT_EQ(Run(MenuCommand(2, 'F')), Next::EditLoop);
  EXPECT_EQ(TrimTrailingBlanks(pauseRow), "Press [Enter] when next page ready, or [Esc] to abort");
  const std::string& b = host.printerBytes;
  EXPECT_EQ(b.substr(b.size() - 6), "L42\r\n\x0c");  // no further line, no closing
  EXPECT_EQ(host.KeysLeft(), 0u);                    // and no form-feed question
  EXPECT_EQ(host.printRunsClosed, 1);
  EXPECT_EQ(host.Text(1, 1, 2), "L1");
}

// The second Enter answers the pause between the sheets and "x" the form-feed question at the end,
// so a 60-line letter needs exactly one pause.
TEST_F(PrintingTest, SingleSheetOtherKeyGoesOnWithTheNextPage) {
  NumberLines(60);
  host.Press({"S", kEnter, kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  EXPECT_EQ(LinesAfterBreaks(), std::vector<int>{58});
  EXPECT_NE(host.printerBytes.find("L60\r\n"), std::string::npos);
}

// One entry of keysDuringRun is used for each letter line: nothing at L1, "a" at L2, Esc at L3.
// The opening blocks use none, and L3 has gone out before the answer counts. After "y" neither L4
// nor the closing follows.
TEST_F(PrintingTest, EscWhilePrintingAsksAndYStopsWithoutTheClosing) {
  NumberLines(5);
  host.keysDuringRun = {"", "a", kEsc};  // other keys are dropped
  std::string question;
  host.beforeKeyRead = [&] { question = host.Row(25); };
  host.Press({kEnter, "y"});
  EXPECT_EQ(Run(MenuCommand(2, 'F')), Next::EditLoop);
  EXPECT_EQ(TrimTrailingBlanks(question), "Stop printing (Y/N)?");
  EXPECT_EQ(host.printerBytes, kStart + kOpening + kCustomer + "L1\r\nL2\r\nL3\r\n");
  EXPECT_EQ(host.printRunsClosed, 1);
}

TEST_F(PrintingTest, EscWhilePrintingThenNGoesOn) {
  NumberLines(5);
  host.keysDuringRun = {kEsc};
  host.Press({kEnter, "n", "x"});
  Run(MenuCommand(2, 'F'));
  EXPECT_EQ(host.printerBytes,
            kStart + kOpening + kCustomer + "L1\r\nL2\r\nL3\r\nL4\r\nL5\r\n" + kClosing);
  // The display went on below the question's row.
  EXPECT_EQ(host.Text(5, 1, 2), "L5");
}

// Records take the same path as editor lines: trailing blanks are trimmed and the page rule
// applies. Breaks follow record 57 and then every 58th: 115, 173, 231 and 289. The next would be
// 347, past the last record. The first Enter ends the typed name and the second accepts the
// options.
TEST_F(PrintingTest, StoredLetterPrintsEveryRecordAndIgnoresTheEditor) {
  std::string file, expected;
  for (int i = 1; i <= 320; ++i) {
    file += "R" + std::to_string(i) + "  \r\n";
    expected += "R" + std::to_string(i) + "\r\n";
    if (i == 57 || i == 115 || i == 173 || i == 231 || i == 289) expected += "\x0c";
  }
  dir.Write("STORED.LET", file);
  SetLine(1, "Not this");
  host.Type("STORED.LET");
  host.Press({kEnter, kEnter, "x"});
  EXPECT_EQ(Run(MenuCommand(2, 'S')), Next::EditLoop);
  EXPECT_EQ(host.printerBytes, kStart + expected);
  EXPECT_EQ(host.Text(1, 1, 8), "Not this");
}

TEST_F(PrintingTest, EmptyStoredLetterNamePrintsTheEditorLetter) {
  SetLine(1, "Mine");
  host.Press({kEnter, kEnter, "x"});
  Run(MenuCommand(2, 'S'));
  EXPECT_EQ(host.printerBytes, kStart + "Mine\r\n");
}

// The hook creates the file while the retry row is on the screen, before Enter is taken, so the
// second try finds it. The test for an empty retryRow makes this happen once. The start string
// appears only once in the output, so a retry goes on with the same run.
TEST_F(PrintingTest, MissingStoredLetterOffersRetry) {
  host.Type("LATER.LET");
  host.Press({kEnter, kEnter});
  std::string retryRow;
  host.beforeKeyRead = [&] {
    if (host.Row(25).find("was not found") != std::string::npos && retryRow.empty()) {
      retryRow = TrimTrailingBlanks(host.Row(25));
      dir.Write("LATER.LET", "Found\r\n");
    }
  };
  host.Press({kEnter, "x"});
  EXPECT_EQ(Run(MenuCommand(2, 'S')), Next::EditLoop);
  EXPECT_EQ(retryRow, "LATER.LET was not found--Press <ENTER> to retry or <Esc> to abort");
  EXPECT_EQ(host.printerBytes, kStart + "Found\r\n");
}

// The printer is opened and gets the start string before the letter is looked for, so giving up
// here still leaves a run that has to be closed.
TEST_F(PrintingTest, MissingStoredLetterEscGivesUpAndClosesTheRun) {
  SetLine(1, "Mine");
  host.Type("NONE.LET");
  host.Press({kEnter, kEnter, kEsc});
  EXPECT_EQ(Run(MenuCommand(2, 'S')), Next::ResumeEditing);
  EXPECT_EQ(host.printerBytes, kStart);
  EXPECT_EQ(host.printRunsOpened, 1);
  EXPECT_EQ(host.printRunsClosed, 1);
  EXPECT_EQ(host.Text(1, 1, 4), "Mine");  // text area redrawn
}

TEST_F(PrintingTest, PrinterFailureReportsAndShowsTheLetterAgain) {
  SetLine(1, "Hello");
  // Writes count from 1. A text line goes out as one write, so none of "Hello" reaches the printer
  // when the third write fails.
  host.failNthPrinterWrite = 3;  // the first text line, after the two start bytes
  host.Press({kEnter, kEnter});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::ResumeEditing);
  EXPECT_EQ(host.Row(25).substr(0, 35), "ERROR IN LINE  32  ERROR NUMBER  25");
  EXPECT_EQ(host.printRunsClosed, 1);
  EXPECT_EQ(TrimTrailingBlanks(host.Row(1)), "Hello");  // the text area, not the run's echo
  EXPECT_EQ(host.KeysLeft(), 0u);
}

// Wherever a run fails, editing goes on with the screen showing the lines
// around the cursor, and the cursor where the screen shows it.
struct RunFailureCase {
  const char* name;
  int failingWrite;             // the n-th printer write fails (0: none)
  std::string failingCommand;   // the end of the run fails so ("": it does not)
  std::string pageBreak;        // control string 4
  std::vector<std::string> keys;  // the options, the form feed question, the reports
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunFailureCase. Without it a failing case would be shown as raw bytes of the struct.
void PrintTo(const RunFailureCase& c, std::ostream* os) { *os << c.name; }

class RunFailureTest : public PrintingTest, public ::testing::WithParamInterface<RunFailureCase> {};

// A run overwrites the text area with its echo, so a failure must bring back both the letter and
// the cursor. The test types one character afterwards and checks that the letter and the screen
// agree on where it went.
TEST_P(RunFailureTest, EditingGoesOnWhereTheScreenShows) {
  const RunFailureCase& c = GetParam();
  NumberLines(45);  // one page: no page break in the run
  // The view is set field by field, so editLine has to be filled from the current line by hand and
  // the text area redrawn. Otherwise the edit buffer and the screen would not match the new
  // position before the run starts.
  s.doc().view.topLine = 20;
  s.doc().view.currentLine = 25;
  s.doc().view.cursorColumn = 0;
  s.doc().view.editLine = s.doc().letter[25];
  RedrawTextArea(s.screen, s.doc().letter, s.doc().view);
  host.failNthPrinterWrite = c.failingWrite;
  if (!c.failingCommand.empty()) host.printerCommandFailure = {dos_error::kDeviceFault, c.failingCommand};
  if (!c.pageBreak.empty()) s.suite.printer.pageBreak = c.pageBreak;
  for (const auto& k : c.keys) host.Press(k);
  const Next next = Run(MenuCommand(2, 'P'));
  EXPECT_EQ(host.KeysLeft(), 0u);
  // Typed only after all the scripted keys are used up, so the Z cannot be taken by a dialog or a
  // report. Continue then goes on from the state the run returned, as the editor would.
  host.Type("Z");
  Continue(next);
  const Letter now = LetterWithEditLine(s.doc().letter, s.doc().view);
  EXPECT_EQ(now[25].substr(0, 1), "Z");  // typed on the line the screen shows it on
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(TrimTrailingBlanks(host.Row(row)), TrimTrailingBlanks(now[19 + row])) << "row " << row;
  EXPECT_EQ(CursorScreenRow(), 6);
  EXPECT_EQ(CursorScreenColumn(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Points, RunFailureTest,
    ::testing::Values(
        RunFailureCase{"TheStartString", 1, "", "", {kEnter, kEnter}},
        RunFailureCase{"ALineAfterTheEchoScrolled", 2 + 40, "", "", {kEnter, kEnter}},
        RunFailureCase{"TheFormFeedAfterTheRun", 2 + 45 + 1, "", "", {kEnter, "F", kEnter}},
        RunFailureCase{"AFormFeedOutOfRange", 0, "", "300", {kEnter, "F", kEnter}},
        RunFailureCase{"ThePrinterCommandAtTheEnd", 0, "lp: no such queue", "", {kEnter, "x", kEnter, kEnter}},
        RunFailureCase{"ACommandThatFailsAfterAFormFeed", 0, "exit status 1", "", {kEnter, "F", kEnter, kEnter}}),
    [](const auto& info) { return std::string(info.param.name); });

// The title follows the letter that is printed. The last run has the editor's name again, so
// printing a stored letter leaves the name of the open document alone.
TEST_F(PrintingTest, EachRunIsTitledWithTheNameOfTheLetterPrinted) {
  dir.Write("STORED.LET", "R1\r\n");
  s.doc().file.name = "BRIEF.LET";
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  host.Type("STORED.LET");
  host.Press({kEnter, kEnter, "x"});
  Run(MenuCommand(2, 'S'));
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  EXPECT_EQ(host.printRunTitles, (std::vector<std::string>{"BRIEF.LET", "STORED.LET", "BRIEF.LET"}));
}

// ---- A printer that makes the run wait.

TEST_F(PrintingTest, EscWhileThePrinterIsBusyAsksAndYStopsWithThePrinterError) {
  // The first write may ask up to three times whether to stop. The first ask finds no key and the
  // second finds Esc, so "y" ends the run after two asks. The three key reads are the options, the
  // question and the error report.
  SetLine(1, "Hello");
  host.printerBusyAsks = 3;
  host.keysDuringRun = {"", kEsc};
  std::vector<std::string> rows;
  host.beforeKeyRead = [&] { rows.push_back(TrimTrailingBlanks(host.Row(25))); };
  host.Press({kEnter, "y", "x"});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::ResumeEditing);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "Stop printing (Y/N)?");
  EXPECT_EQ(rows[2].substr(0, 35), "ERROR IN LINE  32  ERROR NUMBER  25");
  EXPECT_EQ(host.printerStopsAsked, 2);
  EXPECT_EQ(host.printerBytes, "");  // stopped while the first byte waited
  EXPECT_EQ(host.printRunsClosed, 1);
  EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(PrintingTest, ABusyPrinterGoesOnWhenTheAnswerIsNo) {
  SetLine(1, "Hello");
  host.printerBusyAsks = 1;
  // Three writes wait, the line's own look at the keys, then the end of the
  // run waits and finds Esc.
  host.keysDuringRun = {"", "", "", "", kEsc};
  std::vector<std::string> rows;
  host.beforeKeyRead = [&] { rows.push_back(TrimTrailingBlanks(host.Row(25))); };
  host.Press({kEnter, "x", "n"});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::EditLoop);
  EXPECT_EQ(host.printerBytes, kStart + "Hello\r\n");
  // Three writes and the end of the run make four asks. The look at the keys after the line takes
  // an entry of keysDuringRun but is not an ask by the printer.
  EXPECT_EQ(host.printerStopsAsked, 4);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "Stop printing (Y/N)?");  // over the notice, not the answered question
  EXPECT_EQ(host.KeysLeft(), 0u);
}

// The command's result is known only when the run is closed, so the failure comes after the
// form-feed question. The reads are the options, that question, the report, and the command's own
// message, which gets a row and a key press of its own.
TEST_F(PrintingTest, AFailingPrinterCommandShowsItsFirstErrorLineAfterTheReport) {
  SetLine(1, "Hello");
  host.printerCommandFailure = {dos_error::kDeviceFault, "lp: The printer or class does not exist."};
  std::vector<std::string> rows;
  host.beforeKeyRead = [&] { rows.push_back(TrimTrailingBlanks(host.Row(25))); };
  host.Press({kEnter, "x", kEnter, "x"});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::ResumeEditing);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2], "ERROR IN LINE  32  ERROR NUMBER  25 printer failed " + kPressEnterText);
  EXPECT_EQ(rows[3], "lp: The printer or class does not exist. " + kPressEnterText);
  EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(PrintingTest, AStoredLetterThatIsNoFileOffersTheRetryRow) {
  // An ordinary open for reading waits on a FIFO that has no writer, and none is started here, so
  // the test could hang if the letter were opened that way. The name exists, so the row says
  // "cannot be read" and not "was not found".
  ASSERT_EQ(mkfifo((dir.path() / "PIPE.LET").c_str(), 0600), 0);
  host.Type("PIPE.LET");
  std::string retryRow;
  host.beforeKeyRead = [&] {
    if (host.Row(25).find("--Press <ENTER> to retry") != std::string::npos) retryRow = TrimTrailingBlanks(host.Row(25));
  };
  host.Press({kEnter, kEnter, kEsc});
  EXPECT_EQ(Run(MenuCommand(2, 'S')), Next::ResumeEditing);
  EXPECT_EQ(retryRow, "PIPE.LET cannot be read--Press <ENTER> to retry or <Esc> to abort");
  EXPECT_EQ(host.printerBytes, kStart);
}

TEST_F(PrintingTest, AStoredLetterLargerThanTheByteLimitPrintsEveryRecord) {
  // The limit is on one line, not on the letter: 1.2 MB of records all print.
  std::string file;
  const std::string filler(90, 'x');
  for (int i = 1; i <= 12000; ++i) file += "R" + std::to_string(i) + " " + filler + "\r\n";
  ASSERT_GT(file.size(), 1u << 20);
  dir.Write("LONG.LET", file);
  host.Type("LONG.LET");
  host.Press({kEnter, kEnter, "x"});
  EXPECT_EQ(Run(MenuCommand(2, 'S')), Next::EditLoop);
  std::string printed = host.printerBytes.substr(kStart.size());
  // The page rule adds form feeds that are not in the file, so they are taken out before the sizes
  // and the contents are compared.
  std::erase(printed, '\x0c');
  EXPECT_EQ(printed.size(), file.size());
  // Compared inside EXPECT_TRUE so that a failure does not print both strings, which are more than
  // a megabyte each.
  EXPECT_TRUE(printed == file);
}

TEST_F(PrintingTest, AStoredLineThatNeverEndsIsCutAtTheByteLimit) {
  dir.Write("HUGE.LET", "first\r\n");
  // Growing the file fills it with zero bytes that need not take up disk space, so a 4 GiB letter
  // is cheap to make. Reading it whole into memory would not be.
  std::filesystem::resize_file(dir.path() / "HUGE.LET", std::uintmax_t{4} << 30);
  host.Type("HUGE.LET");
  host.Press({kEnter, kEnter, "x"});
  EXPECT_EQ(Run(MenuCommand(2, 'S')), Next::EditLoop);
  // The zero bytes after "first" are one line, cut at the byte limit, where
  // the reading stops.
  EXPECT_EQ(host.printerBytes.size(), kStart.size() + 7 + (1u << 20) + 2);
  EXPECT_EQ(host.printerBytes.substr(0, kStart.size() + 7), kStart + "first\r\n");
}

// The order of the cases matters: the empty answer keeps the 200 set by the case before it. Text
// that is no number gives 0, and 65.6 is rounded to 66.
TEST_F(PrintingTest, PageLengthTakesAnyNumberAndKeepsOnEmpty) {
  for (const auto& [typed, expected] :
       std::vector<std::pair<std::string, int>>{{"200", 200}, {"", 200}, {"0", 0}, {"x", 0}, {"65.6", 66}}) {
    host.Type(typed);
    host.Press(kEnter);
    EXPECT_EQ(Run(MenuCommand(2, 'L')), Next::RunMenu);
    EXPECT_EQ(s.session.print.pageLength, expected) << typed;
  }
  EXPECT_EQ(host.Text(25, 1, 52), "Enter the page length (Standard paper is 66 lines)->");
}

// ---- Where runs go, rendered pages and the preview.

TEST_F(PrintingTest, AfterEveryRunTheMessageRowSaysWhereItWentUntilTheNextKey) {
  using Where = platform::PrintReport::Where;
  struct Case {
    bool rendered;
    Where where;
    std::string target;
    // How many lines hold "Hello", each 7 bytes with its CR LF. One line and the two start bytes
    // make 9; 312 lines make 2,184 + 2, plus 5 form feeds at the page breaks, 2,191 in all.
    int lines;
    std::string said;
  };
  // A name too long for the row loses its middle, so the start of the path and the file name stay
  // readable. In the case with 80 d's the parts are 18 + 10 + 19 + 3 + 19 + 10 = 79 characters,
  // the most that the row may take.
  const Case cases[] = {
      {false, Where::kFile, "LPT1.PRN", 1, "Sent 9 bytes to LPT1.PRN"},
      {false, Where::kFile, "/dev/usb/lp0", 312, "Sent 2,191 bytes to /dev/usb/lp0"},
      {false, Where::kCommand, "lp -o raw", 1, "Sent 9 bytes to |lp -o raw"},
      {true, Where::kPdfFile, "/home/ann/letters/BRIEF.pdf", 70, "Printed 2 pages to /home/ann/letters/BRIEF.pdf"},
      {true, Where::kPdfFile, "/home/ann/" + std::string(80, 'd') + "/BRIEF.pdf", 1,
       "Printed 1 page to /home/ann/" + std::string(19, 'd') + "..." + std::string(19, 'd') + "/BRIEF.pdf"},
      {true, Where::kCups, "office", 1, "Printed 1 page to CUPS queue office"},
      {true, Where::kCups, "", 1, "Printed 1 page to CUPS' default queue"},
  };
  for (const Case& c : cases) {
    host.printerBytes.clear();
    host.printerSetup.rendered = c.rendered;
    host.printerWhere = c.where;
    host.printerTarget = c.target;
    // The letter is kept between the cases, so all 312 lines are written each time; the empty ones
    // remove what a longer case left behind.
    for (int i = 1; i <= 312; ++i) SetLine(i, i <= c.lines ? "Hello" : "");
    std::vector<std::string> rows;
    host.beforeKeyRead = [&] { rows.push_back(TrimTrailingBlanks(host.Row(25))); };
    // Raw runs are asked about the form feed first; a PDF's page ends anyway.
    host.Press(kEnter);
    if (!c.rendered) host.Press("x");
    EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::EditLoop) << c.said;
    EXPECT_EQ(host.KeysLeft(), 0u) << c.said;
    ASSERT_EQ(rows.size(), c.rendered ? 1u : 2u) << c.said;
    if (!c.rendered) {
      EXPECT_EQ(rows[1], "Press [F] for FormFeed or any key to continue");
    }
    // The message stays while editing goes on; the next key brings the status line back.
    const std::string said = TrimTrailingBlanks(host.Row(25));
    EXPECT_EQ(said, c.said);
    EXPECT_LE(said.size(), 79u);
    Keys({kDown});
    EXPECT_TRUE(StatusLineShown(s.screen)) << c.said;
    EXPECT_EQ(StatusRow().substr(0, 5), "<Esc>") << c.said;
    if (c.lines == 312) {
      EXPECT_EQ(host.printerBytes.size(), 2191u);
    }
  }
}

// ---- While a rendered run's pages are made.

// Every cell's character and attribute, and the cursor.
std::string Picture(const platform::ScriptedPlatform& host) {
  // Joins the whole screen into one string, so that two states can be compared at once and a
  // leftover color or a moved cursor shows up as well as wrong text.
  std::ostringstream picture;
  for (int row = 1; row <= host.ScreenRows(); ++row) {
    picture << host.Row(row) << "|";
    for (int column = 1; column <= 80; ++column) picture << host.Attribute(row, column) << ",";
    picture << "\n";
  }
  picture << "cursor " << host.Cursor().row << "," << host.Cursor().column;
  return picture.str();
}

TEST_F(PrintingTest, WhileThePdfIsMadeRow25SaysWhichPageAndAfterwardsTheScreenIsAsWithout) {
  host.printerSetup.rendered = true;
  for (int i = 1; i <= 70; ++i) SetLine(i, "Line " + std::to_string(i));
  host.Press(kEnter);
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::EditLoop);
  // Taken from a run without progress counts, before renderProgress is set, so it shows how the
  // screen must look once the progress text is gone.
  const std::string without = Picture(host);

  host.renderProgress = {{0, 340}, {11, 340}, {339, 340}, {340, 340}};
  std::vector<std::string> rows;
  std::vector<std::pair<int, int>> cursors;
  host.whileRendering = [&] {
    rows.push_back(host.Row(25));
    cursors.emplace_back(host.Cursor().row, host.Cursor().column);
  };
  host.Press(kEnter);
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::EditLoop);
  const auto padded = [](const std::string& text) { return text + std::string(80 - text.size(), ' '); };
  // The counts are pages finished, and the row names the page being made: 0 finished shows page 1
  // and 11 shows page 12. At 340 of 340 the number stays at 340 instead of going one past the end.
  // Padding to 80 columns makes sure that each text covers the whole row.
  EXPECT_EQ(rows, (std::vector<std::string>{padded("Making the PDF: page 1 of 340 (Esc stops)"),
                                            padded("Making the PDF: page 12 of 340 (Esc stops)"),
                                            padded("Making the PDF: page 340 of 340 (Esc stops)"),
                                            padded("Making the PDF: page 340 of 340 (Esc stops)")}));
  // The cursor stays where the run's echo left it.
  for (const auto& cursor : cursors) EXPECT_EQ(cursor, cursors.front());
  EXPECT_EQ(Picture(host), without);
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Printed 2 pages to /home/ann/letters/LETTER.pdf");
  EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(PrintingTest, EscWhileThePdfIsMadeAsksAndYStopsItNGoesOnWithTheProgress) {
  struct Case {
    std::string answer;
    std::vector<std::string> rows;   // row 25 after each count
    std::vector<std::string> asked;  // how row 25 begins at each key read after the options
  };
  const Case cases[] = {
      {"y",
       {"Making the PDF: page 1 of 3 (Esc stops)"},
       {"Stop printing (Y/N)?", "ERROR IN LINE  32  ERROR NUMBER  25",
        "the PDF run was stopped Press <ENTER> to Continue!"}},
      {"n",
       {"Making the PDF: page 1 of 3 (Esc stops)", "Making the PDF: page 2 of 3 (Esc stops)",
        "Making the PDF: page 3 of 3 (Esc stops)"},
       {"Stop printing (Y/N)?"}},
  };
  for (const Case& c : cases) {
    SetLine(1, "Hello");
    host.printerSetup.rendered = true;
    host.renderProgress = {{0, 3}, {1, 3}, {2, 3}};
    std::vector<std::string> rows, asked;
    host.whileRendering = [&] { rows.push_back(TrimTrailingBlanks(host.Row(25))); };
    // The line's own look at the keys, then Esc at the first count.
    host.keysDuringRun = {"", kEsc};
    host.Press({kEnter, c.answer});
    if (c.answer == "y") host.Press({kEnter, kEnter});  // the error report and its reason
    host.beforeKeyRead = [&] {
      // Leaves out the read at the options dialog. For "y" four keys are queued and three rows
      // expected, so the first read, with four keys left, is skipped and the next three are kept;
      // for "n" it is two keys and one row.
      if (host.KeysLeft() <= c.asked.size()) asked.push_back(TrimTrailingBlanks(host.Row(25)));
    };
    EXPECT_EQ(Run(MenuCommand(2, 'P')), c.answer == "y" ? Next::ResumeEditing : Next::EditLoop) << c.answer;
    EXPECT_EQ(rows, c.rows) << c.answer;
    ASSERT_EQ(asked.size(), c.asked.size()) << c.answer;
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i].substr(0, c.asked[i].size()), c.asked[i]);
    EXPECT_EQ(host.KeysLeft(), 0u) << c.answer;
    if (c.answer == "n") {
      EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Printed 1 page to /home/ann/letters/LETTER.pdf");
    }
    // The hook holds references to variables of this turn of the loop, so it is taken off before
    // they go out of scope.
    host.beforeKeyRead = nullptr;
    host.keysDuringRun.clear();
  }
}

// The PDF takes the letter's name with its extension replaced, or LETTER when there is no name, in
// the letter directory. A name that already has a full path keeps it, and one without an extension
// gets .pdf added. The second run shows that the letterhead choice holds for one run only.
TEST_F(PrintingTest, TheRunNamesItsLettersPdfAndItsLetterhead) {
  s.suite.letterDirectory = "C:\\LETTERS\\";
  s.doc().file.name = "BRIEF.LET";
  host.Press({"l", kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  s.doc().file.name = "";
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  s.doc().file.name = "/home/ann/notes";
  host.Press({kEnter, "x"});
  Run(MenuCommand(2, 'P'));
  ASSERT_EQ(host.printJobs.size(), 3u);
  EXPECT_EQ(host.printJobs[0].letterPdf, "C:\\LETTERS\\BRIEF.pdf");
  EXPECT_TRUE(host.printJobs[0].letterhead);
  EXPECT_EQ(host.printJobs[1].letterPdf, "C:\\LETTERS\\LETTER.pdf");
  EXPECT_FALSE(host.printJobs[1].letterhead);
  EXPECT_EQ(host.printJobs[2].letterPdf, "/home/ann/notes.pdf");
}

TEST_F(PrintingTest, AFormLetterMarksItsDateSenderAndCustomerLines) {
  using platform::print::LinePart;
  host.Press({"3", kEnter, "x"});
  Run(MenuCommand(2, 'F'));
  std::vector<std::pair<LinePart, std::string>> parts;
  // begin and end are byte positions in the printed run, with end just past the part. Each mark
  // covers one whole line, including its indent and CR LF; blank lines and the salutation are not
  // marked.
  for (const platform::print::PartMark& mark : host.printerParts)
    parts.emplace_back(mark.part, host.printerBytes.substr(mark.begin, mark.end - mark.begin));
  std::vector<std::pair<LinePart, std::string>> expected{{LinePart::kDate, "   DATE OF LETTER\r\n"}};
  for (int i = 0; i < 5; ++i) expected.emplace_back(LinePart::kSender, "   YOUR NAME AND ADDRESS HERE\r\n");
  for (int i = 0; i < 5; ++i) expected.emplace_back(LinePart::kCustomer, "   CUSTOMER'S NAME AND ADDRESS HERE\r\n");
  EXPECT_EQ(parts, expected);
}

TEST_F(PrintingTest, VShowsTheRunsPagesAsTheyWillBeLaidOutAndPrintsNothing) {
  host.printerSetup.rendered = true;
  for (int i = 1; i <= 70; ++i) SetLine(i, "Line " + std::to_string(i) + " of the letter, long enough to fill a line");
  std::vector<std::vector<std::string>> screens;
  std::vector<int> paper;  // the attributes of row 1 at the sheet's edges, on page 1
  // The hook runs before the key is taken, so screens[i] is what was shown when key i was pressed:
  // 0 is the options, 1 to 5 the preview, and 6 the options again. That is why the attributes of
  // page 1 are read when the second screen is stored.
  host.beforeKeyRead = [&] {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(host.Row(r));
    screens.push_back(rows);
    if (screens.size() == 2) paper = {host.Attribute(1, 23), host.Attribute(1, 24), host.Attribute(1, 57), host.Attribute(1, 58)};
  };
  host.Press({"v", kPgDn, kPgDn, kPgUp, "x", kEsc, kEsc});
  EXPECT_EQ(Run(MenuCommand(2, 'P')), Next::ResumeEditing);
  EXPECT_EQ(host.printRunsOpened, 0);
  EXPECT_EQ(host.printerBytes, "");
  ASSERT_EQ(screens.size(), 7u);
  // The sheet: 34 columns of A4 in the middle of the 80, the text inside its
  // margins, blank rows above and below.
  const std::vector<std::string>& page1 = screens[1];
  EXPECT_EQ(TrimTrailingBlanks(page1[24]), "Page 1 of 2  [PgDn]/[PgUp]=Page  [Esc]=Back to the options");
  EXPECT_EQ(page1[0], std::string(80, ' '));
  // Columns count from 1 here, so the sheet covers 24 to 57, which is 34 columns with 23 on each
  // side. In the row strings, which count from 0, the sheet starts at index 23.
  EXPECT_EQ(paper, (std::vector<int>{s.screen.palette.TextAttribute(), 0x70, 0x70, s.screen.palette.TextAttribute()}));
  EXPECT_EQ(page1[1].substr(23, 4), "    ");  // the left margin
  EXPECT_EQ(page1[1].substr(27, 2), "Ln");     // "Line 1 ...", a character a cell
  EXPECT_EQ(page1[1].substr(48), std::string(32, ' '));
  EXPECT_EQ(page1[22], std::string(80, ' '));  // the bottom margin
  // PgDn: page 2, numbered; PgDn again stays there; PgUp goes back.
  EXPECT_EQ(TrimTrailingBlanks(screens[2][24]).substr(0, 11), "Page 2 of 2");
  EXPECT_NE(screens[2][0].find("-2"), std::string::npos);
  EXPECT_EQ(TrimTrailingBlanks(screens[3][24]).substr(0, 11), "Page 2 of 2");
  EXPECT_EQ(TrimTrailingBlanks(screens[4][24]).substr(0, 11), "Page 1 of 2");
  // Other keys are left alone; Esc goes back to the options, the letter shown again.
  EXPECT_EQ(TrimTrailingBlanks(screens[5][24]).substr(0, 11), "Page 1 of 2");
  EXPECT_EQ(TrimTrailingBlanks(screens[6][23]), "Space to Tab Right:  1   Single Sheet: NO   Letterhead: NO");
  EXPECT_EQ(screens[6][0].substr(0, 6), "Line 1");
}

TEST_F(PrintingTest, ThePreviewFollowsTheOptionsAndRawRunsHaveNone) {
  host.printerSetup.rendered = true;
  host.printerSetup.layout.layout = platform::print::Layout::kWindow;
  SetLine(1, "Text");
  std::vector<std::string> rows;
  host.beforeKeyRead = [&] {
    std::string all;
    for (int r = 1; r <= 24; ++r) all += host.Row(r) + "\n";
    rows.push_back(all);
  };
  host.Press({"v", kEsc, kEsc});
  Run(MenuCommand(2, 'F'));
  // The reads are "v" at the options, Esc in the preview and Esc back at the options, so rows[1]
  // is the preview.
  ASSERT_EQ(rows.size(), 3u);
  // The address in the window: rows 5 and 6 of 24 at 45 to 90 mm of 297.
  const std::vector<std::string> page = [&] {
    std::vector<std::string> out;
    std::istringstream in(rows[1]);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }();
  // 24 rows of 12.4 mm: the sender from 20 mm (row 1), the return line at
  // 61 mm (row 4), the address from 62.7 mm in the window (rows 5 and 6),
  // the date at 98.5 mm (row 7), each from the left margin (column 28).
  ASSERT_EQ(page.size(), 24u);
  std::string firsts;
  for (int r = 0; r < 9; ++r) firsts += page[static_cast<std::size_t>(r)][27];
  // Character r is column 28 of screen row r + 1: a blank, four rows of the sender's Y, two of the
  // customer's C, a blank, and the D of the date.
  EXPECT_EQ(firsts, " YYYYCC D");
  // On a raw printer V is just another key.
  host.printerSetup.rendered = false;
  rows.clear();
  host.Press({"v", kEsc});
  Run(MenuCommand(2, 'P'));
  // Two reads mean that "v" opened no preview: both keys went to the options dialog, and at the
  // second the letter's text was still on row 1.
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].substr(0, 4), "Text");
}

}  // namespace
}  // namespace quarlo::testing
