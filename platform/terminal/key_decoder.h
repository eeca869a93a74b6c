#pragma once
// What terminal keys are as DOS keys: one character, or "\0" plus the PC
// scan code. Pure functions, so the mapping is testable without a terminal;
// the input decoder (input_decoder.h) uses them for what it reads.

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

// The plain look-alike of a character code page 437 lacks: " for the
// typographic double quotes, ' for the single ones, - for the dashes, ...
// for the ellipsis, a blank for the no-break space, EUR for the euro sign;
// "" for any other.
std::string_view LookAlike(char32_t character);

// Which of ^H and DEL the terminal's Backspace key sends: that one is DOS
// Backspace (8), the other one DOS Ctrl-Backspace (127). kBoth: both are
// Backspace (a description that names ^H, as vt100 and vt220 do, where most
// emulators send DEL all the same).
enum class Backspace { kDel, kCtrlH, kBoth };
// The tty's erase character (VERASE) says which; the description's kbs only
// where the tty has none of the two.
Backspace BackspaceFor(const std::string& kbs, int eraseCharacter);

// A character typed without Alt, with the terminal's Backspace rule.
// Characters of code page 437
// above 127 become their byte, and those with a one-character look-alike
// that; the C1 control codes are illegal; everything else outside ASCII, and
// the PC glyphs of the control codes, is "?" (a typed arrow must not act as
// Esc), as in a paste.
std::string DecodeCharacter(char32_t character, Backspace backspace);
// The keys one typed character makes: its DecodeCharacter key, or one key
// for each character of a longer look-alike (€ types E, U, R; … three dots).
std::vector<std::string> TypedKeys(char32_t character, Backspace backspace);

// A character that came right after an Esc: the terminal's spelling of Alt
// plus that key. Letters, digits and the punctuation keys of the PC keyboard
// give their Alt scan codes; anything else is illegal.
std::string DecodeAltCharacter(char32_t character);

// A function key by its ncurses name: "KEY_UP", "KEY_F(13)", the extended
// terminfo names of modified keys such as "kHOM5" (Ctrl-Home) or "kDN3"
// (Alt-Down).
// Returns "" for events that are not keys (KEY_RESIZE, KEY_MOUSE) and
// kIllegal for keys the PC keyboard does not have.
std::string DecodeFunctionKey(std::string_view name);

// A key sequence that a terminal sends in the common xterm style, named as
// ncurses names the key. The input decoder knows each one that the terminal
// description lacks (tmux's TERM=screen knows no modified keys).
struct KeySequence {
  std::string keyName;   // the name DecodeFunctionKey understands ("kHOM5", "KEY_SR", "KEY_F(13)")
  std::string sequence;  // the bytes, e.g. "\x1b[1;5H"
};
// Built when asked: the decoder's table keeps what it needs.
std::vector<KeySequence> XtermKeySequences();

}  // namespace platform::keys
