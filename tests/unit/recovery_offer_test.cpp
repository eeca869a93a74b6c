// The recovery file comes back: its note (name, file, format) written after
// the letter, read back whole; the offer at start-up and at a load, newer
// or older than the letter, taken or declined; removed after a save.

#include "tests/unit/editor_fixture.h"

#include <sys/stat.h>

#include <ctime>

#include "editor/commands/movement.h"
#include "editor/files/recovery.h"

namespace quarlo::testing {
namespace {

namespace fs = std::filesystem;

Letter LetterOf(const std::vector<std::string>& lines) {
  Letter letter;
  for (std::size_t i = 0; i < lines.size(); ++i) letter.SetLine(static_cast<int>(i) + 1, lines[i]);
  return letter;
}

TEST(RecoveryNote, TheLetterComesBackInItsFormatWithItsNameAndFile) {
  // Both spellings of é stand on one line on purpose. \x82 is é in code page 437, while \xC3\xA9
  // is é only if the bytes are taken for UTF-8; a reader that guessed wrongly would change one of
  // them. The empty line and the leading blanks must come through as well.
  const Letter letter = LetterOf({"caf\x82 \xC3\xA9", "", "  end"});  // é, then the bytes of "├⌐"
  const struct {
    const char* name;
    FileFormat format;
  } cases[] = {
      {"code page 437", {Encoding::Cp437, LineEnds::CrLf, false}},
      {"UTF-8 with LF", {Encoding::Utf8, LineEnds::Lf, false}},
      {"UTF-8 with a mark", {Encoding::Utf8, LineEnds::CrLf, true}},
  };
  for (const auto& c : cases) {
    // The name carries its é as \x82, as letter text does, and the path carries it as UTF-8. The
    // two fields must come back byte for byte, neither converted into the other's form.
    const RecoveryNote note{"BRIEF \x82.LTR", "/home/u/letters/BRIEF \xC3\xA9.LTR", c.format};
    const std::string bytes = RecoveryFileBytes(letter, note);
    EXPECT_EQ(ReadRecoveryNote(bytes), note) << c.name;
    // Auto names no encoding, so the same text must come back whichever of the three formats the
    // copy was written in.
    const KeptLetter kept = ReadKeptLetter(bytes, Charset::Auto);
    EXPECT_EQ(kept.text, letter) << c.name;
    EXPECT_EQ(kept.note, note) << c.name;
  }
}

TEST(RecoveryNote, AFileWithoutANoteIsReadAsALetter) {
  EXPECT_EQ(ReadRecoveryNote("text\r\n"), std::nullopt);
  // A Ctrl-Z alone does not make a note: what follows it must be one, or the answer is nullopt.
  EXPECT_EQ(ReadRecoveryNote("text\r\n\x1A" "other bytes"), std::nullopt);
  // The heading is there, but the name holds the control byte \x01, and that voids the whole note.
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the escape.
  EXPECT_EQ(ReadRecoveryNote(std::string("t\x1AQUARLO recovery copy\r\nname=a\x01" "b\r\n")), std::nullopt);
  // With no note to say so, the encoding is judged from the bytes: C3 A9 is read as UTF-8 and
  // becomes \x82 in the letter.
  const KeptLetter kept = ReadKeptLetter("caf\xC3\xA9\n", Charset::Auto);
  EXPECT_EQ(TrimTrailingBlanks(kept.text[1]), "caf\x82");
  EXPECT_EQ(kept.note.format.encoding, Encoding::Utf8);
  EXPECT_EQ(kept.note.name, "");
}

class RecoveryOfferTest : public EditorTest {
 protected:
  // Must stay ahead of home and tmp: members are initialized in the order they are declared, and
  // both of those build their value from dir.path().
  TempDir dir;
  ScopedEnv home{"HOME", (dir.path() / "home").string()};
  ScopedEnv tmp{"TMPDIR", (dir.path() / "tmp").string()};
  std::vector<std::string> asked;

  void SetUp() override {
    fs::create_directories(dir.path() / "home");
    fs::create_directories(dir.path() / "tmp");
    host.findsRecoveryFiles = true;
    // Runs before each key is read, so a question is noted once for every key read while it stands
    // on row 25. One question answered by one key gives one entry, and the tests count on that.
    host.beforeKeyRead = [&] {
      const std::string row = TrimTrailingBlanks(host.Row(25));
      if (row.starts_with("Recovery copy")) asked.push_back(row);
    };
  }
  // A recovery file of the letter lines kept under a name, written at a time
  // `age` seconds before the letter file (negative: after it).
  void Keep(const std::string& file, const std::vector<std::string>& lines, const std::string& name,
            std::chrono::seconds newer = std::chrono::seconds(60)) {
    // A copy of a letter that has no file gets an empty path in its note, and its time is then
    // left as written.
    const std::string letterPath = fs::exists(dir.path() / name) ? (dir.path() / name).string() : "";
    dir.Write(file, RecoveryFileBytes(LetterOf(lines), {name, letterPath, {}}));
    // The time is set from the letter file's own, so no test has to wait: 60 puts the copy a
    // minute after the letter, -60 a minute before it.
    if (!letterPath.empty()) fs::last_write_time(dir.path() / file, fs::last_write_time(letterPath) + newer);
  }
  // Builds the expected question from the file's modification time in local time, to the minute.
  // The file must still exist when this is called, so call it before anything removes the copy.
  std::string Question(const std::string& file, const std::string& name) const {
    struct stat st;
    stat((dir.path() / file).c_str(), &st);
    struct tm local {};
    localtime_r(&st.st_mtim.tv_sec, &local);
    char when[32];
    std::strftime(when, sizeof when, "%d.%m. %H:%M", &local);
    return "Recovery copy of " + name + " from " + when + " found! Load it (Y/N)?";
  }
  char Mark() const { return host.Character(25, 61); }
  Letter Now() const { return LetterWithEditLine(s.doc().letter, s.doc().view); }
};

TEST_F(RecoveryOfferTest, AtStartUpWithoutALetterAnyCopyIsOfferedAndYTakesItIn) {
  Keep("QUARLO.SAV", {"Dear Sir,", "the unsaved work"}, "NOTE.LTR");
  host.Press({"y", kEsc});
  Start();
  EXPECT_EQ(asked, std::vector<std::string>{Question("QUARLO.SAV", "NOTE.LTR")});
  EXPECT_EQ(LineText(2), "the unsaved work");
  EXPECT_EQ(s.doc().file.name, "NOTE.LTR");  // the save default
  EXPECT_EQ(Mark(), '*');
  // Enter alone accepts the default name, which here can only have come from the copy's note,
  // since NOTE.LTR does not exist yet.
  host.Press({F(3), "S", kEnter, kEsc});
  Continue(Next::EditLoop);
  EXPECT_EQ(dir.Read("NOTE.LTR"), "Dear Sir,\r\nthe unsaved work\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "QUARLO.SAV")) << "a saved letter's copy stays";
  EXPECT_EQ(Mark(), ' ');
}

TEST_F(RecoveryOfferTest, ACopyInTheTemporaryDirectoryIsFoundToo) {
  fs::create_directories(dir.path() / "tmp");
  // The note has no name, so the question has to fall back on the name of the recovery file
  // itself.
  dir.Write("tmp/QUARLO-a1b2c3.SAV", RecoveryFileBytes(LetterOf({"from tmp"}), {"", "", {}}));
  host.Press({"y", kEsc});
  Start();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].starts_with("Recovery copy of QUARLO-a1b2c3.SAV from ")) << asked[0];
  EXPECT_EQ(LineText(1), "from tmp");
}

TEST_F(RecoveryOfferTest, TheLetterNamedAtStartUpIsOfferedItsNewerCopyOnly) {
  const struct {
    const char* name;
    std::chrono::seconds newer;
    bool offered;
  } cases[] = {{"newer", std::chrono::seconds(60), true}, {"older", std::chrono::seconds(-60), false}};
  for (const auto& c : cases) {
    dir.Write("NOTE.LTR", "as saved\r\n");
    dir.Write("OTHER.LTR", "x\r\n");
    Keep("QUARLO.SAV", {"as saved, and more"}, "NOTE.LTR", c.newer);
    // This copy is newer than its own letter, so only its belonging to OTHER.LTR keeps it from
    // being offered. Were it offered, the count below would be off.
    Keep("QUARLO.SV1", {"another letter's work"}, "OTHER.LTR");  // kept of another letter
    asked.clear();
    // Each case gets its own platform and editor, so nothing from the first run reaches the
    // second. The fixture's hook hangs on host, and so it is set again here.
    platform::ScriptedPlatform fresh;
    fresh.findsRecoveryFiles = true;
    fresh.beforeKeyRead = [&] {
      const std::string row = TrimTrailingBlanks(fresh.Row(25));
      if (row.starts_with("Recovery copy")) asked.push_back(row);
    };
    Editor e(fresh);
    fresh.Press({"y", kEsc});
    try {
      RunEditor(e, "NOTE.LTR");
    } catch (const platform::InputClosed&) {
    }
    EXPECT_EQ(asked.size(), c.offered ? 1u : 0u) << c.name;
    EXPECT_EQ(TrimTrailingBlanks(e.doc().letter[1]), c.offered ? "as saved, and more" : "as saved") << c.name;
    EXPECT_EQ(e.doc().file.name, "NOTE.LTR") << c.name;
    // A copy taken in counts as a change, since NOTE.LTR still holds the old text.
    EXPECT_EQ(LetterChanged(e.doc().file, e.doc().letter), c.offered) << c.name;
  }
}

TEST_F(RecoveryOfferTest, ALoadOffersTheCopyAndNDeclinesItForTheRun) {
  dir.Write("NOTE.LTR", "as saved\r\n");
  Keep("QUARLO.SAV", {"as saved, and more"}, "NOTE.LTR");
  host.findsRecoveryFiles = false;  // nothing at start-up
  StartEditing();
  host.findsRecoveryFiles = true;
  host.Press({F(3), "L"});
  // The \r ends the file name and the n answers the question about the copy.
  host.Type("NOTE.LTR\rn");
  Keys({kEsc});
  EXPECT_EQ(asked, std::vector<std::string>{Question("QUARLO.SAV", "NOTE.LTR")});
  EXPECT_EQ(LineText(1), "as saved");
  EXPECT_EQ(Mark(), ' ');
  EXPECT_TRUE(fs::exists(dir.path() / "QUARLO.SAV"));

  // The same load again, this time with no answer among the keys: the declined copy is still on
  // disk but must not be asked about.
  host.Press({F(3), "L"});
  host.Type("NOTE.LTR\r");
  Keys({kEsc});
  EXPECT_EQ(asked.size(), 1u) << "a declined copy was offered again";

  // A copy of the loaded letter written later is offered; Y takes it in.
  Keep("QUARLO.SV1", {"newer work"}, "NOTE.LTR", std::chrono::seconds(120));
  host.Press({F(3), "L"});
  host.Type("NOTE.LTR\ry");
  Keys({kEsc});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(LineText(1), "newer work");
  EXPECT_EQ(Mark(), '*');
  // Undo takes the load with its copy back as one step.
  Keys({"\x1a"});
  EXPECT_EQ(LineText(1), "as saved");
}

TEST_F(RecoveryOfferTest, TheCopyIsWrittenWithItsNoteWhenTheTerminalGoesAway) {
  dir.Write("NOTE.LTR", "as saved\r\n");
  StartEditing();
  host.Press({F(3), "L"});
  host.Type("NOTE.LTR\r");
  Keys({kEsc});
  // Typing overwrites: the five characters of "more " cover "as sa" and leave "ved", hence "more
  // ved" below.
  host.Type("more ");
  Continue(Next::EditLoop);
  const platform::RecoveryOutcome kept = KeepChangedLetter(s);
  ASSERT_EQ(kept.path, (dir.path() / "QUARLO.SAV").string());
  const std::string bytes = dir.Read("QUARLO.SAV");
  EXPECT_TRUE(bytes.starts_with("more ved\r\n\x1A")) << bytes;
  const std::optional<RecoveryNote> note = ReadRecoveryNote(bytes);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->name, "NOTE.LTR");
  EXPECT_EQ(note->letterPath, "NOTE.LTR");  // the host path the name went to
  // Loaded by name, as any letter, the copy is its letter alone.
  host.Press({F(3), "L", "y"});
  host.Type("QUARLO.SAV\r");
  Keys({kEsc});
  EXPECT_EQ(LineText(1), "more ved");
  // An empty second line shows that reading stopped at the Ctrl-Z and the note did not become
  // letter text.
  EXPECT_EQ(LineText(2), "");
}

}  // namespace
}  // namespace quarlo::testing
