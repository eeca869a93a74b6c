// The menu system: start-up in the menu, the keys inside it with their
// wrap-arounds, the remembered position, the widths line, and every item
// starting its command.

#include "tests/unit/editor_fixture.h"

#include "editor/app/bindings.h"
#include "editor/dialogs/menus.h"
#include "editor/screen/windows.h"

namespace quarlo::testing {
namespace {

// Where menu m's highlight bars stand, from the menu table and the windows.
struct MenuShape {
  int items;
  int barColumn;
  int barLength;
};
// Derives the bar's place from the program's own tables, so the tests follow a change in the
// menus. Window numbers start at 1 and the table at 0, hence the - 1; the bar begins one column to
// the right of the window's column.
MenuShape ShapeOf(int m) {
  int items = 0;
  // The comparison adds 1 for each item that belongs to menu m.
  for (const MenuItemKey& item : Menus().items) items += item.menu == m;
  const WindowEntry& w = kWindowTable[MenuWindow(m) - 1];
  return {items, w.column + 1, HighlightLength(MenuWindow(m))};
}

class MenuTest : public EditorTest {
 protected:
  TempDir dir;

  // The screen shows pull-down m with item k, and only it, highlighted.
  ::testing::AssertionResult Highlighted(int m, int k) {
    // Checks each cell of each item's bar, not just the chosen one, so a highlight left behind on
    // another item fails too. Item 1 is on row 7, hence item + 6. The first wrong cell ends the
    // check with its place and attribute.
    const MenuShape shape = ShapeOf(m);
    for (int item = 1; item <= shape.items; ++item)
      for (int c = shape.barColumn; c < shape.barColumn + shape.barLength; ++c) {
        // 0x70 is black on light grey for the chosen item, and 0x0F is bright white on black for
        // the others.
        const int want = item == k ? 0x70 : 0x0F;
        if (host.Attribute(item + 6, c) != want)
          return ::testing::AssertionFailure() << "menu " << m << ", item " << item << ", column " << c
                                               << ": attribute " << host.Attribute(item + 6, c);
      }
    // The screen may look right while the stored position is wrong, so the session's menu and item
    // are compared as well. Pull-down m is window m + 1.
    if (s.session.menu.current.menu != m || s.session.menu.current.item != k || MenuWindow(s.session.menu.current.menu) != m + 1)
      return ::testing::AssertionFailure() << "position " << s.session.menu.current.menu << "/" << s.session.menu.current.item;
    return ::testing::AssertionSuccess();
  }
  // The pull-down's title row as the image shows it (row 5).
  std::string Title() { return host.Row(5); }
};

TEST_F(MenuTest, StartUpEndsInMenuOneAtItemOne) {
  ::testing::AssertionResult atStart = ::testing::AssertionFailure() << "no key read";
  std::string item1, bar;
  int cursorRow = 0, cursorColumn = 0;
  host.beforeKeyRead = [&] {
    // Once Esc has been taken, the editor's next read finds no key waiting. Returning here keeps
    // the menu's values from being overwritten by the letter's screen.
    if (host.KeysLeft() == 0) return;
    atStart = Highlighted(1, 1);
    item1 = host.Text(7, 3, 13);
    bar = host.Text(1, 2, 6);
    cursorRow = host.Cursor().row;
    cursorColumn = host.Cursor().column;
  };
  // Queued before Start, because start-up goes straight into the menu and reads its key there.
  host.Press(kEsc);
  Start();
  EXPECT_TRUE(atStart);
  EXPECT_EQ(item1, "S  Save lette");
  EXPECT_EQ(bar, "QUARLO");
  EXPECT_EQ(cursorRow, 25);
  EXPECT_EQ(cursorColumn, 1);
  // Esc: the blank letter, the cursor at row 1, column 1.
  EXPECT_EQ(host.Text(1, 1, 80), std::string(80, ' '));
  // The text area must be back in the text colours, since blank cells alone would not show a
  // leftover menu attribute.
  EXPECT_EQ(host.Attribute(1, 1), s.screen.palette.TextAttribute());
  EXPECT_NE(StatusRow().find("Line#=1  (1-24)"), std::string::npos);
  EXPECT_EQ(host.Cursor().row, 1);
  EXPECT_EQ(host.Cursor().column, 1);
}

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;  // typed in the start-up menu
  int menu, item;                 // where the menu stands afterwards
};

class MenuKeyTest : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeyTest, MovesTheHighlight) {
  for (const auto& k : GetParam().keys) host.Press(k);
  Start();
  EXPECT_TRUE(Highlighted(GetParam().menu, GetParam().item));
  // Keys that mean nothing in the menu are passed over in silence, without the error tone.
  EXPECT_TRUE(host.tones.empty());
  // Nothing was chosen: the menu still waits.
  EXPECT_EQ(host.Cursor().row, 25);
}

const std::string kF1 = F(1);
// Menu 1 has six items and menu 4 has seven, which is where Up from item 1 lands. F3 to F8 open
// menus 1 to 6 and F1 opens menu 7, always at item 1, even for the menu already shown. In the last
// case P is ignored because menu 1 has no such letter, although it is a command in menu 2; the
// single Down leaves the bar on item 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(KeyCase{"Down", {kDown}, 1, 2}, KeyCase{"UpWrapsToTheLastItem", {kUp}, 1, 6},
                      KeyCase{"DownWrapsToTheFirstItem", {kDown, kDown, kDown, kDown, kDown, kDown}, 1, 1},
                      KeyCase{"Right", {kRight}, 2, 1}, KeyCase{"LeftWrapsToMenu7", {kLeft}, 7, 1},
                      KeyCase{"FullStopIsRight", {"."}, 2, 1}, KeyCase{"CommaIsLeft", {","}, 7, 1},
                      KeyCase{"RightFromMenu7WrapsToMenu1", {kLeft, kRight}, 1, 1},
                      KeyCase{"SevenTimesRightIsHome", {".", ".", ".", ".", ".", ".", "."}, 1, 1},
                      KeyCase{"F6OpensMenu4", {F(6)}, 4, 1}, KeyCase{"UpOnItem1OfMenu4", {F(6), kUp}, 4, 7},
                      KeyCase{"DownOnItem7OfMenu4", {F(6), kUp, kDown}, 4, 1},
                      KeyCase{"F3ToF8AndF1", {F(8)}, 6, 1}, KeyCase{"F1", {kF1}, 7, 1},
                      KeyCase{"F4", {F(4)}, 2, 1}, KeyCase{"F7", {F(7)}, 5, 1},
                      KeyCase{"MovingToAMenuLandsOnItem1", {kDown, kDown, kRight}, 2, 1},
                      KeyCase{"TheShownMenuReopensAtItem1", {kDown, F(3)}, 1, 1},
                      // A scan code is read upper-cased: Alt-F1 (68h) is Up (48h).
                      KeyCase{"AltF1ReadsAsUp", {Ext(platform::scan::kFunction[platform::scan::kAlt][0])}, 1, 6},
                      KeyCase{"KeysWithoutAMeaningAreIgnored",
                              {kDown, Alt('h'), F(2), F(9), F(10), kHome, kPgDn, kDel, "P", "x", "1", "\t", " "},
                              1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, EscReturnsToTheLetterAndTheNextVisitStartsWhereItWasLeft) {
  StartEditing();
  SetLine(3, "third");
  // The first three keys move the cursor in the letter to row 3, column 2. Esc opens the menu, F4
  // and two Downs go to menu 2, item 3, and the last Esc returns to the letter with the cursor
  // where it was.
  Keys({kDown, kDown, kRight, kEsc, F(4), kDown, kDown, kEsc});
  EXPECT_EQ(host.Cursor().row, 3);
  EXPECT_EQ(host.Cursor().column, 2);
  EXPECT_EQ(host.Text(3, 1, 5), "third");
  // Row 7, column 5 lay under the pull-down's first item, so its colour shows whether the letter
  // was drawn again there.
  EXPECT_EQ(host.Attribute(7, 5), s.screen.palette.TextAttribute());  // no window left behind
  EXPECT_EQ(LineText(3), "third");
  // Opens the menu a second time without moving, so the highlight is the remembered position.
  Keys({kEsc});
  EXPECT_TRUE(Highlighted(2, 3));
}

TEST_F(MenuTest, EditorFunctionKeyOverridesTheRememberedPosition) {
  StartEditing();
  // The first visit leaves 2/3 behind. F6 pressed in the letter then opens menu 4 at item 1, and
  // this becomes the position that the last Esc comes back to.
  Keys({kEsc, F(4), kDown, kDown, kEsc, F(6), kEsc, kEsc});
  EXPECT_TRUE(Highlighted(4, 1));
}

TEST_F(MenuTest, WidthsLineOnlyWhenAVisitStartsOnMenu5) {
  StartEditing();
  std::vector<std::string> rows25;
  host.beforeKeyRead = [&] { rows25.push_back(host.Text(25, 1, 41)); };
  Keys({F(7), kEsc, F(6), kRight});
  // Four keys give five reads, as the last one finds the queue empty. Entry 1 is the read in menu
  // 5 opened by F7. Entry 4 is the read in menu 5 reached by Right from menu 4, where the widths
  // line must be missing.
  ASSERT_EQ(rows25.size(), 5u);
  EXPECT_EQ(rows25[1], "Format width = 70   Word Wrap width = 70 ");
  EXPECT_EQ(rows25[4].find("Format width"), std::string::npos);
  EXPECT_TRUE(Highlighted(5, 1));
}

TEST_F(MenuTest, ChosenItemRunsAndTheMenuComesBackThere) {
  StartEditing();
  std::string prompt;
  int reads = 0;
  ::testing::AssertionResult backAtMenu3 = ::testing::AssertionFailure() << "never back";
  host.beforeKeyRead = [&] {
    // F5 and s take the first two reads, so the third is the search prompt's first read, before
    // anything has been typed into it.
    if (++reads == 3) prompt = host.Text(25, 1, 32);  // the read after F5 and s
    // Looks for the menu between the two commands, when the phrase is already set and the page
    // length is still 66. It tries again at each read until the highlight is found and then keeps
    // that result, since the menu moves on afterwards.
    if (s.search.phrase == "Sir" && s.session.print.pageLength == 66 && !backAtMenu3) backAtMenu3 = Highlighted(3, 1);
  };
  // s in menu 3: the search entry at once; then the menu at menu 3, item 1.
  host.Press({F(5), "s"});
  host.Type("Sir\r");
  // Enter on item 3 of menu 2 asks the page length; the menu comes back there.
  host.Press({F(4), kDown, kDown, kEnter});
  host.Type("70\r");
  // Both commands and their answers are queued by now, so one call runs the whole sequence, and it
  // ends in the menu at the item chosen last.
  Continue(Next::EditLoop);
  EXPECT_EQ(prompt, "Enter search word or phrase---> ");
  EXPECT_EQ(s.search.phrase, "Sir");
  EXPECT_TRUE(backAtMenu3);
  EXPECT_EQ(s.session.print.pageLength, 70);
  EXPECT_TRUE(Highlighted(2, 3));
}

TEST_F(MenuTest, EnterOnAnItemIsItsLetter) {
  StartEditing();
  // Four Downs from item 1 reach item 5. Enter there must do the same as V, which the LineNumbers
  // case below checks with the same three columns.
  Keys({F(8), kDown, kDown, kDown, kDown, kEnter});
  EXPECT_EQ(host.Text(1, 8, 3), "1  ");  // menu 6, item 5: the line numbers
}

// ---- Every item starts its command.

struct ItemCase {
  const char* name;
  std::vector<std::string> before;  // keys in the editor first, from line 1
  // The function key that opens the item's menu from the letter; the letter after it picks the
  // item.
  std::string menuKey;
  std::string letter;
  // What the command shows on the screen at some key read after the choice,
  // or (empty) what `check` finds afterwards.
  std::string shown;
  // A plain function pointer, so the lambdas given here cannot capture anything and get the editor
  // and the host as arguments. It may be null only when `shown` has a text, because the test calls
  // it otherwise.
  bool (*check)(const Editor&, platform::ScriptedPlatform&);
};

class MenuItemTest : public MenuTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(MenuItemTest, StartsItsCommand) {
  const ItemCase& c = GetParam();
  StartEditing();
  SetLine(1, "ab");
  SetLine(2, "cd");
  for (int n = 30; n <= 60; ++n) SetLine(n, "line " + std::to_string(n));
  bool seen = false;
  std::size_t reads = 0;
  // With one key before the menu, reads 1 to 3 are passed over and read 4 is the first one looked
  // at. A text shown earlier by the editor or the menu therefore cannot count as the command's
  // own.
  host.beforeKeyRead = [&] {
    // The command's own reads come after the keys before and the two menu keys.
    if (++reads <= c.before.size() + 2 || c.shown.empty()) return;
    for (int row = 1; row <= 25; ++row)
      if (host.Row(row).find(c.shown) != std::string::npos) seen = true;
  };
  for (const auto& k : c.before) host.Press(k);
  // Sends the menu key and the letter after the queued keys and runs until they are used up. Most
  // commands are then left waiting at their first question, which is enough to show that they
  // started.
  Keys({c.menuKey, c.letter});
  if (!c.shown.empty())
    EXPECT_TRUE(seen) << "never showed \"" << c.shown << "\"";
  else
    EXPECT_TRUE(c.check(s, host));
}

// Wraps an expression over s and host in a lambda that fits ItemCase::check. The casts to void
// keep the compiler from warning about a parameter the expression does not use, and the comma
// operator makes the expression the result.
#define CHECK(expr) [](const Editor& s, platform::ScriptedPlatform& host) { return (void)host, (void)s, (expr); }
// The usual kRight puts the cursor between a and b, which BreakLine needs to split "ab" into "a"
// and "b". PageUp pages down twice first, to a top line of 49, so that one page back gives 25 and
// not the start of the letter. Item letters are given in both cases on purpose of coverage: "S"
// and "l" work alike.
INSTANTIATE_TEST_SUITE_P(
    Items, MenuItemTest,
    ::testing::Values(
        ItemCase{"SaveLetter", {kRight}, F(3), "S", "Save Letter! Use what name", nullptr},
        ItemCase{"LoadLetter", {kRight}, F(3), "l", "Letter not saved! Load anyway (Y/N)?", nullptr},
        ItemCase{"SaveLineRange", {kRight}, F(3), "M", "Starting line-->", nullptr},
        ItemCase{"InsertLetterFile", {kRight}, F(3), "i", "Insert a disk file starting at what line number", nullptr},
        ItemCase{"ClearLetter", {kRight}, F(3), "C", "Clear ENTIRE Letter! Are you sure (Y/N)?", nullptr},
        ItemCase{"ListFiles", {kRight}, F(3), "d", "Press <1> for all files", nullptr},
        ItemCase{"PrintTheLetter", {kRight}, F(4), "P", "", CHECK(host.Row(25).find("[Enter]=Print") == 0)},
        ItemCase{"PrintAStoredLetter", {kRight}, F(4), "s", "Enter name of stored letter-->", nullptr},
        ItemCase{"PageLength", {kRight}, F(4), "L", "Enter the page length", nullptr},
        ItemCase{"PrintAFormLetter", {kRight}, F(4), "f", "", CHECK(host.Row(25).find("[Enter]=Print") == 0)},
        ItemCase{"SearchWord", {kRight}, F(5), "S", "Enter search word or phrase", nullptr},
        ItemCase{"FindNext", {kRight}, F(5), "n", "No Search word or phrase!!", nullptr},
        ItemCase{"HighlightAll", {kRight}, F(5), "A", "No Search phrase or word!!", nullptr},
        ItemCase{"Replace", {kRight}, F(5), "r", "Word to Replace->", nullptr},
        ItemCase{"CheckSpelling", {kRight}, F(5), "c", "", CHECK(host.Row(25).find("Spelling checked") == 0 ||
                                                                host.Row(25).find("dictionary") != std::string::npos)},
        ItemCase{"MoveLines", {kRight}, F(6), "M", "", CHECK(host.Row(25).find("First line to move-->") == 0)},
        ItemCase{"CopyLines", {kRight}, F(6), "c", "", CHECK(host.Row(25).find("First line to") == 0)},
        ItemCase{"GoToLine", {kRight}, F(6), "G", "Go to what line number?", nullptr},
        ItemCase{"PageDown", {kRight}, F(6), "f", "", CHECK(s.doc().view.topLine == 25 && s.doc().view.currentLine == 25)},
        ItemCase{"PageUp", {kPgDn, kPgDn}, F(6), "B", "", CHECK(s.doc().view.topLine == 25 && s.doc().view.currentLine == 25)},
        ItemCase{"TopOfLetter", {kPgDn, kRight}, F(6), "t", "", CHECK(s.doc().view.currentLine == 1 && s.doc().view.topLine == 1 && s.doc().view.cursorColumn == 0)},
        ItemCase{"EndOfLetter", {kRight}, F(6), "E", "", CHECK(s.doc().view.currentLine == 60 && s.doc().view.topLine == 37)},
        ItemCase{"FormatOneParagraph", {kRight}, F(7), "o", "Type a line number included in the paragraph", nullptr},
        ItemCase{"FormatEntireLetter", {kRight}, F(7), "E", "", CHECK(s.doc().letter[1].substr(0, 6) == "ab cd ")},
        ItemCase{"FormatWidth", {kRight}, F(7), "f", "Select a FORMATTING width", nullptr},
        ItemCase{"WrapWidth", {kRight}, F(7), "W", "Select a width for WORD WRAP", nullptr},
        ItemCase{"WrapOnOff", {kRight}, F(7), "t", "", CHECK(!s.session.modes.wrapOn)},
        ItemCase{"InsertBlankLine", {kRight}, F(8), "I", "", CHECK(s.doc().letter[1] == kBlankLine && s.doc().letter[2].substr(0, 3) == "ab ")},
        ItemCase{"DeleteLine", {kRight}, F(8), "d", "", CHECK(s.doc().letter[1].substr(0, 3) == "cd ")},
        ItemCase{"BreakLine", {kRight}, F(8), "B", "", CHECK(s.doc().letter[1].substr(0, 2) == "a " && s.doc().letter[2].substr(0, 2) == "b ")},
        ItemCase{"ShowRuler", {kRight}, F(8), "h", "..../....1[.../....2[", nullptr},
        ItemCase{"LineNumbers", {kRight}, F(8), "V", "", CHECK(host.Text(1, 8, 3) == "1  ")},
        ItemCase{"Colours", {kRight}, F(8), "c", "Type the number of your color choice", nullptr},
        ItemCase{"Exit", {kRight}, F(8), "E", "Are you SURE you want to Exit (Y/N)", nullptr},
        ItemCase{"HelpPages", {kRight}, F(1), "H", "Press <+> for next page", nullptr},
        ItemCase{"SinglePage", {kRight}, F(1), "f", "In a menu: its letter, or arrows and Enter", nullptr},
        ItemCase{"StatusPage", {kRight}, F(1), "S", "Characters used", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
#undef CHECK

}  // namespace
}  // namespace quarlo::testing
