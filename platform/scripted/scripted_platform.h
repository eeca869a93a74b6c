#pragma once
// The host of the in-process tests: keys come from a script, and everything
// the editor does to the machine is recorded (the cells and the cursor,
// tones, pauses, printer bytes, programs started). The clock is
// fake, so pauses take no time. Files are real files (tests use a temporary
// directory), with a seam that makes the n-th write fail.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host_base.h"
#include "platform/scan_codes.h"

namespace platform {

// Key spellings for scripts.
namespace key {
inline std::string Ext(int code) { return std::string(1, '\0') + static_cast<char>(code); }
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kCtrlG = "\x07";
inline const std::string kCtrlBackspace = "\x7f";
inline const std::string kLeft = Ext(scan::kLeft.plain), kRight = Ext(scan::kRight.plain);
inline const std::string kUp = Ext(scan::kUp.plain), kDown = Ext(scan::kDown.plain);
inline const std::string kHome = Ext(scan::kHome.plain), kEnd = Ext(scan::kEnd.plain);
inline const std::string kPgUp = Ext(scan::kPgUp.plain), kPgDn = Ext(scan::kPgDn.plain);
inline const std::string kIns = Ext(scan::kIns.plain), kDel = Ext(scan::kDel.plain);
inline const std::string kCtrlHome = Ext(scan::kHome.ctrl), kCtrlEnd = Ext(scan::kEnd.ctrl);
inline const std::string kCtrlPgUp = Ext(scan::kPgUp.ctrl), kCtrlPgDn = Ext(scan::kPgDn.ctrl);
inline const std::string kShiftTab = Ext(scan::kShiftTab);
inline std::string F(int n) { return Ext(scan::kFunction[scan::kAlone][n - 1]); }  // F1..F12
inline const std::string kAltF8 = Ext(scan::kFunction[scan::kAlt][7]);
// Alt + letter, by the PC scan code of the letter key.
inline std::string Alt(char letter) { return Ext(scan::Letter(letter)); }
}  // namespace key

// Thrown by StartProgram for a program the test made available: the real
// host would now have replaced QUARLO by it.
struct ProgramReplaced {
  std::string name;
};

// A File that reads bytes held in memory, for readers of streams.
class MemoryFile : public File {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(void* buffer, std::size_t n) override {
    n = std::min(n, bytes_.size() - at_);
    bytes_.copy(static_cast<char*>(buffer), n, at_);
    at_ += n;
    return n;
  }
  void Write(const void*, std::size_t) override { throw HostError{dos_error::kBadFileMode}; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

struct RecordedTone {
  int frequency;
  double ticks;
};

class ScriptedPlatform : public HostBase {
 public:
  // A screen of `rows` rows (24 up to kMaxScreenRows; the DOS screen's 25
  // unless a test says otherwise).
  explicit ScriptedPlatform(int rows = kScreenRows);

  // ---- Script.
  void Type(const std::string& text);            // one key per character
  void Press(const std::string& key) { keys_.push_back(key); }
  void Press(std::initializer_list<std::string> keys) {
    for (auto& k : keys) keys_.push_back(k);
  }
  std::size_t KeysLeft() const { return keys_.size(); }  // of the script, not yet read
  // Events beside keys, in script order with them: a paste (code page 437
  // text, lines ended by "\n"), a mouse report and a notice about the
  // terminal. WaitEvent and PollEvent return them whole; the key reads never
  // see a paste, a mouse report or a notice, as on the terminal. leftOut:
  // the characters a paste too large for the host lost.
  void Paste(const std::string& text, std::size_t leftOut = 0);
  void Mouse(const MouseEvent& report);
  void Notice(const std::string& text);
  // The screen becomes `rows` high at the key read that would take the next
  // key queued (as a terminal resized between two keys).
  void Resize(int rows) { resizes_.push_back({keysRead_ + keys_.size(), rows}); }
  void Click(int row, int column) { Mouse({row, column, MouseEvent::Button::kLeft, true, false, false}); }
  // A pause in the typing, at this point of the script: a read with a
  // time-out (PollEventWithin) waits through it on the clock and returns
  // nothing; any other read passes it by.
  void Idle(double seconds);
  // Journals and locks as on the terminal, with the state directory given;
  // without this call they are off.
  void UseJournals(const std::string& stateDirectory, int testPauseMs = 0) {
    journalPlaces_ = {true, stateDirectory, testPauseMs};
  }
  // Called before every key read (poll or wait), e.g. to look at the screen.
  std::function<void()> beforeKeyRead;
  // Called in every Pause, after it is recorded: the moment to look at a
  // warning or to type ahead.
  std::function<void()> duringPause;
  // Keys typed ahead: they wait in the keyboard buffer, where the next reads
  // find them before the script, and DiscardPendingKeys drops them.
  void TypeAhead(std::initializer_list<std::string> keys) {
    for (auto& k : keys) typedAhead_.push_back(k);
  }
  // How many typed-ahead keys DiscardPendingKeys has dropped so far.
  int DiscardedKeys() const { return discardedKeys_; }

  // ---- Platform.
  std::string PollKey() override;
  std::string WaitKey() override;
  std::string PollKeyNow() override;
  InputEvent WaitEvent() override;
  std::optional<InputEvent> PollEvent() override;
  std::optional<InputEvent> PollEventWithin(int maxWaitMs) override;
  void DiscardPendingKeys() override;
  void Tone(int frequency, double ticks) override { tones.push_back({frequency, ticks}); }
  double SecondsSinceMidnight() override { return clock; }
  void Pause(double seconds) override {
    pauses.push_back(seconds);
    clock += seconds;
    if (duringPause) duringPause();
  }
  std::unique_ptr<File> OpenForWriting(const std::string& dosName) override;
  std::unique_ptr<File> OpenForReading(const std::string& dosName) override;
  std::string ProgramDataDirectory() override { return dataDirectory; }
  PrinterSetup Printer() override { return printerSetup; }
  std::unique_ptr<PrintRun> OpenPrinter(const PrintJob& job, StopAsked stopAsked,
                                        ProgressShown progressShown) override;
  void StartProgram(const std::string& name) override;
  std::string SpellingLanguage() override { return spellingLanguage; }
  std::unique_ptr<Dictionary> OpenDictionary(const std::string& language) override;
  std::string UserFilePath(const std::string& name) override {
    return configDirectory.empty() ? "" : configDirectory + "/" + name;
  }
  std::string StateFilePath(const std::string& name) override {
    return stateDirectory.empty() ? "" : stateDirectory + "/" + name;
  }
  // Only the test's own settings, never the environment the tests run in.
  std::optional<std::string> Setting(const std::string& name) override;
  void SetSetting(const std::string& name, const std::string& value) override {
    if (value.empty())
      settings.erase(name);
    else
      settings[name] = value;
  }
  std::string AddressReaderProgram() override { return addressReader; }
  std::time_t Now() override { return now; }

  // ---- Inspection.
  std::string Row(int row) const;                        // the 80 characters of a row
  std::string Text(int row, int column, int length) const;
  int Attribute(int row, int column) const;
  int Character(int row, int column) const;
  void PressIns() { keys_.push_back(key::kIns); }        // toggles Insert like the BIOS

  std::vector<RecordedTone> tones;
  std::vector<double> pauses;
  std::string printerBytes;         // everything sent to the printer
  int printRunsOpened = 0;
  std::vector<std::string> printRunTitles;  // the title of each run, in order
  std::vector<PrintJob> printJobs;          // each run's job, in order
  std::vector<print::PartMark> printerParts;  // the parts marked in printerBytes
  // Where runs go: raw by default. A run reports printerWhere and
  // printerTarget, by default LPT1.PRN for a raw run and
  // /home/ann/letters/LETTER.pdf for a rendered one, with its bytes or the
  // pages its layout gives.
  PrinterSetup printerSetup;
  std::optional<PrintReport::Where> printerWhere;
  std::optional<std::string> printerTarget;
  int printRunsClosed = 0;
  std::vector<std::string> programsStarted;
  std::vector<std::string> availablePrograms;  // names StartProgram finds
  double clock = 36000.0;
  // How far the clock moves on with each key read (seconds).
  double keyInterval = 0;
  std::map<std::string, std::string> settings;  // what Setting finds
  std::string dataDirectory;        // where QUARLO.WIN and QUARLO.DOC are found
  // When > 0, the n-th write (counted over all files opened for writing from
  // now on) fails with failWriteCode; 0 disables the seam.
  int failNthWrite = 0;
  // When not 0, opening a file for reading fails with this code.
  int failOpenForReadingCode = 0;
  // Whether recovery files are looked for at all: off, so that a test's
  // start-up never finds one another test (or a user) left in $HOME or /tmp.
  bool findsRecoveryFiles = false;
  std::vector<KeptFile> FindRecoveryFiles(const std::string& letterDirectory) override {
    return findsRecoveryFiles ? HostBase::FindRecoveryFiles(letterDirectory) : std::vector<KeptFile>{};
  }
  int failWriteCode = dos_error::kDiskFull;
  // When > 0, the n-th printer write fails with failPrinterCode.
  int failNthPrinterWrite = 0;
  int failPrinterCode = dos_error::kDeviceFault;
  // A busy printer: every write and the end of every run wait this long, in
  // asks whether to stop; a yes fails the run with the device fault.
  int printerBusyAsks = 0;
  int printerStopsAsked = 0;  // how often a run asked
  // When not 0, the end of a run fails so, as a failing printer command
  // does, with the message it wrote.
  HostError printerCommandFailure{0};
  // A rendered run's renderer at work, at the start of its Finish: it
  // tells the run's progressShown each of these in turn, then calls
  // whileRendering (where a test looks at the screen) and asks whether to
  // stop, which a yes does as a real stop does.
  std::vector<RenderProgress> renderProgress;
  std::function<void()> whileRendering;
  // Keys typed while a long operation runs (a print run): each PollKeyNow
  // takes the next entry, "" meaning nothing typed by then; when the list is
  // empty nothing is waiting. The script is not touched.
  std::deque<std::string> keysDuringRun;
  // Spelling: the language asked for, and where its .aff and .dic are
  // looked for (none: no dictionary at all).
  std::string spellingLanguage = "en_US";
  std::vector<std::string> dictionaryDirectories;
  // The user's configuration directory ("": none).
  std::string configDirectory;
  std::string stateDirectory;  // StateFilePath's; "" for none
  // The address reader program the merge runs ("": none, it cannot start).
  std::string addressReader;
  // The fixed time it is (local time): Friday, 1 January 2027, 12:00 UTC.
  std::time_t now = 1798804800;

 private:
  std::string NextKey();
  std::deque<std::string> keys_;
  std::deque<std::string> typedAhead_;
  int discardedKeys_ = 0;
  // A paste or mouse report, due when `keysBefore` keys have been read.
  struct ScriptedEvent {
    std::size_t keysBefore;
    InputEvent event;
  };
  std::deque<ScriptedEvent> events_;
  struct ScriptedResize {
    std::size_t keysBefore;
    int rows;
  };
  std::deque<ScriptedResize> resizes_;
  void ApplyDueResizes();
  struct ScriptedIdle {
    std::size_t keysBefore;
    double seconds;
  };
  std::deque<ScriptedIdle> idles_;
  std::size_t keysRead_ = 0;
  int writesSeen_ = 0;
  int printerWritesSeen_ = 0;
};

}  // namespace platform
