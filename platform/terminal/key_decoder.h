#pragma once
// Turns what a terminal delivers into DOS keys: one character, or "\0" plus
// the PC scan code. Pure functions, so the mapping is testable without a
// terminal; terminal_platform.cpp feeds them from ncurses' own key decoding.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::keys {

inline std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// What a terminal key with no DOS meaning becomes: an extended key that no key
// table of the editor holds, so the edit loop reports an illegal character
// and the line-input field ignores it.
inline const std::string kIllegal = Extended(0xFF);
inline const std::string kInsert = Extended(0x52);

// A character typed without Alt. `backspaceByte` is the byte the terminal's
// description names as Backspace (kbs), 8 or 127: that one is DOS Backspace
// (8), the other one DOS Ctrl-Backspace (127). Characters of code page 437
// above 127 become their byte; everything else outside ASCII, and the PC
// glyphs of the control codes, is illegal (a pasted arrow must not act as Esc).
std::string DecodeCharacter(char32_t character, int backspaceByte);

// A character that came right after an Esc: the terminal's spelling of Alt
// plus that key. Letters, digits and the punctuation keys of the PC keyboard
// give their Alt scan codes; anything else is illegal.
std::string DecodeAltCharacter(char32_t character);

// A function key by its ncurses name: "KEY_UP", "KEY_F(13)", the extended
// names of modified keys such as "kHOM5" (Ctrl-Home) or "kDN3" (Alt-Down).
// Returns "" for events that are not keys (KEY_RESIZE, KEY_MOUSE) and
// kIllegal for keys the PC keyboard does not have.
std::string DecodeFunctionKey(std::string_view name);

// A key sequence that a terminal sends in the common xterm style, named as
// ncurses names the key. The terminal front end teaches ncurses each one that
// its terminal description lacks (tmux's TERM=screen knows no modified keys).
struct KeySequence {
  std::string keyName;   // the name DecodeFunctionKey understands ("kHOM5", "KEY_SR", "KEY_F(13)")
  std::string sequence;  // the bytes, e.g. "\x1b[1;5H"
};
const std::vector<KeySequence>& XtermKeySequences();

// One result of the terminal's wide-character read (ncurses' wget_wch).
struct Input {
  enum class Kind { kNothing, kCharacter, kKeyCode };
  Kind kind = Kind::kNothing;
  char32_t value = 0;  // the character, or the key code
};

// Where DecodeNextKey reads from: the terminal front end wraps ncurses in
// it; tests and the fuzzer feed it from a script.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // What has arrived or arrives within the escape delay; kNothing if none.
  virtual Input Read() = 0;
  // Puts one result back, to be read first next time.
  virtual void Unread(const Input& input) = 0;
  // The name DecodeFunctionKey understands for a key code.
  virtual std::string NameOfKeyCode(int code) const = 0;
};

// The next DOS key from the source: nullopt when nothing is waiting, "" for
// an event that is not a key (a resize). An Esc that the next character
// follows at once is Alt plus that character; an Esc with nothing after it,
// or before another Esc or a function key, is Esc itself; a control
// sequence the terminal description does not know is swallowed whole and
// becomes one illegal key.
std::optional<std::string> DecodeNextKey(InputSource& source, int backspaceByte);

}  // namespace platform::keys
