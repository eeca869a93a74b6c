// The settings file at start and the modern keys against the classic ones,
// on the scripted host.

#include <filesystem>
#include <fstream>

#include "tests/unit/editor_fixture.h"

#include "editor/commands/search_replace.h"

namespace quarlo::testing {
namespace {

std::string Rep(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

struct KeysCase {
  const char* name;
  bool modern;
  bool insert;
  int line, column;
  std::vector<std::string> before;  // lines from `line - 1` on
  std::vector<std::string> keys;
  std::vector<std::string> after;
  int cursorLine, cursorColumn;
  bool boundary;  // the boundary warning's tone sounded
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class ModernKeysTest : public EditorTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ModernKeysTest, EditsAsTheKeysSettingSays) {
  const KeysCase& c = GetParam();
  StartEditing();
  s.session.preferences.modernKeys = c.modern;
  // Insert or overtype is chosen through the host's keyboard flag, as a user's Ins key would do
  // it, not through the session's modes.
  host.SetKeyboardFlags(c.insert ? platform::kInsertFlag : 0);
  for (std::size_t i = 0; i < c.before.size(); ++i) SetLine(c.line - 1 + static_cast<int>(i), c.before[i]);
  s.doc().view.currentLine = c.line;
  s.doc().view.cursorColumn = c.column;
  // `editLine` is the working copy of the current line. Since the cursor is placed by hand, the
  // copy has to be loaded by hand too, after the lines are set, or the keys would act on other
  // text.
  s.doc().view.editLine = s.doc().letter[c.line];
  // The check at the end asks whether any tone sounded at all, so tones from the start or the
  // setup must not be left in the list.
  host.tones.clear();
  for (const std::string& k : c.keys) host.Press(k);
  Continue();
  // Text typed on the current line stays in `editLine` until a move stores it, so it is put back
  // before the letter is compared.
  s.doc().letter.SetLine(s.doc().view.currentLine, s.doc().view.editLine);
  for (std::size_t i = 0; i < c.after.size(); ++i) {
    const int n = c.line - 1 + static_cast<int>(i);
    EXPECT_EQ(LineText(n), c.after[i]) << "line " << n;
    EXPECT_EQ(TrimTrailingBlanks(host.Text(n, 1, 79)), c.after[i]) << "row " << n;
  }
  EXPECT_EQ(s.doc().view.currentLine, c.cursorLine);
  EXPECT_EQ(s.doc().view.cursorColumn, c.cursorColumn);
  EXPECT_EQ(host.Cursor().row, c.cursorLine);
  // The screen counts columns from 1, the view from 0.
  EXPECT_EQ(host.Cursor().column, c.cursorColumn + 1);
  EXPECT_EQ(!host.tones.empty(), c.boundary);
}

// A refused join has 50 + 30 = 80 characters, one more than a line's 79. Joining backwards drops
// the blank at the end of "Dear Sir, " and leaves the cursor at the seam, column 9; joining
// forwards keeps the next line's leading blank, giving "thanks a lot". Modern Home goes from 12 to
// the indent at 4, and a second one to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ModernKeysTest,
    ::testing::Values(
        KeysCase{"ClassicEnterMovesOn", false, true, 2, 4, {"one", "two three", "four"}, {kEnter},
                 {"one", "two three", "four"}, 3, 0, false},
        KeysCase{"ModernEnterInInsertBreaksTheLine", true, true, 2, 4, {"one", "two three", "four"}, {kEnter},
                 {"one", "two", "three", "four"}, 3, 0, false},
        KeysCase{"ModernEnterInOvertypeMovesOn", true, false, 2, 4, {"one", "two three", "four"}, {kEnter},
                 {"one", "two three", "four"}, 3, 0, false},
        KeysCase{"ClassicBackspaceAtColumnOneIsTheBoundary", false, false, 2, 0, {"Dear Sir,", "thanks", "x"},
                 {kBackspace}, {"Dear Sir,", "thanks", "x"}, 2, 0, true},
        KeysCase{"ModernBackspaceAtColumnOneJoins", true, false, 2, 0, {"Dear Sir, ", "thanks", "x"},
                 {kBackspace}, {"Dear Sir,thanks", "x", ""}, 1, 9, false},
        KeysCase{"ModernBackspaceElsewhereDeletes", true, false, 2, 3, {"a", "thanks"}, {kBackspace},
                 {"a", "thnks"}, 2, 2, false},
        KeysCase{"ModernJoinThatWouldNotFitIsTheBoundary", true, false, 2, 0, {Rep(50, 'a'), Rep(30, 'b')},
                 {kBackspace}, {Rep(50, 'a'), Rep(30, 'b')}, 2, 0, true},
        KeysCase{"ModernDelAfterTheEndJoinsTheNextLine", true, false, 2, 6, {"x", "thanks", " a lot", "end"},
                 {kDel}, {"x", "thanks a lot", "end"}, 2, 6, false},
        KeysCase{"ClassicDelAfterTheEndDeletesBlanks", false, false, 2, 6, {"x", "thanks", " a lot"}, {kDel},
                 {"x", "thanks", " a lot"}, 2, 6, false},
        KeysCase{"ModernHomeGoesToTheFirstNonBlankThenColumnOne", true, false, 2, 12, {"x", "    indented"},
                 {kHome}, {"x", "    indented"}, 2, 4, false},
        KeysCase{"ModernHomeTwice", true, false, 2, 12, {"x", "    indented"}, {kHome, kHome},
                 {"x", "    indented"}, 2, 0, false},
        KeysCase{"ClassicHome", false, false, 2, 12, {"x", "    indented"}, {kHome}, {"x", "    indented"}, 2, 0,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AModernJoinIsOneUndoStep) {
  StartEditing();
  s.session.preferences.modernKeys = true;
  host.SetKeyboardFlags(platform::kInsertFlag);
  SetLine(1, "Dear Sir,");
  SetLine(2, "thanks");
  s.doc().view.currentLine = 2;
  s.doc().view.cursorColumn = 0;
  s.doc().view.editLine = s.doc().letter[2];
  host.Press({"a", kHome, kBackspace, "\x1a"});  // a typing run, the join, Ctrl-Z
  Continue();
  s.doc().letter.SetLine(s.doc().view.currentLine, s.doc().view.editLine);
  EXPECT_EQ(LineText(1), "Dear Sir,");
  EXPECT_EQ(LineText(2), "athanks");
}

class SettingsAtStartTest : public EditorTest {
 protected:
  // The editor is not started here, because the settings are read at the start and each test must
  // first write its file or leave it out. The process id in the name keeps runs side by side out
  // of each other's directory.
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("quarlo-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    host.configDirectory = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so the file is written out and closed when the statement ends,
  // before `Start` reads it.
  void WriteSettings(const std::string& text) { std::ofstream(dir / "quarlo.conf") << text; }
  std::filesystem::path dir;
};

TEST_F(SettingsAtStartTest, TheFileSetsTheStartAndItsFirstBadLineIsSaid) {
  WriteSettings(
      "# mine\ninsert = on\nwrap = off\nwrap-width = 60\nformat-width = 65\ncolours = 3\nwrapp = 1\nkeys = x\n");
  Start();
  EXPECT_TRUE(s.session.modes.insertOn || (host.KeyboardFlags() & platform::kInsertFlag));
  EXPECT_FALSE(s.session.modes.wrapOn);
  EXPECT_EQ(s.session.modes.wrapWidth, 60);
  EXPECT_EQ(s.session.modes.formatWidth, 65);
  // Colour sets count from 1 in the file and from 0 in the array, so 3 selects `sets[2]`.
  EXPECT_EQ(s.screen.palette.current.text, s.screen.palette.sets[2].text);
  EXPECT_EQ(TrimTrailingBlanks(host.Text(25, 1, 80)), "quarlo.conf line 7: unknown setting \"wrapp\" (+1 more)");
}

// The directory exists but is empty, so these are the built-in values, and row 25 has no part in
// the check.
TEST_F(SettingsAtStartTest, NoFileIsTheClassicStart) {
  Start();
  EXPECT_FALSE(host.KeyboardFlags() & platform::kInsertFlag);
  EXPECT_TRUE(s.session.modes.wrapOn);
  EXPECT_EQ(s.session.modes.wrapWidth, 70);
  EXPECT_EQ(s.screen.palette.current.text, s.screen.palette.sets[0].text);
  EXPECT_FALSE(s.session.preferences.modernKeys);
}

}  // namespace
}  // namespace quarlo::testing

namespace quarlo::testing {
namespace {

// `line1` and `line2` are the letter after the replacing; the text before it is the same for all
// cases and is set in the test.
struct AskCase {
  const char* name;
  bool wholeWords;
  std::string answers;  // one key per match asked about
  std::string line1, line2;
  std::string message;
};

void PrintTo(const AskCase& c, std::ostream* os) { *os << c.name; }

class ReplaceAskTest : public EditorTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(ReplaceAskTest, AsksAtEachMatchAndCountsWhatItReplaced) {
  const AskCase& c = GetParam();
  StartEditing();
  s.session.preferences.askEachReplace = true;
  s.session.preferences.wholeWords = c.wholeWords;
  SetLine(1, "the van has an advantage,");
  SetLine(2, "van. caravan");
  // The keys are queued in the order they are read: phrase, replacement, two more Enters for what
  // is asked before the search, and then the answers. A prompt added or removed there would shift
  // the answers.
  host.Type("van\rlorry\r\r\r" + c.answers);
  // The command is called directly, without the menus, so row 25 still shows its closing message
  // afterwards.
  Run([](Editor& e) {
    return ReplaceText(e.screen, e.input, e.clock, e.doc().letter, e.doc().view, e.session.modes,
                       e.session.preferences);
  });
  EXPECT_EQ(LineText(1), c.line1);
  EXPECT_EQ(LineText(2), c.line2);
  EXPECT_EQ(TrimTrailingBlanks(host.Text(25, 1, 80)), c.message);
}

// With whole words, "advantage" and "caravan" are never asked about, so N and Y answer for the two
// lone words and 1 is replaced. Without it there are four matches: N skips the first and A takes
// the other three. Esc ends the asking but does not undo the earlier y, and x and q use up no
// match.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplaceAskTest,
    ::testing::Values(
        AskCase{"WholeWordsAskOnlyAboutTheWordAlone", true, "NY", "the van has an advantage,", "lorry. caravan",
                "1 replaced"},
        AskCase{"AllReplacesTheRestWithoutAsking", false, "NA", "the van has an adlorrytage,", "lorry. caralorry",
                "3 replaced"},
        AskCase{"EscStopsAndKeepsWhatWasReplaced", false, "y\x1b", "the lorry has an advantage,", "van. caravan",
                "1 replaced"},
        AskCase{"OtherKeysAskAgain", true, "xq\x1b", "the van has an advantage,", "van. caravan", "0 replaced"}),
    [](const auto& info) { return std::string(info.param.name); });

// This one goes through the menu and the edit loop, since Ctrl-Z has to be read there. Both
// matches are answered separately, yet a single undo must restore both.
TEST_F(EditorTest, AnAskedReplaceIsOneUndoStep) {
  StartEditing();
  s.session.preferences.askEachReplace = true;
  SetLine(1, "van van");
  host.Press({kEsc, F(5), "R"});
  host.Type("van\rcar\r\r\rYY");
  host.Press("\x1a");
  Continue();
  EXPECT_EQ(LineText(1), "van van");
}

}  // namespace
}  // namespace quarlo::testing

namespace quarlo::testing {
namespace {

// An empty `charset` means the setting is left out altogether, which gives code page 437.
struct SaveFormatCase {
  const char* name;
  std::string charset;   // QUARLO_CHARSET, as the program sets it from the file's charset
  std::string settings;  // quarlo.conf
  std::string label;     // row 25 from column 48
  std::string bytes;     // the saved file
};

void PrintTo(const SaveFormatCase& c, std::ostream* os) { *os << c.name; }

class SaveFormatTest : public EditorTest, public ::testing::WithParamInterface<SaveFormatCase> {
 protected:
  TempDir dir;
};

TEST_P(SaveFormatTest, TheSaveSaysWhatItWrote) {
  const SaveFormatCase& c = GetParam();
  std::filesystem::create_directories(dir.path() / "config");
  dir.Write("config/quarlo.conf", c.settings);
  host.configDirectory = (dir.path() / "config").string();
  if (!c.charset.empty()) host.settings["QUARLO_CHARSET"] = c.charset;
  std::string row;
  // The message about the save is replaced as the editor goes on, so row 25 is looked at before
  // each key is read and the last match is kept.
  host.beforeKeyRead = [&] {
    if (host.Row(25).rfind("Saving Letter as", 0) == 0) row = host.Row(25);
  };
  // The start has to come after the settings file and the charset are in place, because both must
  // already apply to the first save.
  StartEditing();
  // \x81 is the u umlaut as the editor holds it, in code page 437. The same key ends up as the one
  // byte \x81 or as \xc3\xbc in the file, depending on the charset.
  host.Press({"J", "\x81", "r", "g", "e", "n", kEsc, F(3), "S"});
  host.Type("NEW.LTR\r");
  Continue();
  EXPECT_EQ(TrimTrailingBlanks(row.substr(47)), c.label);
  EXPECT_EQ(dir.Read("NEW.LTR"), c.bytes);
}

// The charset also picks the line end, CR LF for code page 437 and LF for UTF-8. The line-ends
// setting overrides that half only, as the two mixed cases show.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveFormatTest,
    ::testing::Values(SaveFormatCase{"NoSettingsIsTheSuitesFormat", "", "", "CP437 CR LF", "J\x81rgen\r\n"},
                      SaveFormatCase{"Utf8", "utf-8", "", "UTF-8 LF", "J\xc3\xbcrgen\n"},
                      SaveFormatCase{"Utf8WithCrLf", "utf-8", "line-ends = crlf\n", "UTF-8 CR LF",
                                     "J\xc3\xbcrgen\r\n"},
                      SaveFormatCase{"Cp437WithLf", "", "line-ends = lf\n", "CP437 LF", "J\x81rgen\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarlo::testing

namespace quarlo::testing {
namespace {

class PreferencesPanelTest : public EditorTest {
 protected:
  TempDir dir;
  // The directory is still empty at the start, so every test opens the panel with the built-in
  // values. A file that a test writes later matters only to the panel's save.
  void SetUp() override {
    host.configDirectory = dir.path().string();
    StartEditing();
  }
  // `keys` has to close the panel itself, with S or Esc, because the one Esc added here is meant
  // for the menu behind it.
  void OpenPanelAndPress(std::initializer_list<std::string> keys) {
    host.Press({kEsc, F(1), "P"});
    host.Press(keys);
    host.Press(kEsc);  // out of the menu
    Continue();
  }
};

// A saved value replaces only its own text: the remark after "keys" and the unknown line stay
// where they were. Settings the file lacked are added at the end, and only those that were
// changed.
TEST_F(PreferencesPanelTest, ChangesApplyAtOnceAndSaveKeepsTheFilesOtherLines) {
  dir.Write("quarlo.conf", "# my settings\nkeys = classic  # for now\nfrobnicate = 1\n");
  // keys -> modern; Down to wrap, off; Down to wrap-width, typed 60; save.
  OpenPanelAndPress({kEnter, kDown, kDown, kEnter, kDown, kEnter, "6", "0", kEnter, "S"});
  EXPECT_TRUE(s.session.preferences.modernKeys);
  EXPECT_FALSE(s.session.modes.wrapOn);
  EXPECT_EQ(s.session.modes.wrapWidth, 60);
  EXPECT_EQ(dir.Read("quarlo.conf"),
            "# my settings\nkeys = modern  # for now\nfrobnicate = 1\nwrap = off\nwrap-width = 60\n");
}

// Enter on the row where the panel opens switches the keys setting at once. Leaving with Esc does
// not take that back; it only writes no file.
TEST_F(PreferencesPanelTest, EscClosesWithoutSaving) {
  OpenPanelAndPress({kEnter, kEsc});
  EXPECT_TRUE(s.session.preferences.modernKeys);  // applied for this run
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "quarlo.conf"));
}

TEST_F(PreferencesPanelTest, AValueOutOfRangeIsRefusedWithItsReason) {
  std::string said;
  // The reason stands on row 25 only for a while, so it is caught at a key read, as the message of
  // a save is.
  host.beforeKeyRead = [&] {
    if (host.Row(25).rfind("wrap-width", 0) == 0) said = TrimTrailingBlanks(host.Row(25));
  };
  OpenPanelAndPress({kDown, kDown, kDown, kEnter, "9", "9", kEnter, kEsc});
  EXPECT_EQ(s.session.modes.wrapWidth, 70);
  EXPECT_EQ(said, "wrap-width: \"99\" is not a number from 25 to 79");
}

TEST_F(PreferencesPanelTest, ThePrinterIsTheHostsSettingFromThenOn) {
  // Eight Ups lead from the keys row, where the panel opens, to the printer's. Adding or moving a
  // row can change that count, as it can the Downs in the tests above.
  OpenPanelAndPress({kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kEnter, "|", "l", "p", kEnter, kEsc});
  EXPECT_EQ(host.Setting("QUARLO_PRINTER"), "|lp");
}

}  // namespace
}  // namespace quarlo::testing

namespace quarlo::testing {
namespace {

// Each start needs a new host and a new editor, so the shared fixture with its single editor does
// not fit. Only the files under `dir` last from one start to the next, and the count must live
// there.
class FirstStartTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Starts an editor with the test's directories; returns row 25 after start-up.
  std::string StartOnce() {
    platform::ScriptedPlatform host;
    host.configDirectory = (dir.path() / "config").string();
    host.stateDirectory = (dir.path() / "state").string();
    Editor s{host};
    // No keys are queued, so the first read finds the input closed and throws. That is the
    // expected way out, and the screen can still be read because `host` lives outside the block.
    try {
      RunEditor(s, "");
    } catch (const platform::InputClosed&) {
    }
    return TrimTrailingBlanks(host.Row(25));
  }
};

// The sixth start shows nothing and leaves the stored count at 5, so it does not go on growing.
TEST_F(FirstStartTest, TheLineComesFiveTimesWithoutASettingsFile) {
  for (int start = 1; start <= 5; ++start) EXPECT_EQ(StartOnce(), kFirstStartText) << "start " << start;
  EXPECT_EQ(StartOnce(), "");
  EXPECT_EQ(dir.Read("state/first-start"), "5\n");
}

// The file's existence is enough: it holds only a comment and sets nothing. The count stays at 1,
// as a start that does not show the line is not counted.
TEST_F(FirstStartTest, ASettingsFileEndsIt) {
  EXPECT_EQ(StartOnce(), kFirstStartText);
  std::filesystem::create_directories(dir.path() / "config");
  dir.Write("config/quarlo.conf", "# nothing set\n");
  EXPECT_EQ(StartOnce(), "");
  EXPECT_EQ(dir.Read("state/first-start"), "1\n");
}

}  // namespace
}  // namespace quarlo::testing
