#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "platform/terminal/input_decoder.h"
#include "platform/terminal/key_decoder.h"

namespace keys = platform::keys;
using keys::Extended;

namespace {

struct NamedCase {
  const char* name;
  // This is a std::string because two-byte keys start with a zero byte, where a C string
  // comparison would stop.
  std::string key;
};

TEST(KeyDecoder, FunctionKeysByNcursesName) {
  // KEY_F numbers run in groups of twelve, one group per modifier. Number 22 is the tenth key of
  // the second group, Shift-F10: 54h + 9 = 5Dh. Number 56 is the eighth of the fifth group,
  // Alt-F8: 68h + 7 = 6Fh. Number 61 opens a sixth group that gives the Alt codes again, and 73
  // lies past the last group.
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
  // The empty string and kIllegal must stay distinct: the first means that no key was pressed at
  // all, the second that a key was pressed which the PC does not have.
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
      // One-character look-alikes of what the code page lacks.
      {U'“', "\""},   {U'’', "'"},           {U'—', "-"},
      // Outside code page 437 without a look-alike, and the PC glyphs of
      // control codes, which would otherwise act as Esc, Enter, Ctrl-G ...
      {U'漢', "?"}, {U'←', "?"}, {U'♪', "?"}, {U'⌂', "?"},
      // A C1 control code is no character.
      {0x85, keys::kIllegal},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keys::DecodeCharacter(c.character, keys::Backspace::kDel), c.key) << static_cast<unsigned>(c.character);
}

TEST(KeyDecoder, ATypedCharacterWithALongerLookAlikeTypesEachOfItsCharacters) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(keys::TypedKeys(U'€', keys::Backspace::kDel), (Keys{"E", "U", "R"}));
  EXPECT_EQ(keys::TypedKeys(U'…', keys::Backspace::kDel), (Keys{".", ".", "."}));
  EXPECT_EQ(keys::TypedKeys(U'é', keys::Backspace::kDel), (Keys{"\x82"}));
  EXPECT_EQ(keys::TypedKeys(U'“', keys::Backspace::kDel), (Keys{"\""}));
  EXPECT_EQ(keys::TypedKeys(127, keys::Backspace::kDel), (Keys{"\b"}));
}

// The tty's erase character is Backspace and the other of ^H and DEL is
// Ctrl-Backspace (qterminal sends ^H and says so to the tty, while its
// terminfo says DEL); terminfo's kbs only where the tty has neither; a
// description naming ^H (vt100, vt220) keeps both as Backspace.
TEST(KeyDecoder, BackspaceIsTheTtysEraseCharacterAndTheOtherByteCtrlBackspace) {
  struct Case {
    const char* kbs;
    int erase;
    const char* ctrlH;  // what ^H is
    const char* del;    // what DEL is
  };
  const Case cases[] = {
      {"\x7f", 127, "\x7f", "\b"},  // xterm, tmux, most emulators
      {"\x7f", 8, "\b", "\x7f"},    // qterminal: stty erase ^H
      {"\x7f", 0, "\x7f", "\b"},    // no erase character: kbs
      {"\x7f", 3, "\x7f", "\b"},    // an erase character that is neither
      {"\b", 127, "\b", "\b"},      // vt220 description, DEL sent all the same
      {"\b", 8, "\b", "\b"},
      {"", 8, "\b", "\x7f"},         // a description without kbs
  };
  for (const auto& c : cases) {
    const keys::Backspace rule = keys::BackspaceFor(c.kbs, c.erase);
    EXPECT_EQ(keys::DecodeCharacter(8, rule), c.ctrlH) << "kbs " << int(c.kbs[0]) << " erase " << c.erase;
    EXPECT_EQ(keys::DecodeCharacter(127, rule), c.del) << "kbs " << int(c.kbs[0]) << " erase " << c.erase;
    // Through the decoder as the terminal's bytes; Alt with either is Alt-Backspace.
    keys::Decoder decoder(keys::XtermKeyTable(rule));
    decoder.Feed("\b\x7f\x1b\b\x1b\x7f");
    std::vector<std::string> got;
    while (auto d = decoder.Next(keys::kEscapeDelayMs)) got.push_back(d->input.key);
    EXPECT_EQ(got, (std::vector<std::string>{c.ctrlH, c.del, Extended(0x0E), Extended(0x0E)})) << c.erase;
  }
}

TEST(KeyDecoder, AltKeys) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  // Indexed by letter, but the codes follow the key positions on the PC keyboard, so they cannot
  // be computed: a is 1Eh and its neighbour s is 1Fh.
  const int scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                         0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(keys::DecodeAltCharacter(letters[i]), Extended(scans[i])) << letters[i];
    // The capital letter gives the same scan code, so Shift makes no difference to an Alt key.
    EXPECT_EQ(keys::DecodeAltCharacter(letters[i] - 'a' + 'A'), Extended(scans[i])) << letters[i];
  }
  EXPECT_EQ(keys::DecodeAltCharacter(U'1'), Extended(0x78));
  EXPECT_EQ(keys::DecodeAltCharacter(U'9'), Extended(0x80));
  // Codes follow the order of the keyboard row, where 0 comes after 9: 1 to 9 are 78h to 80h and 0
  // is 81h.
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
  // Where char is signed this byte would compare as -1, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(keys::kIllegal[1]), 0xFF);
}

TEST(KeyDecoder, XtermSequencesDecodeAndNoSequenceIsTaughtTwice) {
  std::set<std::string> seen;
  for (const auto& k : keys::XtermKeySequences()) {
    // Only the sequence has to be unique. Several sequences may lead to the same key, as the
    // different spellings of Home and End do.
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
    // This is no key name, so a sequence missing from the table shows up as a wrong key in the
    // checks below.
    return std::string("(none)");
  };
  // The second parameter is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So 1;5H is Ctrl-Home, 1;2P
  // is Shift-F1 and 19;3~ is Alt-F8.
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[1;5H")), Extended(0x77));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[1;5F")), Extended(0x75));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[6;5~")), Extended(0x76));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[5;5~")), Extended(0x84));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[1;2P")), Extended(0x54));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[19;3~")), Extended(0x6F));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[4~")), Extended(0x4F));
  EXPECT_EQ(keys::DecodeFunctionKey(nameOf("\x1b[7~")), Extended(0x47));
}

// Bytes as the terminal sends them, decoded in one go; `settled` says the
// escape delay has passed after the last byte.
std::vector<std::string> Decode(const std::string& bytes, bool settled = true) {
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  decoder.Feed(bytes);
  std::vector<std::string> got;
  while (auto d = decoder.Next(settled ? keys::kEscapeDelayMs : 0)) {
    if (d->kind == keys::Decoded::Kind::kInput && d->input.kind == platform::InputEvent::Kind::kKey)
      got.push_back(d->input.key);
    else
      got.push_back("(other)");
  }
  return got;
}

TEST(KeyDecoder, KeyStreams) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> keys;
  };
  // An Esc ends whatever is open before it. After another Esc it makes that one a key by itself,
  // so Esc Esc x is Esc and Alt-X; inside a control sequence it turns the cut-off part into one
  // kIllegal and starts afresh.
  const std::string esc = "\x1b";
  // Some cases worked through: in 27;5;106~ the character is 106 (j) and the modifier 5 is Ctrl,
  // so the key is 106 & 1Fh = 0Ah. A third parameter of CSI u is the text itself, so 97;2;65u
  // types A. In the keypad case three sequences give two keys, because a modifier pressed alone is
  // nothing. An unknown sequence yields one kIllegal and its bytes are not typed.
  const Case cases[] = {
      {"lone Esc", esc, {esc}},
      {"Esc then a letter is Alt", esc + "gx", {Extended(0x22), "x"}},
      {"Esc Esc letter", esc + esc + "x", {esc, Extended(0x2D)}},
      {"Esc Backspace", esc + "\x7f", {Extended(0x0E)}},
      {"Esc before a function key", esc + esc + "[A", {esc, Extended(0x48)}},
      {"unknown CSI swallowed", esc + "[9;9za", {keys::kIllegal, "a"}},
      {"unknown SS3 swallowed", esc + "Oxb", {keys::kIllegal, "b"}},
      {"Alt-[ alone", esc + "[", {Extended(0x1A)}},
      {"Alt-O alone", esc + "O", {Extended(0x18)}},
      {"cut-off CSI before a key", esc + "[1" + esc + "[A", {keys::kIllegal, Extended(0x48)}},
      {"backspace bytes", "\x7f\x08", {"\b", "\x7f"}},
      {"code page 437 and outside", "\xc3\xbc\xe2\x82\xac\xe2\x95\x94", {"\x81", "E", "U", "R", "\xC9"}},
      {"invalid UTF-8", "\xff" "a\xc3", {keys::kIllegal, "a", keys::kIllegal}},
      {"Alt with a character of code page 437", esc + "\xc3\xa9", {keys::kIllegal}},
      // xterm's modified keys, also with parameters no table lists.
      {"Ctrl-End, Alt-Down, Shift-F1", esc + "[1;5F" + esc + "[1;3B" + esc + "[1;2P",
       {Extended(0x75), Extended(0xA0), Extended(0x54)}},
      {"Ctrl-PgDn, Alt-F8", esc + "[6;5~" + esc + "[19;3~", {Extended(0x76), Extended(0x6F)}},
      {"Ctrl+Alt+Shift-Home: Alt wins", esc + "[1;8H", {Extended(0x97)}},
      {"Shift-Tab", esc + "[Z", {Extended(0x0F)}},
      {"keypad 5", esc + "[E", {Extended(0x4C)}},
      {"focus reports are no keys", esc + "[I" + esc + "[Ox", {"x"}},
      // CSI u (the kitty protocol, fixterms) and xterm's modifyOtherKeys.
      {"CSI u letters", esc + "[97u" + esc + "[97;3u" + esc + "[97;5u" + esc + "[97;2u",
       {"a", Extended(0x1E), "\x01", "A"}},
      {"CSI u with text", esc + "[97;2;65u" + esc + "[101;1;233u", {"A", "\x82"}},
      {"CSI u Enter, Tab, Backspace, Esc", esc + "[13u" + esc + "[9;2u" + esc + "[127;3u" + esc + "[27u",
       {"\r", Extended(0x0F), Extended(0x0E), esc}},
      {"CSI u keypad and modifier keys", esc + "[57419u" + esc + "[57441;2u" + esc + "[57413u",
       {Extended(0x48), "+"}},
      {"CSI u key release is nothing", esc + "[97;1:3u", {}},
      {"modifyOtherKeys", esc + "[27;5;106~", {"\x0a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, SequencesCutShortWaitForTheEscapeDelay) {
  const std::string esc = "\x1b";
  for (const std::string& start : {esc, esc + "[", esc + "[1;5", esc + "O", std::string("\xe2\x82"), esc + "[20"})
    EXPECT_TRUE(Decode(start, false).empty()) << keys::kIllegal.size() << start.substr(1);
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  decoder.Feed(esc + "[1;5");
  EXPECT_FALSE(decoder.Next(0));
  EXPECT_EQ(decoder.MillisecondsToWait(5), keys::kEscapeDelayMs - 5);
  decoder.Feed("F");
  auto key = decoder.Next(0);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->input.key, Extended(0x75));
  EXPECT_EQ(decoder.MillisecondsToWait(0), -1);
}

TEST(KeyDecoder, AControlSequenceTooLongToBeOneIsOneIllegalKeyHoweverItIsRead) {
  // 70 parameter bytes: read in one go the sequence was one illegal key;
  // read in pieces its tail was typed.
  const std::string esc = "\x1b";
  const std::string overlong = esc + "[?" + std::string(70, '1') + "c";
  const std::vector<std::string> expected = {keys::kIllegal, "x"};
  EXPECT_EQ(Decode(overlong + "x"), expected);
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  std::vector<std::string> got;
  for (const char c : overlong + "x") {
    decoder.Feed(std::string(1, c));
    while (auto d = decoder.Next(0)) got.push_back(d->input.key);
  }
  EXPECT_EQ(got, expected);
  // A tail cut short is dropped up to the escape delay, and no further.
  decoder.Feed(esc + "[" + std::string(70, '2'));
  ASSERT_TRUE(decoder.Next(0));
  EXPECT_FALSE(decoder.Next(0));
  EXPECT_EQ(decoder.MillisecondsToWait(0), keys::kEscapeDelayMs);
  EXPECT_FALSE(decoder.Next(keys::kEscapeDelayMs));
  EXPECT_FALSE(decoder.Holding());
  decoder.Feed("3");
  auto typed = decoder.Next(0);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->input.key, "3");
}

TEST(KeyDecoder, PastesComeWholeInCodePage437) {
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  decoder.Feed("x\x1b[200~one \xe2\x80\x9ctwo\xe2\x80\x9d\r\n\xe2\x80\x98" "three\xe2\x80\x99\x1b[201~y");
  std::vector<platform::InputEvent> got;
  while (auto d = decoder.Next(0)) got.push_back(d->input);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].key, "x");
  EXPECT_EQ(got[1].kind, platform::InputEvent::Kind::kPaste);
  EXPECT_EQ(got[1].text, "one \"two\"\n'three'");
  EXPECT_EQ(got[2].key, "y");
  // A paste whose end marker has not come waits for it, longer than for
  // an Esc; one that never ends is taken as it is.
  decoder.Feed("\x1b[200~Esc \x1b inside");
  EXPECT_FALSE(decoder.Next(keys::kEscapeDelayMs));
  EXPECT_EQ(decoder.MillisecondsToWait(0), keys::kPasteDelayMs);
  auto late = decoder.Next(keys::kPasteDelayMs);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->input.text, "Esc  inside");
}

// Feeds the bytes in pieces of `piece` bytes, as reads would bring them, and
// takes everything decoded (quiet: no time passes).
std::vector<platform::InputEvent> DecodeInPieces(keys::Decoder& decoder, const std::string& bytes, std::size_t piece) {
  std::vector<platform::InputEvent> got;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.Feed(std::string_view(bytes).substr(at, piece));
    while (auto d = decoder.Next(0)) got.push_back(d->input);
  }
  return got;
}

TEST(KeyDecoder, APasteOverTheLimitStaysTextToItsEndMarkerAndCountsWhatWasLeftOut) {
  struct Case {
    const char* name;
    std::string text;      // between the markers
    std::size_t piece;     // bytes a read brings
    std::size_t kept;      // bytes of text in the paste
    std::size_t leftOut;   // characters
  };
  const std::size_t limit = keys::kMostPasteBytes;
  const std::string tail = "sOTHER.LTR\r";
  std::string keysTail;
  for (int i = 0; i < 2000; ++i) keysTail += tail;
  // "\xc3\xa4" (a-umlaut) across the limit: it is left out whole.
  const std::string acrossLimit = std::string(limit - 1, 'x') + "\xc3\xa4" + "yz";
  const Case cases[] = {
      {"one byte over", std::string(limit + 1, 'x'), 4096, limit, 1},
      {"keys after the limit", std::string(limit, 'x') + keysTail, 4096, limit, keysTail.size()},
      {"marker split over reads", std::string(limit + 10, 'x'), 3, limit, 10},
      {"character across the limit", acrossLimit, 65536, limit - 1, 3},
      {"within the limit", std::string(5000, 'x'), 7, 5000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
    const auto got = DecodeInPieces(decoder, "\x1b[200~" + c.text + "\x1b[201~q", c.piece);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, platform::InputEvent::Kind::kPaste);
    EXPECT_EQ(got[0].text.size(), c.kept);
    EXPECT_EQ(got[0].leftOut, c.leftOut);
    EXPECT_EQ(got[1].key, "q");  // the first key after the paste
  }
}

TEST(KeyDecoder, APasteWithoutItsEndMarkerEndsAfterTheDelayAndNothingOfItIsKeys) {
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  const std::string text = std::string(keys::kMostPasteBytes, 'x') + "cy\r";
  EXPECT_TRUE(DecodeInPieces(decoder, "\x1b[200~" + text, 4096).empty());
  EXPECT_TRUE(decoder.Holding());
  EXPECT_EQ(decoder.MillisecondsToWait(400), keys::kPasteDelayMs - 400);
  auto ended = decoder.Next(keys::kPasteDelayMs);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->input.kind, platform::InputEvent::Kind::kPaste);
  EXPECT_EQ(ended->input.leftOut, 3u);
  EXPECT_FALSE(decoder.Next(keys::kPasteDelayMs));
  EXPECT_FALSE(decoder.Holding());
  // A start of the end marker held at the delay is the paste's text too.
  decoder.Feed("\x1b[200~ab\x1b[20");
  EXPECT_FALSE(decoder.Next(0));
  ended = decoder.Next(keys::kPasteDelayMs);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->input.text, "ab[20");
  decoder.Feed("k");
  EXPECT_EQ(decoder.Next(0)->input.key, "k");
}

TEST(KeyDecoder, PastedTextBecomesLookAlikes) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\x9e", "\"\"\""},  // “ ” „
      {"\xe2\x80\x98\xe2\x80\x99", "''"},                  // ‘ ’
      {"a\xe2\x80\x93" "b\xe2\x80\x94" "c", "a-b-c"},       // – —
      {"wait\xe2\x80\xa6", "wait..."},                     // …
      {"10\xc2\xa0\xe2\x82\xac", "10 EUR"},                // no-break space, €
      {"caf\xc3\xa9 \xc2\xbd", "caf\x82 \xAB"},             // in code page 437
      {"\xe6\xbc\xa2\xe2\x86\x90", "??"},                  // 漢, and an arrow whose byte is a control code
      {"a\tb", "a\tb"},
      {"1\r2\n3\r\n4", "1\n2\n3\n4"},
      {"bell\x07\x1b!", "bell!"},
      {"\xff", "?"},
  };
  // Each of CR, LF and CR LF becomes one line feed, so the pair does not give an empty line. Tabs
  // stay, other control codes such as 07h vanish, and what cannot be decoded or represented
  // becomes a question mark.
  for (const auto& [utf8, cp437] : cases) EXPECT_EQ(keys::PasteText(utf8), cp437) << utf8;
}

TEST(KeyDecoder, SgrMouseReports) {
  using Button = platform::MouseEvent::Button;
  struct Case {
    std::string bytes;
    Button button;
    int row, column;
    bool press, ctrl;
  };
  const Case cases[] = {
      {"\x1b[<0;10;5M", Button::kLeft, 5, 10, true, false},
      {"\x1b[<0;10;5m", Button::kLeft, 5, 10, false, false},
      {"\x1b[<1;1;1M", Button::kMiddle, 1, 1, true, false},
      {"\x1b[<18;80;25M", Button::kRight, 25, 80, true, true},
      {"\x1b[<64;3;4M", Button::kWheelUp, 4, 3, true, false},
      {"\x1b[<65;3;4M", Button::kWheelDown, 4, 3, true, false},
  };
  for (const auto& c : cases) {
    keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
    decoder.Feed(c.bytes);
    auto d = decoder.Next(0);
    ASSERT_TRUE(d) << c.bytes.substr(1);
    ASSERT_EQ(d->input.kind, platform::InputEvent::Kind::kMouse) << c.bytes.substr(1);
    EXPECT_EQ(d->input.mouse.button, c.button) << c.bytes.substr(1);
    EXPECT_EQ(d->input.mouse.row, c.row) << c.bytes.substr(1);
    EXPECT_EQ(d->input.mouse.column, c.column) << c.bytes.substr(1);
    EXPECT_EQ(d->input.mouse.press, c.press) << c.bytes.substr(1);
    EXPECT_EQ(d->input.mouse.ctrl, c.ctrl) << c.bytes.substr(1);
    EXPECT_FALSE(decoder.Next(keys::kEscapeDelayMs));
  }
  EXPECT_TRUE(Decode("\x1b[<32;3;4M\x1b[<3;3;4m").empty()) << "motion and button-less releases are nothing";
}

TEST(KeyDecoder, AnswersToTheStartUpQueries) {
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  decoder.Feed("\x1b[?1u\x1b[?2026;2$y\x1b[?62;22c");
  using Kind = keys::Decoded::Kind;
  auto kitty = decoder.Next(0);
  ASSERT_TRUE(kitty);
  EXPECT_EQ(kitty->kind, Kind::kKittyFlags);
  EXPECT_EQ(kitty->value, 1);
  auto mode = decoder.Next(0);
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->kind, Kind::kMode);
  EXPECT_EQ(mode->mode, 2026);
  EXPECT_EQ(mode->value, 2);
  auto da = decoder.Next(0);
  ASSERT_TRUE(da);
  EXPECT_EQ(da->kind, Kind::kDeviceAttributes);
}

TEST(KeyDecoder, KittyKeysReportTheLockState) {
  keys::Decoder decoder(keys::XtermKeyTable(keys::Backspace::kDel));
  decoder.ReportLocks(true);
  // Caps Lock on with "a" typed; Num Lock on with Up; then both off.
  decoder.Feed("\x1b[97;65;65u\x1b[1;129A\x1b[A");
  std::vector<std::string> got;
  while (auto d = decoder.Next(0)) {
    if (d->kind == keys::Decoded::Kind::kLocks)
      got.push_back(std::string(d->capsLock ? "caps" : "-") + (d->numLock ? "num" : "-"));
    else
      got.push_back(d->input.key);
  }
  const std::vector<std::string> expected = {"caps-", "A", "-num", Extended(0x48), "--", Extended(0x48)};
  EXPECT_EQ(got, expected);
}

}  // namespace
