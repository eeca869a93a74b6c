#include "platform/terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace platform::keys {
namespace {

// The cursor block, in the order of ncurses' short names, with the scan
// codes of the key alone (or with Shift), with Ctrl, and with Alt.
struct CursorKey {
  std::string_view name;         // ncurses' standard name of the key alone
  std::string_view shortName;    // as in the extended names kUP5, kHOM3, ...
  std::string_view shiftedName;  // ncurses' standard name of the shifted key
  scan::CursorKey scans;
};
constexpr CursorKey kCursorKeys[] = {
    {"KEY_UP", "UP", "KEY_SR", scan::kUp},           {"KEY_DOWN", "DN", "KEY_SF", scan::kDown},
    {"KEY_LEFT", "LFT", "KEY_SLEFT", scan::kLeft},   {"KEY_RIGHT", "RIT", "KEY_SRIGHT", scan::kRight},
    {"KEY_HOME", "HOM", "KEY_SHOME", scan::kHome},   {"KEY_END", "END", "KEY_SEND", scan::kEnd},
    {"KEY_PPAGE", "PRV", "KEY_SPREVIOUS", scan::kPgUp},
    {"KEY_NPAGE", "NXT", "KEY_SNEXT", scan::kPgDn},
    {"KEY_IC", "IC", "KEY_SIC", scan::kIns},         {"KEY_DC", "DC", "KEY_SDC", scan::kDel},
};

struct NamedKey {
  std::string_view name;
  std::string key;
};
// Other keys by their standard ncurses names; the keypad's corner keys are
// the PC keypad's Home, PgUp, 5, End and PgDn.
const NamedKey kNamedKeys[] = {
    {"KEY_BTAB", Extended(scan::kShiftTab)}, {"KEY_A1", Extended(scan::kHome.plain)},
    {"KEY_A3", Extended(scan::kPgUp.plain)}, {"KEY_B2", Extended(scan::kKeypad5)},
    {"KEY_BEG", Extended(scan::kKeypad5)},   {"KEY_C1", Extended(scan::kEnd.plain)},
    {"KEY_C3", Extended(scan::kPgDn.plain)}, {"KEY_ENTER", "\r"},
    {"KEY_BACKSPACE", "\b"},                {"KEY_RESIZE", ""},
    {"KEY_MOUSE", ""},                       {"KEY_EVENT", ""},
};

// Bits of the xterm modifier parameter minus one (1 is Shift, which the PC
// cursor keys ignore).
constexpr int kAltBit = 2, kCtrlBit = 4;

int CursorScan(const scan::CursorKey& k, int modifierBits) {
  if (modifierBits & kAltBit) return k.alt;
  if (modifierBits & kCtrlBit) return k.ctrl;
  return k.plain;
}

// "KEY_F(n)": ncurses numbers the modified function keys on from F12 in
// groups of twelve: Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift. The PC knows no
// Ctrl+Shift or Alt+Shift function keys; its BIOS gives Ctrl and Alt the
// precedence.
std::string FunctionKey(std::string_view digits) {
  int n = 0;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (err != std::errc{} || end != digits.data() + digits.size() || n < 1) return kIllegal;
  constexpr scan::FunctionRow kGroupRow[6] = {scan::kAlone, scan::kShift, scan::kCtrl,
                                              scan::kCtrl,  scan::kAlt,   scan::kAlt};
  const int group = (n - 1) / 12;
  if (group >= 6) return kIllegal;
  return Extended(scan::kFunction[kGroupRow[group]][(n - 1) % 12]);
}

}  // namespace

std::string_view LookAlike(char32_t c) { return cp437::PlainLookAlike(c); }

Backspace BackspaceFor(const std::string& kbs, int eraseCharacter) {
  // Where the description says Backspace sends ^H (vt100, vt220, ansi), most
  // emulators and the VT220 itself send DEL all the same: both are Backspace
  // there, or Backspace would delete whole words.
  if (kbs == "\b") return Backspace::kBoth;
  if (eraseCharacter == 8) return Backspace::kCtrlH;
  return Backspace::kDel;
}

std::string DecodeCharacter(char32_t c, Backspace backspace) {
  if (c == 0) return Extended(scan::kCtrl2);  // Ctrl-@, as the BIOS reports Ctrl-2
  if (c == 8 || c == 127) {
    const bool isBackspace = backspace == Backspace::kBoth || (c == 8) == (backspace == Backspace::kCtrlH);
    return isBackspace ? "\b" : "\x7f";
  }
  if (c < 0x7F) return std::string(1, static_cast<char>(c));
  if (c < 0xA0) return kIllegal;  // the C1 control codes are no characters
  const int byte = cp437::FromUnicode(c);
  if (byte >= 0x80) return std::string(1, static_cast<char>(byte));
  if (const std::string_view alike = LookAlike(c); alike.size() == 1) return std::string(alike);
  // As in a paste: what has no look-alike, and the PC glyphs of the control
  // codes (which would act as Esc, Enter, Ctrl-G ...), type a "?".
  return "?";
}

std::vector<std::string> TypedKeys(char32_t c, Backspace backspace) {
  const std::string_view alike = c >= 0xA0 && cp437::FromUnicode(c) < 0 ? LookAlike(c) : "";
  if (alike.size() <= 1) return {DecodeCharacter(c, backspace)};
  std::vector<std::string> keys;
  for (const char k : alike) keys.emplace_back(1, k);
  return keys;
}

std::string DecodeAltCharacter(char32_t c) {
  const int letter = c < 0x80 ? scan::Letter(static_cast<char>(c)) : 0;
  if (letter != 0) return Extended(letter);
  if (c >= '1' && c <= '9') return Extended(0x78 + static_cast<int>(c - '1'));
  if (c == 8 || c == 127) return Extended(scan::kAltBackspace);  // Alt-Backspace, whichever byte it sends
  struct AltKey {
    char32_t character;
    int scan;
  };
  static constexpr AltKey kAltKeys[] = {
      {'0', 0x81},  {'-', 0x82},  {'=', 0x83}, {'[', 0x1A}, {']', 0x1B}, {';', 0x27},
      {'\'', 0x28}, {'`', 0x29},  {'\\', 0x2B}, {',', 0x33}, {'.', 0x34}, {'/', 0x35},
      {'\r', 0x1C}, {'\t', 0xA5},
  };
  for (const auto& k : kAltKeys)
    if (k.character == c) return Extended(k.scan);
  return kIllegal;
}

std::string DecodeFunctionKey(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (k.name == name) return k.key;
  for (const auto& k : kCursorKeys)
    if (k.name == name || k.shiftedName == name) return Extended(k.scans.plain);
  if (name.size() > 7 && name.substr(0, 6) == "KEY_F(" && name.back() == ')')
    return FunctionKey(name.substr(6, name.size() - 7));
  // Extended names of modified cursor keys: "k" + short name + the xterm
  // modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ...); no digit means Shift.
  if (name.size() >= 3 && name[0] == 'k') {
    std::string_view rest = name.substr(1);
    int modifier = 2;
    if (rest.back() >= '2' && rest.back() <= '8') {
      modifier = rest.back() - '0';
      rest.remove_suffix(1);
    }
    for (const auto& k : kCursorKeys)
      if (k.shortName == rest) return Extended(CursorScan(k.scans, modifier - 1));
  }
  return kIllegal;
}

std::vector<KeySequence> XtermKeySequences() {
  std::vector<KeySequence> t;
  auto add = [&](std::string name, std::string seq) { t.push_back({std::move(name), std::move(seq)}); };
  const std::string csi = "\x1b[", ss3 = "\x1bO";
  // Unmodified keys in both cursor-key modes, and the several spellings of
  // Home and End that terminals use.
  const std::pair<const char*, char> arrows[] = {
      {"KEY_UP", 'A'}, {"KEY_DOWN", 'B'}, {"KEY_RIGHT", 'C'}, {"KEY_LEFT", 'D'},
      {"KEY_HOME", 'H'}, {"KEY_END", 'F'}};
  for (const auto& [name, final] : arrows) {
    add(name, csi + final);
    add(name, ss3 + final);
  }
  add("KEY_HOME", csi + "1~");
  add("KEY_HOME", csi + "7~");
  add("KEY_END", csi + "4~");
  add("KEY_END", csi + "8~");
  add("KEY_IC", csi + "2~");
  add("KEY_DC", csi + "3~");
  add("KEY_PPAGE", csi + "5~");
  add("KEY_NPAGE", csi + "6~");
  add("KEY_BTAB", csi + "Z");
  add("KEY_ENTER", ss3 + "M");
  // F1..F12 and their modified forms.
  static constexpr int kTilde[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i) {
    const std::string fname = "KEY_F(" + std::to_string(i + 1) + ")";
    if (i < 4) add(fname, ss3 + static_cast<char>('P' + i));
    add(fname, csi + std::to_string(kTilde[i]) + "~");
  }
  // Modifier parameter, and the group of twelve ncurses numbers it in.
  const std::pair<int, int> fGroups[] = {{2, 1}, {5, 2}, {6, 3}, {3, 4}, {4, 5}};
  for (const auto& [modifier, group] : fGroups) {
    for (int i = 0; i < 12; ++i) {
      const std::string fname = "KEY_F(" + std::to_string(group * 12 + i + 1) + ")";
      const std::string m = std::to_string(modifier);
      if (i < 4)
        add(fname, csi + "1;" + m + static_cast<char>('P' + i));
      else
        add(fname, csi + std::to_string(kTilde[i]) + ";" + m + "~");
    }
  }
  // Modified cursor keys: CSI 1;m X for the arrows, Home and End, CSI n;m ~
  // for Ins, Del, PgUp and PgDn.
  struct Spelling {
    int index;  // into kCursorKeys
    std::string prefix, suffix;
  };
  const Spelling spellings[] = {
      {0, "1;", "A"}, {1, "1;", "B"}, {2, "1;", "D"}, {3, "1;", "C"}, {4, "1;", "H"},
      {5, "1;", "F"}, {6, "5;", "~"}, {7, "6;", "~"}, {8, "2;", "~"}, {9, "3;", "~"},
  };
  for (int modifier = 2; modifier <= 8; ++modifier) {
    for (const auto& s : spellings) {
      const CursorKey& k = kCursorKeys[s.index];
      const std::string name = modifier == 2 ? std::string(k.shiftedName)
                                             : "k" + std::string(k.shortName) + std::to_string(modifier);
      add(name, csi + s.prefix + std::to_string(modifier) + s.suffix);
    }
  }
  return t;
}

}  // namespace platform::keys
