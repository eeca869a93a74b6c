// The journal of a changed letter and the lock of an open one: the record's
// bytes, torn and damaged journals, when the edit loop writes, what a save,
// a hang-up and the next start do with it, and who may open a locked letter.

#include "editor/files/journal.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>

#include "editor/commands/movement.h"
#include "platform/journal_files.h"
#include "platform/process_mark.h"
#include "tests/unit/editor_fixture.h"

namespace quarlo::testing {
namespace {

namespace fs = std::filesystem;

// Checks the journal that protects unsaved changes and the lock that marks a letter as open. The
// first tests work on bytes alone: a record must read back equal, and a cut, altered or unsound
// one must be refused. The rest run the whole editor on a scripted host whose clock moves with the
// script, after placing journals and locks owned by this process, an ended one, a running child or
// another host. Questions are collected from row 25 at key reads, and afterwards the files on disk
// show who owns what. SampleRecord supplies the record for the byte tests, which search its bytes
// for these exact field values.
JournalRecord SampleRecord() {
  JournalRecord record;
  record.owner = {"anna", "office-pc", 4242, "boot-1", 777, 1798800000};
  record.name = "C:\\LETTERS\\NOTE.LTR";
  record.format = {Encoding::Utf8, LineEnds::Lf, true};
  record.line = 30;
  record.column = 79;
  record.top = 12;
  record.text.SetLine(1, "Dear Sir,");
  record.text.SetLine(312, std::string(79, '\xDB'));
  return record;
}

TEST(JournalRecordTest, BytesReadBackToTheSameRecord) {
  // The journal is parsed from the bytes just made, with no file between, so a failure here lies
  // in the writing or the parsing of the record.
  const JournalRecord record = SampleRecord();
  const std::optional<JournalRecord> back = ReadJournalBytes(JournalBytes(record));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->owner, record.owner);
  EXPECT_EQ(back->name, record.name);
  EXPECT_EQ(back->format, record.format);
  EXPECT_EQ(back->line, 30);
  EXPECT_EQ(back->column, 79);
  EXPECT_EQ(back->top, 12);
  EXPECT_TRUE(back->text == record.text);
}

TEST(JournalRecordTest, AJournalCutAtAnyByteIsNeverRead) {
  const std::string bytes = JournalBytes(SampleRecord());
  // Runs over every proper prefix, from nothing at all to all but the last byte. One byte too many
  // must be refused as well, so the length has to match exactly.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    ASSERT_FALSE(ReadJournalBytes(std::string_view(bytes).substr(0, size))) << "cut at " << size;
  EXPECT_FALSE(ReadJournalBytes(bytes + "x"));
}

TEST(JournalRecordTest, AJournalWithAnyByteChangedIsNeverRead) {
  const std::string bytes = JournalBytes(SampleRecord());
  // 11 is the length of "text=24648\n", and 24648 is 312 lines of 79 characters. Changing the
  // sample's text size would make this search miss.
  const std::size_t textStart = bytes.find("text=24648\n") + 11;
  const std::size_t textEnd = textStart + 24648;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Every byte of the header and the checksum line, every 31st of the text.
    if (at >= textStart && at < textEnd && (at - textStart) % 31 != 0) continue;
    // Flips the lowest and the highest bit in turn, so both a small change and a change between
    // ASCII and high bytes are tried.
    for (const unsigned char flip : {0x01, 0x80}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ flip);
      ASSERT_FALSE(ReadJournalBytes(damaged)) << "byte " << at << " ^ " << int(flip);
    }
  }
}

// Journals that are whole and carry a matching checksum, but say what no
// journal of ours says.
TEST(JournalRecordTest, UnsoundFieldsAreNotRead) {
  // Each case changes one field and then computes the checksum anew. Without that the checksum
  // would refuse the record first, and the checks of the fields would never be reached.
  const std::string good = JournalBytes(SampleRecord());
  const struct {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"another version", "QUARLO JOURNAL 1", "QUARLO JOURNAL 2"},
      {"an unknown format", "format=utf8-bom-lf", "format=utf16"},
      {"the cursor above the screen", "top=12", "top=31"},
      {"a column past the line", "column=79", "column=80"},
      {"a number with a leading zero", "line=30", "line=030"},
      {"a line past the letter", "line=30", "line=313"},
      {"a field missing", "boot=boot-1\n", ""},
  };
  for (const auto& c : cases) {
    // The last 14 bytes are the line break, "crc=", eight hex digits and the final line break: 1 +
    // 4 + 8 + 1. The checksum covers what comes before them.
    std::string body = good.substr(0, good.size() - 14);
    const std::size_t at = body.find(c.from);
    // Stops when the sample no longer contains the text to be changed, since replace would throw
    // on a position that was not found.
    ASSERT_NE(at, std::string::npos) << c.what;
    body.replace(at, c.from.size(), c.to);
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    EXPECT_FALSE(ReadJournalBytes(body + "\ncrc=" + crc + "\n")) << c.what;
  }
}

TEST(JournalRecordTest, Crc32IsZlibs) {
  EXPECT_EQ(Crc32(""), 0u);
  // This is the well-known check value of CRC-32 for the digits 1 to 9.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(LockRecordTest, RecordsReadBackAndNothingElseIs) {
  const platform::ProcessMark holder{"bert", "desk\n2", 17, "b", 5, 9};
  const std::string bytes = platform::LockRecordBytes(holder);
  const auto back = platform::ReadLockRecord(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->host, "desk?2");  // a line break in a host name cannot end the line early
  EXPECT_EQ(back->pid, 17);
  // Even a record that lacks only its final line break is refused, so a lock file caught half
  // written never names a holder. An extra line after a whole record is refused too.
  for (std::size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(platform::ReadLockRecord(bytes.substr(0, size))) << size;
  EXPECT_FALSE(platform::ReadLockRecord(bytes + "more=1\n"));
  EXPECT_FALSE(platform::ReadLockRecord(""));
}

// ---- The journal in the editor, on the scripted host.

// A process of our own that has ended, and one that still runs, as marks.
platform::ProcessMark EndedProcess() {
  // Starts from this process's own mark, so user, host and boot match the running system and only
  // the process id points to something that has ended.
  platform::ProcessMark mark = platform::journal_files::CurrentProcess();
  const pid_t child = fork();
  // _exit leaves at once, without running the exit handlers or flushing the output buffers copied
  // from the test program.
  if (child == 0) _exit(0);
  // Reaping the child matters: until then it stays a zombie whose process id still exists, and it
  // could pass for a running process.
  waitpid(child, nullptr, 0);
  mark.pid = child;
  return mark;
}

std::int64_t StartTicksOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The command name in field 2 stands in parentheses and may itself contain blanks or
  // parentheses, so the line is cut at the last ")". Skipping that and the blank after it leaves
  // field 3 first.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  // Reads 20 fields, 3 to 22; field 22 of /proc/<pid>/stat is the start time in clock ticks since
  // boot.
  for (int n = 3; n <= 22; ++n) fields >> field;
  return std::stoll(field);
}

// A child that runs until the test ends, as another QUARLO would.
class RunningProcess {
 public:
  RunningProcess() {
    pid_ = fork();
    if (pid_ == 0) {
      // The child must never return from here, or it would go on running the tests as a second
      // copy of the program.
      for (;;) pause();
    }
    mark_ = platform::journal_files::CurrentProcess();
    mark_.pid = pid_;
    // The mark was copied from the parent, which started earlier, so the child's own start time
    // has to replace it for the mark to describe the child.
    mark_.start = StartTicksOf(pid_);
  }
  ~RunningProcess() {
    // The child ends only by this signal; the wait after it keeps a zombie from staying behind for
    // the tests that follow.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  const platform::ProcessMark& mark() const { return mark_; }

 private:
  pid_t pid_;
  platform::ProcessMark mark_;
};

class JournalTest : public EditorTest {
 protected:
  TempDir dir;
  // Built from dir, so it must be declared after it: members are initialised in order of
  // declaration.
  std::string state = (dir.path() / "state").string();
  std::vector<std::string> rowsAsked;  // row 25 at every key read

  // Does not start the editor. Each test first puts its letters, journals and locks in place and
  // queues its keys, because they are looked at when the letter is opened.
  void SetUp() override {
    host.UseJournals(state);
    // A test that sets its own beforeKeyRead replaces this one; rowsAsked then stays empty and
    // Asked() finds nothing.
    host.beforeKeyRead = [this] { rowsAsked.push_back(host.Row(25)); };
  }
  std::string Journal() const { return (dir.path() / ".NOTE.LTR.qj").string(); }
  std::string Lock() const { return (dir.path() / ".NOTE.LTR.ql").string(); }
  // Looks at the name itself without following a symlink, so a link to a missing file counts as
  // existing.
  static bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }
  // Gives nothing both for a file that is not there and for one that does not parse, so a test
  // that needs the difference also has to call Exists().
  static std::optional<JournalRecord> ReadRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ReadJournalBytes(std::string((std::istreambuf_iterator<char>(in)), {}));
  }
  void WriteRecord(const std::string& path, const JournalRecord& record) {
    // The state directory may not have been made yet when a test plants a journal in it.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << JournalBytes(record);
  }
  JournalRecord RecordOf(const std::string& name, const std::string& line1, const platform::ProcessMark& owner) {
    JournalRecord record;
    record.owner = owner;
    record.name = name;
    record.text.SetLine(1, line1);
    // Puts the cursor at the length of the text, so "Recovered text" must come back with the
    // cursor at column 14.
    record.column = static_cast<int>(line1.size());
    return record;
  }
  bool Asked(const std::string& text) const {
    for (const std::string& row : rowsAsked)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  Letter Now() const { return LetterWithEditLine(s.doc().letter, s.doc().view); }
};

TEST_F(JournalTest, AfterTypingTheJournalIsWrittenOnceInputIsIdleFor300ms) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  host.Press(kEsc);
  host.Type("New ");
  host.Idle(0.29);
  host.Press(kEnd);
  host.Idle(0.31);
  host.Press(kEnd);
  std::vector<std::pair<double, bool>> seen;
  host.beforeKeyRead = [&] { seen.push_back({host.clock, Exists(Journal())}); };
  // The hook set just before replaces the one from SetUp and notes at every key read whether the
  // journal exists yet.
  Start("NOTE.LTR");
  // Nothing after 290 ms of quiet; 300 ms after the End key, the journal.
  const double typed = seen.front().first;
  // The first pause ends at 0.29 s, too short, and the End key restarts the wait. The journal is
  // therefore due at 0.29 + 0.3 = 0.59 s after the first key read, and must be absent at every
  // read before that. The small margin absorbs rounding.
  for (const auto& [when, exists] : seen) EXPECT_EQ(exists, when >= typed + 0.29 + 0.3 - 1e-6) << when - typed;
  const auto record = ReadRecord(Journal());
  ASSERT_TRUE(record);
  EXPECT_EQ(TrimTrailingBlanks(record->text[1]), "New text");
  EXPECT_EQ(record->name, "NOTE.LTR");
  EXPECT_EQ(record->owner, host.Self());
  EXPECT_EQ(fs::status(Journal()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Typing on without a pause at 20 keys a second: the journal is never more
// than a second behind, and written at most once a second.
TEST_F(JournalTest, SteadyTypingIsJournalledEverySecondAndNoMoreOften) {
  dir.Write("NOTE.LTR", "\r\n");
  host.Press(kEsc);
  // 120 keys at 0.05 s make 6 seconds without a pause of 300 ms. Every 40th key is Return, which
  // starts a new line.
  for (int i = 0; i < 120; ++i) host.Type(i % 40 == 39 ? "\r" : std::string(1, static_cast<char>('a' + i % 26)));
  host.keyInterval = 0.05;
  std::vector<std::pair<double, Letter>> states;
  std::vector<double> writes;
  std::optional<Letter> last;
  host.beforeKeyRead = [&] {
    // The present state goes in before the journal is read, so a journal that is fully up to date
    // finds its match too.
    states.push_back({host.clock, Now()});
    const auto record = ReadRecord(Journal());
    // Only a journal whose text differs from the last one seen counts as a new write.
    if (!record || (last && *last == record->text)) return;
    last = record->text;
    writes.push_back(host.clock);
    bool recent = false;
    // The journal must equal some state the letter had within the last second. An older match
    // alone does not count.
    for (const auto& [when, letter] : states) recent = recent || (when >= host.clock - 1.0 && letter == record->text);
    EXPECT_TRUE(recent) << "the journal at " << host.clock << " is older than a second";
  };
  Start("NOTE.LTR");
  ASSERT_GE(writes.size(), 5u);  // 6 seconds of typing
  EXPECT_LE(writes.size(), 6u);
  // Together with the bounds above, this holds the pace: at least a second between writes, yet
  // five or six of them in six seconds.
  for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i] - writes[i - 1], 1.0 - 1e-6);
}

TEST_F(JournalTest, AWholeSaveRemovesTheJournalAndTheLockStaysWhileTheLetterIsOpen) {
  dir.Write("NOTE.LTR", "Old\r\n");
  host.Press(kEsc);
  host.Type("New");
  // Long enough for the 300 ms rule to write a journal, so the save has something to remove.
  host.Idle(0.5);
  host.Press({F(3), "S"});
  host.Type("\r");
  Start("NOTE.LTR");
  EXPECT_TRUE(Asked("Save Letter!"));
  EXPECT_EQ(dir.Read("NOTE.LTR"), "New\r\n");
  EXPECT_FALSE(Exists(Journal()));
  EXPECT_FALSE(Exists(Journal() + ".tmp"));
  ASSERT_TRUE(Exists(Lock()));
  // Saving does not close the letter, so the lock still names this process until EndJournal gives
  // it up.
  EXPECT_EQ(platform::ReadLockRecord(dir.Read(".NOTE.LTR.ql")), host.Self());
  EndJournal(s.journal, host, false);
  EXPECT_FALSE(Exists(Lock()));
}

// Before a menu waits for its keys, the change is journalled at once.
TEST_F(JournalTest, OpeningTheMenuWritesTheJournalFirst) {
  dir.Write("NOTE.LTR", "Old\r\n");
  host.Press(kEsc);
  host.Type("New");
  // No pause is scripted between the typing and this key, so the idle rule cannot have written the
  // journal that is found below.
  host.Press(kEsc);
  Start("NOTE.LTR");
  EXPECT_TRUE(ReadRecord(Journal()));
  EXPECT_EQ(TrimTrailingBlanks(ReadRecord(Journal())->text[1]), "New");
}

TEST_F(JournalTest, AHangUpKeepsTheJournalOnlyWhenTheRecoveryFileFailed) {
  for (const bool failed : {false, true}) {
    dir.Write("NOTE.LTR", "Old\r\n");
    host.Press(kEsc);
    host.Type("New");
    host.Idle(0.5);
    Start("NOTE.LTR");
    ASSERT_TRUE(Exists(Journal()));
    // The outcome pairs a file name with an error text. With a recovery file made, the journal is
    // no longer needed; with the error, it is the only copy of the change.
    EndJournalAfterHangUp(s, failed ? platform::RecoveryOutcome{"", "disk full"}
                                    : platform::RecoveryOutcome{"QUARLO.SAV", ""});
    EXPECT_EQ(Exists(Journal()), failed);
    EXPECT_FALSE(Exists(Lock()));
    // Clears away the journal that the failed case keeps. Where it is already gone, remove does
    // nothing.
    fs::remove(Journal());
  }
}

TEST_F(JournalTest, YesAtStartRecoversTheLetterAsAChangeOneUndoFromTheFile) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  WriteRecord(Journal(), RecordOf("NOTE.LTR", "Recovered text", EndedProcess()));
  host.Press({"y", kEsc});
  // The pause lets the editor write the recovered text under its own mark, which the owner check
  // further down needs.
  host.Idle(0.5);
  Start("NOTE.LTR");
  EXPECT_TRUE(Asked("NOTE.LTR was not saved when QUARLO ended at "));
  EXPECT_TRUE(Asked("! Recover it (Y/N)?"));
  EXPECT_EQ(LineText(1), "Recovered text");
  EXPECT_TRUE(s.screen.shown.changedMark);
  EXPECT_EQ(s.doc().file.name, "NOTE.LTR");
  EXPECT_EQ(s.doc().view.cursorColumn, 14);
  // The journal is ours now; one undo step goes back to the file on disk.
  ASSERT_TRUE(ReadRecord(Journal()));
  EXPECT_EQ(ReadRecord(Journal())->owner, host.Self());
  Keys({"\x1a"});  // Ctrl-Z
  EXPECT_EQ(LineText(1), "Old text");
  EXPECT_FALSE(s.screen.shown.changedMark);
}

// Recovered and left at once, before a journal of its own was written: the
// recovered one is the editor's, and goes as its own would.
TEST_F(JournalTest, ARecoveredJournalGoesWhenTheLetterIsLeft) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  WriteRecord(Journal(), RecordOf("NOTE.LTR", "Recovered text", EndedProcess()));
  host.Press({"y", kEsc});
  Start("NOTE.LTR");
  EXPECT_EQ(TrimTrailingBlanks(Now()[1]), "Recovered text");
  EndJournal(s.journal, host, false);
  EXPECT_FALSE(Exists(Journal()));
}

TEST_F(JournalTest, NoKeepsTheJournalForNextTimeAndWritesOursElsewhere) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  const JournalRecord left = RecordOf("NOTE.LTR", "Left behind", EndedProcess());
  WriteRecord(Journal(), left);
  host.Press({"n", kEsc});
  host.Type("Mine");
  host.Idle(0.5);
  Start("NOTE.LTR");
  EXPECT_TRUE(Asked("Recover it (Y/N)?"));
  // The four typed letters replace "Old " and leave "text" standing. The text comes from the file,
  // not from the journal that was declined.
  EXPECT_EQ(TrimTrailingBlanks(Now()[1]), "Minetext");
  ASSERT_TRUE(ReadRecord(Journal()));
  EXPECT_EQ(ReadRecord(Journal())->owner, left.owner);
  ASSERT_FALSE(s.journal.path.empty());
  // The name beside the letter is still taken by the declined journal, so the editor's own goes to
  // the state directory and neither overwrites the other.
  EXPECT_EQ(fs::path(s.journal.path).parent_path(), fs::path(state));
  ASSERT_TRUE(ReadRecord(s.journal.path));
  EXPECT_EQ(TrimTrailingBlanks(ReadRecord(s.journal.path)->text[1]), "Minetext");
}

TEST_F(JournalTest, ADamagedJournalIsReportedKeptAsideAndTheLetterLoads) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  const std::string bytes = JournalBytes(RecordOf("NOTE.LTR", "Torn", EndedProcess()));
  // Half of the bytes stand for a write that was cut off; the checksum line at the end is missing.
  dir.Write(".NOTE.LTR.qj", bytes.substr(0, bytes.size() / 2));
  host.Press(kEsc);
  Start("NOTE.LTR");
  EXPECT_TRUE(Asked("Journal of NOTE.LTR is damaged and was kept as NOTE.LTR.qj.bad"));
  EXPECT_EQ(dir.Read("NOTE.LTR.qj.bad"), bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(Exists(Journal()));
  EXPECT_EQ(LineText(1), "Old text");
  EXPECT_FALSE(s.screen.shown.changedMark);
}

TEST_F(JournalTest, AJournalARunningQuarloWritesIsNotOffered) {
  RunningProcess other;
  dir.Write("NOTE.LTR", "Old text\r\n");
  WriteRecord(Journal(), RecordOf("NOTE.LTR", "Theirs", other.mark()));
  // The journal and the lock name the same living process, so "y" here answers the question about
  // opening the letter anyway, not one about recovery.
  std::ofstream(Lock()) << platform::LockRecordBytes(other.mark());
  host.Press({"y", kEsc});
  Start("NOTE.LTR");
  EXPECT_TRUE(Asked("NOTE.LTR is being edited by "));
  EXPECT_FALSE(Asked("Recover it"));
  EXPECT_EQ(LineText(1), "Old text");
}

TEST_F(JournalTest, LoadingALetterOffersItsJournal) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  WriteRecord(Journal(), RecordOf("NOTE.LTR", "From the journal", EndedProcess()));
  host.Press(kEsc);
  host.Press({F(3), "L"});
  // Return ends the file name, and the "y" after it answers the recovery question, which loading
  // asks just as starting does.
  host.Type("NOTE.LTR\ry");
  host.Press(kEsc);
  Start();
  EXPECT_TRUE(Asked("NOTE.LTR was not saved when QUARLO ended at "));
  EXPECT_EQ(LineText(1), "From the journal");
  EXPECT_TRUE(s.screen.shown.changedMark);
}

TEST_F(JournalTest, StartedWithoutANameTheNewestJournalOfANewLetterIsOffered) {
  const platform::ProcessMark ended = EndedProcess();
  WriteRecord(state + "/unnamed.vm.1.qj", RecordOf("", "Older", ended));
  // Sets the older file back by an hour. Two files written one right after the other could
  // otherwise carry the same time, and the order would not be certain.
  fs::last_write_time(state + "/unnamed.vm.1.qj", fs::file_time_type::clock::now() - std::chrono::hours(1));
  WriteRecord(state + "/unnamed.vm.2.qj", RecordOf("", "Newer", ended));
  host.Press({"y", kEsc});
  Start();
  EXPECT_TRUE(Asked("New letter was not saved when QUARLO ended at "));
  EXPECT_EQ(LineText(1), "Newer");
  EXPECT_EQ(s.doc().file.name, "");
  EXPECT_TRUE(s.screen.shown.changedMark);
}

// ---- The lock.

struct LockCase {
  const char* name;
  // The lock record found, from the running process of the test (or "").
  std::function<std::string(const platform::ProcessMark& running)> lock;
  bool asked;
};

class LockTest : public JournalTest, public ::testing::WithParamInterface<LockCase> {};

// Where the lock counts as held, "n" must leave it byte for byte as found. Where it is absent,
// stale or unreadable, the letter opens without a question and the lock is rewritten in this
// process's name.
TEST_P(LockTest, AskedOnlyWhenSomeoneRunningMayHoldIt) {
  RunningProcess other;
  dir.Write("NOTE.LTR", "Old text\r\n");
  const std::string found = GetParam().lock(other.mark());
  if (!found.empty()) dir.Write(".NOTE.LTR.ql", found);
  host.Press({"n", kEsc});
  Start("NOTE.LTR");
  EXPECT_EQ(Asked("is being edited by"), GetParam().asked);
  if (GetParam().asked) {
    // N goes back: a new letter, and the lock is still the other's.
    EXPECT_EQ(s.doc().file.name, "");
    EXPECT_EQ(LineText(1), "");
    EXPECT_EQ(dir.Read(".NOTE.LTR.ql"), found);
  } else {
    EXPECT_EQ(LineText(1), "Old text");
    EXPECT_EQ(platform::ReadLockRecord(dir.Read(".NOTE.LTR.ql")), host.Self());
  }
}

// Whether a process on another host still runs cannot be seen from here, so such a lock has to
// count as held.
platform::ProcessMark Elsewhere() { return {"carl", "other-host", 1, "x", 1, 0}; }

INSTANTIATE_TEST_SUITE_P(
    Locks, LockTest,
    ::testing::Values(LockCase{"None", [](auto&) { return std::string(); }, false},
                      LockCase{"HeldByARunningQuarlo", [](auto& m) { return platform::LockRecordBytes(m); }, true},
                      LockCase{"FromAnotherHost", [](auto&) { return platform::LockRecordBytes(Elsewhere()); }, true},
                      LockCase{"StaleFromAnEndedProcess",
                               [](auto&) { return platform::LockRecordBytes(EndedProcess()); }, false},
                      LockCase{"StaleFromBeforeAReboot",
                               [](auto& m) {
                                 // Process id and start time still match a process that is running
                                 // now, so the boot mark alone makes this lock stale.
                                 platform::ProcessMark before = m;
                                 before.boot = "an-earlier-boot";
                                 return platform::LockRecordBytes(before);
                               },
                               false},
                      LockCase{"NotALockRecord", [](auto&) { return std::string("garbage"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalTest, OpenedAnywayTheLetterIsJournalledUnderANameOfItsOwn) {
  dir.Write("NOTE.LTR", "Old text\r\n");
  const std::string theirs = platform::LockRecordBytes(Elsewhere());
  dir.Write(".NOTE.LTR.ql", theirs);
  host.Press({"y", kEsc});
  host.Type("Mine");
  host.Idle(0.5);
  Start("NOTE.LTR");
  // 81 characters in all: the longest name gives way.
  EXPECT_TRUE(Asked("NOTE.LTR is being edited by carl on oth...ost since "));
  EXPECT_TRUE(Asked("! Open it anyway (Y/N)?"));
  EXPECT_EQ(TrimTrailingBlanks(Now()[1]), "Minetext");
  // The place beside the letter is left to the holder of the lock, and ending our journal later
  // must not remove a lock that is not ours.
  EXPECT_FALSE(Exists(Journal()));
  EXPECT_EQ(fs::path(s.journal.path).parent_path(), fs::path(state));
  EXPECT_TRUE(ReadRecord(s.journal.path));
  EXPECT_EQ(dir.Read(".NOTE.LTR.ql"), theirs);
  EndJournal(s.journal, host, false);
  EXPECT_EQ(dir.Read(".NOTE.LTR.ql"), theirs);
}

// Where the journal goes: beside the letter, in the state directory when
// the letter's directory cannot be written (checked as another user: root
// writes everywhere), and for a new letter.
TEST_F(JournalTest, AJournalGoesToTheStateDirectoryWhenTheLettersDirectoryIsReadOnly) {
  // Lets other users enter the test directory, because the child below gives up root and still has
  // to reach "ro".
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(dir.path() / "ro");
  dir.Write("ro/NOTE.LTR", "x\r\n");
  EXPECT_EQ(host.JournalPath("NOTE.LTR", false), ".NOTE.LTR.qj");
  const std::string unnamed = host.JournalPath("", false);
  EXPECT_EQ(fs::path(unnamed).parent_path(), fs::path(state));
  EXPECT_EQ(fs::path(unnamed).filename().string().substr(0, 8), "unnamed.");
  fs::permissions(dir.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  // The check runs in a child because dropping root cannot be undone in the test process. Its exit
  // code tells the failures apart: 1 for the path, 2 for the lock, 3 when the user could not be
  // changed.
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    const std::string path = host.JournalPath("ro/NOTE.LTR", false);
    // The journal's name holds the letter's full path with each "/" written as "%2F", so letters
    // of the same name from different directories do not collide. The leading "%2F" is the root
    // slash.
    const std::string expected = state + "/" + "%2F";
    if (path.rfind(expected, 0) != 0 || path.find("ro%2FNOTE.LTR.qj") == std::string::npos) _exit(1);
    if (host.TakeLock("ro/NOTE.LTR").state != platform::LockAnswer::State::kNone) _exit(2);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(JournalTest, WithJournalsOffNothingIsWrittenBesideTheLetter) {
  platform::ScriptedPlatform off;  // journals as QUARLO_JOURNAL=off leaves them
  // Uses a host and editor of its own, because SetUp has already turned journals on for the
  // fixture's host.
  Editor e(off);
  dir.Write("NOTE.LTR", "Old\r\n");
  off.Press(kEsc);
  off.Type("New");
  // Two seconds exceed both the 300 ms idle wait and the one second limit, so a journal would have
  // been written by now if journals were on.
  off.Idle(2);
  try {
    RunEditor(e, "NOTE.LTR");
  } catch (const platform::InputClosed&) {
  }
  EXPECT_EQ(TrimTrailingBlanks(LetterWithEditLine(e.doc().letter, e.doc().view)[1]), "New");
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "NOTE.LTR");
}

// The journal file itself: a symlink or a directory in its place is not
// written through or over.
TEST_F(JournalTest, AJournalNameThatIsSomethingElseIsLeftAlone) {
  dir.Write("target", "keep");
  fs::create_symlink(dir.path() / "target", Journal());
  // The write must fail rather than follow the link, and the unchanged target proves that nothing
  // went through it.
  EXPECT_THROW(host.WriteJournal(Journal(), "bytes"), platform::HostError);
  EXPECT_EQ(dir.Read("target"), "keep");
  fs::remove(Journal());
  fs::create_directory(Journal());
  EXPECT_THROW(host.WriteJournal(Journal(), "bytes"), platform::HostError);
  EXPECT_TRUE(fs::is_directory(Journal()));
  // Reading gives nothing for a directory instead of throwing, unlike the write before it.
  EXPECT_FALSE(host.ReadJournal(Journal()));
}

}  // namespace
}  // namespace quarlo::testing
