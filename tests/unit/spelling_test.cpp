// Alt-S on the scripted host with the tests' own dictionary (en_ZZ in
// tests/fixtures/spell): the question, replacing, ignoring, adding to the
// word list, Esc, the end message, undo, and a missing dictionary.

#include "tests/unit/command_fixture.h"

#include "editor/files/word_list.h"

namespace quarlo::testing {
namespace {

const std::string kAltS = Alt('S');

class SpellingTest : public CommandTest {
 protected:
  void SetUp() override {
    host.spellingLanguage = "en_ZZ";
    host.dictionaryDirectories = {QUARLO_TEST_FIXTURES "/spell"};
    host.configDirectory = (config.path() / "quarlo").string();
    CommandTest::SetUp();
  }
  // Runs Alt-S with the answers; the keys after the run go on in the edit loop.
  void CheckWith(std::initializer_list<std::string> answers) {
    host.Press(kAltS);
    host.Press(answers);
    Continue(Next::EditLoop);
  }
  // Stops at the first question and keeps row 25 as it was asked.
  std::string FirstQuestion() {
    std::string row;
    host.beforeKeyRead = [&] {
      if (row.empty() && host.Row(25).starts_with("Not in dictionary")) row = host.Row(25);
    };
    CheckWith({kEsc});
    host.beforeKeyRead = nullptr;
    return TrimTrailingBlanks(row);
  }
  std::string HighlightMap(int row, int first, int length) const {
    std::string map;
    for (int c = first; c < first + length; ++c)
      map += host.Attribute(row, c) == s.screen.palette.current.highlight ? 'H' : '.';
    return map;
  }
  std::string WordListOnDisk() const { return config.Read("quarlo/words"); }

  TempDir config;
};

TEST_F(SpellingTest, EachUnknownWordIsShownAndAskedAbout) {
  SetLetter({"Thsi lettr is fine."});
  const std::vector<std::string> questions = {
      "Not in dictionary: Thsi 1=This [A]dd [I]gnore [Esc]",
      "Not in dictionary: lettr 1=letter [A]dd [I]gnore [Esc]",
  };
  std::vector<std::string> asked;
  host.beforeKeyRead = [&] {
    if (!host.Row(25).starts_with("Not in dictionary")) return;
    asked.push_back(TrimTrailingBlanks(host.Row(25)));
    // The word in the highlight colour, the cursor on it.
    const int column = asked.size() == 1 ? 1 : 6;
    const int length = asked.size() == 1 ? 4 : 5;
    EXPECT_EQ(HighlightMap(1, column, length + 1), std::string(length, 'H') + ".");
    EXPECT_EQ(host.Cursor().row, 1);
    EXPECT_EQ(host.Cursor().column, column);
    EXPECT_EQ(host.Attribute(25, 1), s.screen.palette.current.message);
  };
  CheckWith({"1", "1"});
  EXPECT_EQ(asked, questions);
  EXPECT_EQ(LineText(1), "This letter is fine.");
  EXPECT_EQ(HighlightMap(1, 1, 20), std::string(20, '.'));
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 2 changed");
}

TEST_F(SpellingTest, CheckingStartsAtTheCursorAndGoesOnOverTheFollowingLines) {
  SetLetter({"Thsi is", "", "a lettr and Thsi"});
  s.doc().view.cursorColumn = 1;  // inside the first word: it is not checked
  Continue();
  CheckWith({"1", "i"});
  EXPECT_EQ(LetterText(3), (std::vector<std::string>{"Thsi is", "", "a letter and Thsi"}));
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 1 changed");
  // The cursor stays after the last word it asked about.
  EXPECT_EQ(s.doc().view.currentLine, 3);
  EXPECT_EQ(s.doc().view.cursorColumn, 17);
}

TEST_F(SpellingTest, KnownWordsAccentsApostrophesAndNumbersAreNotAsked) {
  SetLetter({"Dear Sir, don't O'Brien M\x81ller caf\x82 12 A4 2nd 3.5 more words."});
  CheckWith({});
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 0 changed");
  EXPECT_EQ(s.doc().view.cursorColumn, 0);
}

TEST_F(SpellingTest, SuggestionsComeBackInTheCodePage) {
  SetLetter({"cafe and coeur"});
  // "cœur" is left out: code page 437 has no oe ligature.
  EXPECT_EQ(FirstQuestion(), "Not in dictionary: cafe 1=caf\x82 [A]dd [I]gnore [Esc]");
  CheckWith({"1", "1"});
  EXPECT_EQ(LineText(1), "caf\x82 and coeurs");
}

TEST_F(SpellingTest, AtMostSixSuggestions) {
  SetLetter({"bat"});
  const std::string question = FirstQuestion();
  EXPECT_NE(question.find(" 6="), std::string::npos) << question;
  EXPECT_EQ(question.find(" 7="), std::string::npos) << question;
  // A digit beyond them, and other keys, are no answer.
  CheckWith({"7", "0", "x", kDown, "6"});
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 1 changed");
  EXPECT_NE(LineText(1), "bat");
}

TEST_F(SpellingTest, IgnoreSkipsTheWordForTheRestOfTheRun) {
  SetLetter({"Thsi Thsi lettr", "Thsi"});
  CheckWith({"i", kEsc});
  EXPECT_EQ(s.doc().view.cursorColumn, 10);  // on "lettr": the second "Thsi" was not asked
  // A later check, from the top, still passes over it.
  host.Press(kCtrlHome);
  CheckWith({"1"});
  EXPECT_EQ(LetterText(2), (std::vector<std::string>{"Thsi Thsi letter", "Thsi"}));
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 1 changed");
  EXPECT_EQ(WordListOnDisk(), "");
}

TEST_F(SpellingTest, AddPutsTheWordInTheWordListAndTheNextStartKnowsIt) {
  // The configuration directory is made by the first add.
  SetLetter({"Quarlo writes Quarlo letter"});
  CheckWith({"a", "a"});
  EXPECT_EQ(WordListOnDisk(), "Quarlo\nwrites\n");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 0 changed");

  // Words another QUARLO added meanwhile are kept.
  config.Write("quarlo/words", "Quarlo\nwrites\nOrdeville\n");
  platform::ScriptedPlatform nextHost;
  nextHost.spellingLanguage = host.spellingLanguage;
  nextHost.dictionaryDirectories = host.dictionaryDirectories;
  nextHost.configDirectory = host.configDirectory;
  Editor next{nextHost};
  nextHost.Press(kEsc);
  try {
    RunEditor(next);
  } catch (const platform::InputClosed&) {
  }
  next.doc().letter.SetLine(1, "Quarlo writes letters Ordeville M\x81llers");
  nextHost.Press({kAltS, "a", "a"});
  try {
    Drive(next, Next::ResumeEditing);
  } catch (const platform::InputClosed&) {
  }
  EXPECT_EQ(config.Read("quarlo/words"), "Quarlo\nwrites\nOrdeville\nletters\nMüllers\n");
}

TEST_F(SpellingTest, AddAppendsToAHandEditedListAndSaysHowMuchOfALargeOneIsInUse) {
  // Lines the reader cannot use stay on disk byte for byte.
  const std::string handEdited = "\n  Ordeville\r\nM\xFCller\n" + std::string(150, 'w') + "\nno line end";
  std::filesystem::create_directories(config.path() / "quarlo");
  config.Write("quarlo/words", handEdited);
  SetLetter({"Quarlo writes"});
  CheckWith({"a", "i"});
  EXPECT_EQ(WordListOnDisk(), handEdited + "\nQuarlo\n");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 0 changed");

  // A list too large to read whole is still appended to; its words past the
  // limit are not in use, and row 25 says so.
  const std::string large = std::string(kWordListMaxBytes + 2000, 'x') + "\nOrdeville\n";
  config.Write("quarlo/words", large);
  SetLetter({"Ordeville"});
  s.doc().view.currentLine = 1;
  s.doc().view.cursorColumn = 0;
  CheckWith({"a"});
  EXPECT_TRUE(WordListOnDisk() == large + "Ordeville\n");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 0 changed; word list: first 1024 of 1026 KB in use");
}

TEST_F(SpellingTest, AWordListThatCannotBeWrittenIsAnErrorReport) {
  host.configDirectory = "";
  SetLetter({"Quarlo"});
  std::string report;
  host.beforeKeyRead = [&] {
    if (host.Row(25).starts_with("ERROR")) report = TrimTrailingBlanks(host.Row(25));
  };
  CheckWith({"a", kEnter});
  EXPECT_EQ(report, "ERROR IN LINE  26  ERROR NUMBER  76 path not found Press <ENTER> to Continue!");
}

TEST_F(SpellingTest, EscStopsWithTheCursorOnTheWord) {
  SetLetter({"a lettr", "Thsi"});
  CheckWith({kEsc});
  EXPECT_EQ(LetterText(2), (std::vector<std::string>{"a lettr", "Thsi"}));
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(s.doc().view.cursorColumn, 2);
  EXPECT_EQ(host.Cursor().column, 3);
  EXPECT_TRUE(StatusRow().starts_with("<Esc>=Main Menu")) << StatusRow();
  EXPECT_EQ(HighlightMap(1, 3, 6), "HHHHH.");  // it stays marked, as F10's match does
}

TEST_F(SpellingTest, EachReplacementIsOneUndoStep) {
  SetLetter({"Thsi lettr is fine."});
  s.doc().history.Reset(s.doc().letter);  // as if loaded
  CheckWith({"1", "1"});
  Keys({"\x1a"});
  EXPECT_EQ(LineText(1), "This lettr is fine.");
  EXPECT_EQ(s.doc().view.cursorColumn, 5);  // where that step began
  Keys({"\x1a"});
  EXPECT_EQ(LineText(1), "Thsi lettr is fine.");
  EXPECT_EQ(s.doc().history.undoSteps(), 0u);
  Keys({"\x19", "\x19"});
  EXPECT_EQ(LineText(1), "This letter is fine.");
}

TEST_F(SpellingTest, AReplacementThatGrowsTheLineBreaksItAndTheCheckGoesOnBelow) {
  std::string words = "a";
  while (words.size() < 73) words += " a";
  SetLetter({words + " lettr", "and Thsi"});  // 80 characters once "lettr" is "letter"
  CheckWith({"1", "1"});
  EXPECT_EQ(LetterText(3), (std::vector<std::string>{words, "letter", "and This"}));
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "Spelling checked: 2 changed");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(2)), "letter");
  EXPECT_EQ(TrimTrailingBlanks(host.Row(3)), "and This");
}

TEST_F(SpellingTest, ABreakOnTheBottomRowKeepsTheCursorInView) {
  std::string words = "a";
  while (words.size() < 73) words += " a";
  SetLine(24, words + " lettr");
  CheckWith({"1"});
  EXPECT_EQ(LineText(25), "letter");
  EXPECT_EQ(s.doc().view.currentLine, 25);
  EXPECT_TRUE(Shows(s.screen, s.doc().view, 25));
  EXPECT_EQ(host.Cursor().row, s.doc().view.RowOf(25));
  EXPECT_EQ(TrimTrailingBlanks(host.Row(s.doc().view.RowOf(25))), "letter");
}

TEST_F(SpellingTest, AMissingDictionaryIsNamedWithItsPackage) {
  host.spellingLanguage = "de_DE";
  SetLetter({"Thsi"});
  std::string message;
  host.beforeKeyRead = [&] {
    if (host.Row(25).starts_with("No dictionary")) message = TrimTrailingBlanks(host.Row(25));
  };
  CheckWith({"1"});
  EXPECT_EQ(message, "No dictionary for de_DE: install hunspell-de-de Press <ENTER> to Continue!");
  EXPECT_FALSE(host.tones.empty());
  EXPECT_EQ(LineText(1), "Thsi");  // the key only ended the message
  EXPECT_TRUE(StatusRow().starts_with("<Esc>=Main Menu")) << StatusRow();
}

}  // namespace
}  // namespace quarlo::testing
