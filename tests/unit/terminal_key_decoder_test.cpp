#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "platform/terminal/key_decoder.h"

namespace keys = platform::keys;
using keys::Extended;

namespace {

struct NamedCase {
  const char* name;
  std::string key;
};

TEST(KeyDecoder, FunctionKeysByNcursesName) {
  const NamedCase cases[] = {
      {"KEY_UP", Extended(0x48)},        {"KEY_DOWN", Extended(0x50)},
      {"KEY_LEFT", Extended(0x4B)},      {"KEY_RIGHT", Extended(0x4D)},
      {"KEY_HOME", Extended(0x47)},      {"KEY_END", Extended(0x4F)},
      {"KEY_PPAGE", Extended(0x49)},     {"KEY_NPAGE", Extended(0x51)},
      {"KEY_IC", Extended(0x52)},        {"KEY_DC", Extended(0x53)},
      {"KEY_BTAB", Extended(0x0F)},      {"KEY_ENTER", "\r"},
      {"KEY_BACKSPACE", "\b"},           {"KEY_A1", Extended(0x47)},
      {"KEY_C3", Extended(0x51)},        {"KEY_F(1)", Extended(0x3B)},
      {"KEY_F(10)", Extended(0x44)},     {"KEY_F(11)", Extended(0x85)},
      {"KEY_F(12)", Extended(0x86)},     {"KEY_F(13)", Extended(0x54)},  // Shift-F1
      {"KEY_F(22)", Extended(0x5D)},     {"KEY_F(25)", Extended(0x5E)},  // Ctrl-F1
      {"KEY_F(37)", Extended(0x5E)},     {"KEY_F(56)", Extended(0x6F)},  // Ctrl-Shift-F1, Alt-F8
      {"KEY_F(61)", Extended(0x68)},     {"KEY_F(73)", keys::kIllegal},
      {"KEY_F(0)", keys::kIllegal},      {"KEY_F(x)", keys::kIllegal},
      // Shifted cursor keys are the keys themselves, as on the PC.
      {"KEY_SR", Extended(0x48)},        {"KEY_SF", Extended(0x50)},
      {"KEY_SHOME", Extended(0x47)},     {"KEY_SNEXT", Extended(0x51)},
      {"KEY_SIC", Extended(0x52)},       {"kUP", Extended(0x48)},
      // Extended names: 5 Ctrl, 3 Alt, 7 Ctrl+Alt (Alt wins), 6 Ctrl+Shift.
      {"kHOM5", Extended(0x77)},         {"kEND5", Extended(0x75)},
      {"kPRV5", Extended(0x84)},         {"kNXT5", Extended(0x76)},
      {"kUP5", Extended(0x8D)},          {"kDN5", Extended(0x91)},
      {"kLFT5", Extended(0x73)},         {"kRIT5", Extended(0x74)},
      {"kIC5", Extended(0x92)},          {"kDC5", Extended(0x93)},
      {"kUP3", Extended(0x98)},          {"kDN3", Extended(0xA0)},
      {"kHOM7", Extended(0x97)},         {"kNXT6", Extended(0x76)},
      {"kDC2", Extended(0x53)},
      // Not keys.
      {"KEY_RESIZE", ""},                {"KEY_MOUSE", ""},
      // Keys the PC keyboard does not have.
      {"KEY_FIND", keys::kIllegal},      {"kpADD", keys::kIllegal},
      {"kFOO5", keys::kIllegal},         {"", keys::kIllegal},
  };
  for (const auto& c : cases) EXPECT_EQ(keys::DecodeFunctionKey(c.name), c.key) << c.name;
}

TEST(KeyDecoder, CharactersWithoutAlt) {
  struct Case {
    char32_t character;
    std::string key;
  };
  const Case cases[] = {
      {U'a', "a"},    {U'Z', "Z"},          {U' ', " "},    {U'~', "~"},
      {13, "\r"},     {9, "\t"},            {7, "\x07"},    {27, "\x1b"},
      {1, "\x01"},    {0, Extended(0x03)},  // Ctrl-@ as the BIOS gives Ctrl-2
      {U'é', "\x82"}, {U'Ç', "\x80"},       {U'½', "\xAB"}, {U'█', "\xDB"},
      {U'╬', "\xCE"}, {0xA0, "\xFF"},       {U'ß', "\xE1"}, {U'β', "\xE1"},
      // Outside code page 437, and the PC glyphs of control codes, which
      // would otherwise act as Esc, Enter, Ctrl-G ...
      {U'€', keys::kIllegal}, {U'漢', keys::kIllegal}, {U'←', keys::kIllegal},
      {U'♪', keys::kIllegal}, {U'⌂', keys::kIllegal}, {0x85, keys::kIllegal},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keys::DecodeCharacter(c.character, 127), c.key) << static_cast<unsigned>(c.character);
}

TEST(KeyDecoder, TheTerminalsBackspaceIsBackspaceAndTheOtherIsCtrlBackspace) {
  EXPECT_EQ(keys::DecodeCharacter(127, 127), "\b");
  EXPECT_EQ(keys::DecodeCharacter(8, 127), "\x7f");
  EXPECT_EQ(keys::DecodeCharacter(8, 8), "\b");
  EXPECT_EQ(keys::DecodeCharacter(127, 8), "\x7f");
}

TEST(KeyDecoder, AltKeys) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const int scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                         0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(keys::DecodeAltCharacter(letters[i]), Extended(scans[i])) << letters[i];
    EXPECT_EQ(keys::DecodeAltCharacter(letters[i] - 'a' + 'A'), Extended(scans[i])) << letters[i];
  }
  EXPECT_EQ(keys::DecodeAltCharacter(U'1'), Extended(0x78));
  EXPECT_EQ(keys::DecodeAltCharacter(U'9'), Extended(0x80));
  EXPECT_EQ(keys::DecodeAltCharacter(U'0'), Extended(0x81));
  EXPECT_EQ(keys::DecodeAltCharacter(U'='), Extended(0x83));
  EXPECT_EQ(keys::DecodeAltCharacter(127), Extended(0x0E));
  EXPECT_EQ(keys::DecodeAltCharacter(U'é'), keys::kIllegal);
  EXPECT_EQ(keys::DecodeAltCharacter(1), keys::kIllegal);
}

TEST(KeyDecoder, TheIllegalKeyIsInNoKeyTableAndNotACharacter) {
  // The editor's tables hold no scan code FFh; a two-byte key is never typed.
  EXPECT_EQ(keys::kIllegal.size(), 2u);
  EXPECT_EQ(keys::kIllegal[0], '\0');
  EXPECT_EQ(static_cast<unsigned char>(keys::kIllegal[1]), 0xFF);
}

TEST(KeyDecoder, XtermSequencesDecodeAndNoSequenceIsTaughtTwice) {
  std::set<std::string> seen;
  for (const auto& k : keys::XtermKeySequences()) {
    EXPECT_TRUE(seen.insert(k.sequence).second) << "duplicate sequence for " << k.keyName;
    EXPECT_EQ(k.sequence[0], '\x1b') << k.keyName;
    const std::string key = keys::DecodeFunctionKey(k.keyName);
    EXPECT_FALSE(key.empty()) << k.keyName;
    EXPECT_NE(key, keys::kIllegal) << k.keyName;
  }
  // The sequences tmux sends for the modified keys that TERM=screen lacks.
  auto nameOf = [](const std::string& sequence) {
    for (const auto& k : keys::XtermKeySequences())
      if (k.sequence == sequence) return k.keyName;
    return std::string("(none)");
  };
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[1;5H")), Extended(0x77));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[1;5F")), Extended(0x75));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[6;5~")), Extended(0x76));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[5;5~")), Extended(0x84));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[1;2P")), Extended(0x54));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[19;3~")), Extended(0x6F));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[4~")), Extended(0x4F));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[7~")), Extended(0x47));
}

// What ncurses would hand over, scripted: characters, and key codes by name.
class ScriptedInput final : public keys::InputSource {
 public:
  using Kind = keys::Input::Kind;
  explicit ScriptedInput(std::initializer_list<keys::Input> script) : script_(script) {}
  keys::Input Read() override {
    if (script_.empty()) return {};
    keys::Input in = script_.front();
    script_.pop_front();
    return in;
  }
  void Unread(const keys::Input& in) override { script_.push_front(in); }
  std::string NameOfKeyCode(int code) const override { return kNames.at(code); }
  static inline const std::map<int, std::string> kNames = {
      {1000, "KEY_BACKSPACE"}, {1001, "KEY_UP"}, {1002, "KEY_RESIZE"}, {1003, "kHOM5"}};

 private:
  std::deque<keys::Input> script_;
};

keys::Input Ch(char32_t c) { return {keys::Input::Kind::kCharacter, c}; }
keys::Input Code(int code) { return {keys::Input::Kind::kKeyCode, static_cast<char32_t>(code)}; }

TEST(KeyDecoder, KeyStreams) {
  struct Case {
    const char* what;
    std::initializer_list<keys::Input> script;
    std::vector<std::string> keys;
  };
  const std::string esc = "\x1b";
  const Case cases[] = {
      {"lone Esc", {Ch(27)}, {esc}},
      {"Esc then a letter is Alt", {Ch(27), Ch('g'), Ch('x')}, {Extended(0x22), "x"}},
      {"Esc Esc letter", {Ch(27), Ch(27), Ch('x')}, {esc, Extended(0x2D)}},
      {"Esc Backspace", {Ch(27), Code(1000)}, {Extended(0x0E)}},
      {"Esc before a function key", {Ch(27), Code(1001)}, {esc, Extended(0x48)}},
      {"unknown CSI swallowed", {Ch(27), Ch('['), Ch('9'), Ch(';'), Ch('9'), Ch('z'), Ch('a')},
       {keys::kIllegal, "a"}},
      {"unknown SS3 swallowed", {Ch(27), Ch('O'), Ch('x'), Ch('b')}, {keys::kIllegal, "b"}},
      {"Alt-[ alone", {Ch(27), Ch('[')}, {Extended(0x1A)}},
      {"cut-off CSI before a key", {Ch(27), Ch('['), Ch('1'), Code(1001)},
       {keys::kIllegal, Extended(0x48)}},
      {"Alt-[ before a key", {Ch(27), Ch('['), Code(1003)}, {Extended(0x1A), Extended(0x77)}},
      {"resize is no key", {Code(1002), Ch('q')}, {"", "q"}},
      {"backspace bytes", {Ch(127), Ch(8), Code(1000)}, {"\b", "\x7f", "\b"}},
      {"code page 437 and outside", {Ch(U'ü'), Ch(U'€'), Ch(U'╔')}, {"\x81", keys::kIllegal, "\xC9"}},
  };
  for (const auto& c : cases) {
    ScriptedInput input(c.script);
    std::vector<std::string> got;
    while (auto key = keys::DecodeNextKey(input, 127)) got.push_back(*key);
    EXPECT_EQ(got, c.keys) << c.what;
  }
}

}  // namespace
