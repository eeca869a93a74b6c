// The suite's path, control and settings files as start-up reads them:
// every fallback, the item/line sequence of the control file, and files that
// are short, binary, huge or lack their final CR LF.

#include "tests/unit/editor_fixture.h"

#include <sys/stat.h>

#include <map>
#include <optional>

#include "editor/files/suite_files.h"

namespace quarlo::testing {
namespace {

using Files = std::map<std::string, std::string>;

// Lines joined with CR LF after each.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  // The last line gets its CR LF too; tests of a missing line end cut those two bytes off again.
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// A path file whose entry k is "D<k>\" (line 2k-1 "D<k>", line 2k "\"),
// with `count` lines.
std::string PathFile(int count) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) lines.push_back(n % 2 ? "D" + std::to_string((n + 1) / 2) : "\\");
  return Lines(lines);
}

// A control file of `count` lines: "line<n>" up to 61, then "<n>:<n>".
std::vector<std::string> ControlLines(int count = 67) {
  std::vector<std::string> lines;
  // Each line carries its own number, so the strings a test gets back show which lines of the file
  // they came from.
  for (int n = 1; n <= count; ++n)
    lines.push_back(n <= 61 ? "line" + std::to_string(n) : std::to_string(n) + ":" + std::to_string(n));
  return lines;
}

// These replace all six strings together: a file one line short, with 66, gives none of its own
// lines.
const std::vector<std::string> kControlFallback = {"1", "15", "27:64", "12", "27:69", "N"};
const std::vector<std::string> kFromLines62 = {"62:62", "63:63", "64:64", "65:65", "66:66", "67:67"};
// The result when a comma in an item line has used up one reading: the six strings move up by one
// line, to 61 through 66.
const std::vector<std::string> kFromLine61 = {"line61", "62:62", "63:63", "64:64", "65:65", "66:66"};

class SuiteFilesTest : public EditorTest {
 protected:
  TempDir dir;

  // Creates the directories a name such as "SUITE/ORDECNTR.DAT" needs, then replaces `files` with
  // a fresh read. Files written by an earlier call stay on disk, so a test that needs one absent
  // has to remove it first.
  void Load(const Files& written) {
    for (const auto& [name, bytes] : written) {
      std::filesystem::create_directories((dir.path() / name).parent_path());
      dir.Write(name, bytes);
    }
    files = ReadSuiteFiles(host);
  }
  SuiteFiles files;
  // Entries 1 to 11, the ones the path file fills; entry 0 is left out and checked separately.
  std::vector<std::string> Paths() const { return {files.paths.begin() + 1, files.paths.begin() + 12}; }
  std::vector<std::string> ControlStrings() const {
    return {files.controlStrings.begin() + 1, files.controlStrings.begin() + 7};
  }
};

std::vector<std::string> NumberedPaths() {
  std::vector<std::string> paths;
  // What PathFile(22) has to produce: 11 entries of two lines each.
  for (int k = 1; k <= 11; ++k) paths.push_back("D" + std::to_string(k) + "\\");
  return paths;
}
const std::vector<std::string> kNoPaths(11, "");

TEST_F(SuiteFilesTest, PathFileJoinsLinePairsOrFallsBackToTheCurrentDirectory) {
  std::string noFinalLineEnd = PathFile(22);
  noFinalLineEnd.resize(noFinalLineEnd.size() - 2);
  std::string huge = PathFile(22);
  huge.insert(0, std::string(100000, 'x'));  // line 1: 100,000 x then "D1"
  std::string lineEndsMixed = PathFile(22);
  // The first CR LF loses its LF, the second its CR, and so on, giving "D1" CR "\" LF "D2" CR. A
  // CR and an LF never end up side by side, so each has to end a line without the other.
  for (std::size_t at = lineEndsMixed.find("\r\n"), n = 0; at != std::string::npos;
       at = lineEndsMixed.find("\r\n", at + 1), ++n)
    lineEndsMixed.erase(n % 2 ? at : at + 1, 1);
  std::vector<std::string> hugePaths = NumberedPaths();
  hugePaths[0] = std::string(255, 'x') + "\\";
  // All 22 lines are needed, empty ones included: in "drive and directory" 20 empty lines lead up
  // to entry 11. The Ctrl-Z case has 10 lines before the mark, and what follows it does not make
  // up the count.
  const struct {
    const char* name;
    Files files;
    std::vector<std::string> paths;
  } cases[] = {
      {"missing", {}, kNoPaths},
      {"22 lines", {{"ORDEFILE.DAT", PathFile(22)}}, NumberedPaths()},
      {"more lines are ignored", {{"ORDEFILE.DAT", PathFile(30)}}, NumberedPaths()},
      {"21 lines: even the entries read become empty", {{"ORDEFILE.DAT", PathFile(21)}}, kNoPaths},
      {"no final CR LF", {{"ORDEFILE.DAT", noFinalLineEnd}}, NumberedPaths()},
      {"bare CR and bare LF line ends", {{"ORDEFILE.DAT", lineEndsMixed}}, NumberedPaths()},
      {"Ctrl-Z ends the file", {{"ORDEFILE.DAT", PathFile(10) + "\x1A" + PathFile(22)}}, kNoPaths},
      {"a huge line keeps 255 characters", {{"ORDEFILE.DAT", huge}}, hugePaths},
      {"drive and directory", {{"ORDEFILE.DAT", Lines({"", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                      "", "", "", "", "", "", "C:", "\\LETTERS\\"})}},
       {"", "", "", "", "", "", "", "", "", "", "C:\\LETTERS\\"}},
  };
  for (const auto& c : cases) {
    for (auto& p : files.paths) p = "stale";
    // In the first round there is nothing to remove; std::filesystem::remove then returns false
    // and does not throw.
    std::filesystem::remove(dir.path() / "ORDEFILE.DAT");
    Load(c.files);
    EXPECT_EQ(Paths(), c.paths) << c.name;
    EXPECT_EQ(files.paths[0], "") << c.name;  // entry 0 is not the file's
  }
}

TEST_F(SuiteFilesTest, ControlFileKeepsItsLastSixLinesOrTheFallbacks) {
  // `n` is the line number counted from 1. The vector is taken by value, so each case changes its
  // own copy.
  const auto with = [](std::vector<std::string> lines, int n, const std::string& text) {
    lines[n - 1] = text;
    return lines;
  };
  std::string noFinalLineEnd = Lines(ControlLines());
  noFinalLineEnd.resize(noFinalLineEnd.size() - 2);
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> strings;
  } cases[] = {
      {"67 lines", Lines(ControlLines()), kFromLines62},
      {"no final CR LF", noFinalLineEnd, kFromLines62},
      {"66 lines", Lines(ControlLines(66)), kControlFallback},
      {"empty", "", kControlFallback},
      // Quoted items may hold commas; blanks before an item are skipped.
      {"quoted item with commas", Lines(with(ControlLines(), 2, "  \"Smith, Jones, Co\"")), kFromLines62},
      {"quoted item, more after the quote", Lines(with(ControlLines(), 4, "\"a,b\" rest")), kFromLines62},
      // A bare comma in an item line makes its rest the next item or line:
      // one file line fewer is read, so the strings start a line earlier.
      {"comma in an item of the first five", Lines(with(ControlLines(), 3, "a,b")), kFromLine61},
      {"comma in an item of the six pairs", Lines(with(ControlLines(), 20, "a,b")), kFromLine61},
      {"a trailing comma is one more empty item", Lines(with(ControlLines(), 5, "five,")), kFromLine61},
      {"comma in a skipped line changes nothing", Lines(with(ControlLines(), 30, "a,b,c")), kFromLines62},
      {"binary bytes are text", Lines(with(ControlLines(), 64, std::string("\0\xFF\x01", 3))),
       {"62:62", "63:63", std::string("\0\xFF\x01", 3), "65:65", "66:66", "67:67"}},
  };
  for (const auto& c : cases) {
    Load({{"ORDECNTR.DAT", c.file}});
    EXPECT_EQ(ControlStrings(), c.strings) << c.name;
  }
  // The cases above left their last file on disk, and Load({}) would read it again.
  std::filesystem::remove(dir.path() / "ORDECNTR.DAT");
  Load({});
  EXPECT_EQ(ControlStrings(), kControlFallback) << "missing";
}

TEST_F(SuiteFilesTest, ControlAndSettingsFilesAreReadFromTheFirstPathEntry) {
  // The 40 bare CRs are 40 empty lines, more than the 20 needed to bring the path file to 22. The
  // ORDESET.DAT outside SUITE is a decoy: its text in slot 23 would mean the first path entry was
  // not used.
  Load({{"ORDEFILE.DAT", Lines({"SUITE", "/"}) + std::string(20 * 2, '\r')},
        {"SUITE/ORDECNTR.DAT", Lines(ControlLines())},
        {"SUITE/ORDESET.DAT", Lines({"23  Hello"})},
        {"ORDESET.DAT", Lines({"23  Not this"})}});
  EXPECT_EQ(files.paths[1], "SUITE/");
  EXPECT_EQ(s.suite.suiteDirectory, "");  // the editor's own copy is made at start-up
  EXPECT_EQ(ControlStrings(), kFromLines62);
  EXPECT_EQ(files.letterSettings[23], "Hello");
}

TEST_F(SuiteFilesTest, SettingsFileFillsNumberedSlots) {
  using Slots = std::map<int, std::string>;
  const struct {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file
    Slots slots;                      // every other slot stays empty
  } cases[] = {
      {"missing", std::nullopt, {{23, "Dear"}}},
      {"empty: every slot empty, 23 too", "", {}},
      {"text from the 5th character", Lines({"23  Sehr geehrte", "1   Acme Ltd", "50  last", "2"}),
       {{23, "Sehr geehrte"}, {1, "Acme Ltd"}, {50, "last"}, {2, ""}}},
      {"0, a letter, a blank line and a negative number are skipped",
       Lines({"0   zero", "A   letter", "", "-3  minus", "4   four"}), {{4, "four"}}},
      {"the last line of a slot wins", Lines({"16  first", "16  second"}), {{16, "second"}}},
      {"slot 60 ends the reading, 23 becomes Dear",
       Lines({"1   kept", "23  Madam", "60  too far", "2   never read"}), {{1, "kept"}, {23, "Dear"}}},
      {"no final CR LF", "3   three\r\n4   four", {{3, "three"}, {4, "four"}}},
      {"Ctrl-Z ends the file", "3   three\r\n\x1A" "4   four\r\n", {{3, "three"}}},
      {"binary bytes are text", Lines({std::string("5   \0\xFE", 6)}), {{5, std::string("\0\xFE", 2)}}},
      {"UTF-8 from a Linux tool is read as such", Lines({"1   Zo\xC3\xAB", "23  Sehr geehrte Frau M\xC3\xBCller"}),
       {{1, "Zo\x89"}, {23, "Sehr geehrte Frau M\x81ller"}}},
      {"UTF-8 takes look-alikes for what code page 437 lacks", Lines({"1   \xE2\x80\x9C" "Acme\xE2\x80\x9D \xE2\x82\xAC"}),
       {{1, "\"Acme\" EUR"}}},
      {"a byte that is not UTF-8 keeps the file as stored", Lines({"1   Zo\xC3\xAB", "2   Zo\x89"}),
       {{1, "Zo\xC3\xAB"}, {2, "Zo\x89"}}},
      {"UTF-8 up to the Ctrl-Z is enough", "1   Zo\xC3\xAB\r\n\x1A\xFF\xFF", {{1, "Zo\x89"}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.path() / "ORDESET.DAT");
    Files written;
    // An empty string still creates the file; only nullopt leaves it out.
    if (c.file) written["ORDESET.DAT"] = *c.file;
    Load(written);
    // Every slot is compared, not just the listed ones, so text that lands in a wrong slot fails
    // the case.
    for (int slot = 0; slot < kLetterSettingCount; ++slot) {
      const auto it = c.slots.find(slot);
      EXPECT_EQ(files.letterSettings[static_cast<std::size_t>(slot)], it == c.slots.end() ? "" : it->second) << c.name << ", slot " << slot;
    }
  }
}

TEST_F(SuiteFilesTest, ThePathFileMayBeUtf8AndTheControlFileIsBytesAsStored) {
  std::vector<std::string> paths;
  for (int k = 1; k <= 11; ++k) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the "f"
    // and "e" of "fe" would become part of \xA9.
    paths.push_back(k == 11 ? "Br\xC3\xA9" "fe" : "");
    paths.push_back(k == 1 ? "SUITE/" : k == 11 ? "/" : "");
  }
  std::vector<std::string> control = ControlLines();
  control[62] = "\xC3\xA9";  // string 2: kept as its two bytes
  Load({{"ORDEFILE.DAT", Lines(paths)}, {"SUITE/ORDECNTR.DAT", Lines(control)}});
  EXPECT_EQ(files.paths[11], "Br\x82" "fe/");
  EXPECT_EQ(files.controlStrings[2], "\xC3\xA9");
}

TEST_F(SuiteFilesTest, FilesThatNeverEndOrAreNoFilesFallBackAtOnce) {
  // A FIFO without a writer, a device, and 4 GB that never end a line: none
  // is waited for or read to its end.
  namespace fs = std::filesystem;
  // An ordinary blocking open for reading would wait here for a writer, so a mistake shows up as a
  // test that hangs.
  ASSERT_EQ(mkfifo((dir.path() / "ORDEFILE.DAT").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "ORDECNTR.DAT");
  dir.Write("ORDESET.DAT", "23  Madam\r\n9");
  // Growing the file fills it with NUL bytes, so its second line is "9" and then NULs up to 4 GB.
  // The uintmax_t matters: 4 << 30 does not fit a 32-bit int.
  fs::resize_file(dir.path() / "ORDESET.DAT", std::uintmax_t{4} << 30);
  const std::uint64_t before = BytesReadSoFar();
  files = ReadSuiteFiles(host);
  // The bound is 2 MiB for all the files together, far below the 4 GB of the settings file.
  EXPECT_LT(BytesReadSoFar() - before, 2u << 20);
  EXPECT_EQ(Paths(), kNoPaths);
  EXPECT_EQ(ControlStrings(), kControlFallback);
  // The endless line ends at the byte limit, as the file's end; it keeps
  // its first 255 characters.
  EXPECT_EQ(files.letterSettings[23], "Madam");
  // Of the 255 characters kept, the first four are the number's columns, which leaves 251 of text.
  EXPECT_EQ(files.letterSettings[9], std::string(251, '\0'));
}

TEST_F(SuiteFilesTest, NoSuiteFileAtAllUsesTheFallbacksSilently) {
  Start();
  // Reading again after Start makes the checks of row 25 and the tones below cover both the
  // start-up and this direct call.
  files = ReadSuiteFiles(host);
  EXPECT_EQ(s.suite.formLetter.salutationWord, "Dear");
  EXPECT_EQ(Paths(), kNoPaths);
  EXPECT_EQ(ControlStrings(), kControlFallback);
  EXPECT_EQ(files.letterSettings[23], "Dear");
  EXPECT_EQ(host.Text(25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(host.tones.empty());
}

}  // namespace
}  // namespace quarlo::testing
