// Pop-up windows: the exchange of screen cells with the reserved buffer, the
// image file loader with its limits and where it looks, and the shipped
// QUARLO.WIN against its source and against what the menus expect of it.

#include "tests/unit/editor_fixture.h"

#include <sstream>

#include "data/window_images/window_file_builder.h"
#include "editor/app/bindings.h"
#include "editor/screen/windows.h"

namespace quarlo::testing {
namespace {

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, so a caller has to check for that where it matters.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A memory-image header with the given length field, then the data bytes.
std::string ImageFile(std::size_t lengthField, const std::string& data, char marker = '\xFD') {
  // Seven header bytes: the marker, four zeros and the length with its low byte first, so 9000 =
  // 0x2328 is written as 28 23. The length is a separate argument so that a test can let it
  // disagree with the data.
  return std::string{marker, 0, 0, 0, 0, static_cast<char>(lengthField & 0xFF),
                     static_cast<char>((lengthField >> 8) & 0xFF)} +
         data;
}

// Bytes whose value tells their position.
std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  // i * 7 alone would repeat after 256 bytes. The added i / 251 breaks that: byte 0 is 0, byte 256
  // is 1792 + 1, which leaves 1, so data shifted by 256 is noticed.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

using Screen = std::vector<platform::Cell>;

// Starts with the shipped images loaded and a patterned screen, so that a cell restored to the
// wrong place or with swapped bytes can be told from the right one.
class WindowsTest : public EditorTest {
 protected:
  TempDir dir;

  void SetUp() override {
    LoadWindowImages(s.screen, host, s.suite.windowDirectory);  // the shipped file
    // Every cell different, in character and in attribute.
    for (int r = 1; r <= platform::kMaxScreenRows; ++r)
      for (int c = 1; c <= platform::kScreenColumns; ++c) {
        // i is the cell's byte offset on a screen with two bytes a cell: row 2, column 1 gives
        // 160. The character is computed from i and the attribute from i + 1.
        const int i = 2 * ((r - 1) * platform::kScreenColumns + c - 1);
        const platform::Cell cell{static_cast<std::uint8_t>(i * 13 + i / 160),
                                  static_cast<std::uint8_t>((i + 1) * 13 + (i + 1) / 160)};
        host.PutCells(r, c, std::span(&cell, 1));
      }
  }
  Screen Cells() { return CellsIn(s.screen, {1, 1, platform::kMaxScreenRows, platform::kScreenColumns}); }
  // The image of window w as it lies in the buffer, two bytes a cell.
  Screen Image(int w) const {
    // Windows are numbered from 1, the table from 0.
    const WindowEntry& e = kWindowTable[w - 1];
    Screen out;
    // The rows of an image follow each other without padding, so a single index runs through the
    // whole window and cell i lies 2 * i bytes after imageOffset.
    for (int i = 0; i < e.rows * e.columns; ++i)
      out.push_back({s.screen.windows[static_cast<std::size_t>(e.imageOffset + 2 * i)],
                     s.screen.windows[static_cast<std::size_t>(e.imageOffset + 2 * i + 1)]});
    return out;
  }
  // The screen's cells inside window w's rectangle.
  Screen Rectangle(int w) const { return CellsIn(s.screen, BandOf(kWindowTable[w - 1])); }
  Failure LoadFailure() {
    try {
      LoadWindowImages(s.screen, host, s.suite.windowDirectory);
    } catch (const Failure& failure) {
      return failure;
    }
    // Reached when the load succeeds. Step Other with code 0 matches none of the expected
    // failures, so the caller's comparison fails.
    return Failure{FailureStep::Other, 0};
  }
};

TEST_F(WindowsTest, OpenShowsTheImageAndCloseRestoresEveryCell) {
  const Screen before = Cells();
  for (int w = 1; w <= kWindowCount; ++w) {
    OpenWindow(s.screen, w);
    EXPECT_EQ(Rectangle(w), Image(w)) << w;
    CloseWindow(s.screen, w);
    // Comparing the whole screen, not just the rectangle, also catches cells changed outside the
    // window. It must hold after each window, since the next one starts from this screen.
    EXPECT_EQ(Cells(), before) << w;
  }
}

TEST_F(WindowsTest, BarWithPullDownsOpenedAndSwitchedClosesToTheSameScreen) {
  const Screen before = Cells();
  OpenWindow(s.screen, 1);
  // The pull-downs cover part of the bar, so closing one must bring back the screen with the bar
  // open, not the one before it.
  const Screen bar = Cells();
  for (int w = 2; w <= 8; ++w) {
    OpenWindow(s.screen, w);
    EXPECT_EQ(Rectangle(w), Image(w)) << w;
    CloseWindow(s.screen, w);
    EXPECT_EQ(Cells(), bar) << "the bar's own cells come back after " << w;
  }
  OpenWindow(s.screen, 5);
  // The pull-down closes before the bar: it saved cells that belong to the bar, and the bar saved
  // those of the original screen.
  CloseWindow(s.screen, 5);
  CloseWindow(s.screen, 1);
  EXPECT_EQ(Cells(), before);
}

TEST_F(WindowsTest, CloseTwiceShowsTheWindowAsItLastLooked) {
  const Screen before = Cells();
  OpenWindow(s.screen, 5);
  PaintAttribute(s.screen, 9, 28, 26, 0x70);  // a highlight drawn into it
  const Screen highlighted = Cells();
  CloseWindow(s.screen, 5);
  EXPECT_EQ(Cells(), before);
  // Closing exchanges the window's cells with the saved ones. The first close therefore leaves the
  // highlighted window in the save area, and a second close swaps it back onto the screen.
  CloseWindow(s.screen, 5);
  EXPECT_EQ(Cells(), highlighted);
  OpenWindow(s.screen, 5);  // the image itself never changed
  // Opening copies from the image, which the highlight never touched, so the window comes up in
  // its plain colours.
  EXPECT_EQ(Rectangle(5), Image(5));
}

TEST_F(WindowsTest, LoaderTakesAtMostTheBufferAndLeavesWhatAShortFileLacks) {
  // `loaded` is the smallest of the length field, the data present and the buffer size: a length
  // of 9000 with 12000 bytes loads 9000, a length of 8800 with 100 bytes loads 100.
  const struct {
    const char* name;
    std::size_t lengthField;
    std::size_t dataBytes;
    std::size_t loaded;
  } cases[] = {
      {"length above the buffer", 0xFFFF, 20000, kWindowBufferSize},
      {"file longer than its length", 9000, 12000, 9000},
      {"file shorter than its length", 8800, 100, 100},
      {"length 0", 0, 500, 0},
  };
  for (const auto& c : cases) {
    // Starting from zeros makes an untouched byte recognisable: the check after the load expects
    // everything past `loaded` to be zero still.
    s.screen.windows.fill(0);
    const std::string data = Pattern(c.dataBytes);
    dir.Write("QUARLO.WIN", ImageFile(c.lengthField, data));
    LoadWindowImages(s.screen, host, s.suite.windowDirectory);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + c.loaded, s.screen.windows.begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        << c.name;
    EXPECT_TRUE(std::all_of(s.screen.windows.begin() + c.loaded, s.screen.windows.end(), [](auto b) { return b == 0; }))
        << c.name;
  }
  // What the short file lacked opens as blank black cells.
  dir.Write("QUARLO.WIN", ImageFile(8800, Pattern(100)));
  s.screen.windows.fill(0);
  LoadWindowImages(s.screen, host, s.suite.windowDirectory);
  // The image of window 10 lies beyond the 100 bytes that were loaded, so its cells come from the
  // zeroed part of the buffer.
  OpenWindow(s.screen, 10);
  EXPECT_EQ(host.Character(5, 5), 0);
  EXPECT_EQ(host.Attribute(5, 5), 0);
}

TEST_F(WindowsTest, LoaderRefusesWhatIsNotAMemoryImage) {
  // A wrong marker, a header cut off after 3 bytes and an empty file all give the same failure.
  // The length 3 is passed explicitly because a plain literal would end at its first zero byte.
  for (const std::string& file : {ImageFile(10, "0123456789", 'X'), std::string("\xFD\0\0", 3), std::string()}) {
    dir.Write("QUARLO.WIN", file);
    const Failure failure = LoadFailure();
    EXPECT_EQ(failure.failureStep, FailureStep::LoadWindowImages);
    EXPECT_EQ(failure.failureCode, dos_error::kBadFileMode);
  }
}

TEST_F(WindowsTest, ImageFileIsLookedForInThePathEntryThenWithTheProgram) {
  std::filesystem::create_directories(dir.path() / "WIN");
  std::filesystem::create_directories(dir.path() / "shipped");
  // Each copy of the file holds one data byte, a letter of its own, so the first byte in the
  // buffer tells which copy was read.
  const auto firstByte = [&] { return s.screen.windows[0]; };
  host.dataDirectory = dir.path().string() + "/shipped/";
  dir.Write("shipped/QUARLO.WIN", ImageFile(1, "S"));
  dir.Write("WIN/QUARLO.WIN", ImageFile(1, "W"));
  dir.Write("QUARLO.WIN", ImageFile(1, "C"));

  const struct {
    const char* entry;
    // A directory in the path entry comes first, and an empty entry means the current directory.
    // NOWHERE/ holds no file, so the loader turns to the program's data directory even though the
    // current directory has a copy.
    char loaded;
  } cases[] = {{"WIN/", 'W'}, {"", 'C'}, {"NOWHERE/", 'S'}};
  for (const auto& c : cases) {
    s.suite.windowDirectory = c.entry;
    LoadWindowImages(s.screen, host, s.suite.windowDirectory);
    EXPECT_EQ(firstByte(), c.loaded) << c.entry;
  }
  std::filesystem::remove(dir.path() / "QUARLO.WIN");
  s.suite.windowDirectory = "";
  // With the current directory's copy gone, the empty entry falls back to the data directory as
  // well.
  LoadWindowImages(s.screen, host, s.suite.windowDirectory);
  EXPECT_EQ(firstByte(), 'S');

  std::filesystem::remove(dir.path() / "shipped/QUARLO.WIN");
  const Failure failure = LoadFailure();
  EXPECT_EQ(failure.failureStep, FailureStep::LoadWindowImages);
  EXPECT_EQ(failure.failureCode, dos_error::kFileNotFound);
}

TEST(WindowStartTest, NoImageFileAnywhereIsReportedAndEndsTheProgram) {
  TempDir dir;
  platform::ScriptedPlatform host;
  // This directory is never created and the temporary one stays empty, so neither place has an
  // image file.
  host.dataDirectory = dir.path().string() + "/none/";
  Editor s(host);
  std::string report;
  // The report can be read while the program waits for a key; the Enter queued below answers that
  // wait and lets RunEditor return.
  host.beforeKeyRead = [&] { report = host.Row(25); };
  host.Press(kEnter);
  const Outcome outcome = RunEditor(s);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(report.substr(0, 36), "ERROR IN LINE  13  ERROR NUMBER  53 ");
  EXPECT_NE(outcome.message.find("QUARLO.WIN"), std::string::npos);
}

// ---- The shipped file.

const std::string kShipped = QUARLO_SOURCE_DATA_DIR "/QUARLO.WIN";

TEST(ShippedWindowFileTest, IsTheGeneratedSource) {
  const std::string source = ReadFile(QUARLO_SOURCE_DATA_DIR "/window_images/windows.txt");
  ASSERT_FALSE(source.empty());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two binary files; the message
  // gives the command that rebuilds the file.
  EXPECT_TRUE(window_file::BuildWindowFile(source) == ReadFile(kShipped))
      << "data/QUARLO.WIN is stale: cmake --build build -t window_file";
}

TEST(ShippedWindowFileTest, HeaderAndLengthFitTheBuffer) {
  const std::string file = ReadFile(kShipped);
  ASSERT_GE(file.size(), 7u);
  EXPECT_EQ(static_cast<std::uint8_t>(file[0]), 0xFD);
  // The bytes are made unsigned before they are combined, because a char of 0x80 or more could be
  // negative and would spoil the sum.
  const std::size_t n = static_cast<std::uint8_t>(file[5]) | static_cast<std::uint8_t>(file[6]) << 8;
  EXPECT_EQ(file.size(), 7 + n);
  EXPECT_GE(n, 8800u);
  // The images share the buffer with the cells saved under open windows, so they must end before
  // the save area begins.
  EXPECT_LE(n, static_cast<std::size_t>(kSaveAreaBase));
}

// The cells of window w in the shipped file: (character, attribute).
std::pair<int, int> ShippedCell(const std::string& file, int w, int row, int column) {
  const WindowEntry& e = kWindowTable[w - 1];
  // Skips the 7 header bytes. Row and column count from 1 inside the window: at offset 12 and with
  // 10 columns, row 2, column 1 is at 7 + 12 + 20 = 39. Reading with at() makes a place past the
  // end throw.
  const std::size_t at = 7 + e.imageOffset + 2 * ((row - 1) * e.columns + (column - 1));
  return {static_cast<std::uint8_t>(file.at(at)), static_cast<std::uint8_t>(file.at(at + 1))};
}

// The characters of row `row` of window w from column `first` on.
std::string ShippedText(const std::string& file, int w, int row, int first, int count) {
  std::string text;
  for (int c = first; c < first + count; ++c) text += static_cast<char>(ShippedCell(file, w, row, c).first);
  return text;
}

TEST(ShippedWindowFileTest, PullDownsShowTheBarAndTheMenuTableInTheHighlightColours) {
  const std::string file = ReadFile(kShipped);
  for (const MenuRow& menu : Menus().menus) {
    const int m = menu.menu, w = MenuWindow(m);
    const WindowEntry& e = kWindowTable[w - 1];
    const int left = e.column;  // screen column of the window's first cell
    // A pull-down covers the bar's three rows, so it has to repeat them. Its column c lies over
    // screen column left + c - 1, which is also the column in the bar's own picture.
    for (int row = 1; row <= 3; ++row)
      for (int c = 1; c <= e.columns; ++c)
        EXPECT_EQ(ShippedCell(file, w, row, c).first, ShippedCell(file, 1, row, left + c - 1).first)
            << "menu " << m << " repeats the bar, row " << row << ", column " << c;
    const std::string label = BarLabel(menu);
    EXPECT_EQ(ShippedText(file, 1, 2, menu.barColumn, static_cast<int>(label.size())), label) << "menu " << m;
    // The added blank makes sure that the title in the picture ends here and is not the start of a
    // longer one.
    EXPECT_EQ(ShippedText(file, w, 5, 3, static_cast<int>(menu.title.size()) + 1), std::string(menu.title) + " ")
        << "menu " << m;
    int k = 0;
    for (const MenuItemKey& item : Menus().items) {
      if (item.menu != m) continue;
      ++k;
      // Item k stands on row k + 6, and one more row must follow it. Stopping here keeps the reads
      // below from running into the next window's bytes.
      ASSERT_LE(k + 7, e.rows) << "menu " << m << " has more items than its picture";
      for (int c = 2; c <= e.columns - 1; ++c)
        EXPECT_EQ(ShippedCell(file, w, k + 6, c).second, 0x0F) << "menu " << m << ", item " << k << ", column " << c;
      const std::string caption = std::string(1, item.letter) + "  " + std::string(item.caption) + " ";
      EXPECT_EQ(ShippedText(file, w, k + 6, 3, static_cast<int>(caption.size())), caption) << "menu " << m;
    }
    // Six rows above the items and one below: a menu of 5 items needs a picture of exactly 12
    // rows.
    EXPECT_EQ(e.rows, k + 7) << "menu " << m << " has more picture rows than items";
  }
}

// The help's page of the menus names every item by a word whose capital is
// the item's letter: "1 Files: Save, Load, M save lines, ...".
TEST(ShippedHelpFileTest, MenuPageListsEveryItemByItsLetter) {
  const std::string source = ReadFile(QUARLO_SOURCE_DATA_DIR "/help_text/quarlo_doc.txt");
  // Cuts out page 4, from its heading up to that of page 5, so that a menu name elsewhere in the
  // help is not found by mistake.
  const std::string page = source.substr(source.find("=== 4 "), source.find("=== 5 ") - source.find("=== 4 "));
  for (const MenuRow& menu : Menus().menus) {
    const std::string head = std::to_string(menu.menu) + " " + std::string(menu.name) + ":";
    const auto at = page.find(head);
    ASSERT_NE(at, std::string::npos) << head;
    // The list ends at a full stop, or at a line end not after a comma.
    std::string entries;
    for (std::size_t i = at + head.size(); i < page.size() && page[i] != '.'; ++i) {
      // A line end after a comma is a wrapped list and reading goes on; after any other character
      // it closes the list. Trailing blanks are ignored in deciding this.
      if (page[i] == '\n' && entries.find_last_not_of(' ') != std::string::npos &&
          entries[entries.find_last_not_of(' ')] != ',')
        break;
      entries += page[i];
    }
    std::string letters;
    std::istringstream list(entries);
    for (std::string entry; std::getline(list, entry, ',');) {
      // The first capital of an entry is its letter: "Save" gives S and "M save lines" gives M.
      const auto capital = std::find_if(entry.begin(), entry.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      if (capital != entry.end()) letters += *capital;
    }
    std::string want;
    for (const MenuItemKey& item : Menus().items)
      if (item.menu == menu.menu) want += item.letter;
    // Both strings are in listing order, so the help must name the items in the order of the menu
    // table, not just completely.
    EXPECT_EQ(letters, want) << head;
  }
}

TEST(ShippedWindowFileTest, LayoutHeaderIsTheGeneratedSource) {
  const std::string source = ReadFile(QUARLO_SOURCE_DATA_DIR "/window_images/windows.txt");
  EXPECT_TRUE(window_file::BuildWindowLayout(source) ==
              ReadFile(QUARLO_SOURCE_DATA_DIR "/../editor/screen/window_layout.h"))
      << "editor/screen/window_layout.h is stale: cmake --build build -t window_file";
}

TEST(ShippedWindowFileTest, HelpWindowLeavesItsTextAndLabelPlacesBlank) {
  const std::string file = ReadFile(kShipped);
  // Window 9 starts at row 12, column 5.
  for (int row = 13; row <= 20; ++row)
    for (int column = 9; column <= 71; ++column)
      EXPECT_EQ(ShippedCell(file, 9, row - 11, column - 4).first, ' ') << row << ", " << column;
  for (int column = 68; column <= 73; ++column)
    EXPECT_EQ(ShippedCell(file, 9, 11, column - 4).first, ' ') << "label, column " << column;
}

TEST(ShippedWindowFileTest, BuilderRefusesPicturesThatDoNotFit) {
  const std::string colour = "colour a 07\n";
  const std::string head = colour + "window 1 at row 1 column 1\n";
  const char* bad[] = {
      "|ab|\nattributes\n|a|\n",              // attribute row too short
      "|\u20ac|\nattributes\n|a|\n",         // not in code page 437
      "|a|\nattributes\n|b|\n",               // attribute letter without a colour
      "|a|\n|b|\nattributes\n|a|\n",         // fewer attribute rows than picture rows
      "|a|\nattributes\n|a|\n|a|\n",         // more
      "|a|\n|b|\n|c|\nattributes\n|a| *\n|a| *\n",  // two repeated rows
      "|a|\n|bc|\nattributes\n|a| *\n",      // picture rows of different lengths
      "|a|\n",                                  // no attributes
  };
  // Each body is wrong in one respect and stands behind a valid colour and window line, so the
  // refusal comes from the body.
  for (const char* body : bad) EXPECT_THROW(window_file::BuildWindowFile(head + body), std::runtime_error) << body;
  EXPECT_THROW(window_file::BuildWindowFile(colour + "window 2 at row 1 column 1\n|a|\nattributes\n|a|\n"),
               std::runtime_error);  // not numbered from 1
  std::string big = head;
  // 100 rows of 80 cells with two bytes each make 16000 bytes. The starred attribute row stands
  // for all 100 rows, so the size is what remains to be refused.
  for (int r = 0; r < 100; ++r) big += "|" + std::string(80, 'a') + "|\n";
  EXPECT_THROW(window_file::BuildWindowFile(big + "attributes\n|" + std::string(80, 'a') + "| *\n"),
               std::runtime_error);  // past the buffer
  const std::string one = window_file::BuildWindowFile(head + "|\u2550|\nattributes\n|a|\n");
  // The length 0x0E is 14: a gap of 12 zero bytes and one cell. U+2550 becomes 0xCD in code page
  // 437, and colour a gives the attribute 07.
  EXPECT_EQ(one, std::string("\xFD\0\0\0\0\x0E\0", 7) + std::string(12, '\0') + "\xCD\x07");
}

TEST(ShippedWindowFileTest, BuilderPacksWindowsAfterGapsAndRepeatsTheMarkedRow) {
  const std::string source =
      "colour a 07\ncolour b 70\n"
      "window 1 at row 1 column 1\n|x|\nattributes\n|a|\n"
      "window 2 at row 3 column 5\n|pq|\n|rs|\n|tu|\n|vw|\nattributes\n|aa|\n|bb| *\n|aa|\n";
  const window_file::PackedWindows packed = window_file::PackWindows(source);
  ASSERT_EQ(packed.places.size(), 2u);
  EXPECT_EQ(packed.places[0].imageOffset, 12);
  // The first window is a single cell of 2 bytes at offset 12; another gap of 12 bytes puts the
  // second at 26.
  EXPECT_EQ(packed.places[1].imageOffset, 12 + 2 + 12);
  EXPECT_EQ(packed.places[1].row, 3);
  EXPECT_EQ(packed.places[1].column, 5);
  EXPECT_EQ(packed.places[1].rows, 4);
  EXPECT_EQ(packed.places[1].columns, 2);
  // Three attribute rows serve four picture rows: the starred one is used for rows 2 and 3, so r,
  // s, t and u get 70 while the first and last rows keep 07.
  EXPECT_EQ(packed.data.substr(26), std::string("p\x07q\x07r\x70s\x70t\x70u\x70v\x07w\x07"));
}

}  // namespace
}  // namespace quarlo::testing
