#pragma once
// The host of the in-process tests: keys come from a script, and everything
// the editor does to the machine is recorded (cells and cursor in the shared
// video array, tones, pauses, printer bytes, programs started). The clock is
// fake, so pauses take no time. Files are real files (tests use a temporary
// directory), with a seam that makes the n-th write fail.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host_base.h"

namespace platform {

// Key spellings for scripts.
namespace key {
inline std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kCtrlG = "\x07";
inline const std::string kCtrlBackspace = "\x7f";
inline const std::string kLeft = Ext(0x4B), kRight = Ext(0x4D), kUp = Ext(0x48), kDown = Ext(0x50);
inline const std::string kHome = Ext(0x47), kEnd = Ext(0x4F), kPgUp = Ext(0x49), kPgDn = Ext(0x51);
inline const std::string kIns = Ext(0x52), kDel = Ext(0x53);
inline const std::string kCtrlHome = Ext(0x77), kCtrlEnd = Ext(0x75);
inline const std::string kCtrlPgUp = Ext(0x84), kCtrlPgDn = Ext(0x76);
inline const std::string kShiftTab = Ext(0x0F);
inline std::string F(int n) { return Ext(n <= 10 ? 0x3A + n : 0); }  // F1..F10
inline const std::string kAltF8 = Ext(0x6F);
// Alt + letter, by the PC scan code of the letter key.
std::string Alt(char letter);
}  // namespace key

// Thrown by StartProgram for a program the test made available: the real
// host would now have replaced QUARLO by it.
struct ProgramReplaced {
  std::string name;
};

struct RecordedTone {
  int frequency;
  double ticks;
};

class ScriptedPlatform : public HostBase {
 public:
  ScriptedPlatform();

  // ---- Script.
  void Type(const std::string& text);            // one key per character
  void Press(const std::string& key) { keys_.push_back(key); }
  void Press(std::initializer_list<std::string> keys) {
    for (auto& k : keys) keys_.push_back(k);
  }
  std::size_t KeysLeft() const { return keys_.size(); }
  // Events beside keys, in script order with them: a paste (code page 437
  // text, lines ended by "\n") and a mouse report. WaitEvent and PollEvent
  // return them whole; the key reads see a paste as its characters typed (a
  // line break as Enter) and never see a mouse report, as on the terminal.
  void Paste(const std::string& text);
  void Mouse(const MouseEvent& report);
  void Click(int row, int column) { Mouse({row, column, MouseEvent::Button::kLeft, true, false, false}); }
  // Called before every key read (poll or wait), e.g. to look at the screen.
  std::function<void()> beforeKeyRead;

  // ---- Platform.
  std::string PollKey() override;
  std::string WaitKey() override;
  std::string PollKeyNow() override;
  InputEvent WaitEvent() override;
  std::optional<InputEvent> PollEvent() override;
  void DiscardPendingKeys() override;
  void Tone(int frequency, double ticks) override { tones.push_back({frequency, ticks}); }
  double SecondsSinceMidnight() override { return clock; }
  void Pause(double seconds) override {
    pauses.push_back(seconds);
    clock += seconds;
  }
  std::unique_ptr<File> OpenForWriting(const std::string& dosName) override;
  std::string ProgramDataDirectory() override { return dataDirectory; }
  std::unique_ptr<File> OpenPrinter() override;
  void StartProgram(const std::string& name) override;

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
  int printRunsClosed = 0;
  std::vector<std::string> programsStarted;
  std::vector<std::string> availablePrograms;  // names StartProgram finds
  double clock = 36000.0;
  std::string dataDirectory;        // where QUARLO.WIN and QUARLO.DOC are found
  // Keys discarded by DiscardPendingKeys are counted here.
  int discardedKeys = 0;
  // When > 0, the n-th write (counted over all files opened for writing from
  // now on) fails with failWriteCode; 0 disables the seam.
  int failNthWrite = 0;
  int failWriteCode = dos_error::kDiskFull;
  // When > 0, the n-th printer write fails with failPrinterCode.
  int failNthPrinterWrite = 0;
  int failPrinterCode = dos_error::kDeviceFault;
  // Keys that arrive only while the editor is in a non-waiting poll loop
  // (typed "during" an operation) can be queued here; the next poll returns
  // them before the script.
  bool keyboardBufferHasKeys() const { return !keys_.empty(); }
  // Keys typed while a long operation runs (a print run): each PollKeyNow
  // takes the next entry, "" meaning nothing typed by then; when the list is
  // empty nothing is waiting. The script is not touched.
  std::deque<std::string> keysDuringRun;

 private:
  std::string NextKey();
  std::deque<std::string> keys_;
  // A paste or mouse report, due when `keysBefore` keys have been read.
  struct ScriptedEvent {
    std::size_t keysBefore;
    InputEvent event;
  };
  std::deque<ScriptedEvent> events_;
  std::size_t keysRead_ = 0;
  int writesSeen_ = 0;
  int printerWritesSeen_ = 0;
};

}  // namespace platform
