// The help viewer: paging and its labels, the single and status pages, the
// character count, short and missing help files, and the shipped QUARLO.DOC.

#include "tests/unit/editor_fixture.h"

#include "data/help_text/help_doc_builder.h"
#include "editor/commands/help_viewer.h"
#include "editor/files/help_file.h"
#include "editor/text/numbers.h"

namespace quarlo::testing {
namespace {

// Runs the help viewer on a scripted host and checks what it put on the screen. A test writes a
// help file into its own directory, queues the keys and sets a hook that copies screen text,
// colours and tone counts just before a key is read, since the prompt row is blank again once the
// viewer returns. Help() then runs the viewer to its end and the copies are compared. Generated
// files whose rows name their own record and row tell which page was shown. The last tests check
// the shipped QUARLO.DOC and its builder without an editor.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A help file whose record n, row j reads "R<n>.<j>".
std::string NumberedHelpFile(int records) {
  std::string doc;
  for (int n = 1; n <= records; ++n)
    for (int j = 0; j < 8; ++j) {
      std::string row = "R" + std::to_string(n) + "." + std::to_string(j);
      // Rows are joined without line ends, so only the position of a byte says which row it
      // belongs to; an unpadded row would shift the rows after it.
      row.resize(kHelpRowLength, ' ');
      doc += row;
    }
  return doc;
}

class HelpTest : public EditorTest {
 protected:
  TempDir dir;
  void SetUp() override {
    // The files shipped with the program, as the terminal host finds them.
    host.dataDirectory = QUARLO_SOURCE_DATA_DIR "/";
    StartEditing();
  }
  // Row 13 holds row 0 of the record, so row 20 holds its row 7. Six characters fit the longest
  // marker, such as "R12.7", and the blank after it.
  std::string PageText(int row = 13) const { return host.Text(row, 9, 6); }
  std::string Label() const { return host.Text(22, 68, 6); }
  int Tones() const { return static_cast<int>(host.tones.size()); }
  // Returns only when the view is left, so the queued keys must end with one that leaves it.
  Next Help(HelpView view = HelpView::Pages) {
    return ShowHelp(s.screen, host, host, s.suite, s.doc().letter, {s.doc().file, s.session.modes, s.session.print},
                    view);
  }
};

TEST_F(HelpTest, PagerStepsPicksAndSoundsAtTheEnds) {
  dir.Write("QUARLO.DOC", NumberedHelpFile(12));
  struct Seen {
    std::string text, label;
    int tones;
  };
  std::vector<Seen> seen;
  int pageAttribute = 0, labelAttribute = 0;
  std::string prompt;
  // Entry i is the screen before key i is taken, so it shows the effect of key i-1. Seven keys
  // give seven entries, and Esc ends the view without another read.
  host.beforeKeyRead = [&] {
    seen.push_back({PageText(), Label(), Tones()});
    pageAttribute = host.Attribute(13, 9);
    labelAttribute = host.Attribute(22, 68);
    prompt = host.Text(25, 1, 69);
  };
  host.Press({"-", "+", "9", "+", Alt('b'), "x", kEsc});
  EXPECT_EQ(Help(), Next::RunMenu);
  // The label is one less than the record: "Page 9" shows record 10. Records 11 and 12 of the file
  // are not reached by "+".
  const std::vector<std::tuple<std::string, std::string, int>> expected = {
      {"R1.0  ", "Page 0", 0},   // the pager starts on the page numbered 0
      {"R1.0  ", "Page 0", 1},   // - there: tone, same page
      {"R2.0  ", "Page 1", 1},   // +
      {"R10.0 ", "Page 9", 1},   // 9
      {"R10.0 ", "Page 9", 2},   // + on the last page: tone
      {"R1.0  ", "Page 0", 3},   // Alt-B: tone for its 0, then its scan code 30h is "0"
      {"R1.0  ", "Page 0", 4},   // any other key: tone only
  };
  // Must stop the test on a mismatch, because the loop indexes seen by the size of expected.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].text, std::get<0>(expected[i])) << i;
    EXPECT_EQ(seen[i].label, std::get<1>(expected[i])) << i;
    EXPECT_EQ(seen[i].tones, std::get<2>(expected[i])) << i;
  }
  EXPECT_EQ(prompt, kHelpPrompt);
  EXPECT_EQ(pageAttribute, 0x70);
  EXPECT_EQ(labelAttribute, 0x70);
}

TEST_F(HelpTest, SinglePageShowsRecordElevenUntilAKey) {
  dir.Write("QUARLO.DOC", NumberedHelpFile(12));
  std::string row25, text, label;
  host.beforeKeyRead = [&] { row25 = host.Text(25, 1, 79), text = PageText(20), label = Label(); };
  host.Press("q");
  EXPECT_EQ(Help(HelpView::Summary), Next::RunMenu);
  // Row 20 is the last row of the page, so this is row 7 of record 11.
  EXPECT_EQ(text, "R11.7 ");
  EXPECT_EQ(label, "Page 0");
  EXPECT_EQ(TrimTrailingBlanks(row25), kPressEnterText);
  // The view used up the key that closed it; a key left over would go on to the menu.
  EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(HelpTest, BackInTheMenuNoHelpKeyIsAskedFor) {
  dir.Write("QUARLO.DOC", NumberedHelpFile(12));
  const struct {
    HelpView view;
    std::string key;
  } cases[] = {{HelpView::Pages, kEsc}, {HelpView::Summary, "q"}, {HelpView::Status, kEnter}};
  // All three views run on one screen, so a prompt left behind by any of them would show in row
  // 25.
  for (const auto& c : cases) {
    host.Press(c.key);
    EXPECT_EQ(Help(c.view), Next::RunMenu);
    EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "") << static_cast<int>(c.view);
    EXPECT_EQ(host.Attribute(25, 1), s.screen.palette.current.message);
  }
}

TEST_F(HelpTest, ShortOrOddHelpFileReadsBlanksBeyondItsEnd) {
  std::string doc = NumberedHelpFile(2);
  // Two records are 16 rows of 63 bytes, 1008 in all. Taking off 446 leaves 562: the 504 of record
  // 1 and 58 more.
  doc.resize(doc.size() - 63 * 7 - 5);  // record 2 keeps 58 bytes of its first row
  dir.Write("QUARLO.DOC", doc);
  std::vector<std::string> rows;
  // Joins two rows, so the cut row and the wholly absent one below it are checked together.
  host.beforeKeyRead = [&] { rows.push_back(host.Text(13, 9, 63) + host.Text(14, 9, 63)); };
  // "1" shows the cut record 2, and "5" a record wholly past the end. rows[0] is page 0, seen
  // before either key.
  host.Press({"1", "5", kEsc});
  Help();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(TrimTrailingBlanks(rows[1]), "R2.0");
  EXPECT_EQ(TrimTrailingBlanks(rows[2]), "");
}

TEST_F(HelpTest, MissingHelpFileIsCreatedEmptyWhenNoneIsShipped) {
  // Nothing creates this directory, so the search finds no shipped copy either.
  host.dataDirectory = dir.path().string() + "/shipped/";
  host.Press(kEsc);
  EXPECT_EQ(Help(), Next::RunMenu);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "QUARLO.DOC"));
  EXPECT_EQ(dir.Read("QUARLO.DOC"), "");
  EXPECT_EQ(TrimTrailingBlanks(host.Text(13, 9, 63)), "");
}

TEST_F(HelpTest, TheHelpDirectoryIsLookedInFirstThenHereThenTheShippedCopy) {
  namespace fs = std::filesystem;
  const std::string shipped = dir.path().string() + "/shipped/";
  fs::create_directories(shipped);
  // The shipped copy keeps the plain "R1.0", while the others get their path written into row 0,
  // so the page shows which file was read.
  std::ofstream(shipped + "QUARLO.DOC", std::ios::binary) << NumberedHelpFile(1);
  host.dataDirectory = shipped;
  fs::create_directories(dir.path() / "HELP");
  const struct {
    const char* name;
    std::vector<std::string> present;  // where a QUARLO.DOC lies
    std::string shown;                 // what page 0 shows
  } cases[] = {
      {"in the help directory", {"HELP/QUARLO.DOC", "QUARLO.DOC"}, "R1.0 in HELP/QUARLO.DOC"},
      {"not there: the current directory's", {"QUARLO.DOC"}, "R1.0 in QUARLO.DOC"},
      {"nowhere but shipped", {}, "R1.0"},
  };
  s.suite.helpDirectory = "HELP/";
  std::string shown;
  host.beforeKeyRead = [&] { shown = TrimTrailingBlanks(host.Text(13, 9, 63)); };
  for (const auto& c : cases) {
    // Removing a file that is not there is no error, so each case can start by clearing both
    // places.
    fs::remove(dir.path() / "HELP/QUARLO.DOC");
    fs::remove(dir.path() / "QUARLO.DOC");
    for (const std::string& where : c.present) {
      const std::string label = "R1.0 in " + where;
      // Replaces as many characters as it inserts, which keeps the row at its fixed length.
      dir.Write(where, NumberedHelpFile(1).replace(0, label.size(), label));
    }
    host.Press(kEsc);
    EXPECT_EQ(Help(), Next::RunMenu) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    // Nothing is made in the suite's directory while a help file is found.
    EXPECT_EQ(fs::exists(dir.path() / "HELP/QUARLO.DOC"), c.present.size() == 2) << c.name;
  }
  // None at all: the help directory gets the empty file, as the open makes it.
  fs::remove(shipped + "QUARLO.DOC");
  fs::remove(dir.path() / "QUARLO.DOC");
  host.Press(kEsc);
  EXPECT_EQ(Help(), Next::RunMenu);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(dir.Read("HELP/QUARLO.DOC"), "");
}

TEST_F(HelpTest, StatusPageFillsTheShippedLabelsWithDefaults) {
  // No help file here: the shipped QUARLO.DOC is shown.
  SetLine(1, "0123456789");
  std::vector<std::string> rows;
  int valueAttribute = 0, labelAttribute = 0;
  host.beforeKeyRead = [&] {
    // Up to the help window's right frame.
    for (int r = 13; r <= 20; ++r) rows.push_back(TrimTrailingBlanks(host.Text(r, 9, 66)));
    rows.push_back(TrimTrailingBlanks(host.Text(25, 1, 79)));
    // Column 29 is the first digit of the wrap width: the label starts at column 9, and its 18
    // characters and two blanks come before the value.
    valueAttribute = host.Attribute(15, 29);
    labelAttribute = host.Attribute(15, 9);
  };
  host.Press(kEnter);
  EXPECT_EQ(Help(HelpView::Status), Next::RunMenu);
  // Eight window rows and row 25 make nine, so the hook ran for exactly one key read.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], "Letter name ......                  Characters used ...  11");
  EXPECT_EQ(rows[2], "Word wrap width ..  70              Last line used ....  1");
  EXPECT_EQ(rows[4], "Format width .....  70              Character set .....  CP437");
  EXPECT_EQ(rows[5], "                                    Line ends .........  CR LF");
  EXPECT_EQ(rows[6], "Page length ......  66              Room left .........  24638");
  EXPECT_EQ(rows[8], kPressEnterText);
  EXPECT_EQ(valueAttribute, 10);
  EXPECT_EQ(labelAttribute, 0x70);
}

TEST_F(HelpTest, StatusPageShowsTheLetterName) {
  s.doc().file.name = "MYLETTER.TXT";
  std::string row13;
  // The name starts at column 28, one column before the numbers, and 12 is the whole length of
  // "MYLETTER.TXT".
  host.beforeKeyRead = [&] { row13 = host.Text(13, 28, 12); };
  host.Press(kEnter);
  Help(HelpView::Status);
  EXPECT_EQ(row13, "MYLETTER.TXT");
}

TEST_F(HelpTest, CharacterCountIsTextPlusOnePerLine) {
  struct Case {
    std::vector<std::pair<int, std::string>> lines;
    int count;
  };
  const std::vector<Case> cases = {
      {{}, 0},
      {{{1, "0123456789"}}, 11},
      {{{3, "abc  "}}, 2 + 3 + 1},
      {{{1, std::string(79, 'x')}}, 80},
  };
  for (const Case& c : cases) {
    // The letter is shared by the cases, so lines from the case before must be blanked first.
    for (int i = 1; i <= kLineCapacity; ++i) s.doc().letter.SetLine(i, kBlankLine);
    for (const auto& [n, text] : c.lines) SetLine(n, text);
    EXPECT_EQ(CountLetterCharacters(s.doc().letter), c.count);
  }
}

TEST(HelpDocTest, ShippedFileIsTheGeneratedText) {
  const std::string source = ReadFile(QUARLO_SOURCE_DATA_DIR "/help_text/quarlo_doc.txt");
  const std::string shipped = ReadFile(QUARLO_SOURCE_DATA_DIR "/QUARLO.DOC");
  // ReadFile gives an empty string for a file it cannot open, so this catches a wrong path before
  // the comparison.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(shipped.size(), 12u * kHelpRecordLength);
  // Compares inside EXPECT_TRUE, so a failure prints the hint and not the text of both files.
  EXPECT_TRUE(help_doc::BuildHelpDoc(source) == shipped)
      << "data/QUARLO.DOC is stale: cmake --build build -t help_doc";
}

TEST(HelpDocTest, BuilderRefusesTextThatDoesNotFit) {
  // 64 characters are one more than a row holds. The next two texts have nine rows where a record
  // holds eight, and a first record that is not numbered 1.
  const std::string longRow = "=== 1\n" + std::string(64, 'x') + "\n";
  EXPECT_THROW(help_doc::BuildHelpDoc(longRow), std::runtime_error);
  EXPECT_THROW(help_doc::BuildHelpDoc("=== 1\n1\n2\n3\n4\n5\n6\n7\n8\n9\n"), std::runtime_error);
  EXPECT_THROW(help_doc::BuildHelpDoc("=== 2\n"), std::runtime_error);
}

}  // namespace
}  // namespace quarlo::testing
