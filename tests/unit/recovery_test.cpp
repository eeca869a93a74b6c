// The recovery file written when the terminal goes away: never over
// anything that exists, in the first place that takes it, and an answer
// that says where it went or why it went nowhere.

#include "editor/files/recovery.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "tests/unit/editor_fixture.h"

#include "editor/commands/movement.h"

namespace quarlo::testing {
namespace {

namespace fs = std::filesystem;

// Each test starts with one line of text in the letter, because a blank letter writes no recovery
// file.
class RecoveryTest : public EditorTest {
 protected:
  TempDir dir;
  void SetUp() override {
    StartEditing();
    SetLine(1, "Dear Sir,");
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  platform::RecoveryOutcome WriteRecoveryFile(Editor& e) {
    // The quarlo:: is needed: this method has the same name as the free function and hides it. The
    // edit line is merged in first, so text typed but not yet stored in the letter is kept too.
    return quarlo::WriteRecoveryFile(e.host, LetterWithEditLine(e.doc().letter, e.doc().view), e.doc().file, e.suite.letterDirectory);
  }
  static bool IsFifo(const std::string& path) {
    struct stat st;
    // lstat looks at the entry itself, not at what a link leads to, and opens nothing, so it
    // cannot hang on a FIFO.
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  }
};

// The letter a recovery file keeps: its bytes up to the Ctrl-Z before the note.
std::string LetterPart(const std::string& bytes) { return bytes.substr(0, bytes.find('\x1A')); }

TEST_F(RecoveryTest, WritesTheLetterAndNeverOverwrites) {
  SetLine(1, "");
  // Path and failure both empty mean there was nothing to keep, which differs from a write that
  // failed.
  EXPECT_EQ(WriteRecoveryFile(s).path, "");  // a blank letter leaves nothing behind
  EXPECT_EQ(WriteRecoveryFile(s).failure, "");
  SetLine(2, "Dear Sir,   ");
  s.doc().view.editLine = "typed, not stored yet";
  s.doc().view.editLine.resize(kLineWidth, ' ');
  EXPECT_EQ(WriteRecoveryFile(s).path, Path("QUARLO.SAV"));
  EXPECT_EQ(LetterPart(dir.Read("QUARLO.SAV")), "typed, not stored yet\r\nDear Sir,\r\n");
  // The text is the same, yet the existing copy is not reused. Every call takes the next free
  // name: SAV, then SV1, then SV2.
  EXPECT_EQ(WriteRecoveryFile(s).path, Path("QUARLO.SV1"));
  EXPECT_EQ(WriteRecoveryFile(s).path, Path("QUARLO.SV2"));
  EXPECT_EQ(LetterPart(dir.Read("QUARLO.SAV")), "typed, not stored yet\r\nDear Sir,\r\n");
}

TEST_F(RecoveryTest, NamesTakenInAnyFormArePassedOverUntouched) {
  dir.Write("target", "kept");
  fs::create_symlink(dir.path() / "target", dir.path() / "QUARLO.SAV");
  fs::create_symlink("/dev/null", dir.path() / "QUARLO.SV1");
  ASSERT_EQ(mkfifo(Path("QUARLO.SV2").c_str(), 0600), 0);  // opening it would wait for a reader
  fs::create_directory(dir.path() / "QUARLO.SV3");
  // A link to nothing looks free to a check that follows links, and creating a file through it
  // would make "nowhere". The last expectation of this test watches for that.
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "QUARLO.SV4");
  EXPECT_EQ(WriteRecoveryFile(s).path, Path("QUARLO.SV5"));
  EXPECT_EQ(LetterPart(dir.Read("QUARLO.SV5")), "Dear Sir,\r\n");
  EXPECT_EQ(dir.Read("target"), "kept");
  EXPECT_TRUE(IsFifo(Path("QUARLO.SV2")));
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST_F(RecoveryTest, TheFilesWrittenSoAreFoundNewestFirstAndOnlyTheyAreDiscarded) {
  fs::create_directory(dir.path() / "home");
  fs::create_directory(dir.path() / "tmp");
  const ScopedEnv home("HOME", Path("home"));
  const ScopedEnv tmp("TMPDIR", Path("tmp"));
  const auto written = [&](const std::string& name, int minutesAgo) {
    dir.Write(name, "x\r\n");
    // Times are set by hand and differ from the order of writing, so only a sort by modification
    // time gives the expected list.
    fs::last_write_time(dir.path() / name, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  };
  written("QUARLO.SAV", 30);
  written("QUARLO.SV12", 10);
  written("home/QUARLO.SV1", 20);
  written("tmp/QUARLO-a1B2c3.SAV", 5);
  written("QUARLO.SVX", 1);      // not a name the editor writes
  written("tmp/QUARLO.SAV", 1);  // in the temporary directory only the unique names
  written("NOTE.LTR", 1);
  // The directory and the link carry names the editor does write, but neither is a regular file,
  // so the search must leave them out.
  fs::create_directory(dir.path() / "QUARLO.SV2");
  fs::create_symlink(dir.path() / "NOTE.LTR", dir.path() / "QUARLO.SV3");
  host.findsRecoveryFiles = true;
  std::vector<std::string> found;
  for (const platform::KeptFile& kept : host.FindRecoveryFiles("")) found.push_back(kept.path);
  // One order across all directories, not one per directory: 5, 10, 20 and 30 minutes old.
  EXPECT_EQ(found, (std::vector<std::string>{Path("tmp/QUARLO-a1B2c3.SAV"), Path("QUARLO.SV12"),
                                             Path("home/QUARLO.SV1"), Path("QUARLO.SAV")}));
  // Discarding checks for itself what it is given: NOTE.LTR has the wrong name and QUARLO.SV3 is a
  // link, so both stay, and only QUARLO.SAV goes.
  host.DiscardRecoveryFile(Path("NOTE.LTR"));
  host.DiscardRecoveryFile(Path("QUARLO.SV3"));
  host.DiscardRecoveryFile(Path("QUARLO.SAV"));
  EXPECT_TRUE(fs::exists(dir.path() / "NOTE.LTR"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "QUARLO.SV3"));
  EXPECT_FALSE(fs::exists(dir.path() / "QUARLO.SAV"));
  host.DiscardRecoveryFile(Path("QUARLO.SAV"));  // gone already: quietly nothing
}

TEST_F(RecoveryTest, TheSearchGoesPastSv999) {
  dir.Write("QUARLO.SAV", "");
  // With SAV and SV1 to SV999 taken, the next number has four digits; the count must not stop at a
  // three-character extension.
  for (int n = 1; n <= 999; ++n) dir.Write("QUARLO.SV" + std::to_string(n), "");
  EXPECT_EQ(WriteRecoveryFile(s).path, Path("QUARLO.SV1000"));
}

TEST_F(RecoveryTest, FallsBackPlaceByPlace) {
  // The letter directory is missing; the current directory is removed under
  // the editor; $HOME and $TMPDIR are tried in turn.
  s.suite.letterDirectory = "LTRS\\";
  fs::create_directory(dir.path() / "gone");
  fs::create_directory(dir.path() / "home");
  fs::create_directory(dir.path() / "tmp");
  fs::current_path(dir.path() / "gone");
  // The process still stands in the removed directory, so creating a file there fails with "No
  // such file or directory", just as in the missing letter directory.
  fs::remove(dir.path() / "gone");
  ScopedEnv tmp("TMPDIR", Path("tmp"));
  {
    ScopedEnv home("HOME", Path("home"));
    EXPECT_EQ(WriteRecoveryFile(s).path, Path("home") + "/QUARLO.SAV");
  }
  {
    // nullopt takes HOME out of the environment altogether, which leaves the temporary directory
    // as the last place.
    ScopedEnv home("HOME", std::nullopt);
    const std::string path = WriteRecoveryFile(s).path;
    // rfind with position 0 matches only at the very start, so this is a test for a prefix. The
    // part between "QUARLO-" and ".SAV" is unique to each file and cannot be predicted here.
    EXPECT_EQ(path.rfind(Path("tmp") + "/QUARLO-", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".SAV");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(LetterPart(std::string(std::istreambuf_iterator<char>(in), {})), "Dear Sir,\r\n");
  }
  {
    ScopedEnv home("HOME", Path("no-home"));
    ScopedEnv missingTmp("TMPDIR", Path("no-tmp"));
    const platform::RecoveryOutcome outcome = WriteRecoveryFile(s);
    EXPECT_EQ(outcome.path, "");
    for (const char* place : {"letter directory LTRS/: No such file or directory",
                              "current directory .: No such file or directory",
                              "$HOME", "temporary directory: No such file or directory"})
      EXPECT_NE(outcome.failure.find(place), std::string::npos) << place << " in " << outcome.failure;
  }
}

TEST_F(RecoveryTest, AFullDiskLeavesNoPieceAndSaysWhy) {
  // A file-size limit makes every write fail as a full disk would (EFBIG).
  SetLine(1, std::string(70, 'x'));
  fs::create_directory(dir.path() / "tmp");
  ScopedEnv home("HOME", std::nullopt);
  ScopedEnv tmp("TMPDIR", Path("tmp"));
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
  // without special rights.
  small.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const platform::RecoveryOutcome outcome = WriteRecoveryFile(s);
  // Put back before any check, because the limit holds for the whole process and would also stop
  // the test program's own files from growing.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(outcome.path, "");
  EXPECT_NE(outcome.failure.find("File too large"), std::string::npos) << outcome.failure;
  EXPECT_FALSE(fs::exists(dir.path() / "QUARLO.SAV"));
  // The temporary directory is tried after the current one and fails in the same way, so it too
  // must be left without a begun file.
  EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
}

}  // namespace
}  // namespace quarlo::testing
