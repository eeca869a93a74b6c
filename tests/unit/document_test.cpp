// One letter as a Document: what a new letter is, what a clear resets of the
// run's settings and what it leaves, and two documents kept apart behind the
// editor's one accessor.

#include "tests/unit/editor_fixture.h"

#include "editor/commands/document.h"
#include "editor/commands/movement.h"
#include "editor/commands/session.h"

namespace quarlo::testing {
namespace {

const std::string kCtrlZ = "\x1a";

TEST(NewLetterTest, MakesABlankUnnamedLetterAtLineOneAndLeavesTheHistory) {
  Document doc;
  doc.letter.SetLine(1, "Dear Sir,");
  doc.letter.SetLine(200, "Yours");
  doc.history.Reset(doc.letter);
  doc.letter.SetLine(2, "more");
  doc.history.Note(doc.letter, ChangeKind::Command, {2, 0}, {2, 4});
  doc.view.topLine = 180;
  doc.view.currentLine = 200;
  doc.view.cursorColumn = 5;
  doc.view.editLine = "Yours";
  doc.file.name = "NOTE.LTR";
  doc.file.identity = platform::FileIdentity{};
  doc.file.lossyPath = doc.file.cutPath = doc.file.splitPath = doc.file.endMarkPath = "/x/NOTE.LTR";
  doc.file.recoveryPath = "/x/NOTE.KEPT";
  doc.file.savedText = doc.letter;
  const FileFormat format{Encoding::Utf8, LineEnds::Lf, false};

  NewLetter(doc, format);

  EXPECT_EQ(doc.letter, Letter{});
  EXPECT_EQ(doc.view.topLine, 1);
  EXPECT_EQ(doc.view.currentLine, 1);
  EXPECT_EQ(doc.view.cursorColumn, 0);
  EXPECT_EQ(doc.view.editLine, kBlankLine);
  FileFacts fresh;
  fresh.format = format;
  EXPECT_EQ(doc.file, fresh);  // no name, identity, load changes or recovery copy
  EXPECT_EQ(doc.file.savedText, Letter{});
  EXPECT_EQ(doc.history.undoSteps(), 1u);  // the clear joins the history as a step
}

struct NewFormatCase {
  Charset charset;
  std::optional<bool> lfLineEnds;
  FileFormat expected;
};

TEST(NewLetterTest, IsWrittenAsTheCharsetAndThePreferredLineEndsSay) {
  for (const NewFormatCase& c : {
           NewFormatCase{Charset::Auto, std::nullopt, {Encoding::Cp437, LineEnds::CrLf, false}},
           NewFormatCase{Charset::Utf8, std::nullopt, {Encoding::Utf8, LineEnds::Lf, false}},
           NewFormatCase{Charset::Cp437, true, {Encoding::Cp437, LineEnds::Lf, false}},
           NewFormatCase{Charset::Utf8, false, {Encoding::Utf8, LineEnds::CrLf, false}},
       }) {
    Session session;
    session.charset = c.charset;
    session.preferences.lfLineEnds = c.lfLineEnds;
    EXPECT_EQ(NewLetterFormat(session), c.expected) << FormatLabel(c.expected);
  }
}

class ClearLetterTest : public EditorTest {
 protected:
  TempDir dir;
  void SetUp() override { StartEditing(); }
};

// A clear starts a new letter: the letter, its place and its file facts
// afresh, the widths back to the preferences' and the page length to 66;
// what belongs to the run stays.
TEST_F(ClearLetterTest, ResetsTheLetterAndItsSettingsAndKeepsTheRuns) {
  host.Type("Dear Sir,\r\rYours");
  host.Press({F(3), "S"});
  host.Type("NOTE.LTR\r");
  host.Press(kEsc);
  Continue(Next::EditLoop);
  ASSERT_EQ(s.doc().file.name, "NOTE.LTR");
  ASSERT_TRUE(s.doc().file.identity);
  s.session.preferences.wrapWidth = 60;
  s.session.preferences.formatWidth = 65;
  s.session.preferences.lfLineEnds = true;
  s.session.modes.wrapWidth = 50;
  s.session.modes.formatWidth = 40;
  s.session.modes.wrapOn = false;
  s.session.modes.ruler[20] = '.';
  s.session.print.pageLength = 70;
  s.session.charset = Charset::Cp437;
  s.search.phrase = "Sir";
  const std::string ruler = s.session.modes.ruler;
  const int text = s.screen.palette.current.text;

  host.Press({F(3), "C", "y", kEsc});
  Continue(Next::EditLoop);

  EXPECT_EQ(s.doc().letter, Letter{});
  EXPECT_EQ(host.Text(1, 1, 5), "     ");
  EXPECT_EQ(s.doc().view.currentLine, 1);
  EXPECT_EQ(s.doc().view.topLine, 1);
  EXPECT_EQ(s.doc().view.cursorColumn, 0);
  EXPECT_EQ(s.doc().file.name, "");
  EXPECT_FALSE(s.doc().file.identity);
  EXPECT_EQ(s.doc().file.format, (FileFormat{Encoding::Cp437, LineEnds::Lf, false}));
  EXPECT_EQ(s.session.modes.wrapWidth, 60);
  EXPECT_EQ(s.session.modes.formatWidth, 65);
  EXPECT_EQ(s.session.print.pageLength, 66);
  // The run's settings survive it.
  EXPECT_FALSE(s.session.modes.wrapOn);
  EXPECT_EQ(s.session.modes.ruler, ruler);
  EXPECT_EQ(s.session.charset, Charset::Cp437);
  EXPECT_EQ(s.search.phrase, "Sir");
  EXPECT_EQ(s.screen.palette.current.text, text);
  EXPECT_EQ(s.session.menu.remembered.menu, 1);
  // The clear is a step: undo brings the letter back.
  Keys({kCtrlZ});
  EXPECT_EQ(LineText(1), "Dear Sir,");
  EXPECT_EQ(s.doc().file.name, "NOTE.LTR");
}

// A second letter beside the first: switching is the choice of the active
// document, and each keeps its text, place, file and history.
class TwoDocumentsTest : public EditorTest {
 protected:
  TwoDocumentsTest() = default;
  explicit TwoDocumentsTest(int rows) : EditorTest(rows) {}
  void SetUp() override { StartEditing(); }
  void OpenSecond() {
    Document& second = s.documents.emplace_back();
    NewLetter(second, NewLetterFormat(s.session));
    second.history.Reset(second.letter, second.file);
  }
  // What a command that switches letters does: the line typed on stored
  // (as the menu does before any command), the other letter active, drawn,
  // and editing resumed on it.
  void SwitchTo(std::size_t index) {
    StoreEditLine(s.doc().letter, s.doc().view);
    s.active = index;
    RedrawTextArea(s.screen, s.doc().letter, s.doc().view);
    Continue();
  }
  void TypeText(const std::string& text) {
    host.Type(text);
    Continue(Next::EditLoop);
  }
  char Mark() const { return host.Character(25, 61); }
};

TEST_F(TwoDocumentsTest, TypingAndUndoInOneLeaveTheOtherAlone) {
  TypeText("first letter");
  Keys({kDown, kDown, kHome});
  TypeText("line 3");
  OpenSecond();
  SwitchTo(1);
  EXPECT_EQ(host.Text(1, 1, 12), "            ");
  EXPECT_EQ(CursorScreenRow(), 1);
  TypeText("second");
  EXPECT_EQ(TrimTrailingBlanks(s.documents[1].view.editLine), "second");
  EXPECT_EQ(Mark(), '*');

  SwitchTo(0);
  EXPECT_EQ(host.Text(1, 1, 12), "first letter");
  EXPECT_EQ(host.Text(3, 1, 6), "line 3");
  EXPECT_EQ(CursorScreenRow(), 3);  // its own place
  EXPECT_EQ(CursorScreenColumn(), 7);
  EXPECT_EQ(TrimTrailingBlanks(s.documents[1].letter[1]), "second");
  Keys({kCtrlZ});  // this letter's own last step
  EXPECT_EQ(LineText(3), "");
  EXPECT_EQ(LineText(1), "first letter");

  SwitchTo(1);
  EXPECT_EQ(host.Text(1, 1, 6), "second");
  Keys({kCtrlZ});
  EXPECT_EQ(LineText(1), "");
  Keys({kCtrlZ});  // nothing older in this one
  EXPECT_EQ(Mark(), ' ');
  EXPECT_EQ(TrimTrailingBlanks(s.documents[0].letter[1]), "first letter");
}

// The window's height is the screen's, not the letter's: a letter opened on
// a taller screen, or kept while the screen changed, shows as many lines.
class TwoDocumentsOnATallScreenTest : public TwoDocumentsTest {
 protected:
  TwoDocumentsOnATallScreenTest() : TwoDocumentsTest(40) {}
};

TEST_F(TwoDocumentsOnATallScreenTest, EachShowsTheScreensHeight) {
  OpenSecond();
  SwitchTo(1);
  for (int n = 1; n < 20; ++n) host.Press(kDown);
  Continue(Next::EditLoop);
  EXPECT_EQ(CursorScreenRow(), 20);
  EXPECT_NE(StatusRow().find("Line#=20  (1-39)"), std::string::npos) << StatusRow();
  host.Resize(30);
  Keys({kUp});
  EXPECT_NE(StatusRow().find("Line#=19  (1-29)"), std::string::npos) << StatusRow();
  SwitchTo(0);
  EXPECT_NE(StatusRow().find("Line#=1  (1-29)"), std::string::npos) << StatusRow();
  EXPECT_EQ(BottomLine(s.screen, s.doc().view), 29);
}

}  // namespace
}  // namespace quarlo::testing
