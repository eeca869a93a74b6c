#include "platform/terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/cp437.h"

namespace platform::keys {
namespace {

using namespace std::literals;

// PC scan codes of the letter keys, A to Z.
constexpr unsigned char kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The cursor block, in the order of ncurses' short names, with the PC scan
// codes of the key alone (or with Shift), with Ctrl, and with Alt.
struct CursorKey {
  std::string_view shortName;  // as in the extended names kUP5, kHOM3, ...
  std::string_view shiftedName;  // ncurses' standard name of the shifted key
  int plain, ctrl, alt;
};
constexpr CursorKey kCursorKeys[] = {
    {"UP", "KEY_SR", 0x48, 0x8D, 0x98},          {"DN", "KEY_SF", 0x50, 0x91, 0xA0},
    {"LFT", "KEY_SLEFT", 0x4B, 0x73, 0x9B},      {"RIT", "KEY_SRIGHT", 0x4D, 0x74, 0x9D},
    {"HOM", "KEY_SHOME", 0x47, 0x77, 0x97},      {"END", "KEY_SEND", 0x4F, 0x75, 0x9F},
    {"PRV", "KEY_SPREVIOUS", 0x49, 0x84, 0x99},  {"NXT", "KEY_SNEXT", 0x51, 0x76, 0xA1},
    {"IC", "KEY_SIC", 0x52, 0x92, 0xA2},         {"DC", "KEY_SDC", 0x53, 0x93, 0xA3},
};

// Scan codes of F1..F12, alone, with Shift, with Ctrl and with Alt.
constexpr int kFunctionScan[4][12] = {
    {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86},
    {0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88},
    {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A},
    {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C},
};

struct NamedKey {
  std::string_view name;
  std::string_view key;
};
// Unmodified keys by their standard ncurses names; the keypad's corner keys
// are the PC keypad's Home, PgUp, 5, End and PgDn.
constexpr NamedKey kNamedKeys[] = {
    {"KEY_UP", "\0\x48"sv},    {"KEY_DOWN", "\0\x50"sv},  {"KEY_LEFT", "\0\x4B"sv},
    {"KEY_RIGHT", "\0\x4D"sv}, {"KEY_HOME", "\0\x47"sv},  {"KEY_END", "\0\x4F"sv},
    {"KEY_PPAGE", "\0\x49"sv}, {"KEY_NPAGE", "\0\x51"sv}, {"KEY_IC", "\0\x52"sv},
    {"KEY_DC", "\0\x53"sv},    {"KEY_BTAB", "\0\x0F"sv},  {"KEY_A1", "\0\x47"sv},
    {"KEY_A3", "\0\x49"sv},    {"KEY_B2", "\0\x4C"sv},    {"KEY_BEG", "\0\x4C"sv},
    {"KEY_C1", "\0\x4F"sv},    {"KEY_C3", "\0\x51"sv},    {"KEY_ENTER", "\r"sv},
    {"KEY_BACKSPACE", "\b"sv}, {"KEY_RESIZE", ""sv},      {"KEY_MOUSE", ""sv},
    {"KEY_EVENT", ""sv},
};

// Bits of the xterm modifier parameter minus one (1 is Shift, which the PC
// cursor keys ignore).
constexpr int kAltBit = 2, kCtrlBit = 4;

int CursorScan(const CursorKey& k, int modifierBits) {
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
  constexpr int kGroupRow[6] = {0, 1, 2, 2, 3, 3};
  const int group = (n - 1) / 12;
  if (group >= 6) return kIllegal;
  return Extended(kFunctionScan[kGroupRow[group]][(n - 1) % 12]);
}

}  // namespace

std::string_view LookAlike(char32_t c) {
  static constexpr std::pair<char32_t, std::string_view> kLookAlikes[] = {
      {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""}, {0x2018, "'"}, {0x2019, "'"},
      {0x2013, "-"},  {0x2014, "-"},  {0x2026, "..."}, {0x00A0, " "}, {0x20AC, "EUR"},
  };
  for (const auto& [character, alike] : kLookAlikes)
    if (character == c) return alike;
  return "";
}

std::string DecodeCharacter(char32_t c, int backspaceByte) {
  if (c == 0) return Extended(0x03);  // Ctrl-@, as the BIOS reports Ctrl-2
  if (c == 8 || c == 127) return c == static_cast<char32_t>(backspaceByte) ? "\b" : "\x7f";
  if (c < 0x7F) return std::string(1, static_cast<char>(c));
  const int byte = cp437::FromUnicode(c);
  if (byte >= 0x80) return std::string(1, static_cast<char>(byte));
  // One keystroke is one key: a look-alike of one character stands in.
  if (const std::string_view alike = LookAlike(c); alike.size() == 1) return std::string(alike);
  return kIllegal;
}

std::string DecodeAltCharacter(char32_t c) {
  if (c >= 'a' && c <= 'z') return Extended(kLetterScan[c - 'a']);
  if (c >= 'A' && c <= 'Z') return Extended(kLetterScan[c - 'A']);
  if (c >= '1' && c <= '9') return Extended(0x78 + static_cast<int>(c - '1'));
  if (c == 8 || c == 127) return Extended(0x0E);  // Alt-Backspace, whichever byte it sends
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
    if (k.name == name) return std::string(k.key);
  for (const auto& k : kCursorKeys)
    if (k.shiftedName == name) return Extended(k.plain);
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
      if (k.shortName == rest) return Extended(CursorScan(k, modifier - 1));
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
