// Pop-up windows: the exchange of screen cells with the reserved buffer, the
// image file loader with its limits and where it looks, and the shipped
// QUARLO.WIN against its source and against what the menus expect of it.

#include "tests/unit/editor_fixture.h"

#include "data/window_images/window_file_builder.h"
#include "editor/screen/windows.h"

namespace quarlo::testing {
namespace {

// Checks pop-up windows at three levels: opening and closing them on the screen, loading their
// image file into the buffer, and the contents of the shipped file. The screen tests fill video
// memory with a pattern, then compare copies of it taken before and after each exchange. The
// loader tests write small image files with a known header and data and look at the buffer or at
// the failure thrown. The last group reads the shipped file directly, using the window table to
// find each cell, and also tries the builder that makes the file from its text source.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A memory-image header with the given length field, then the data bytes.
std::string ImageFile(std::size_t lengthField, const std::string& data, char marker = '\xFD') {
  // Seven header bytes: the marker, four zeros, then the length with its low byte first, so 9000
  // (0x2328) is stored as 28 23.
  return std::string{marker, 0, 0, 0, 0, static_cast<char>(lengthField & 0xFF),
                     static_cast<char>((lengthField >> 8) & 0xFF)} +
         data;
}

// Bytes whose value tells their position.
std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  // Multiples of 7 alone would repeat every 256 bytes; the i / 251 term shifts later stretches, so
  // byte 0 is 0 but byte 256 is 1.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

using Screen = std::vector<std::uint8_t>;

// Starts each test with the shipped images in the buffer and a patterned screen, so a cell put
// back in the wrong place shows up in a comparison.
class WindowsTest : public EditorTest {
 protected:
  TempDir dir;

  void SetUp() override {
    LoadWindowImages(s.screen, s.suite.windowDirectory);  // the shipped file
    // Every cell different, in character and in attribute.
    std::uint8_t* video = host.VideoMemory();
    // Adds the row number, at 160 bytes a row, to a step of 13; values wrap at 256, so byte 160 is
    // 2081 cut down to 33.
    for (int i = 0; i < platform::kVideoBytes; ++i) video[i] = static_cast<std::uint8_t>(i * 13 + i / 160);
  }
  // Returns a copy, so an earlier state can still be compared after the screen has been drawn
  // over.
  Screen Cells() {
    const std::uint8_t* video = host.VideoMemory();
    return Screen(video, video + platform::kVideoBytes);
  }
  // The image bytes of window w as they lie in the buffer.
  Screen Image(int w) const {
    // Windows are numbered from 1 but the table is indexed from 0.
    const WindowEntry& e = kWindowTable[w - 1];
    const auto* at = s.screen.windows.data() + e.imageOffset;
    return Screen(at, at + 2 * e.rows * e.columns);
  }
  // The screen bytes inside window w's rectangle.
  Screen Rectangle(const Screen& screen, int w) const {
    // Gathers the bytes row by row, two per cell, in the same order as the stored image, so the
    // two can be compared directly.
    const WindowEntry& e = kWindowTable[w - 1];
    Screen out;
    for (int r = 0; r < e.rows; ++r)
      for (int c = 0; c < 2 * e.columns; ++c) out.push_back(screen[e.screenOffset + 160 * r + c]);
    return out;
  }
  Failure LoadFailure() {
    try {
      LoadWindowImages(s.screen, s.suite.windowDirectory);
    } catch (const Failure& failure) {
      return failure;
    }
    // Reached only when loading succeeded; this value matches none of the expected failures, so
    // the calling test fails.
    return Failure{FailureStep::Other, 0};
  }
};

TEST_F(WindowsTest, OpenShowsTheImageAndCloseRestoresEveryCell) {
  const Screen before = Cells();
  for (int w = 1; w <= kWindowCount; ++w) {
    OpenWindow(s.screen, w);
    EXPECT_EQ(Rectangle(Cells(), w), Image(w)) << w;
    CloseWindow(s.screen, w);
    EXPECT_EQ(Cells(), before) << w;
  }
}

TEST_F(WindowsTest, BarWithPullDownsOpenedAndSwitchedClosesToTheSameScreen) {
  const Screen before = Cells();
  OpenWindow(s.screen, 1);
  const Screen bar = Cells();
  // Each pull-down opens over the bar while the bar stays open, and closing it must bring back the
  // bar rather than the screen beneath.
  for (int w = 2; w <= 8; ++w) {
    OpenWindow(s.screen, w);
    EXPECT_EQ(Rectangle(Cells(), w), Image(w)) << w;
    CloseWindow(s.screen, w);
    EXPECT_EQ(Cells(), bar) << "the bar's own cells come back after " << w;
  }
  OpenWindow(s.screen, 5);
  CloseWindow(s.screen, 5);
  CloseWindow(s.screen, 1);
  EXPECT_EQ(Cells(), before);
}

TEST_F(WindowsTest, CloseTwiceShowsTheWindowAsItLastLooked) {
  const Screen before = Cells();
  OpenWindow(s.screen, 5);
  FillAttributes(s.screen, 26, 160 * 3 + 2 * 28 + 799, 0x70);  // a highlight drawn into it
  const Screen highlighted = Cells();
  CloseWindow(s.screen, 5);
  EXPECT_EQ(Cells(), before);
  // Closing swaps the screen with the kept cells, so a second close brings the window back,
  // highlight included.
  CloseWindow(s.screen, 5);
  EXPECT_EQ(Cells(), highlighted);
  OpenWindow(s.screen, 5);  // the image itself never changed
  EXPECT_EQ(Rectangle(Cells(), 5), Image(5));
}

// The loader takes the smallest of the header's length, the data present and the buffer size: a
// length of 9000 with 12000 bytes loads 9000, and 8800 with 100 bytes loads 100.
TEST_F(WindowsTest, LoaderTakesAtMostTheBufferAndLeavesWhatAShortFileLacks) {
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
    // Zeroed first, so that bytes beyond the loaded part can be seen to be untouched.
    s.screen.windows.fill(0);
    const std::string data = Pattern(c.dataBytes);
    dir.Write("QUARLO.WIN", ImageFile(c.lengthField, data));
    LoadWindowImages(s.screen, s.suite.windowDirectory);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + c.loaded, s.screen.windows.begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        << c.name;
    EXPECT_TRUE(std::all_of(s.screen.windows.begin() + c.loaded, s.screen.windows.end(), [](auto b) { return b == 0; }))
        << c.name;
  }
  // What the short file lacked opens as blank black cells.
  dir.Write("QUARLO.WIN", ImageFile(8800, Pattern(100)));
  // Clears what earlier cases loaded; the loader does not blank the part a short file lacks, and
  // old bytes would show in window 10.
  s.screen.windows.fill(0);
  LoadWindowImages(s.screen, s.suite.windowDirectory);
  OpenWindow(s.screen, 10);
  EXPECT_EQ(host.Character(5, 5), 0);
  EXPECT_EQ(host.Attribute(5, 5), 0);
}

TEST_F(WindowsTest, LoaderRefusesWhatIsNotAMemoryImage) {
  // A wrong marker, a header cut off after three bytes, and an empty file. The explicit length 3
  // keeps the zero bytes, which would otherwise end the string.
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
  const auto firstByte = [&] { return s.screen.windows[0]; };
  host.dataDirectory = dir.path().string() + "/shipped/";
  // Each copy holds one different data byte, so the first byte of the buffer tells which file was
  // loaded.
  dir.Write("shipped/QUARLO.WIN", ImageFile(1, "S"));
  dir.Write("WIN/QUARLO.WIN", ImageFile(1, "W"));
  dir.Write("QUARLO.WIN", ImageFile(1, "C"));

  const struct {
    const char* entry;
    // An existing file under the entry wins, an empty entry means the current directory, and an
    // entry that leads nowhere falls back to the program's data directory.
    char loaded;
  } cases[] = {{"WIN/", 'W'}, {"", 'C'}, {"NOWHERE/", 'S'}};
  for (const auto& c : cases) {
    s.suite.windowDirectory = c.entry;
    LoadWindowImages(s.screen, s.suite.windowDirectory);
    EXPECT_EQ(firstByte(), c.loaded) << c.entry;
  }
  std::filesystem::remove(dir.path() / "QUARLO.WIN");
  s.suite.windowDirectory = "";
  LoadWindowImages(s.screen, s.suite.windowDirectory);
  EXPECT_EQ(firstByte(), 'S');

  // With the fallback gone as well, the failure must say file not found, not bad file mode as for
  // a malformed file.
  std::filesystem::remove(dir.path() / "shipped/QUARLO.WIN");
  const Failure failure = LoadFailure();
  EXPECT_EQ(failure.failureStep, FailureStep::LoadWindowImages);
  EXPECT_EQ(failure.failureCode, dos_error::kFileNotFound);
}

TEST(WindowStartTest, NoImageFileAnywhereIsReportedAndEndsTheProgram) {
  TempDir dir;
  platform::ScriptedPlatform host;
  host.dataDirectory = dir.path().string() + "/none/";
  Editor s(host);
  std::string report;
  // Copies row 25 while the program waits for a key, when the error report is on the screen; the
  // queued Enter then lets it end.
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
  // ReadFile returns an empty string for a file it cannot open, so a wrong path is caught here.
  ASSERT_FALSE(source.empty());
  EXPECT_TRUE(window_file::BuildWindowFile(source) == ReadFile(kShipped))
      << "data/QUARLO.WIN is stale: cmake --build build -t window_file";
}

TEST(ShippedWindowFileTest, HeaderAndLengthFitTheBuffer) {
  const std::string file = ReadFile(kShipped);
  ASSERT_GE(file.size(), 7u);
  EXPECT_EQ(static_cast<std::uint8_t>(file[0]), 0xFD);
  // Low byte first: 60 22 gives 0x2260, which is 8800. The casts keep bytes above 0x7F from
  // turning negative where char is signed.
  const std::size_t n = static_cast<std::uint8_t>(file[5]) | static_cast<std::uint8_t>(file[6]) << 8;
  EXPECT_EQ(file.size(), 7 + n);
  EXPECT_GE(n, 8800u);
  EXPECT_LE(n, static_cast<std::size_t>(kSaveAreaBase));
}

// The cells of window w in the shipped file: (character, attribute).
std::pair<int, int> ShippedCell(const std::string& file, int w, int row, int column) {
  const WindowEntry& e = kWindowTable[w - 1];
  // Skips the seven header bytes, then counts two bytes per cell from row 1, column 1. In a window
  // of 10 columns at image offset 0, row 2, column 3 is at 7 + 2 * (10 + 2) = 31.
  const std::size_t at = 7 + e.imageOffset + 2 * ((row - 1) * e.columns + (column - 1));
  return {static_cast<std::uint8_t>(file.at(at)), static_cast<std::uint8_t>(file.at(at + 1))};
}

TEST(ShippedWindowFileTest, PullDownsShowTheBarAndTheirLettersInTheHighlightColours) {
  const std::string file = ReadFile(kShipped);
  // The first letters of each menu's items, from top to bottom; menu 1 is window 2, because window
  // 1 is the bar.
  const char* letters[7] = {"SLMICD", "PSLF", "SNAR", "MCGFBTE", "OEFWT", "IDBHVCE", "HFS"};
  for (int m = 1; m <= 7; ++m) {
    const int w = m + 1;
    const WindowEntry& e = kWindowTable[w - 1];
    // Holds for a window that starts in the top screen row: offset 20 is column 11.
    const int left = e.screenOffset / 2 + 1;  // screen column of the window's first cell
    for (int row = 1; row <= 3; ++row)
      for (int c = 1; c <= e.columns; ++c)
        EXPECT_EQ(ShippedCell(file, w, row, c).first, ShippedCell(file, 1, row, left + c - 1).first)
            << "menu " << m << " repeats the bar, row " << row << ", column " << c;
    const std::string menuLetters = letters[m - 1];
    // Six rows stand above the items and one below, so the six items of "SLMICD" make 13 rows,
    // with items in rows 7 to 12.
    ASSERT_EQ(e.rows, static_cast<int>(menuLetters.size()) + 7);
    for (int k = 1; k <= static_cast<int>(menuLetters.size()); ++k) {
      std::string caption;
      // Leaves out the window's first and last columns, which are not part of the caption.
      for (int c = 2; c <= e.columns - 1; ++c) {
        const auto [ch, attribute] = ShippedCell(file, w, k + 6, c);
        EXPECT_EQ(attribute, 0x0F) << "menu " << m << ", item " << k << ", column " << c;
        caption += static_cast<char>(ch);
      }
      const auto first = caption.find_first_not_of(' ');
      // Must stop the test here, since an all-blank caption gives npos, which is no valid index
      // for the next check.
      ASSERT_NE(first, std::string::npos) << "menu " << m << ", item " << k;
      EXPECT_EQ(caption[first], menuLetters[k - 1]) << "menu " << m << ": " << caption;
    }
  }
}

TEST(ShippedWindowFileTest, HelpWindowLeavesItsTextAndLabelPlacesBlank) {
  const std::string file = ReadFile(kShipped);
  // Window 9 starts at row 12, column 5.
  for (int row = 13; row <= 20; ++row)
    for (int column = 9; column <= 71; ++column)
      EXPECT_EQ(ShippedCell(file, 9, row - 11, column - 4).first, ' ') << row << ", " << column;
  // Screen row 22 is row 11 of the window, and columns 68 to 73 are its columns 64 to 69.
  for (int column = 68; column <= 73; ++column)
    EXPECT_EQ(ShippedCell(file, 9, 11, column - 4).first, ' ') << "label, column " << column;
}

TEST(ShippedWindowFileTest, BuilderRefusesPicturesThatDoNotFit) {
  // Binds the letter a to attribute 07. Each picture below gives a line of characters, then a line
  // of such letters, one per cell.
  const std::string colour = "colour a 07\n";
  EXPECT_THROW(window_file::BuildWindowFile(colour + "window 1 offset 0 rows 1 columns 2\n|ab|\n|a|\n"),
               std::runtime_error);  // attribute row too short
  EXPECT_THROW(window_file::BuildWindowFile(colour + "window 1 offset 0 rows 1 columns 1\n|\u20ac|\n|a|\n"),
               std::runtime_error);  // not in code page 437
  // One cell takes two bytes, so starting at 15999 it would end at 16001.
  EXPECT_THROW(window_file::BuildWindowFile(colour + "window 1 offset 15999 rows 1 columns 1\n|a|\n|a|\n"),
               std::runtime_error);  // past the buffer
  EXPECT_THROW(window_file::BuildWindowFile(colour + "window 1 offset 0 rows 1 columns 1\n|a|\n|b|\n"),
               std::runtime_error);  // attribute letter without a colour
  const std::string one = window_file::BuildWindowFile(colour + "window 1 offset 2 rows 1 columns 1\n|\u2550|\n|a|\n");
  // Offset 2 leaves two zero bytes before the cell, so the length is 4 and the file 7 + 4 = 11
  // bytes; the double line character is CD in code page 437.
  EXPECT_EQ(one, std::string("\xFD\0\0\0\0\x04\0\0\0\xCD\x07", 11));
}

}  // namespace
}  // namespace quarlo::testing
