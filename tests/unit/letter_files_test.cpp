// Letter files on disk: the bytes a save writes, the safe replacement of the
// old file, the reading rules of load and insert, the retry loop, clearing
// and the directory listing.

#include "tests/unit/editor_fixture.h"

#include "editor/text/shorten.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "editor/text/numbers.h"
#include "editor/files/letter_files.h"

namespace quarlo::testing {
namespace {

namespace fs = std::filesystem;

// Starts the editor before each test and gives it a directory of its own. Tests drive the editor
// by queued keys, then compare three things: the file's bytes through dir, the letter in memory,
// and the rows that messages_ collected.
class LetterFilesTest : public EditorTest {
 protected:
  // A plain name typed in the editor, such as NOTE.LTR, lands here, so the tests can read a save
  // back or prepare a file to load.
  TempDir dir;

  void SetUp() override { StartEditing(); }

  // Row 25 each time a key is read.
  void WatchMessageLine() {
    // Emptying the list first lets a test call this again to judge only the keys that follow. The
    // hook replaces whatever beforeKeyRead held before.
    messages_.clear();
    // A message is recorded once per key read while it stands on row 25. Text that is overwritten
    // before the next key read is not seen, so a test that expects a message must leave a key for
    // it.
    host.beforeKeyRead = [this] { messages_.push_back(host.Row(25)); };
  }
  // Compares only the beginning of the row, because blanks or typed characters may follow the
  // text. A row shorter than the text does not match.
  bool Shown(const std::string& text) const {
    for (const auto& row : messages_)
      if (row.compare(0, text.size(), text) == 0) return true;
    return false;
  }
  // Counts key reads, not appearances: a question that gets a wrong key and then Esc counts as 2.
  int TimesShown(const std::string& text) const {
    int n = 0;
    for (const auto& row : messages_) n += row.compare(0, text.size(), text) == 0;
    return n;
  }
  // Sorted by byte value, since a directory iterator promises no order. Subdirectories are named
  // but not entered. Comparing the whole list is how the tests show that a save left no temporary
  // file behind.
  std::vector<std::string> DirectoryEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Numbered text makes a line that moved or was lost easy to recognise. With last = 0 nothing is
  // set.
  void LabelLines(const std::string& prefix, int last) {
    for (int n = 1; n <= last; ++n) SetLine(n, prefix + std::to_string(n));
  }
  // The bytes of a DOS text file: Records("r", 2) gives "r1\r\nr2\r\n", and a count of 0 gives an
  // empty string.
  static std::string Records(const std::string& prefix, int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) bytes += prefix + std::to_string(n) + "\r\n";
    return bytes;
  }

  // A 4 GB file of zero bytes that takes no room: one record without an end.
  void MakeSparseFile(const std::string& name) const {
    const int fd = open((dir.path() / name).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate extends the file without writing data, so reading it yields zero bytes. The
    // operand must be off_t before the shift, since 4 << 30 does not fit a 32-bit int. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(ftruncate(fd, off_t{4} << 30), 0);
    close(fd);
  }

  // Row 25 as it stood before each key read since the last WatchMessageLine, oldest first.
  std::vector<std::string> messages_;
};

// ---- Saving.

TEST_F(LetterFilesTest, SaveWritesEachLineWithoutTrailingBlanksThenCrLf) {
  SetLine(1, "Dear Sir,");
  SetLine(3, "Text \xB3\xFF end   ");
  SetLine(4, "12345678");
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "NOTE.LTR\r"), Next::RunMenu);
  EXPECT_EQ(dir.Read("NOTE.LTR"), "Dear Sir,\r\n\r\nText \xB3\xFF end\r\n12345678\r\n");
  EXPECT_EQ(s.doc().file.name, "NOTE.LTR");
  EXPECT_EQ(host.Text(25, 1, 25), "Saving Letter as NOTE.LTR");
  // The counter has its own place at column 40 and ends at 4, the last line with text, not at the
  // letter's capacity.
  EXPECT_EQ(host.Text(25, 40, 3), " 4 ");
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"NOTE.LTR"});
}

// With no line in use there is no record to write, not even a CR LF, yet the file must still
// appear and give the letter its name.
TEST_F(LetterFilesTest, SavingABlankLetterCreatesAnEmptyFile) {
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "EMPTY.LTR\r"), Next::RunMenu);
  ASSERT_TRUE(fs::exists(dir.path() / "EMPTY.LTR"));
  EXPECT_EQ(dir.Read("EMPTY.LTR"), "");
  EXPECT_EQ(s.doc().file.name, "EMPTY.LTR");
}

struct SaveNameCase {
  const char* name;
  const char* currentName;
  // Typed after the Save command: \r is Enter and \x1b is Esc.
  const char* keys;
  const char* savedAs;  // "" when the save is cancelled
};

// WithParamInterface adds GetParam() to a fixture that already derives from ::testing::Test.
// TestWithParam would bring in that base a second time.
class SaveNameTest : public LetterFilesTest, public ::testing::WithParamInterface<SaveNameCase> {};

TEST_P(SaveNameTest, TakesTheAnswerOrTheDefaultOrCancels) {
  const SaveNameCase& c = GetParam();
  SetLine(1, "text");
  s.doc().file.name = c.currentName;
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'S'), c.keys), Next::RunMenu);
  // The prompt shows the default even when there is none, so the first two cases expect nothing
  // between the equals sign and the bracket.
  EXPECT_TRUE(Shown("Save Letter! Use what name (Default = " + std::string(c.currentName) + " )-->"));
  if (*c.savedAs) {
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{c.savedAs});
    EXPECT_EQ(s.doc().file.name, c.savedAs);
  } else {
    // A cancel must leave no trace: no file, and the name the letter had before. It still returns
    // to the menu, like a successful save.
    EXPECT_TRUE(DirectoryEntries().empty());
    EXPECT_EQ(s.doc().file.name, c.currentName);
  }
}

// The last argument takes the test's name from the case. GoogleTest accepts only letters, digits
// and underscores there, and names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveNameTest,
    ::testing::Values(SaveNameCase{"EmptyWithoutDefaultCancels", "", "\r", ""},
                      SaveNameCase{"EscCancelsTypedText", "", "X.LTR\x1b", ""},
                      SaveNameCase{"EscCancelsTheDefault", "OLD.LTR", "\x1b", ""},
                      SaveNameCase{"EmptyTakesTheDefault", "OLD.LTR", "\r", "OLD.LTR"},
                      SaveNameCase{"TypedNameWins", "OLD.LTR", "NEW.LTR\r", "NEW.LTR"}),
    [](const auto& info) { return std::string(info.param.name); });

// A colon, a backslash or a slash in the name turns the letter directory off. Without one of them
// the directory is put in front as it stands, which is why the setting carries its own closing
// backslash.
TEST_F(LetterFilesTest, PlainNamesGoToTheLetterDirectory) {
  s.suite.letterDirectory = "C:\\LTRS\\";
  EXPECT_EQ(ResolveLetterPath(s.suite, "NOTE.LTR"), "C:\\LTRS\\NOTE.LTR");
  EXPECT_EQ(ResolveLetterPath(s.suite, "A:NOTE.LTR"), "A:NOTE.LTR");
  EXPECT_EQ(ResolveLetterPath(s.suite, "\\OLD\\NOTE.LTR"), "\\OLD\\NOTE.LTR");
  // The host's own separator names a directory as well.
  EXPECT_EQ(ResolveLetterPath(s.suite, "/home/me/NOTE.LTR"), "/home/me/NOTE.LTR");
  EXPECT_EQ(ResolveLetterPath(s.suite, "old/NOTE.LTR"), "old/NOTE.LTR");

  fs::create_directory(dir.path() / "ltrs");  // found whatever its case
  s.suite.letterDirectory = "LTRS\\";
  SetLine(1, "x");
  Run(MenuCommand(1, 'S'), "NOTE.LTR\r");
  EXPECT_EQ(dir.Read("ltrs/NOTE.LTR"), "x\r\n");
  // Finding "ltrs" for "LTRS\\" happens when the file is opened. The setting itself must not take
  // over the spelling on disk.
  EXPECT_EQ(s.suite.letterDirectory, "LTRS\\");
}

struct RangeCase {
  const char* name;
  const char* keys;
  // The whole expected content of R.LTR, so a line too many or too few fails as well.
  const char* written;  // nullptr: nothing saved
};

class SaveRangeTest : public LetterFilesTest, public ::testing::WithParamInterface<RangeCase> {};

// A refused or cancelled range looks the same from outside: back to the menu, no file and no tone.
// The overlay check runs for the successful cases too, so no way out may leave the prompt on
// screen.
TEST_P(SaveRangeTest, SavesFirstToLastOrRefusesSilently) {
  const RangeCase& c = GetParam();
  LabelLines("line ", 10);
  EXPECT_EQ(Run(MenuCommand(1, 'M'), c.keys), Next::RunMenu);
  if (c.written) {
    EXPECT_EQ(dir.Read("R.LTR"), c.written);
  } else {
    EXPECT_TRUE(DirectoryEntries().empty());
  }
  EXPECT_NE(host.Attribute(1, 8), s.screen.palette.current.highlight);  // overlay removed
  EXPECT_TRUE(host.tones.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRangeTest,
    ::testing::Values(RangeCase{"TwoLines", "5\r6\rR.LTR\r", "line 5\r\nline 6\r\n"},
                      RangeCase{"BlankLinesAreEmptyRecords", "9\r12\rR.LTR\r", "line 9\r\nline 10\r\n\r\n\r\n"},
                      RangeCase{"OneLineIsRefused", "5\r5\rR.LTR\r", nullptr},
                      RangeCase{"FirstBelowOne", "0\rR.LTR\r", nullptr},
                      RangeCase{"FirstPast312", "313\rR.LTR\r", nullptr},
                      RangeCase{"LastPast312", "311\r313\rR.LTR\r", nullptr},
                      RangeCase{"NameCancelled", "5\r6\r\r", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterFilesTest, ARefusedNameWritesNothing) {
  SetLine(1, "text");
  s.doc().file.name = "OLD.LTR";
  WatchMessageLine();
  // The closing x is the key the error message waits for; the hook records the row at that read.
  // An error returns ResumeEditing, while a cancelled prompt returns RunMenu.
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "BAD?.LTR\rx"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("Bad File Name! Press <ENTER> to Continue!"));
  EXPECT_TRUE(DirectoryEntries().empty());
  EXPECT_EQ(s.doc().file.name, "OLD.LTR");
}

TEST_F(LetterFilesTest, ASaveIntoAMissingDirectorySaysThePathIsNotFound) {
  SetLine(1, "text");
  s.doc().file.name = "OLD.LTR";
  WatchMessageLine();
  // The backslash is taken as a directory separator, and the save must not create the missing
  // NODIR on its own.
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "NODIR\\NOTE.LTR\rx"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("ERROR IN LINE  22  ERROR NUMBER  76 path not found " + kPressEnterText));
  EXPECT_TRUE(DirectoryEntries().empty());
  EXPECT_EQ(s.doc().file.name, "OLD.LTR");
}

struct FailedSaveCase {
  const char* name;
  // Counted from 1 over the writes of one save; code is the DOS error that write then reports.
  int failingWrite;
  int code;
};

class FailedSaveTest : public LetterFilesTest, public ::testing::WithParamInterface<FailedSaveCase> {};

// The new text must not touch the old file until it has been written in full. The letter is called
// OTHER.LTR while the save goes to OLD.LTR, so a name taken over before the save succeeded would
// show in the last check.
TEST_P(FailedSaveTest, KeepsTheOldFileByteForByte) {
  const FailedSaveCase& c = GetParam();
  const std::string old = "old letter\r\n\xB3 kept\r\n";
  dir.Write("OLD.LTR", old);
  LabelLines("new ", 5);
  s.doc().file.name = "OTHER.LTR";
  // The failure is set up before the command runs, because the count of writes starts with this
  // save.
  host.failNthWrite = c.failingWrite;
  host.failWriteCode = c.code;
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "OLD.LTR\rx"), Next::ResumeEditing);
  EXPECT_TRUE(Shown(GeneralErrorReport(FailureStep::WriteLetterFile, c.code)));
  EXPECT_EQ(dir.Read("OLD.LTR"), old);
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"OLD.LTR"});  // no temporary file left
  EXPECT_EQ(s.doc().file.name, "OTHER.LTR");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSaveTest,
                         ::testing::Values(FailedSaveCase{"DiskFullOnTheThirdLine", 3, dos_error::kDiskFull},
                                           FailedSaveCase{"DeviceErrorOnTheFirstLine", 1,
                                                          dos_error::kDeviceIoError},
                                           FailedSaveCase{"DiskFullOnTheLastLine", 5, dos_error::kDiskFull}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterFilesTest, ReplacingALetterKeepsItsPermissions) {
  dir.Write("OLD.LTR", "old\r\n");
  // 0640 differs from the usual 0644 of a new file, so a replacement that forgot to copy the mode
  // is noticed.
  chmod((dir.path() / "OLD.LTR").c_str(), 0640);
  SetLine(1, "new");
  Run(MenuCommand(1, 'S'), "old.ltr\r");  // the existing file, whatever the case typed
  EXPECT_EQ(dir.Read("OLD.LTR"), "new\r\n");
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"OLD.LTR"});
  struct stat st;
  ASSERT_EQ(stat((dir.path() / "OLD.LTR").c_str(), &st), 0);
  // st_mode also holds the file type; the mask leaves the permission bits and the three special
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---- Saving over what is already there.

TEST_F(LetterFilesTest, AFileSizeLimitTakesTheDiskFullPath) {
  // ulimit -f: the write fails with EFBIG instead of the signal ending QUARLO.
  const std::string old = "old letter\r\n";
  dir.Write("OLD.LTR", old);
  // Full lines without blanks, so nothing is trimmed: 312 lines of 78 characters plus CR LF make
  // 24,960 bytes, well past the 10,240 allowed below.
  for (int n = 1; n <= kLineCapacity; ++n) SetLine(n, std::string(78, 'a' + n % 26));
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit small = before;
  // Only the soft limit is lowered. A process may raise that again up to its hard limit without
  // special rights, which the restore below relies on.
  small.rlim_cur = 10 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  WatchMessageLine();
  const Next next = Run(MenuCommand(1, 'S'), "OLD.LTR\rx");
  // Restored before the first check. The limit holds for the whole process, so it would otherwise
  // hit later tests and a log file as well.
  setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(next, Next::ResumeEditing);
  EXPECT_TRUE(Shown("ERROR IN LINE  22  ERROR NUMBER  61 disk full " + kPressEnterText));
  EXPECT_EQ(dir.Read("OLD.LTR"), old);
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"OLD.LTR"});
}

TEST_F(LetterFilesTest, AKilledSaveLeavesNoTemporaryFile) {
  dir.Write("OLD.LTR", "old\r\n");
  // The kill needs a process of its own. The child starts with a copy of the fixture, so it can
  // use host and the same directory.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      // Goes to the host directly, since the kill must fall between the write and the commit, a
      // point that no typed key reaches.
      auto file = host.OpenForWriting("OLD.LTR");
      file->Write("new\r\n", 5);
      // SIGKILL cannot be caught and runs no destructor, so nothing gets a chance to tidy up. A
      // temporary file with a directory entry would still be listed below.
      raise(SIGKILL);  // before the commit, as kill -9 would
    } catch (...) {
    }
    // _exit skips the exit handlers and does not flush stdio buffers copied from the parent, which
    // would print their text twice. It is reached only if the signal did not end the child.
    _exit(1);  // never back into the test runner
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Shows that the child got as far as the raise. An exception on the way would have ended it by
  // _exit(1), and the old file would then prove nothing.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"OLD.LTR"});
  EXPECT_EQ(dir.Read("OLD.LTR"), "old\r\n");
}

TEST_F(LetterFilesTest, ASymlinkStaysAndItsTargetIsReplaced) {
  fs::create_directory(dir.path() / "real");
  dir.Write("real/TARGET.LTR", "old\r\n");
  fs::create_symlink("real/TARGET.LTR", dir.path() / "LINK.LTR");
  // This link's target does not exist yet. Saving through it must create real/NEW.LTR and not put
  // a regular file in the place of the link.
  fs::create_symlink("real/NEW.LTR", dir.path() / "DANGLING.LTR");
  SetLine(1, "new");
  Run(MenuCommand(1, 'S'), "LINK.LTR\r");
  Run(MenuCommand(1, 'S'), "DANGLING.LTR\r");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.LTR"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "DANGLING.LTR"));
  EXPECT_EQ(dir.Read("real/TARGET.LTR"), "new\r\n");
  EXPECT_EQ(dir.Read("real/NEW.LTR"), "new\r\n");
  // DirectoryEntries does not enter subdirectories, so the target's directory is listed here. A
  // temporary file left beside a target would show up.
  std::vector<std::string> real;
  for (const auto& e : fs::directory_iterator(dir.path() / "real")) real.push_back(e.path().filename());
  std::sort(real.begin(), real.end());
  EXPECT_EQ(real, (std::vector<std::string>{"NEW.LTR", "TARGET.LTR"}));
}

// Renaming a new file over one name would leave the other name with the old text. The equal inode
// number and the link count of 2 show that the bytes were rewritten in the same file.
TEST_F(LetterFilesTest, AHardLinkedFileIsRewrittenInPlace) {
  // At 26 bytes this is longer than the 5 of "new\r\n", so a rewrite in place that did not shorten
  // the file would leave old text at the end.
  dir.Write("OLD.LTR", "a much longer old letter\r\n");
  fs::create_hard_link(dir.path() / "OLD.LTR", dir.path() / "OTHER.LTR");
  struct stat before;
  ASSERT_EQ(stat((dir.path() / "OLD.LTR").c_str(), &before), 0);
  SetLine(1, "new");
  Run(MenuCommand(1, 'S'), "OLD.LTR\r");
  EXPECT_EQ(dir.Read("OLD.LTR"), "new\r\n");
  EXPECT_EQ(dir.Read("OTHER.LTR"), "new\r\n");  // still one file
  struct stat after;
  ASSERT_EQ(stat((dir.path() / "OLD.LTR").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"OLD.LTR", "OTHER.LTR"}));  // the backup is gone

  // A failing save leaves both names as they were.
  host.failNthWrite = 1;
  Run(MenuCommand(1, 'S'), "OTHER.LTR\rx");
  EXPECT_EQ(dir.Read("OLD.LTR"), "new\r\n");
  EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"OLD.LTR", "OTHER.LTR"}));
}

// A file that root creates as a replacement would belong to root, so owner, group and mode are
// each compared after the save.
TEST_F(LetterFilesTest, AnotherUsersLetterKeepsItsOwnerAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  dir.Write("THEIRS.LTR", "old\r\n");
  const std::string path = (dir.path() / "THEIRS.LTR").string();
  // chown takes plain numbers; no account with these ids has to exist.
  ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  SetLine(1, "new");
  Run(MenuCommand(1, 'S'), "THEIRS.LTR\r");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(dir.Read("THEIRS.LTR"), "new\r\n");
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Opening a FIFO for writing normally waits for a reader, which would hang the editor, so the save
// has to refuse it without waiting. A device can be written and is accepted, and its path becomes
// the letter's name.
TEST_F(LetterFilesTest, SavingToAFifoFailsAtOnceAndToADeviceWritesIt) {
  ASSERT_EQ(mkfifo((dir.path() / "PIPE.LTR").c_str(), 0600), 0);
  SetLine(1, "text");
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "PIPE.LTR\rx"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("ERROR IN LINE  22  ERROR NUMBER  75 cannot reach path " + kPressEnterText));
  struct stat st;
  // Looks at the entry itself, to show that the FIFO was not replaced by a regular file of the
  // same name.
  ASSERT_EQ(lstat((dir.path() / "PIPE.LTR").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Run(MenuCommand(1, 'S'), "/dev/null\r"), Next::RunMenu);
  EXPECT_EQ(s.doc().file.name, "/dev/null");
}

// ---- File names: code page 437 in the editor, UTF-8 on disk.

TEST_F(LetterFilesTest, NamesAreUtf8OnDiskAndCodePage437InTheEditor) {
  SetLine(1, "accented");
  Run(MenuCommand(1, 'S'), "\x82T\x90.LTR\r");  // typed: éTÉ.LTR
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"\xC3\xA9T\xC3\x89.LTR"});
  std::vector<std::string> shown;
  // Takes row 1 only while the listing pauses with its message on row 25. Key reads for the menu
  // choice find other text there and add nothing.
  host.beforeKeyRead = [&] {
    if (host.Text(25, 1, 26) == kPressEnterText) shown.push_back(host.Row(1));
  };
  Run(MenuCommand(1, 'D'), "1\r");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(TrimTrailingBlanks(shown[0]), "\x82T\x90.LTR");
  SetLine(1, "");
  Run(MenuCommand(1, 'L'), "y\x90t\x82.ltr\r");  // the other case finds it too
  EXPECT_EQ(LineText(1), "accented");
}

TEST_F(LetterFilesTest, ANameThatIsNotUtf8LoadsListsAndSavesBackExactly) {
  // 0xE9 announces a sequence of three bytes in UTF-8. 0xA0 could be its second byte, but the dot
  // cannot be its third, so the name does not decode.
  const std::string disk = "caf\xE9\xA0.ltr";  // Latin-1 bytes, no UTF-8
  dir.Write(disk, "old\r\n");
  std::vector<std::string> shown;
  host.beforeKeyRead = [&] {
    if (host.Text(25, 1, 26) == kPressEnterText) shown.push_back(host.Row(1));
  };
  Run(MenuCommand(1, 'D'), "1\r");
  ASSERT_EQ(shown.size(), 1u);
  const std::string name = TrimTrailingBlanks(shown[0]);
  EXPECT_EQ(name, disk);  // shown byte for byte
  // The name goes from the screen back through the keyboard and must find the same file, which
  // works only if no byte was replaced on the way to the listing.
  Run(MenuCommand(1, 'L'), name + "\r");
  EXPECT_EQ(LineText(1), "old");
  SetLine(1, "new");
  Run(MenuCommand(1, 'S'), "\r");  // the loaded name is the default
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{disk});
  EXPECT_EQ(dir.Read(disk), "new\r\n");
}

// ---- Loading.

TEST_F(LetterFilesTest, LoadTakesDosAndLinuxRecordsAndBlanksTheLinesAfterThem) {
  LabelLines("old ", 20);
  s.doc().view.currentLine = 3;
  // CR LF, a lone LF and a lone CR each end a record. The zero byte is added as a char, because
  // inside a literal it would end the string early. 0x1A ends the text, so "five" is the last
  // record and "ignored" is not loaded.
  dir.Write("MIXED.LTR", std::string("one\r\ntwo\nthree\r") + '\0' + "nul\xFF\r\nfive\x1Aignored\r\n");
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "yMIXED.LTR\r"), Next::RunMenu);
  EXPECT_EQ(LineText(1), "one");
  EXPECT_EQ(LineText(2), "two");
  EXPECT_EQ(LineText(3), "three");
  EXPECT_EQ(LineText(4), std::string(1, '\0') + "nul\xFF");
  EXPECT_EQ(LineText(5), "five");
  EXPECT_EQ(LineText(6), "");  // the letter is the file: no tail of the old one
  EXPECT_EQ(LineText(20), "");
  EXPECT_EQ(s.doc().view.editLine, s.doc().letter[3]);  // the working copy follows the new text
  EXPECT_EQ(s.doc().file.name, "MIXED.LTR");
  EXPECT_EQ(host.Character(4, 1), 0);  // stored bytes reach the screen as they are
  EXPECT_EQ(host.Text(25, 1, 33), "Loading a letter called MIXED.LTR");
  EXPECT_EQ(host.Text(25, 50, 3), " 6 ");
}

struct SplitCase {
  const char* name;
  int length;
  // The sum equals length, and each piece but the last is a full 79 characters.
  std::vector<int> pieces;  // lengths of the lines the record fills
};

class SplitTest : public LetterFilesTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTest, LongRecordsFillSeveralLines) {
  const SplitCase& c = GetParam();
  std::string record;
  // A repeating alphabet shows a character lost or doubled at a seam: position 79 is a B and
  // position 158 is a C, so neighbouring pieces begin differently.
  for (int i = 0; i < c.length; ++i) record += static_cast<char>('A' + i % 26);
  dir.Write("LONG.LTR", record + "\r\nend\r\n");
  Run(MenuCommand(1, 'L'), "LONG.LTR\r");
  std::size_t at = 0;
  int line = 1;
  for (int piece : c.pieces) {
    EXPECT_EQ(LineText(line), record.substr(at, piece)) << "line " << line;
    at += piece;
    ++line;
  }
  // The next record starts on the line right after the last piece. For a record of exactly 79 or
  // 158 characters, this shows that no empty line was added.
  EXPECT_EQ(LineText(line), "end");
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTest,
                         ::testing::Values(SplitCase{"Exactly79", 79, {79}}, SplitCase{"Exactly80", 80, {79, 1}},
                                           SplitCase{"Hundred", 100, {79, 21}},
                                           SplitCase{"TwoFull", 158, {79, 79}},
                                           SplitCase{"ThreePieces", 200, {79, 79, 42}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterFilesTest, LoadFillsAtMostLine311) {
  SetLine(312, "keep");
  dir.Write("BIG.LTR", Records("r", 400));
  Run(MenuCommand(1, 'L'), "yBIG.LTR\r");
  EXPECT_EQ(LineText(1), "r1");
  EXPECT_EQ(LineText(311), "r311");
  EXPECT_EQ(LineText(312), "");
}

// A load that leaves part of its file out, or splits its long records, must
// not let a save cut the file short or break its lines without a word.
struct LoadChangeCase {
  const char* name;
  int records;       // "r1" CR LF .. first
  std::string tail;  // then these bytes
  bool cut;          // asks about the lines left out
  bool split;        // asks about the split records
};

class LoadChangeTest : public LetterFilesTest, public ::testing::WithParamInterface<LoadChangeCase> {};

const std::string kCutQuestion = "File had more than the letter's 311 lines! Save anyway (Y/N)?";
const std::string kSplitQuestion = "File had lines over 79 characters, now split! Save anyway (Y/N)?";

TEST_P(LoadChangeTest, ASaveOverTheFileAsksAboutWhatTheLoadChanged) {
  const LoadChangeCase& c = GetParam();
  dir.Write("IN.LTR", Records("r", c.records) + c.tail);
  Run(MenuCommand(1, 'L'), "IN.LTR\r");
  WatchMessageLine();
  // Enter takes the loaded name as the default, then one y answers each question expected. The two
  // flags add up to 0, 1 or 2, so a file that was both cut and split needs two.
  Run(MenuCommand(1, 'S'), "\r" + std::string(c.cut + c.split, 'y'));
  EXPECT_EQ(Shown(kCutQuestion), c.cut);
  EXPECT_EQ(Shown(kSplitQuestion), c.split);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadChangeTest,
    ::testing::Values(LoadChangeCase{"FourHundredRecords", 400, "", true, false},
                      LoadChangeCase{"Exactly311Records", 311, "", false, false},
                      LoadChangeCase{"OnlyBlanksAfter311", 311, "\r\n   \r\n\r\n", false, false},
                      LoadChangeCase{"TextAfterBlanksAfter311", 311, "\r\n\r\nPS\r\n", true, false},
                      LoadChangeCase{"ARecordOf79", 3, std::string(79, 'x') + "\r\n", false, false},
                      LoadChangeCase{"ARecordOf80", 3, std::string(80, 'x') + "\r\n", false, true},
                      LoadChangeCase{"OneRecordLongerThanTheLetter", 0, std::string(311 * 79 + 1, 'x'), true, true},
                      LoadChangeCase{"OneRecordFillingTheLetter", 0, std::string(311 * 79, 'x') + "   ", false, true},
                      // Counted by its fewest characters, this record seems to fit.
                      LoadChangeCase{"Cp437BytesBeyondTheLastLine", 310, std::string(79 + 5, '\xB0'), true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading stops at the first 0x1A, so a save would drop what follows. More 0x1A bytes after it are
// only filling and need no question.
TEST_F(LetterFilesTest, TextAfterACtrlZAsksBeforeASaveDropsItButPaddingDoesNot) {
  const std::string kEndMarkQuestion = "File had text after its end mark (Ctrl-Z)! Save anyway (Y/N)?";
  struct Case {
    const char* bytes;
    bool asks;
  };
  const Case cases[] = {
      {"Dear Sir\r\n\x1aPS: hidden\r\n", true},
      {"Dear Sir\r\n\x1a", false},
      {"Dear Sir\r\n\x1a\x1a\x1a\x1a", false},  // padded to its record size
  };
  for (const Case& c : cases) {
    dir.Write("DOS.LTR", c.bytes);
    Run(MenuCommand(1, 'L'), "DOS.LTR\r");
    EXPECT_EQ(LineText(1), "Dear Sir");
    EXPECT_EQ(LineText(2), "");
    WatchMessageLine();
    Run(MenuCommand(1, 'S'), c.asks ? "\rn" : "\r");
    EXPECT_EQ(Shown(kEndMarkQuestion), c.asks) << c.bytes;
    // One comparison covers both outcomes. After the answer N the file still equals its old bytes.
    // Where nothing is asked, the save goes through and the file differs, because the end marks
    // are not written back.
    EXPECT_EQ(dir.Read("DOS.LTR") == c.bytes, c.asks) << "N keeps the file";
  }
}

// The question has to come from the permission bits: for root, an attempt to write would succeed
// in spite of mode 0444.
TEST_F(LetterFilesTest, ASaveOverAReadOnlyFileAsksAndYReplacesItKeepingItsModeAndLinks) {
  const std::string kQuestion = "RO.LTR is read-only! Overwrite (Y/N)?";
  dir.Write("RO.LTR", "old\r\n");
  chmod((dir.path() / "RO.LTR").c_str(), 0444);
  SetLine(1, "new");
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), "RO.LTR\rn");
  EXPECT_TRUE(Shown(kQuestion));
  EXPECT_EQ(dir.Read("RO.LTR"), "old\r\n");
  Run(MenuCommand(1, 'M'), "1\r2\rRO.LTR\r\x1b");  // a range asks too; Esc is no
  EXPECT_EQ(dir.Read("RO.LTR"), "old\r\n");

  // A second name shows whether the file was rewritten or replaced. Only root can open a 0444 file
  // for writing, so the check on LINK.LTR below is limited to root.
  std::filesystem::create_hard_link(dir.path() / "RO.LTR", dir.path() / "LINK.LTR");
  Run(MenuCommand(1, 'S'), "RO.LTR\ry");
  EXPECT_EQ(dir.Read("RO.LTR"), "new\r\n");
  struct stat st {};
  ASSERT_EQ(stat((dir.path() / "RO.LTR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  if (geteuid() == 0) {
    EXPECT_EQ(dir.Read("LINK.LTR"), "new\r\n") << "root writes it in place";
  }

  // A file the user may write asks nothing.
  dir.Write("RW.LTR", "old\r\n");
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), "RW.LTR\r");
  EXPECT_FALSE(Shown("RW.LTR is read-only! Overwrite (Y/N)?"));
  EXPECT_EQ(dir.Read("RW.LTR"), "new\r\n");
}

TEST_F(LetterFilesTest, AFileTheLoadChangedIsKeptUntilTheUserSaysOtherwise) {
  const std::string original = Records("r", 400);
  dir.Write("BIG.LTR", original);
  Run(MenuCommand(1, 'L'), "BIG.LTR\r");
  WatchMessageLine();
  // Enter takes the name, x is neither yes nor no, and Esc refuses. The question is therefore on
  // row 25 for two key reads.
  Run(MenuCommand(1, 'S'), "\rx\x1b");  // other keys ask again; Esc keeps the file
  EXPECT_EQ(TimesShown(kCutQuestion), 2);
  Run(MenuCommand(1, 'M'), "1\r20\r\rn");  // a range over it asks too
  EXPECT_EQ(dir.Read("BIG.LTR"), original);

  WatchMessageLine();
  // Writing the 311 loaded lines to a new name loses nothing from BIG.LTR, so there is no
  // question.
  Run(MenuCommand(1, 'S'), "OTHER.LTR\r");  // another name: the file is a new one
  EXPECT_FALSE(Shown(kCutQuestion));
  EXPECT_EQ(dir.Read("OTHER.LTR"), Records("r", 311));

  // The letter is now called OTHER.LTR, yet the load's warning still belongs to BIG.LTR, and the y
  // is there to answer it. After this save the file holds just what the letter holds, so the next
  // one has nothing to ask.
  Run(MenuCommand(1, 'S'), "BIG.LTR\ry");
  EXPECT_EQ(dir.Read("BIG.LTR"), Records("r", 311));
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), "\r");  // only the first save over it asks
  EXPECT_FALSE(Shown(kCutQuestion));

  // A split file asks in the same way, and a clear forgets what a load changed.
  dir.Write("WIDE.LTR", std::string(100, 'w') + "\r\n");
  Run(MenuCommand(1, 'L'), "WIDE.LTR\r");
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), "\rn");
  EXPECT_TRUE(Shown(kSplitQuestion));
  EXPECT_EQ(dir.Read("WIDE.LTR"), std::string(100, 'w') + "\r\n");
  // BIG.LTR was cut to 311 records above. Its 400 records are put back so that this load leaves
  // some out again before the clear.
  dir.Write("BIG.LTR", original);
  Run(MenuCommand(1, 'L'), "BIG.LTR\r");
  Run(MenuCommand(1, 'C'), "y");
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), "BIG.LTR\r");
  EXPECT_FALSE(Shown(kCutQuestion));
}

TEST_F(LetterFilesTest, AnEndlessFileLoadsOnlyTheLinesItFills) {
  SetLine(312, "keep");
  MakeSparseFile("HUGE.LTR");
  // The counter runs on for the whole process, so only the difference belongs to this load. The
  // limit of 2 MiB is far below the 4 GiB of the file, but leaves room for reading in blocks.
  const std::uint64_t before = BytesReadSoFar();
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "yHUGE.LTR\r"), Next::RunMenu);
  EXPECT_LT(BytesReadSoFar() - before, 2u << 20);
  // Zero bytes are text like others here: the endless record is split into full lines, 1 to 311.
  EXPECT_EQ(s.doc().letter[1], std::string(79, '\0'));
  EXPECT_EQ(s.doc().letter[311], std::string(79, '\0'));
  EXPECT_EQ(LineText(312), "");
}

// Only regular files are read: anything else would wait for a writer or
// never end, so it takes the retry row at once.
struct NotAFileCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas below capture nothing.
  void (*make)(const fs::path& at);
  const char* row;
};

class NotAFileTest : public LetterFilesTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotAFileTest, LoadAndInsertTakeTheRetryRowAtOnce) {
  GetParam().make(dir.path() / "ODD.LTR");
  SetLine(1, "kept");
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "yODD.LTR\r\x1b"), Next::ResumeEditing);
  EXPECT_EQ(Run(MenuCommand(1, 'I'), "1\rODD.LTR\r\x1b"), Next::ResumeEditing);
  EXPECT_EQ(TimesShown(std::string("ODD.LTR ") + GetParam().row + "--Press <ENTER> to retry or <Esc> to abort"), 2);
  EXPECT_EQ(LineText(1), "kept");
  EXPECT_EQ(LineText(2), "");
}

// A FIFO without a writer would block and /dev/zero would never end. A directory takes the other
// wording, as if no letter of that name existed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFileTest,
    ::testing::Values(
        NotAFileCase{"FifoWithoutWriter", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
                     "cannot be read"},
        NotAFileCase{"Device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "cannot be read"},
        NotAFileCase{"Directory", [](const fs::path& at) { fs::create_directory(at); }, "was not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterFilesTest, AMissingLetterAsksToRetryUntilGivenUp) {
  SetLine(1, "kept");
  WatchMessageLine();
  s.doc().file.name = "KEPT.LTR";
  // The first Enter ends the name, the second asks for a retry and Esc gives up, so the row is
  // seen twice.
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "yGONE.LTR\r\r\x1b"), Next::ResumeEditing);
  EXPECT_EQ(TimesShown("GONE.LTR was not found--Press <ENTER> to retry or <Esc> to abort"), 2);
  EXPECT_EQ(s.doc().file.name, "KEPT.LTR");  // a save still goes where it went
  EXPECT_EQ(LineText(1), "kept");
}

TEST_F(LetterFilesTest, ARetryFindsTheLetterOnceItIsThere) {
  host.Type("LATE.LTR\r\r");
  // The hook runs before the key is handed over. The file is therefore in place by the time the
  // second Enter starts the retry.
  host.beforeKeyRead = [&] {
    if (host.Row(25).find("was not found") != std::string::npos) dir.Write("LATE.LTR", "arrived\r\n");
  };
  EXPECT_EQ(MenuCommand(1, 'L')(s), Next::RunMenu);
  EXPECT_EQ(LineText(1), "arrived");
}

TEST_F(LetterFilesTest, AFileThatCannotBeReadSaysSoInTheRetryRow) {
  dir.Write("LOCKED.LTR", "text\r\n");
  // The error comes from the test host and not from the file's mode, since permission bits would
  // not stop a test run as root.
  host.failOpenForReadingCode = dos_error::kPermissionDenied;
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "LOCKED.LTR\r\x1b"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("LOCKED.LTR cannot be read--Press <ENTER> to retry or <Esc> to abort"));
}

TEST_F(LetterFilesTest, LongNamesAreShortenedInTheMiddleAndLeaveTheCountsAlone) {
  const std::string name = "A_VERY_LONG_LETTER_NAME_INDEED.LTR";  // as long as the field takes
  SetLine(1, "x");
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), name + "\r");
  // "Saving Letter as " takes 17 columns and the shortened name 22, which ends at column 39, just
  // before the counter at 40.
  EXPECT_EQ(TrimTrailingBlanks(host.Text(25, 1, 39)), "Saving Letter as A_VERY_LON...NDEED.LTR");
  EXPECT_EQ(host.Text(25, 40, 3), " 1 ");
  WatchMessageLine();
  Run(MenuCommand(1, 'S'), "\x1b");
  EXPECT_TRUE(Shown("Save Letter! Use what name (Default = A_VERY_LO...DEED.LTR )-->"));
  // Three of the 20 places go to the dots. The other 17 are split 9 and 8, with the odd one at the
  // front, so the extension stays readable.
  EXPECT_EQ(ShortenMiddle(name, 20), "A_VERY_LO...DEED.LTR");
  EXPECT_EQ(ShortenMiddle("SHORT.LTR", 20), "SHORT.LTR");
}

TEST_F(LetterFilesTest, ADirectoryNameFollowsTheRetryRow) {
  fs::create_directory(dir.path() / "FOLDER");
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'L'), "FOLDER\r\x1b"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("FOLDER was not found--"));
}

// Unlike LetterFilesTest, this fixture does not start the editor by itself: the tests must first
// put in place the files that Start reads.
class StartUpLoadTest : public EditorTest {
 protected:
  TempDir dir;
};

// Every letter name goes through one resolver: a plain name into the letter
// directory, a name with a drive or a backslash as typed, for Load, the
// command line and a stored letter to print alike.
TEST_F(StartUpLoadTest, NamesWithADriveResolveAsLoadDoes) {
  fs::create_directory(dir.path() / "LTRS");
  dir.Write("ORDEFILE.DAT", std::string(20, '\r') + "LTRS\r\n\\\r\n");  // entry 11: lines 21 and 22
  dir.Write("LTRS/PLAIN.LTR", "plain name\r\n");
  dir.Write("DRIVE.LTR", "drive A, the current directory\r\n");
  // A setting in the environment of the test run could point drive A elsewhere; without it, A:
  // leads to the test's own directory.
  unsetenv("QUARLO_DRIVE_A");
  host.Press(kEsc);
  Start("A:DRIVE.LTR");
  // If the setting had not been read, plain names and names with a drive would end in the same
  // directory and the checks below would tell nothing.
  ASSERT_EQ(s.suite.letterDirectory, "LTRS\\");
  EXPECT_EQ(LineText(1), "drive A, the current directory");

  host.Type("PLAIN.LTR\r");
  EXPECT_EQ(MenuCommand(1, 'L')(s), Next::RunMenu);
  EXPECT_EQ(LineText(1), "plain name");
  host.Type("A:DRIVE.LTR\r");
  EXPECT_EQ(MenuCommand(1, 'L')(s), Next::RunMenu);
  EXPECT_EQ(LineText(1), "drive A, the current directory");

  // The third way to the same resolver: a stored letter sent to the printer, checked by the bytes
  // the printer received.
  host.Type("A:DRIVE.LTR");
  host.Press({kEnter, kEnter, "x"});
  EXPECT_EQ(MenuCommand(2, 'S')(s), Next::EditLoop);
  EXPECT_NE(host.printerBytes.find("drive A, the current directory\r\n"), std::string::npos);
}

// The path holds slashes, so LTRS must not be put in front of it. The file lies outside that
// directory and would not be found if it were.
TEST_F(StartUpLoadTest, AHostPathOnTheCommandLineIsUsedAsTyped) {
  fs::create_directory(dir.path() / "LTRS");
  dir.Write("ORDEFILE.DAT", std::string(20, '\r') + "LTRS\r\n\\\r\n");  // entry 11: lines 21 and 22
  dir.Write("ELSEWHERE.LTR", "given by its path\r\n");
  Start((dir.path() / "ELSEWHERE.LTR").string());
  ASSERT_EQ(s.suite.letterDirectory, "LTRS\\");
  EXPECT_EQ(LineText(1), "given by its path");
}

TEST_F(StartUpLoadTest, LoadsTheCommandLineLetter) {
  dir.Write("NOTE.LTR", "from the command line\r\n");
  Start("NOTE.LTR");
  EXPECT_EQ(LineText(1), "from the command line");
  // The working copy of the current line must be filled from the loaded letter, or the first line
  // would be edited from stale text.
  EXPECT_EQ(s.doc().view.editLine, s.doc().letter[1]);
  EXPECT_EQ(s.doc().file.name, "NOTE.LTR");
}

// Esc is queued before Start, because the retry row already asks for a key during start-up. The
// name stays with the letter here, whereas a Load given up from the menu keeps the former name.
TEST_F(StartUpLoadTest, AMissingCommandLineLetterCanBeGivenUp) {
  host.Press(kEsc);
  Start("NONE.LTR");
  EXPECT_EQ(LineText(1), "");
  EXPECT_EQ(s.doc().file.name, "NONE.LTR");
  EXPECT_EQ(s.session.startLetter, "NONE.LTR");  // a later clear tries the letter again
}

// ---- Inserting.

// Letter labels "L<n>", file records "R<n>": runs of both, from line 1.
struct Run3 {
  char kind;
  // Both ends are included, so {'R', 1, 3} stands for three lines.
  int from, to;
};

struct InsertCase {
  const char* name;
  int lastUsed;
  int records;
  // The start line, the file name and, where a question is expected, the key that answers it.
  const char* keys;
  std::vector<Run3> after;
  bool tooBig;
};

class InsertTest : public LetterFilesTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, InsertsFitsOrAsks) {
  const InsertCase& c = GetParam();
  LabelLines("L", c.lastUsed);
  dir.Write("INS.LTR", Records("R", c.records));
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'I'), c.keys), Next::RunMenu);
  // Index 0 is a filler so that expected[n] is line n. After the runs are written out, the list is
  // padded with blanks up to the letter's capacity, and thus text left behind further down fails
  // too.
  std::vector<std::string> expected(1);
  for (const Run3& r : c.after)
    for (int n = r.from; n <= r.to; ++n) expected.push_back(r.kind + std::to_string(n));
  expected.resize(kLineCapacity + 1, "");
  for (int n = 1; n <= kLineCapacity; ++n) ASSERT_EQ(LineText(n), expected[n]) << "line " << n;
  EXPECT_EQ(Shown("File too big to insert! Press <Esc> to abort or <ENTER> to try to insert anyway"),
            c.tooBig);
  // No key may be left over: that would mean a question was expected here but never asked.
  EXPECT_EQ(host.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertTest,
    ::testing::Values(
        InsertCase{"ThreeAtLine10", 20, 3, "10\rINS.LTR\r", {{'L', 1, 9}, {'R', 1, 3}, {'L', 10, 20}}, false},
        InsertCase{"EmptyFileChangesNothing", 20, 0, "5\rINS.LTR\r", {{'L', 1, 20}}, false},
        InsertCase{"PastTheEndOverwritesOnEnter", 305, 50, "300\rINS.LTR\r\r",
                   {{'L', 1, 299}, {'R', 1, 13}}, true},
        InsertCase{"PastTheEndEscKeepsTheLetter", 305, 50, "300\rINS.LTR\r\x1b", {{'L', 1, 305}}, true},
        InsertCase{"TooFullPushesLinesOutOnEnter", 300, 20, "5\rINS.LTR\r\r",
                   {{'L', 1, 4}, {'R', 1, 20}, {'L', 5, 292}}, true},
        InsertCase{"TooFullOtherKeyKeepsTheLetter", 300, 20, "5\rINS.LTR\rn", {{'L', 1, 300}}, true},
        InsertCase{"AtMost312Records", 0, 400, "1\rINS.LTR\r", {{'R', 1, 312}}, false},
        InsertCase{"StartBelowOne", 20, 3, "0\r", {{'L', 1, 20}}, false},
        InsertCase{"StartPast312", 20, 3, "313\r", {{'L', 1, 20}}, false},
        InsertCase{"EmptyName", 20, 3, "4\r\r", {{'L', 1, 20}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterFilesTest, InsertCutsLongRecordsAndSkipsEndlessOnes) {
  SetLine(1, "first");
  dir.Write("LONG.LTR", std::string(100, 'x') + "\r\nnext\r\n");
  Run(MenuCommand(1, 'I'), "1\rLONG.LTR\r");
  EXPECT_EQ(LineText(1), std::string(79, 'x'));
  EXPECT_EQ(LineText(2), "next");
  EXPECT_EQ(LineText(3), "first");

  // A record that never ends stops the reading at the byte limit instead of
  // keeping the editor busy.
  MakeSparseFile("HUGE.LTR");
  const std::uint64_t before = BytesReadSoFar();
  Run(MenuCommand(1, 'I'), "1\rHUGE.LTR\r");
  EXPECT_LT(BytesReadSoFar() - before, 2u << 20);
  EXPECT_EQ(s.doc().letter[1], std::string(79, '\0'));
  EXPECT_EQ(LineText(2), std::string(79, 'x'));
}

// 313 is refused without a word in the cases above, but 40000 is reported as an error. The
// highlight check shows that the prompt's overlay is removed on this way out as well.
TEST_F(LetterFilesTest, AStartLineTooLargeIsReported) {
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'I'), "40000\rx"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("ERROR IN LINE  56  ERROR NUMBER  6 number too large " + kPressEnterText));
  EXPECT_NE(host.Attribute(1, 8), s.screen.palette.current.highlight);
}

// A question answered No goes back to the menu without leaving itself on
// row 25, where it would seem still to ask.
TEST_F(LetterFilesTest, AQuestionAnsweredNoLeavesTheMessageLineBlank) {
  const struct {
    const char* name;
    // Runs just before its own command. The cases share one letter, so they depend on each N
    // leaving the text as it was.
    std::function<void()> setUp;
    Command command;
    const char* keys;
    const char* question;
  } cases[] = {
      {"clear", [] {}, MenuCommand(1, 'C'), "n", "Clear ENTIRE Letter!"},
      {"insert too big", [&] { dir.Write("BIG.LTR", Records("B", 50)); }, MenuCommand(1, 'I'), "300\rBIG.LTR\r\x1b",
       "File too big to insert!"},
      {"changed on disk",
       [&] {
         dir.Write("NOTE.LTR", "mine\r\n");
         Run(MenuCommand(1, 'L'), "yNOTE.LTR\r");
         // Changed behind the editor's back after the load, with a text of another length, so the
         // save finds a file that is not the one it read.
         dir.Write("NOTE.LTR", "theirs, written meanwhile\r\n");
       },
       MenuCommand(1, 'S'), "\rn", "File changed on disk"},
  };
  SetLine(1, "text");
  for (const auto& c : cases) {
    c.setUp();
    // Called after setUp, since the last case runs a Load there and its messages must not count.
    WatchMessageLine();
    EXPECT_EQ(Run(c.command, c.keys), Next::RunMenu) << c.name;
    EXPECT_TRUE(Shown(c.question)) << c.name;
    EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "") << c.name;
  }
}

// ---- Clearing.

TEST_F(LetterFilesTest, ClearAsksFirst) {
  SetLine(1, "text");
  s.doc().file.name = "NOTE.LTR";
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'C'), "n"), Next::RunMenu);
  EXPECT_EQ(LineText(1), "text");
  EXPECT_TRUE(Shown("Clear ENTIRE Letter! Are you sure (Y/N)? "));

  // After Y the letter also loses its name, so a later save has no default that could overwrite
  // the old file. The working copy is blanked along with the lines.
  EXPECT_EQ(Run(MenuCommand(1, 'C'), "y"), Next::OpenMainMenu);
  EXPECT_EQ(LineText(1), "");
  EXPECT_EQ(s.doc().file.name, "");
  EXPECT_EQ(s.doc().view.editLine, kBlankLine);
}

// ---- Listing.

TEST(ListingRowsTest, PutsNamesInColumnsAndLetsLongOnesSpan) {
  EXPECT_EQ(ListingRows({"A.LTR", "a_very_long_file_name_indeed.txt", "b.txt", "FORML.L01"}),
            (std::vector<std::string>{
                "A.LTR           a_very_long_file_name_indeed.txt                b.txt",
                "FORML.L01"}));
  EXPECT_EQ(ListingRows({"1", "2", "3", "4", "5", "6"}),
            (std::vector<std::string>{"1               2               3               4               5",
                                      "6"}));
}

struct ListCase {
  const char* name;
  const char* keys;
  std::vector<std::string> rows;  // rows 1.. of the listing screen
};

class ListTest : public LetterFilesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListTest, ListsTheMatchingNames) {
  const ListCase& c = GetParam();
  // Mixed case shows that names are sorted and matched without regard to it: FORML.L01 and
  // forml.l02 stay together and both are form letters.
  for (const char* name : {"b.txt", "A.LTR", "FORML.L01", "forml.l02"}) dir.Write(name, "x\r\n");
  fs::create_directory(dir.path() / "Sub");
  dir.Write("Sub/x.ltr", "");
  SetLine(1, "letter text");
  std::vector<std::string> screen;
  host.beforeKeyRead = [&] {
    if (host.Text(25, 1, 26) == kPressEnterText)
      for (int r = 1; r <= 25; ++r) screen.push_back(host.Row(r));
  };
  EXPECT_EQ(Run(MenuCommand(1, 'D'), std::string(c.keys) + "\r"), Next::RunMenu);
  // Exactly 25 rows means that the listing paused once. It also guards the indexing below.
  ASSERT_EQ(screen.size(), 25u);
  for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(TrimTrailingBlanks(screen[i]), c.rows[i]);
  // The row after the last expected one must be blank, or a listing with extra names would pass.
  EXPECT_EQ(TrimTrailingBlanks(screen[c.rows.size()]), "");
  EXPECT_EQ(host.Attribute(25, 1), s.screen.palette.current.message);
  EXPECT_EQ(host.Text(1, 1, 11), "letter text");  // the letter is back afterwards
  EXPECT_EQ(TrimTrailingBlanks(host.Row(25)), "");  // and no key is asked for any more
}

// The first key chooses all files, form letters or a pattern of one's own. Names found in a
// subdirectory are shown without it, so SUB\*.LTR lists just x.ltr.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListTest,
    ::testing::Values(ListCase{"AllFiles", "1", {"A.LTR           b.txt           FORML.L01       forml.l02       Sub"}},
                      ListCase{"FormLetters", "2", {"FORML.L01       forml.l02"}},
                      ListCase{"OtherEmptyMeansAll", "3\r",
                               {"A.LTR           b.txt           FORML.L01       forml.l02       Sub"}},
                      ListCase{"OtherWithADirectory", "3SUB\\*.LTR\r", {"x.ltr"}},
                      // A pattern ending in a dot names no extension, as on DOS.
                      ListCase{"OtherWithoutAnExtension", "3*.\r", {"Sub"}},
                      ListCase{"OneCharacterWildcard", "3?.LTR\r", {"A.LTR"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterFilesTest, AnyOtherKeyListsNothing) {
  SetLine(1, "letter text");
  EXPECT_EQ(Run(MenuCommand(1, 'D'), "x"), Next::RunMenu);
  EXPECT_EQ(host.Text(1, 1, 11), "letter text");
  // The x ends the command by itself; neither a pattern nor a pause follows it.
  EXPECT_EQ(host.KeysLeft(), 0u);
}

TEST_F(LetterFilesTest, ALongListingScrollsToItsEnd) {
  // The numbers 100 to 299 all have three digits, so byte order and number order agree.
  for (int i = 100; i < 300; ++i) dir.Write("F" + std::to_string(i), "");
  std::string top, bottom;
  host.beforeKeyRead = [&] {
    if (host.Text(25, 1, 26) == kPressEnterText) top = host.Row(1), bottom = host.Row(23);
  };
  Run(MenuCommand(1, 'D'), "1\r");
  EXPECT_EQ(TrimTrailingBlanks(bottom), "F295            F296            F297            F298            F299");
  // 200 names at five to a row make 40 rows. Rows 18 to 40 remain, and row 18 begins with name 100
  // + 17 * 5 = 185.
  EXPECT_EQ(top.substr(0, 4), "F185");  // the last 23 rows of the listing stay on screen
}

struct BadListCase {
  const char* name;
  const char* pattern;
};

class BadListTest : public LetterFilesTest, public ::testing::WithParamInterface<BadListCase> {};

// A missing directory and a pattern without a match get the same message. The letter must be back
// on screen afterwards, although the command failed.
TEST_P(BadListTest, ReportsTheSpecification) {
  SetLine(1, "letter text");
  WatchMessageLine();
  EXPECT_EQ(Run(MenuCommand(1, 'D'), std::string("3") + GetParam().pattern + "\rx"), Next::ResumeEditing);
  EXPECT_TRUE(Shown("Not a valid drive/path specification. Press <ENTER> to Continue!"));
  EXPECT_EQ(host.Text(1, 1, 11), "letter text");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadListTest,
                         ::testing::Values(BadListCase{"MissingDirectory", "NOPE\\*.*"},
                                           BadListCase{"NothingMatches", "*.XYZ"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarlo::testing

namespace quarlo::testing {
namespace {

// The file menu as a user drives it: type, save, clear, load again.
TEST_F(LetterFilesTest, SaveClearAndLoadThroughTheMenu) {
  host.Type("Dear Sir,\r\rYours");
  host.Press({F(3), "S"});
  // After the first name, C clears, Y confirms, and L loads the second name. All keys are queued
  // before Continue runs the editor, and the Esc after them ends the menu.
  host.Type("NOTE.LTR\rCYLNOTE.LTR\r");
  host.Press(kEsc);
  Continue(Next::EditLoop);
  EXPECT_EQ(dir.Read("NOTE.LTR"), "Dear Sir,\r\n\r\nYours\r\n");
  EXPECT_EQ(LineText(1), "Dear Sir,");
  EXPECT_EQ(LineText(3), "Yours");
  // Checks the screen besides the letter in memory, since the clear before the load had emptied
  // both.
  EXPECT_EQ(host.Text(3, 1, 5), "Yours");
  EXPECT_EQ(s.doc().file.name, "NOTE.LTR");
}

}  // namespace
}  // namespace quarlo::testing
