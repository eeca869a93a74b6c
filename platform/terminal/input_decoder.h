#pragma once
// Reads the terminal's byte stream: keys by the terminal description's own
// key strings and the xterm spellings (CSI 1;m X, CSI n;m ~, CSI u), pastes
// in bracketed-paste markers, SGR mouse reports, the kitty keyboard
// protocol's keys with their lock state, and the terminal's answers to the
// queries sent at start. Pure: the terminal front end feeds it bytes and the
// time since the last one.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminfo.h"

namespace platform::keys {

// Key byte strings and the DOS keys they are. Where one string stands for
// several keys, a key the editor has a meaning for wins over a capability it
// has none for (urxvt's ESC [ 8 ^ is both kel and Ctrl-End, st's ESC [ 1 ; 5 F
// both ked and Ctrl-End in the xterm spelling).
struct KeyTable {
  std::map<std::string, std::string> keys;
  Backspace backspace = Backspace::kDel;
};
// The terminal description's keys first, then the xterm spellings it lacks;
// Backspace by the tty's erase character (VERASE), see BackspaceFor.
KeyTable BuildKeyTable(const terminfo::Description& terminal, int eraseCharacter);
// Only the xterm spellings (for tests and the fuzzer).
KeyTable XtermKeyTable(Backspace backspace);

// A pasted text (UTF-8) in code page 437, as InputEvent::text describes it.
std::string PasteText(std::string_view utf8);

// How long a lone Esc waits for the rest of a sequence, and a paste for its
// end marker: a paste ends that long after its last byte. Bytes between the
// markers are never keys; past kMostPasteBytes they are left out and counted.
constexpr int kEscapeDelayMs = 15;
constexpr int kPasteDelayMs = 1000;
constexpr std::size_t kMostPasteBytes = 1 << 20;

struct Decoded {
  enum class Kind {
    kInput,             // input: a key, a paste or a mouse report
    kLocks,             // caps and numLock: the kitty protocol's lock state
    kKittyFlags,        // value: the answer to the kitty keyboard query
    kMode,              // mode, value: a DECRQM answer (0 unknown, 1 set, 2 reset, ...)
    kDeviceAttributes,  // value: the first number of the DA1 answer, which comes after every other answer
  };
  Kind kind = Kind::kInput;
  InputEvent input;
  bool capsLock = false, numLock = false;
  int mode = 0, value = 0;
};

// A paste under way: its bytes up to the paste limit, and how many
// characters past it were left out.
struct PasteUnderWay {
  std::string text;  // UTF-8 as it came
  std::size_t leftOut = 0;
  void Take(std::string_view bytes);
};

class Decoder {
 public:
  explicit Decoder(KeyTable table) : table_(std::move(table)) {}

  void Feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next thing decoded. `quietMs` is how long no byte has come: once it
  // reaches the escape delay an Esc or a sequence cut short is taken as it
  // stands. nullopt: nothing complete is there (yet).
  std::optional<Decoded> Next(int quietMs);
  // How many more quiet milliseconds would settle the bytes held; -1 when
  // none are held.
  int MillisecondsToWait(int quietMs) const;
  // Drops everything held (typed-ahead keys the editor discards).
  void Clear();
  bool Holding() const { return !buffer_.empty() || !queue_.empty() || overlong_ || paste_; }
  // The terminal speaks the kitty keyboard protocol: its key sequences are
  // read with their modifiers first, and each reports the lock state.
  void ReportLocks(bool on) { reportLocks_ = on; }

 private:
  struct Step {
    std::size_t used = 0;           // bytes taken; 0: wait for more
    std::vector<Decoded> results;  // none for a sequence that means nothing
    bool overlong = false;         // a control sequence too long to be one, not over yet
    bool pasteStarts = false;      // the paste start marker: the bytes after it are text
  };

  Step Decode(int quietMs) const;
  Step DecodeEscape(int quietMs) const;
  Step DecodeCsi(bool settled) const;
  bool TakePasteBytes(int quietMs);
  void DropOverlongRest(int quietMs);

  KeyTable table_;
  bool reportLocks_ = false;
  std::string buffer_;
  std::deque<Decoded> queue_;
  bool overlong_ = false;  // dropping the rest of an overlong control sequence
  std::optional<PasteUnderWay> paste_;
};

}  // namespace platform::keys
