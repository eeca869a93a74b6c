// Nothing is replaced without a question and Esc gives every prompt up: the
// load over a changed letter, Esc at each typed answer, undo and redo of the
// letter's file with its lines, the replace count, and the UTF-8 judgement
// of a letter by the lines a load takes.

#include "tests/unit/editor_fixture.h"

#include "editor/commands/movement.h"
#include "editor/files/letter_files.h"
#include "editor/text/replace.h"

namespace quarlo::testing {
namespace {

namespace fs = std::filesystem;

class SafePromptsTest : public EditorTest {
 protected:
  TempDir dir;
  void SetUp() override {
    StartEditing();
    dir.Write("NOTE.LTR", "from the file\r\n");
  }
  // The line being edited lives in the view until it is stored, so the letter alone could lag
  // behind what the user sees.
  Letter Now() const { return LetterWithEditLine(s.doc().letter, s.doc().view); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // Directory order is not specified, so the names are sorted; otherwise two listings of the
    // same files could compare unequal.
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Everything a prompt's command could change but the letter.
  struct Settings {
    std::string name, ruler, phrase;
    int formatWidth, wrapWidth, pageLength, line;
    // The defaulted comparison covers every member, so a setting added to the struct is compared
    // without further work, provided SettingsNow fills it.
    bool operator==(const Settings&) const = default;
  };
  Settings SettingsNow() const {
    // The values are matched to the members by position: three strings, then four ints. Swapping
    // two of the same type would still compile.
    return {s.doc().file.name, s.session.modes.ruler, s.search.phrase, s.session.modes.formatWidth, s.session.modes.wrapWidth,
            s.session.print.pageLength, s.doc().view.currentLine};
  }
};

// ---- The load over a changed letter.

TEST_F(SafePromptsTest, ALoadOverAChangedLetterAsksFirst) {
  const struct {
    const char* name;
    const char* keys;
    bool loads;
  } cases[] = {
      {"yes", "yNOTE.LTR\r", true},   {"yes in upper case", "YNOTE.LTR\r", true},
      {"no", "n", false},             {"Esc", "\x1b", false},
      {"other keys ask again", "xqN", false},
  };
  for (const auto& c : cases) {
    // Set anew for every case, because a case that loads leaves the file's text and name behind.
    // The text differs from what was last saved or loaded, and that is what brings up the
    // question.
    SetLine(1, "CHANGED work");
    s.doc().file.name = "MINE.LTR";
    std::vector<std::string> asked;
    // Takes down row 25 before each key, so front() is what stood there before the first answer.
    // In "xqN" the x and the q answer nothing, and only the N ends the question.
    host.beforeKeyRead = [&] { asked.push_back(TrimTrailingBlanks(host.Row(25))); };
    EXPECT_EQ(Run(MenuCommand(1, 'L'), c.keys), Next::RunMenu) << c.name;
    ASSERT_FALSE(asked.empty()) << c.name;
    EXPECT_EQ(asked.front(), "Letter not saved! Load anyway (Y/N)?") << c.name;
    EXPECT_EQ(LineText(1), c.loads ? "from the file" : "CHANGED work") << c.name;
    EXPECT_EQ(s.doc().file.name, c.loads ? "NOTE.LTR" : "MINE.LTR") << c.name;
    if (!c.loads) {
      // A declined load must also clear the question from the row.
      EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "") << c.name;
    }
  }
}

TEST_F(SafePromptsTest, AnUnchangedLetterLoadsWithoutAQuestion) {
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "NOTE.LTR\r"), Next::RunMenu);
  EXPECT_EQ(LineText(1), "from the file");
  // Loaded and not changed since: the next load does not ask either.
  dir.Write("OTHER.LTR", "other\r\n");
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "OTHER.LTR\r"), Next::RunMenu);
  EXPECT_EQ(LineText(1), "other");
}

TEST_F(SafePromptsTest, AFailedLoadLeavesTheNameForTheNextSave) {
  SetLine(1, "my text");
  s.doc().file.name = "MINE.LTR";
  // The y allows the load, TYPO.LTR does not exist, and the Esc then ends the command. The typed
  // name must not have replaced MINE.LTR by then.
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "yTYPO.LTR\r\x1b"), Next::ResumeEditing);
  EXPECT_EQ(s.doc().file.name, "MINE.LTR");
  EXPECT_EQ(LineText(1), "my text");
  // Enter alone saves under the default name, so the file it writes shows which name was kept.
  Run(MenuCommand(1, 'S'), "\r");
  EXPECT_EQ(dir.Read("MINE.LTR"), "my text\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "TYPO.LTR"));
}

// ---- Esc at every prompt.

struct EscCase {
  const char* name;
  std::string key;  // a menu item "M<menu><letter>" or a key of the edit loop
  std::string keys;  // typed, ending in Esc
  Next next;         // where the command goes: as after an empty answer
};

// GoogleTest finds this by its name and parameter type and uses it to print a case; without it a
// failing case would be shown as raw bytes.
void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class EscTest : public SafePromptsTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscTest, GivesTheCommandUpWithNothingDone) {
  const EscCase& c = GetParam();
  for (int n = 1; n <= 6; ++n) SetLine(n, "cat sat on the mat " + std::to_string(n));
  SetLine(7, "");
  SetLine(8, "a short");
  SetLine(9, "paragraph here");
  // History and saved text are set after the lines, so the letter counts as unchanged. Otherwise a
  // load would first ask about the changed letter, and the N of NOTE.LTR would answer that instead
  // of going into the name.
  s.doc().history.Reset(Now());
  s.doc().file.savedText = Now();
  s.doc().file.name = "MINE.LTR";
  s.search.phrase = "old";
  const Letter before = Now();
  const Settings settings = SettingsNow();
  const std::vector<std::string> files = Files();
  // "M1S" becomes menu 1, item S, as '1' - '0' is 1. Any other key is looked up among the bindings
  // and must have one, since the result is used without a check.
  const Command command = c.key[0] == 'M' ? MenuCommand(c.key[1] - '0', c.key[2]) : FindBinding(Key::FromBytes(c.key), s)->command;
  ASSERT_TRUE(command);

  EXPECT_EQ(Run(command, c.keys), c.next);
  EXPECT_EQ(host.KeysLeft(), 0u) << "keys left over: the Esc did not end the command";
  EXPECT_EQ(Now(), before);
  EXPECT_TRUE(SettingsNow() == settings);
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(host.printerBytes, "");
  EXPECT_TRUE(host.tones.empty()) << "Esc is no error";
}

// Each case answers the earlier prompts with Enter and gives up at the one it is named after, with
// something already typed there: "1\r2\x1b" takes 1 as the start and drops the 2. The names become
// part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Prompts, EscTest,
    ::testing::Values(EscCase{"SaveName", "M1S", "NEW.LTR\x1b", Next::RunMenu},
                      EscCase{"LoadName", "M1L", "NOTE.LTR\x1b", Next::RunMenu},
                      EscCase{"RangeStart", "M1M", "1\x1b", Next::RunMenu},
                      EscCase{"RangeEnd", "M1M", "1\r2\x1b", Next::RunMenu},
                      EscCase{"RangeName", "M1M", "1\r2\rPART.LTR\x1b", Next::RunMenu},
                      EscCase{"InsertLine", "M1I", "2\x1b", Next::RunMenu},
                      EscCase{"InsertName", "M1I", "2\rNOTE.LTR\x1b", Next::RunMenu},
                      EscCase{"ListPattern", "M1D", "3*.LTR\x1b", Next::RunMenu},
                      EscCase{"StoredLetter", "M2S", "NOTE.LTR\x1b", Next::ResumeEditing},
                      EscCase{"PageLength", "M2L", "30\x1b", Next::RunMenu},
                      EscCase{"SearchWord", "M3S", "cat\x1b", Next::RunMenu},
                      EscCase{"ReplaceWord", "M3R", "cat\x1b", Next::ResumeEditing},
                      EscCase{"Substitute", "M3R", "cat\rdog\x1b", Next::ResumeEditing},
                      EscCase{"ReplaceStart", "M3R", "cat\rdog\r2\x1b", Next::ResumeEditing},
                      EscCase{"ReplaceEnd", "M3R", "cat\rdog\r2\r3\x1b", Next::ResumeEditing},
                      EscCase{"BlockFirst", "M4M", "1\x1b", Next::ResumeEditing},
                      EscCase{"BlockLast", "M4C", "1\r2\x1b", Next::ResumeEditing},
                      EscCase{"BlockTarget", "M4M", "1\r2\r5\x1b", Next::ResumeEditing},
                      EscCase{"GoToMenu", "M4G", "30\x1b", Next::ResumeEditing},
                      EscCase{"GoToKey", "\x07", "30\x1b", Next::ResumeEditing},
                      EscCase{"RefillLine", "M5O", "8\x1b", Next::ResumeEditing},
                      EscCase{"FormatWidth", "M5F", "40\x1b", Next::RunMenu},
                      EscCase{"WrapWidth", "M5W", "40\x1b", Next::RunMenu},
                      EscCase{"TabRuler", Alt('T'), " x\x1b", Next::ResumeEditing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafePromptsTest, EnterOnAnEmptyFieldStillTakesTheDefault) {
  SetLine(1, "cat cat");
  s.search.phrase = "old";
  Run(MenuCommand(3, 'S'), "\r");
  EXPECT_EQ(s.search.phrase, "");  // no phrase, as an empty answer always gave
  // Four answers: the word, its substitute, and two empty ones for the first and last line.
  Run(MenuCommand(3, 'R'), "cat\rdog\r\r\r");  // lines 1 to the end
  EXPECT_EQ(LineText(1), "dog dog");
  Run(MenuCommand(5, 'F'), "\r");
  EXPECT_EQ(s.session.modes.formatWidth, 70);  // as it was
}

// ---- Undo and redo take the letter's file along.

class FileHistoryTest : public SafePromptsTest {
 protected:
  char Mark() const { return host.Character(25, 61); }
  // Goes through the edit loop as real typing does, so the text becomes a step that undo can take
  // back.
  void TypeText(const std::string& text) {
    host.Type(text);
    Continue(Next::EditLoop);
  }
  // The save prompt as shown, and where an Enter on it saves.
  std::string SaveWithDefault() {
    std::string prompt;
    host.beforeKeyRead = [&] {
      // The prompt is on the row for every key read while it is open; only its first showing is
      // kept, before an answer can change it.
      if (prompt.empty() && host.Row(25).starts_with("Save Letter!")) prompt = TrimTrailingBlanks(host.Row(25));
    };
    host.Press({F(3), "S", kEnter, kEsc});
    Continue(Next::EditLoop);
    // The hook holds a reference to the local prompt, so it has to go before this function
    // returns; a later key read would write to a variable that no longer exists.
    host.beforeKeyRead = nullptr;
    return prompt;
  }
};

TEST_F(FileHistoryTest, UndoingALoadSendsTheNextSaveWhereItWentBefore) {
  dir.Write("A.LTR", "the file a\r\n");
  TypeText("My new unsaved letter");
  // The y is needed because the typed letter has not been saved.
  host.Press({F(3), "L", "y"});
  host.Type("A.LTR\r");
  Keys({kEsc});
  ASSERT_EQ(LineText(1), "the file a");
  EXPECT_EQ(Mark(), ' ');

  // Ctrl-Z is undo here. It must bring back the empty name along with the text, or the next save
  // would offer A.LTR and write the typed letter over it.
  Keys({"\x1a"});
  EXPECT_EQ(LineText(1), "My new unsaved letter");
  EXPECT_EQ(s.doc().file.name, "");
  EXPECT_EQ(Mark(), '*');
  EXPECT_EQ(SaveWithDefault(), "Save Letter! Use what name (Default =  )-->");
  EXPECT_EQ(dir.Read("A.LTR"), "the file a\r\n");  // no name: nothing written

  Keys({"\x19"});  // redo: the loaded file again, unchanged
  EXPECT_EQ(LineText(1), "the file a");
  EXPECT_EQ(s.doc().file.name, "A.LTR");
  EXPECT_EQ(Mark(), ' ');
  // Undone once more, this time to save under a name of its own: the typed text goes to NEW.LTR
  // and A.LTR keeps its contents.
  Keys({"\x1a"});
  host.Press({F(3), "S"});
  host.Type("NEW.LTR\r");
  Keys({kEsc});
  EXPECT_EQ(dir.Read("NEW.LTR"), "My new unsaved letter\r\n");
  EXPECT_EQ(dir.Read("A.LTR"), "the file a\r\n");
}

TEST_F(FileHistoryTest, AFailedLoadIsNoStepAndKeepsTheName) {
  TypeText("mine");
  host.Press({F(3), "S"});
  host.Type("MINE.LTR\r");
  Keys({kEsc});
  // Typing goes on where the cursor stood before the save, so the letter now reads "mine more" and
  // counts as changed.
  TypeText(" more");
  host.Press({F(3), "L", "y"});
  host.Type("TYPO.LTR\r\x1b");
  Continue(Next::EditLoop);
  EXPECT_EQ(s.doc().file.name, "MINE.LTR");
  // This also saves, as SaveWithDefault ends with Enter; the next line reads the file it wrote.
  EXPECT_EQ(SaveWithDefault(), "Save Letter! Use what name (Default = MINE.LTR )-->");
  EXPECT_EQ(dir.Read("MINE.LTR"), "mine more\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "TYPO.LTR"));
}

// The history has three points: the blank letter, "first" saved as B.LTR, and "second" added
// below. The save is no step of its own but marks the point it was made at, so name and mark
// change as undo and redo pass it.
TEST_F(FileHistoryTest, ASaveBelongsToThePointWhereItWasMade) {
  TypeText("first");
  host.Press({F(3), "S"});
  host.Type("B.LTR\r");
  Keys({kEsc});
  Keys({kEnter});
  TypeText("second");
  EXPECT_EQ(Mark(), '*');

  Keys({"\x1a"});  // back to what was saved, under its name
  EXPECT_EQ(LineText(2), "");
  EXPECT_EQ(s.doc().file.name, "B.LTR");
  EXPECT_EQ(Mark(), ' ');
  Keys({"\x1a"});  // before the save: the blank letter, no name
  EXPECT_EQ(LineText(1), "");
  EXPECT_EQ(s.doc().file.name, "");
  // No mark here either: at this point the letter is blank again and so is the text it is compared
  // with.
  EXPECT_EQ(Mark(), ' ');
  Keys({"\x19"});
  EXPECT_EQ(LineText(1), "first");
  EXPECT_EQ(s.doc().file.name, "B.LTR");
  EXPECT_EQ(Mark(), ' ');
  Keys({"\x19"});
  EXPECT_EQ(LineText(2), "second");
  EXPECT_EQ(Mark(), '*');
}

TEST_F(FileHistoryTest, TheFormatAndIdentityComeBackWithTheStep) {
  dir.Write("OLD.LTR", "old\r\n");
  dir.Write("NEW.LTR", "caf\xC3\xA9\n");
  host.Press({F(3), "L"});
  host.Type("OLD.LTR\r");
  Keys({kEsc});
  // Keeps a copy of the FileFacts taken before the second load, to hold against what undo brings
  // back.
  const FileFacts old = s.doc().file;
  host.Press({F(3), "L"});
  host.Type("NEW.LTR\r");
  Keys({kEsc});
  EXPECT_EQ(s.doc().file.format.encoding, Encoding::Utf8);
  const FileFacts loaded = s.doc().file;
  Keys({"\x1a"});
  // The cast limits the comparison to the FileFacts; the other state kept with the file is left
  // out.
  EXPECT_TRUE(static_cast<const FileFacts&>(s.doc().file) == old);
  EXPECT_EQ(s.doc().file.format.lineEnds, LineEnds::CrLf);
  Keys({"\x19"});
  EXPECT_TRUE(static_cast<const FileFacts&>(s.doc().file) == loaded);
  // Enter saves under the restored name NEW.LTR. Had redo brought back only the text, the é would
  // be written in the old file's encoding and the line would end in CR LF.
  host.Press({F(3), "S", kEnter});
  Keys({kEsc});
  EXPECT_EQ(dir.Read("NEW.LTR"), "caf\xC3\xA9\n");  // written back as it came
}

// ---- The replace count.

TEST_F(SafePromptsTest, AReplaceSaysHowManyItReplacedUntilTheNextKey) {
  const struct {
    const char* keys;
    const char* count;
  } cases[] = {
      {"van\rcar\r\r\r", "3 replaced"},    // inside "advantage" and "vans" too
      {"truck\rcar\r\r\r", "0 replaced"},  // nothing found still says so
      {"van\rcar\r2\r2\r", "1 replaced"},
  };
  for (const auto& c : cases) {
    // Both lines are written again for each case, as the case before has replaced words in them.
    SetLine(1, "the van has an advantage");
    SetLine(2, "two vans");
    host.Press({F(5), "R"});
    host.Type(c.keys);
    Continue(Next::EditLoop);
    EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), c.count) << c.keys;
    // Any key may take the count away; a cursor key does so without changing the text. After it
    // the usual status line must be back.
    Keys({kRight});
    EXPECT_TRUE(StatusLineShown(s.screen)) << c.keys;
  }
}

TEST_F(SafePromptsTest, AReplaceIsOneUndoStepWhateverItCounts) {
  SetLine(1, "van van van");
  SetLine(2, "van");
  // Makes the two lines the starting point of the history, so that the replace is the only step to
  // undo.
  s.doc().history.Reset(Now());
  const Letter before = Now();
  host.Press({F(5), "R"});
  host.Type("van\rtruck\r\r\r");
  Continue(Next::EditLoop);
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "4 replaced");
  Keys({"\x1a"});
  EXPECT_EQ(Now(), before);
}

TEST(CountReplacements, CountsWhatReplaceInLineReplaces) {
  const struct {
    const char* text;
    const char* word;
    int count;
  } cases[] = {{"aaaa", "aa", 2}, {"aaa", "aa", 1}, {"van advantage", "van", 2}, {"", "x", 0}, {"abc", "", 0}};
  for (const auto& c : cases) EXPECT_EQ(CountReplacements(c.text, c.word), c.count) << c.text << " / " << c.word;
}

// ---- UTF-8 judged by what a load takes.

// A file of UTF-8 lines with one byte that is not UTF-8 on line `bad`.
std::string Utf8LinesWithBadByte(int lines, int bad) {
  std::string bytes;
  // \xE9 opens a three-byte sequence in UTF-8, but a blank follows, so that line is not valid. All
  // the other lines hold a proper é as C3 A9. A `bad` beyond `lines` gives a file that is UTF-8
  // throughout.
  for (int n = 1; n <= lines; ++n) bytes += (n == bad ? std::string("bad \xE9 byte") : "caf\xC3\xA9 " + std::to_string(n)) + "\n";
  return bytes;
}

TEST_F(SafePromptsTest, UnicodeIsJudgedOnlyByTheLinesALoadTakes) {
  // A load takes lines 1..311, an insert 312 records.
  const struct {
    const char* name;
    Command command;
    const char* keys;
    int bad;
    Encoding encoding;
  } cases[] = {
      {"load: on the last line taken", MenuCommand(1, 'L'), "LONG.LTR\r", kLoadLimit, Encoding::Cp437},
      {"load: on the first line left out", MenuCommand(1, 'L'), "LONG.LTR\r", kLoadLimit + 1, Encoding::Utf8},
      {"load: far after", MenuCommand(1, 'L'), "LONG.LTR\r", 400, Encoding::Utf8},
      {"insert: on the last record taken", MenuCommand(1, 'I'), "1\rLONG.LTR\r", kLineCapacity, Encoding::Cp437},
      {"insert: on the first record left out", MenuCommand(1, 'I'), "1\rLONG.LTR\r", kLineCapacity + 1,
       Encoding::Utf8},
  };
  for (const auto& c : cases) {
    // 420 lines reach past both limits, so there are always lines that a load or an insert leaves
    // out, and the bad byte can be put on either side of the limit.
    dir.Write("LONG.LTR", Utf8LinesWithBadByte(420, c.bad));
    s.doc().letter = Letter{};
    // Letter, saved text and edit line are emptied together. If the saved text stayed behind, the
    // letter would count as changed and a load would ask first, using up keys meant for the name.
    // An old edit line would still hold the last case's text.
    s.doc().file.savedText = Letter{};
    s.doc().view.editLine = s.doc().letter[s.doc().view.currentLine];
    Run(c.command, c.keys);
    EXPECT_EQ(LineText(1), c.encoding == Encoding::Utf8 ? "caf\x82 1" : "caf\xC3\xA9 1") << c.name;
    // The file's format is looked at for loads only; an insert is judged by its text alone.
    if (c.command == MenuCommand(1, 'L')) {
      EXPECT_EQ(s.doc().file.format.encoding, c.encoding) << c.name;
    }
  }
}

}  // namespace
}  // namespace quarlo::testing
