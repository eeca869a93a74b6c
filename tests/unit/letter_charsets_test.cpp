// Letters from Linux tools: which files are read as UTF-8, what their
// characters become in code page 437, how they are written back, the
// question before a save over a file whose characters did not all come
// through, and QUARLO_CHARSET.

#include "tests/unit/editor_fixture.h"

#include "editor/commands/help_viewer.h"

namespace quarlo::testing {
namespace {

// The third member is the byte order mark: a letter loaded with one keeps it, under a new name
// too. CP437 with CR LF is also what a letter gets that no file or setting has decided.
const FileFormat kCp437{Encoding::Cp437, LineEnds::CrLf, false};
const FileFormat kCp437Lf{Encoding::Cp437, LineEnds::Lf, false};
const FileFormat kUtf8CrLf{Encoding::Utf8, LineEnds::CrLf, false};
const FileFormat kUtf8Lf{Encoding::Utf8, LineEnds::Lf, false};
const FileFormat kUtf8Bom{Encoding::Utf8, LineEnds::CrLf, true};

// Compared with the start of a screen row, so the wording and the first column must match exactly.
const std::string kLostQuestion = "Letter had characters CP437 cannot hold! Save anyway (Y/N)?";

class LetterCharsetTest : public EditorTest {
 protected:
  // File names typed without a path are found here, and each test gets its own directory.
  TempDir dir;

  // Starts the editor with QUARLO_CHARSET set to setting (nullptr: unset).
  void Begin(const char* setting = nullptr) {
    // Goes in before StartEditing so that start-up already sees it. With nullptr the key is not
    // added at all, which differs from an empty value.
    if (setting) host.settings["QUARLO_CHARSET"] = setting;
    StartEditing();
  }
  void Load(const std::string& name) { Run(MenuCommand(1, 'L'), name + "\r"); }
  // Saves the whole letter under name, answering any question with the keys.
  void Save(const std::string& name, const std::string& answers = "") {
    // Restarts the record for each save, so Asked() answers for the latest Save and whatever ran
    // after it. An empty name is just Enter and saves under the name the letter was loaded from.
    WatchMessageLine();
    Run(MenuCommand(1, 'S'), name + "\r" + answers);
  }
  // Samples the bottom row of the 25-row screen each time a key is about to be read, because a
  // question is gone again by the time Run returns. The hook stays in place after Save and
  // replaces an earlier one.
  void WatchMessageLine() {
    messages_.clear();
    host.beforeKeyRead = [this] { messages_.push_back(host.Row(25)); };
  }
  bool Asked() const {
    // Only the beginning of the row has to match; what follows the question is ignored.
    for (const auto& row : messages_)
      if (row.compare(0, kLostQuestion.size(), kLostQuestion) == 0) return true;
    return false;
  }

  std::vector<std::string> messages_;
};

struct DetectionCase {
  const char* name;
  const char* setting;  // QUARLO_CHARSET, nullptr: unset
  std::string bytes;
  std::vector<std::string> lines;  // lines 1.. in code page 437
  FileFormat format;
  // True when a character had to be replaced, which the load records by filling lossyPath.
  bool lost;
};

class DetectionTest : public LetterCharsetTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionTest, FindsTheFormatAndTheCharacters) {
  const DetectionCase& c = GetParam();
  Begin(c.setting);
  dir.Write("IN.LTR", c.bytes);
  Load("IN.LTR");
  for (std::size_t i = 0; i < c.lines.size(); ++i)
    EXPECT_EQ(LineText(static_cast<int>(i) + 1), c.lines[i]) << "line " << i + 1;
  // The line after the last expected one must be empty, so text that should have been dropped,
  // such as bytes after Ctrl-Z, fails the case.
  EXPECT_EQ(LineText(static_cast<int>(c.lines.size()) + 1), "");
  EXPECT_EQ(s.doc().file.format, c.format);
  EXPECT_EQ(s.doc().file.lossyPath.empty(), !c.lost);
}

// Literals are split after a hex escape, as in "\xE1" "e", because the e would otherwise be read
// as a further hex digit. In CutAtTheEndIsNotUtf8 the C3 opens a two-byte character whose second
// byte is missing, and C0 AF spells a slash in two bytes, which UTF-8 forbids; both letters stay
// bytes. The euro sign becomes three letters and counts as lost, while é has its own code, 82, and
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionTest,
    ::testing::Values(
        DetectionCase{"Utf8AccentsAndEuro", nullptr, "Café Müller, 5 €\n", {"Caf\x82 M\x81ller, 5 EUR"}, kUtf8Lf, true},
        DetectionCase{"Utf8BoxDrawingCrLf", nullptr, "╔══╗\r\n║ß½║\r\n", {"\xC9\xCD\xCD\xBB", "\xBA\xE1\xAB\xBA"},
                      kUtf8CrLf, false},
        // Box drawing and accents in the code page itself are not UTF-8.
        DetectionCase{"Cp437BoxDrawingAndAccents", nullptr, "\xC9\xCD\xBB Caf\x82 Stra\xE1" "e\r\n\xC8\xCD\xBC\r\n",
                      {"\xC9\xCD\xBB Caf\x82 Stra\xE1" "e", "\xC8\xCD\xBC"}, kCp437, false},
        DetectionCase{"ByteOrderMarkIsDropped", nullptr, "\xEF\xBB\xBF" "Dear Sir,\r\n", {"Dear Sir,"}, kUtf8Bom, false},
        DetectionCase{"ByteOrderMarkBeforeBadBytes", nullptr, "\xEF\xBB\xBF" "a\xFF\r\n", {"a?"},
                      kUtf8Bom, true},
        DetectionCase{"AsciiWithLfOnly", nullptr, "Dear Sir,\n\nYours\n", {"Dear Sir,", "", "Yours"}, kCp437Lf, false},
        DetectionCase{"OneCrLfMakesCrLf", nullptr, "one\ntwo\r\n", {"one", "two"}, kCp437, false},
        DetectionCase{"InvalidUtf8IsTakenByteForByte", nullptr, "Caf\xC3\xA9 \xFF\n", {"Caf\xC3\xA9 \xFF"},
                      kCp437Lf, false},
        DetectionCase{"CutAtTheEndIsNotUtf8", nullptr, "Caf\xC3", {"Caf\xC3"}, kCp437, false},
        DetectionCase{"OverlongIsNotUtf8", nullptr, "a\xC0\xAF\n", {"a\xC0\xAF"}, kCp437Lf, false},
        DetectionCase{"BytesAfterCtrlZDoNotCount", nullptr, "Café\n\x1A\xFF", {"Caf\x82"}, kUtf8Lf, false},
        DetectionCase{"Utf8WithoutLineEndsGetsCrLf", nullptr, "Café", {"Caf\x82"}, kUtf8CrLf, false},
        DetectionCase{"TabsStayTabs", nullptr, "a\tb ü\n", {"a\tb \x81"}, kUtf8Lf, false},
        DetectionCase{"SettingUtf8TakesAscii", "utf-8", "Dear Sir,\r\n", {"Dear Sir,"}, kUtf8CrLf, false},
        DetectionCase{"SettingUtf8LeavesInvalidInCp437", "utf-8", "\xC9\xCD\xBB\n", {"\xC9\xCD\xBB"}, kCp437Lf,
                      false},
        DetectionCase{"SettingCp437TakesUtf8AsBytes", "cp437", "\xEF\xBB\xBF" "Café\n", {"\xEF\xBB\xBF" "Caf\xC3\xA9"},
                      kCp437, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterCharsetTest, LinesAndTheLoadLimitCountCharactersNotBytes) {
  Begin();
  std::string record;
  for (int i = 0; i < 100; ++i) record += "é";
  std::string bytes = record + "\n";
  for (int n = 0; n < 400; ++n) bytes += "ü\n";
  dir.Write("LONG.LTR", bytes);
  Load("LONG.LTR");
  EXPECT_EQ(LineText(1), std::string(79, '\x82'));
  EXPECT_EQ(LineText(2), std::string(21, '\x82'));
  EXPECT_EQ(LineText(3), "\x81");
  EXPECT_EQ(LineText(311), "\x81");
  EXPECT_EQ(LineText(312), "");
  EXPECT_EQ(s.doc().file.format, kUtf8Lf);

  // One record longer than the letter: the load stops inside it, and the
  // character it stopped in is not taken for a lost one.
  std::string endless = "é";
  for (int i = 0; i < 30000; ++i) endless += "═";
  dir.Write("ENDLESS.LTR", endless);
  Load("ENDLESS.LTR");
  EXPECT_EQ(LineText(1), "\x82" + std::string(78, '\xCD'));
  EXPECT_EQ(LineText(311), std::string(79, '\xCD'));
  EXPECT_EQ(LineText(312), "");
  EXPECT_EQ(s.doc().file.format, kUtf8CrLf);
  EXPECT_TRUE(s.doc().file.lossyPath.empty());
}

TEST_F(LetterCharsetTest, AUtf8LetterIsSavedBackToTheSameBytes) {
  Begin();
  const std::string letter = "Müller & Söhne\n╔═══╗\n\tTab, ½ kg, 20 °C\n\nGrüße\n";
  dir.Write("LF.LTR", letter);
  Load("LF.LTR");
  Save("");
  EXPECT_FALSE(Asked());
  EXPECT_EQ(dir.Read("LF.LTR"), letter);

  dir.Write("BOM.LTR", "\xEF\xBB\xBF" "Café\r\nbientôt Ç\r\n");
  Load("BOM.LTR");
  Save("COPY.LTR");
  EXPECT_EQ(dir.Read("COPY.LTR"), "\xEF\xBB\xBF" "Café\r\nbientôt Ç\r\n");
}

TEST_F(LetterCharsetTest, EditedTextIsWrittenInTheLettersFormat) {
  Begin();
  dir.Write("NOTE.LTR", "Dear Mr Müller,\n");
  Load("NOTE.LTR");
  SetLine(3, "Gr\x81\xE1" "e \xC9\xCD\xBB \xFF");
  Save("");
  EXPECT_EQ(dir.Read("NOTE.LTR"), "Dear Mr Müller,\n\nGrüße ╔═╗ \u00A0\n");
  // A range goes out in the same format, under any name.
  Run(MenuCommand(1, 'M'), "1\r3\rPART.LTR\r");
  EXPECT_EQ(dir.Read("PART.LTR"), "Dear Mr Müller,\n\nGrüße ╔═╗ \u00A0\n");
}

TEST_F(LetterCharsetTest, NewAndCp437LettersAreSavedInCp437) {
  Begin();
  SetLine(1, "Caf\x82");
  Save("NEW.LTR");
  EXPECT_EQ(dir.Read("NEW.LTR"), "Caf\x82\r\n");

  dir.Write("OLD.LTR", "\xC9\xCD\xBB\r\n");
  Load("OLD.LTR");
  Save("");
  EXPECT_EQ(dir.Read("OLD.LTR"), "\xC9\xCD\xBB\r\n");

  // Clearing the letter makes it a new one again.
  dir.Write("UTF.LTR", "Café\n");
  Load("UTF.LTR");
  Run(MenuCommand(1, 'C'), "y");
  // The bytes below show that both the UTF-8 and the LF of the cleared letter are gone.
  SetLine(1, "\x82");
  Save("AFTER.LTR");
  EXPECT_EQ(dir.Read("AFTER.LTR"), "\x82\r\n");
}

TEST_F(LetterCharsetTest, ASaveOverAFileWhoseCharactersWereLostAsksFirst) {
  Begin();
  const std::string original = "“Quoted” – 5 €\n";
  dir.Write("LOSSY.LTR", original);
  Load("LOSSY.LTR");
  // Curly quotes and the dash turn into plain ASCII look-alikes, so saving over the file would
  // destroy the originals.
  EXPECT_EQ(LineText(1), "\"Quoted\" - 5 EUR");

  Save("", "x\x1b");  // other keys ask again; Esc keeps the file
  EXPECT_TRUE(Asked());
  EXPECT_EQ(dir.Read("LOSSY.LTR"), original);
  // Refusing once does not settle the matter: the next save asks again.
  Save("", "n");
  EXPECT_EQ(dir.Read("LOSSY.LTR"), original);
  Run(MenuCommand(1, 'M'), "1\r2\rLOSSY.LTR\rn");  // a range over it asks too
  EXPECT_EQ(dir.Read("LOSSY.LTR"), original);

  Save("OTHER.LTR");  // another name leaves the original alone: no question
  EXPECT_FALSE(Asked());
  EXPECT_EQ(dir.Read("OTHER.LTR"), "\"Quoted\" - 5 EUR\n");

  // Typing the name in full asks just as the empty name does; the question depends on the file
  // being written.
  Save("LOSSY.LTR", "y");
  EXPECT_TRUE(Asked());
  EXPECT_EQ(dir.Read("LOSSY.LTR"), "\"Quoted\" - 5 EUR\n");
  // The file now holds exactly what the letter holds, so there is nothing left to lose.
  Save("");  // only the first save over it asks
  EXPECT_FALSE(Asked());
}

TEST_F(LetterCharsetTest, AChangedOnDiskFileAsksBothQuestionsInTurn) {
  Begin();
  dir.Write("BOTH.LTR", "5 €\n");
  Load("BOTH.LTR");
  // The new text differs in length as well, so telling it from the loaded file need not depend on
  // the clock.
  dir.Write("BOTH.LTR", "someone else's 5 €, longer\n");
  // One y for each question. The letter still has the text of the first load, and that is what
  // replaces the longer one.
  Save("", "yy");
  EXPECT_TRUE(Asked());
  EXPECT_EQ(dir.Read("BOTH.LTR"), "5 EUR\n");
}

TEST_F(LetterCharsetTest, AnInsertedUtf8FileBecomesCodePageText) {
  Begin();
  SetLine(1, "letter");
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "é";
  dir.Write("INS.LTR", "Grüße “x”\n" + wide + "\n");
  Run(MenuCommand(1, 'I'), "1\rINS.LTR\r");
  EXPECT_EQ(LineText(1), "Gr\x81\xE1" "e \"x\"");
  EXPECT_EQ(LineText(2), std::string(79, '\x82'));  // cut at a line's width in characters
  EXPECT_EQ(LineText(3), "letter");
  EXPECT_EQ(s.doc().file.format, kCp437);  // the letter stays what it was
  // The curly quotes were replaced here too, but the letter does not belong to INS.LTR, so no file
  // is marked.
  EXPECT_TRUE(s.doc().file.lossyPath.empty());
}

struct SettingCase {
  const char* name;
  const char* value;  // nullptr: unset
  Charset charset;
  // Also shows the line ends: new letters in UTF-8 get LF, the others CR LF.
  std::string newLetterBytes;  // "Caf\x82" and "x" saved as a new letter
};

class SettingTest : public LetterCharsetTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTest, ChoosesHowNewLettersAreWritten) {
  const SettingCase& c = GetParam();
  Begin(c.value);
  EXPECT_EQ(ReadCharsetSetting(host), c.charset);
  SetLine(1, "Caf\x82");
  SetLine(2, "x");
  Save("NEW.LTR");
  EXPECT_EQ(dir.Read("NEW.LTR"), c.newLetterBytes);
}

// Letter case and the hyphen do not matter, and an unknown value behaves as if nothing were set.
INSTANTIATE_TEST_SUITE_P(Cases, SettingTest,
                         ::testing::Values(SettingCase{"Unset", nullptr, Charset::Auto, "Caf\x82\r\nx\r\n"},
                                           SettingCase{"Auto", "auto", Charset::Auto, "Caf\x82\r\nx\r\n"},
                                           SettingCase{"Utf8", "utf-8", Charset::Utf8, "Café\nx\n"},
                                           SettingCase{"Utf8AnyCase", "UTF8", Charset::Utf8, "Café\nx\n"},
                                           SettingCase{"Cp437", "cp437", Charset::Cp437, "Caf\x82\r\nx\r\n"},
                                           SettingCase{"UnknownIsAuto", "latin1", Charset::Auto,
                                                       "Caf\x82\r\nx\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterCharsetTest, SettingCp437WritesUtf8BytesBackAsTheyCame) {
  Begin("cp437");
  dir.Write("UTF.LTR", "Café\n");
  Load("UTF.LTR");
  Save("");
  // C3 and A9 were held as two separate characters and go out unchanged; only the line end
  // differs, since this setting gives CR LF even to a file that had LF.
  EXPECT_EQ(dir.Read("UTF.LTR"), "Café\r\n");
}

TEST_F(LetterCharsetTest, TheRecoveryFileIsWrittenInTheLettersFormat) {
  Begin();
  dir.Write("NOTE.LTR", "Café\n");
  Load("NOTE.LTR");
  SetLine(2, "\x81");
  EXPECT_EQ(KeepChangedLetter(s).path, (dir.path() / "QUARLO.SAV").string());
  const std::string kept = dir.Read("QUARLO.SAV");
  EXPECT_EQ(kept.substr(0, kept.find('\x1A')), "Café\nü\n");  // the note follows the Ctrl-Z
}

TEST_F(LetterCharsetTest, TheStatusPageShowsTheCharacterSetAndLineEnds) {
  Begin();
  dir.Write("NOTE.LTR", "Café\n");
  Load("NOTE.LTR");
  std::string set, ends;
  // Read while the page waits for its key, when it is certain to be on the screen. The 26 columns
  // include the blanks after LF, which pad it to the width of UTF-8.
  host.beforeKeyRead = [&] { set = host.Text(17, 45, 26), ends = host.Text(18, 45, 26); };
  // Queued beforehand, because ShowHelp does not return until a key closes the page.
  host.Press(kEnter);
  ShowHelp(s.screen, host, host, s.suite, s.doc().letter, {s.doc().file, s.session.modes, s.session.print},
           HelpView::Status);
  EXPECT_EQ(set, "Character set .....  UTF-8");
  EXPECT_EQ(ends, "Line ends .........  LF   ");
}

}  // namespace
}  // namespace quarlo::testing
