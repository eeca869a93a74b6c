/*
 * Turns the bytes a terminal sends into keys, mouse events, pastes and reports. Decoder::Next has
 * Decode read one step from the front of buffer_, queues its results and hands them out one by
 * one. Bytes that begin with Escape go to DecodeEscape, which uses the key table and DecodeCsi.
 * Throughout, quietMs, the time without new bytes, decides whether an unfinished sequence is
 * waited for or taken as it stands. After a paste start, TakePasteBytes collects into paste_
 * instead until the paste ends. BuildKeyTable and XtermKeyTable make the tables of key strings.
 */
#include "platform/terminal/input_decoder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/key_decoder.h"

namespace platform::keys {
namespace {

using namespace std::literals;

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// Bounds both the search for key strings and a control sequence; one that reaches it without a
// final byte becomes a single illegal key, and its rest is dropped.
constexpr std::size_t kLongestSequence = 64;

// Terminfo key capabilities by the names DecodeFunctionKey knows. Those
// that mean nothing to the editor are here so that they do not become
// something else by accident; a key that does mean something takes their
// bytes where they share them.
constexpr std::pair<const char*, const char*> kTerminfoKeys[] = {
    {"kcuu1", "KEY_UP"},    {"kcud1", "KEY_DOWN"},   {"kcub1", "KEY_LEFT"},        {"kcuf1", "KEY_RIGHT"},
    {"khome", "KEY_HOME"},  {"kend", "KEY_END"},     {"kpp", "KEY_PPAGE"},         {"knp", "KEY_NPAGE"},
    {"kich1", "KEY_IC"},    {"kdch1", "KEY_DC"},     {"kcbt", "KEY_BTAB"},         {"kent", "KEY_ENTER"},
    {"ka1", "KEY_A1"},      {"ka3", "KEY_A3"},       {"kb2", "KEY_B2"},            {"kc1", "KEY_C1"},
    {"kc3", "KEY_C3"},      {"kbeg", "KEY_BEG"},     {"kri", "KEY_SR"},            {"kind", "KEY_SF"},
    {"kLFT", "KEY_SLEFT"},  {"kRIT", "KEY_SRIGHT"},  {"kHOM", "KEY_SHOME"},        {"kEND", "KEY_SEND"},
    {"kPRV", "KEY_SPREVIOUS"}, {"kNXT", "KEY_SNEXT"}, {"kIC", "KEY_SIC"},          {"kDC", "KEY_SDC"},
    {"kel", "KEY_EOL"},     {"ked", "KEY_EOS"},      {"kil1", "KEY_IL"},           {"kdl1", "KEY_DL"},
    {"kclr", "KEY_CLEAR"},  {"kfnd", "KEY_FIND"},    {"khlp", "KEY_HELP"},         {"kslt", "KEY_SELECT"},
    {"kund", "KEY_UNDO"},   {"kcmd", "KEY_COMMAND"}, {"kext", "KEY_EXIT"},
};
constexpr const char* kModifiedCursorKeys[] = {"UP", "DN", "LFT", "RIT", "HOM", "END", "PRV", "NXT", "IC", "DC"};

Decoded Key(std::string key) {
  Decoded d;
  d.input.key = std::move(key);
  return d;
}

Decoded Locks(int modifierBits) {
  Decoded d;
  d.kind = Decoded::Kind::kLocks;
  d.capsLock = (modifierBits & 64) != 0;
  d.numLock = (modifierBits & 128) != 0;
  return d;
}

// Bytes of one UTF-8 character at `at`: > 0 used, 0 cut short, -1 invalid
// (one byte).
int Utf8At(std::string_view s, std::size_t at, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[at]);
  if (b < 0x80) {
    c = b;
    return 1;
  }
  // Continuation bytes (0x80-0xBF) cannot lead a character, and 0xC0, 0xC1 and 0xF5 upwards never
  // occur in valid UTF-8, so they give -1.
  int extra = b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : -1;
  if (extra < 0) return -1;
  // The shift leaves just the lead byte's own bits: mask 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  c = b & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    // Reached only while the bytes so far are good, so 0 tells the caller that waiting can help; a
    // wrong byte gives -1 at once.
    if (at + i >= s.size()) return 0;
    const auto n = static_cast<unsigned char>(s[at + i]);
    if ((n & 0xC0) != 0x80) return -1;
    c = (c << 6) | (n & 0x3F);
  }
  // Turns away characters written longer than needed (E0 80 80 would be 0), surrogates, and values
  // past the end of Unicode.
  if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
    return -1;
  return extra + 1;
}

// The parameters of a control sequence: fields by ';', sub-fields by ':';
// an empty one is -1.
using Params = std::vector<std::vector<int>>;
// "1;5:3" gives {{1}, {5, 3}} and ";5" gives {{-1}, {5}}. Even empty text has one field, so back()
// is valid from the start.
Params ParseParams(std::string_view text) {
  Params params(1, std::vector<int>(1, -1));
  for (char ch : text) {
    if (ch == ';') {
      params.push_back({-1});
    } else if (ch == ':') {
      params.back().push_back(-1);
    } else if (ch >= '0' && ch <= '9') {
      int& v = params.back().back();
      // The cap of 1 << 24 keeps the next v * 10 + 9 within an int, however many digits come.
      v = v < 0 ? ch - '0' : std::min(v * 10 + (ch - '0'), 1 << 24);
    }
  }
  return params;
}
// Reads a field without care for its presence: one that is missing and one that was left empty
// (-1) both give the fallback.
int Param(const Params& p, std::size_t field, std::size_t sub = 0, int fallback = -1) {
  if (field >= p.size() || sub >= p[field].size() || p[field][sub] < 0) return fallback;
  return p[field][sub];
}

// xterm modifier bits (parameter minus one): 1 Shift, 2 Alt, 4 Ctrl; the
// kitty protocol adds 64 Caps Lock and 128 Num Lock.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// The lock bits are masked off first, or Caps Lock would make another name. "UP" with Shift and
// Ctrl (1 + 4) gives "kUP6", and without modifiers "kUP".
std::string CursorKey(std::string_view shortName, int bits) {
  bits &= kShift | kAlt | kCtrl;
  return DecodeFunctionKey("k" + std::string(shortName) + (bits ? std::to_string(bits + 1) : ""));
}

// Each group covers twelve numbers, so F1 with Ctrl (bits 4, group 2) is KEY_F(25), and with Ctrl
// and Alt (bits 6, group 4) KEY_F(49).
std::string FunctionKey(int n, int bits) {
  if (n < 1 || n > 12) return kIllegal;
  // ncurses' groups of twelve: Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift;
  // with Ctrl and Alt, Alt wins as on the PC.
  static constexpr int kGroup[8] = {0, 1, 4, 5, 2, 3, 4, 5};
  return DecodeFunctionKey("KEY_F(" + std::to_string(kGroup[bits & 7] * 12 + n) + ")");
}

std::string TildeKey(int n, int bits) {
  switch (n) {
    case 1: case 7: return CursorKey("HOM", bits);
    case 2: return CursorKey("IC", bits);
    case 3: return CursorKey("DC", bits);
    case 4: case 8: return CursorKey("END", bits);
    case 5: return CursorKey("PRV", bits);
    case 6: return CursorKey("NXT", bits);
    default: break;
  }
  // The numbers have gaps, so the position in the table gives the key: 15 is F5, 17 is F6 and 16
  // falls through to illegal.
  static constexpr int kTilde[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int i = 0; i < 12; ++i)
    if (kTilde[i] == n) return FunctionKey(i + 1, bits);
  return kIllegal;
}

// Final bytes of the cursor keys and F1 to F4; 'R' - 'P' + 1 makes F3. The keys for 'E' and 'Z'
// ignore the modifiers.
std::string LetterKey(char final, int bits) {
  switch (final) {
    case 'A': return CursorKey("UP", bits);
    case 'B': return CursorKey("DN", bits);
    case 'C': return CursorKey("RIT", bits);
    case 'D': return CursorKey("LFT", bits);
    case 'H': return CursorKey("HOM", bits);
    case 'F': return CursorKey("END", bits);
    case 'E': return DecodeFunctionKey("KEY_B2");
    case 'P': case 'Q': case 'R': case 'S': return FunctionKey(final - 'P' + 1, bits);
    case 'Z': return DecodeFunctionKey("KEY_BTAB");
    default: return kIllegal;
  }
}

// A key of the kitty protocol (CSI code ; modifiers ; text u), or xterm's
// CSI 27 ; modifiers ; code ~: the keys as the PC keyboard has them.
std::vector<Decoded> UnicodeKey(int code, int bits, int event, const std::vector<int>& text, bool withLocks) {
  std::vector<Decoded> out;
  // The lock state goes ahead of the key, and also goes out for releases and for modifier keys
  // that give no key below.
  if (withLocks) out.push_back(Locks(bits));
  if (event == 3) return out;  // a release
  const bool alt = bits & kAlt, ctrl = bits & kCtrl, shift = bits & kShift;
  auto key = [&](std::string k) { out.push_back(Key(std::move(k))); };
  // Modifier and lock keys on their own are no keys.
  if ((code >= 57358 && code <= 57363) || (code >= 57441 && code <= 57452)) return out;
  // Text sent along already has the layout and Shift applied, so it goes before the code. With Alt
  // or Ctrl the code counts, as those make other keys. Empty sub-fields (-1) are skipped.
  if (!text.empty() && !alt && !ctrl) {
    for (int c : text)
      if (c > 0)
        for (std::string& k : TypedKeys(static_cast<char32_t>(c), Backspace::kDel /* text is never Backspace */))
          key(std::move(k));
    return out;
  }
  struct Keypad {
    int code;
    std::string_view name;
  };
  // Looked up before the range check below, which would call these codes illegal. The modifiers
  // are dropped: a keypad key gives the same key with or without them.
  static constexpr Keypad kKeypad[] = {
      {57399, "KEY_IC"},   {57400, "KEY_C1"},   {57401, "KEY_DOWN"}, {57402, "KEY_C3"},  {57403, "KEY_LEFT"},
      {57404, "KEY_B2"},   {57405, "KEY_RIGHT"}, {57406, "KEY_A1"},  {57407, "KEY_UP"},  {57408, "KEY_A3"},
      {57409, "KEY_DC"},   {57414, "KEY_ENTER"}, {57417, "KEY_LEFT"}, {57418, "KEY_RIGHT"}, {57419, "KEY_UP"},
      {57420, "KEY_DOWN"}, {57421, "KEY_PPAGE"}, {57422, "KEY_NPAGE"}, {57423, "KEY_HOME"}, {57424, "KEY_END"},
      {57425, "KEY_IC"},   {57426, "KEY_DC"},   {57427, "KEY_B2"},
  };
  for (const auto& k : kKeypad)
    if (k.code == code) {
      key(DecodeFunctionKey(k.name));
      return out;
    }
  static constexpr std::pair<int, char> kKeypadText[] = {{57410, '/'}, {57411, '*'}, {57412, '-'}, {57413, '+'}, {57415, '='}};
  for (const auto& [c, ch] : kKeypadText)
    if (c == code) {
      key(std::string(1, ch));
      return out;
    }
  switch (code) {
    case 27: key("\x1b"); return out;
    // Alt is asked before Ctrl, so with both held the Alt key results, as in FunctionKey.
    case 13: key(alt ? Extended(0x1C) : ctrl ? "\n" : "\r"); return out;
    case 9: key(shift ? Extended(0x0F) : alt ? Extended(0xA5) : ctrl ? Extended(0x94) : "\t"); return out;
    case 127: case 8: key(alt ? Extended(0x0E) : ctrl ? "\x7f" : "\b"); return out;
    default: break;
  }
  // 57344 is 0xE000, where Unicode's private use area begins. The protocol numbers its functional
  // keys there, and those not taken above have no meaning here.
  if (code <= 0 || code > 0x10FFFF || code >= 57344) {
    key(kIllegal);
    return out;
  }
  const auto c = static_cast<char32_t>(code);
  if (alt) {
    key(DecodeAltCharacter(c));
  } else if (ctrl) {
    // Control characters count from the letter's place in the alphabet: Ctrl+C is 'c' - 'a' + 1 =
    // 3.
    if (c >= 'a' && c <= 'z') key(std::string(1, static_cast<char>(c - 'a' + 1)));
    else if (c == '[' || c == '\\' || c == ']') key(std::string(1, static_cast<char>(c & 0x1F)));
    else if (c == '2' || c == '@') key(Extended(0x03));
    else if (c == '6') key("\x1e");
    else if (c == '-') key("\x1f");
    else key(kIllegal);
  } else {
    const bool upper = shift != ((bits & 64) != 0);  // Shift or Caps Lock, not both
    // Only a to z can be raised here, because what Shift makes of other keys depends on the
    // layout, which the code alone does not tell.
    for (std::string& k : TypedKeys(upper && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, Backspace::kDel)) key(std::move(k));
  }
  return out;
}

// The first parameter packs button and modifiers, then come column and row, counted from 1.
// "<80;10;5M" is 64 + 16 with low bits 0: the wheel turned up with Ctrl at column 10, row 5.
Decoded Mouse(const Params& p, bool press) {
  const int b = Param(p, 0, 0, 0);
  Decoded d;
  d.input.kind = InputEvent::Kind::kMouse;
  MouseEvent& m = d.input.mouse;
  m.column = std::max(Param(p, 1, 0, 1), 1);
  m.row = std::max(Param(p, 2, 0, 1), 1);
  m.press = press;
  m.alt = (b & 8) != 0;
  m.ctrl = (b & 16) != 0;
  if (b & 64) {
    m.button = (b & 3) == 0 ? MouseEvent::Button::kWheelUp : MouseEvent::Button::kWheelDown;
  } else {
    static constexpr MouseEvent::Button kButtons[3] = {MouseEvent::Button::kLeft, MouseEvent::Button::kMiddle,
                                                       MouseEvent::Button::kRight};
    // DecodeCsi has already dropped button value 3; the min keeps the index inside the table
    // regardless.
    m.button = kButtons[std::min(b & 3, 2)];
  }
  return d;
}

}  // namespace

// Converts a whole paste to the editor's character set, with "\n" for each line end. What has no
// counterpart becomes "?", so the text keeps its place.
std::string PasteText(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const int n = Utf8At(utf8, i, c);
    // One byte only is skipped, so decoding takes up again at the next byte that can start a
    // character.
    if (n <= 0) {
      out += '?';
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(n);
    if (c == '\r' || c == '\n') {
      // CR LF is one line end, not two.
      if (c == '\r' && i < utf8.size() && utf8[i] == '\n') ++i;
      out += '\n';
      continue;
    }
    if (c == '\t' || (c >= 0x20 && c < 0x7F)) {
      out += static_cast<char>(c);
      continue;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;  // control characters
    if (const std::string_view alike = LookAlike(c); !alike.empty()) {
      out += alike;
      continue;
    }
    // ASCII was dealt with above, so only a byte from the upper half is a real counterpart.
    const int byte = cp437::FromUnicode(c);
    out += byte >= 0x80 ? static_cast<char>(byte) : '?';
  }
  return out;
}

namespace {

// A key string: the first key for it stays, unless it is one the editor has
// no use for and the new one is.
void AddKey(KeyTable& table, const std::string& bytes, std::string key) {
  // Single bytes stay out of the table because Decode reads them as characters; an empty
  // capability is turned away here as well.
  if (bytes.size() < 2 || bytes[0] != '\x1b' || key.empty()) return;
  auto [it, added] = table.keys.emplace(bytes, key);
  if (!added && it->second == kIllegal) it->second = std::move(key);
}

void AddXtermKeys(KeyTable& table) {
  for (const auto& k : XtermKeySequences()) AddKey(table, k.sequence, DecodeFunctionKey(k.keyName));
}

}  // namespace

KeyTable XtermKeyTable(Backspace backspace) {
  KeyTable table;
  table.backspace = backspace;
  AddXtermKeys(table);
  return table;
}

KeyTable BuildKeyTable(const terminfo::Description& terminal, int eraseCharacter) {
  KeyTable table;
  auto add = [&](const std::string& bytes, std::string key) { AddKey(table, bytes, std::move(key)); };
  // The terminal's own strings go in first and the xterm ones last, since AddKey keeps the first
  // useful key. Turned round, xterm's meaning would win over the terminal's description.
  for (const auto& [cap, name] : kTerminfoKeys) add(terminal.String(cap), DecodeFunctionKey(name));
  for (int n = 1; n <= 63; ++n) {
    const std::string cap = "kf" + std::to_string(n);
    add(terminal.String(cap.c_str()), DecodeFunctionKey("KEY_F(" + std::to_string(n) + ")"));
  }
  for (const char* shortName : kModifiedCursorKeys)
    for (int m = 2; m <= 8; ++m) {
      // m is xterm's modifier parameter, from 2 (Shift) to 8 (Shift, Alt and Ctrl). The
      // capability's name, such as "kUP5", serves as the key's name too.
      const std::string cap = "k" + std::string(shortName) + std::to_string(m);
      add(terminal.String(cap.c_str()), DecodeFunctionKey(cap));
    }
  table.backspace = BackspaceFor(terminal.String("kbs"), eraseCharacter);
  AddXtermKeys(table);
  return table;
}

// Forgets unfinished input of every sort; a paste under way is dropped without an event.
void Decoder::Clear() {
  buffer_.clear();
  queue_.clear();
  overlong_ = false;
  paste_.reset();
}

// The rest of a control sequence too long to be one goes up to its final
// byte; it may come in later reads, so it is dropped until the escape delay.
void Decoder::DropOverlongRest(int quietMs) {
  std::size_t n = 0;
  while (n < buffer_.size() && buffer_[n] >= 0x20 && buffer_[n] <= 0x3F) ++n;
  // A byte that ended the scan but cannot be a final byte, such as a new Escape, stays in the
  // buffer to be decoded afresh.
  if (n < buffer_.size()) {
    if (buffer_[n] >= 0x40 && buffer_[n] <= 0x7E) ++n;
    overlong_ = false;
  } else if (quietMs >= kEscapeDelayMs) {
    overlong_ = false;
  }
  buffer_.erase(0, n);
}

// How long the caller may wait for more bytes before Next could give something by time alone: 0
// means call it now, -1 that nothing is pending and there is no deadline.
int Decoder::MillisecondsToWait(int quietMs) const {
  if (!queue_.empty()) return 0;
  if (paste_) return std::max(0, kPasteDelayMs - quietMs);
  if (buffer_.empty()) return overlong_ ? std::max(0, kEscapeDelayMs - quietMs) : -1;
  return std::max(0, kEscapeDelayMs - quietMs);
}

std::optional<Decoded> Decoder::Next(int quietMs) {
  // Goes round until an event is ready or more bytes are needed, as a step may use bytes without a
  // result (a focus report, say) or start a paste. The queue is emptied first, which keeps events
  // in order.
  for (;;) {
    if (!queue_.empty()) {
      Decoded d = std::move(queue_.front());
      queue_.pop_front();
      return d;
    }
    if (paste_) {
      if (!TakePasteBytes(quietMs)) return std::nullopt;
      continue;
    }
    if (overlong_) DropOverlongRest(quietMs);
    if (buffer_.empty()) return std::nullopt;
    Step step = Decode(quietMs);
    // Zero used means the bytes may still grow into something. Other steps remove at least one
    // byte, so the loop comes to an end.
    if (step.used == 0) return std::nullopt;
    buffer_.erase(0, step.used);
    overlong_ = step.overlong;
    if (step.pasteStarts) paste_ = PasteUnderWay{};
    for (auto& d : step.results) queue_.push_back(std::move(d));
  }
}

Decoder::Step Decoder::Decode(int quietMs) const {
  const bool settled = quietMs >= kEscapeDelayMs;
  const auto first = static_cast<unsigned char>(buffer_[0]);
  if (first == 0x1B) return DecodeEscape(quietMs);
  if (first < 0x80) return {1, {Key(DecodeCharacter(first, table_.backspace))}};
  char32_t c = 0;
  const int n = Utf8At(buffer_, 0, c);
  // A character can be split between two reads, so its start is held. After the delay it counts as
  // illegal and one byte goes.
  if (n == 0 && !settled) return {};
  if (n <= 0) return {1, {Key(kIllegal)}};
  Step step{static_cast<std::size_t>(n), {}};
  for (std::string& k : TypedKeys(c, table_.backspace)) step.results.push_back(Key(std::move(k)));
  return step;
}

void PasteUnderWay::Take(std::string_view bytes) {
  // Once something has been left out, nothing more is added, even if it would fit, or the text
  // would have a gap in the middle.
  if (leftOut == 0 && text.size() + bytes.size() <= kMostPasteBytes) {
    text.append(bytes);
    return;
  }
  // Cut at the limit, before a character that would not fit whole.
  std::size_t fits = leftOut == 0 ? std::min(bytes.size(), kMostPasteBytes - text.size()) : 0;
  while (fits > 0 && fits < bytes.size() && (static_cast<unsigned char>(bytes[fits]) & 0xC0) == 0x80) --fits;
  text.append(bytes.substr(0, fits));
  // Counts characters, not bytes, by passing over continuation bytes. With one byte of room, a
  // two-byte character is left out whole and counts as 1.
  for (const char c : bytes.substr(fits)) leftOut += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The bytes of the paste under way, up to its end marker. What may be the
// start of the marker is held for the next read; without a marker the
// paste ends once no byte has come for the paste delay.
bool Decoder::TakePasteBytes(int quietMs) {
  const std::size_t end = buffer_.find(kPasteEnd);
  std::size_t taken = end == std::string::npos ? buffer_.size() : end;
  if (end == std::string::npos && quietMs < kPasteDelayMs) {
    // Tries the longest possible start of the marker first. If the buffer ends in "abc", Escape,
    // "[2", three bytes are held and "abc" is taken.
    for (std::size_t held = std::min(buffer_.size(), kPasteEnd.size() - 1); held > 0; --held)
      if (buffer_.compare(buffer_.size() - held, held, kPasteEnd, 0, held) == 0) {
        taken -= held;
        break;
      }
  }
  paste_->Take(std::string_view(buffer_).substr(0, taken));
  const bool ended = end != std::string::npos || quietMs >= kPasteDelayMs;
  // A found marker goes together with the text before it, while bytes after it stay for ordinary
  // decoding.
  buffer_.erase(0, ended && end != std::string::npos ? end + kPasteEnd.size() : taken);
  if (!ended) return false;
  Decoded d;
  d.input.kind = InputEvent::Kind::kPaste;
  // Converted only now, when characters split between reads are whole again.
  d.input.text = PasteText(paste_->text);
  d.input.leftOut = paste_->leftOut;
  queue_.push_back(std::move(d));
  paste_.reset();
  return true;
}

Decoder::Step Decoder::DecodeEscape(int quietMs) const {
  const bool settled = quietMs >= kEscapeDelayMs;
  const std::string_view buf = buffer_;
  if (buf.size() == 1) return settled ? Step{1, {Key("\x1b")}} : Step{};
  // The first Escape is a key by itself; the second stays, as it may begin a sequence.
  if (buf[1] == '\x1b') return {1, {Key("\x1b")}};
  if (buf.substr(0, kPasteStart.size()) == kPasteStart) return {kPasteStart.size(), {}, false, true};
  // The key table holds no lock bits, so with lock reports on, control sequences are parsed before
  // the table can claim them.
  if (buf[1] == '[' && reportLocks_) {
    Step step = DecodeCsi(settled);
    if (step.used > 0 || !settled) return step;
  }
  // The longest key string that starts the bytes, unless they may still
  // grow into a longer one.
  std::size_t longest = 0;
  const std::string* key = nullptr;
  // Lengths go up, so the last hit is the longest. A short string that begins a longer one
  // therefore does not cut it off.
  for (std::size_t len = 2; len <= std::min(buf.size(), kLongestSequence); ++len) {
    auto it = table_.keys.find(std::string(buf.substr(0, len)));
    if (it != table_.keys.end()) {
      longest = len;
      key = &it->second;
    }
  }
  if (!settled && buf.size() < kLongestSequence) {
    const std::string held(buf);
    // The table is sorted, so strings that begin with the held bytes come right after them, and
    // looking at one entry is enough. Escape "[1" waits while a key such as Escape "[1~" is in the
    // table.
    auto it = table_.keys.upper_bound(held);
    if (it != table_.keys.end() && it->first.compare(0, held.size(), held) == 0) return {};
    if (kPasteStart.substr(0, buf.size()) == buf) return {};
  }
  if (key != nullptr) return {longest, {Key(*key)}};
  if (buf[1] == '[') return DecodeCsi(settled);
  if (buf[1] == 'O') {
    // Escape and "O" with nothing after them are Alt+O once the delay has passed; with a third
    // byte they are a key the table does not know.
    if (buf.size() < 3) return settled ? Step{2, {Key(DecodeAltCharacter('O'))}} : Step{};
    return {3, {Key(kIllegal)}};
  }
  char32_t c = 0;
  const int n = Utf8At(buf, 1, c);
  // Only the Escape is given out here; the unfinished character stays and is judged by Decode.
  if (n == 0) return settled ? Step{1, {Key("\x1b")}} : Step{};
  if (n < 0) return {2, {Key(kIllegal)}};
  // Alt with a character comes as Escape before it, hence the one extra byte used.
  return {1 + static_cast<std::size_t>(n), {Key(DecodeAltCharacter(c))}};
}

Decoder::Step Decoder::DecodeCsi(bool settled) const {
  const std::string_view buf = buffer_;
  std::size_t i = 2;
  char marker = 0;
  if (i < buf.size() && (buf[i] == '<' || buf[i] == '=' || buf[i] == '>' || buf[i] == '?')) marker = buf[i++];
  const std::size_t paramsStart = i;
  // Bytes must come in the order parameters, intermediates, final byte. Both scans stop at the
  // length limit, so reaching it means that no final byte was found in time.
  const std::size_t scanEnd = std::min(buf.size(), kLongestSequence);
  while (i < scanEnd && buf[i] >= 0x30 && buf[i] <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  while (i < scanEnd && buf[i] >= 0x20 && buf[i] <= 0x2F) ++i;
  const std::string_view intermediates = buf.substr(paramsEnd, i - paramsEnd);
  // However the bytes came in, the first kLongestSequence are taken alike.
  if (i >= kLongestSequence) return {kLongestSequence, {Key(kIllegal)}, true};
  if (i == buf.size()) {
    if (!settled) return {};
    // Escape and "[" alone are Alt+[; anything longer is a broken sequence and goes as one illegal
    // key.
    return buf.size() == 2 ? Step{2, {Key(DecodeAltCharacter('['))}} : Step{buf.size(), {Key(kIllegal)}};
  }
  const char final = buf[i];
  // The byte at i is not used up, so an Escape that breaks into a sequence still starts its own.
  if (final < 0x40 || final > 0x7E) return {i, {Key(kIllegal)}};  // cut short by another byte
  const std::size_t used = i + 1;
  const Params p = ParseParams(buf.substr(paramsStart, paramsEnd - paramsStart));
  if (marker == '<') {
    // A step with bytes used but no results swallows the sequence, so its bytes do not turn into
    // typed characters.
    if ((final != 'M' && final != 'm') || !intermediates.empty()) return {used, {}};
    const int b = Param(p, 0, 0, 0);
    if ((b & 32) || (!(b & 64) && (b & 3) == 3)) return {used, {}};  // motion, or a release without a button
    return {used, {Mouse(p, final == 'M')}};
  }
  // The terminal's answers to questions, not keys. "?2026;2$y", for instance, reports mode 2026
  // with value 2.
  if (marker == '?') {
    Decoded d;
    if (final == 'c') {
      d.kind = Decoded::Kind::kDeviceAttributes;
      d.value = Param(p, 0, 0, 0);
    } else if (final == 'u') {
      d.kind = Decoded::Kind::kKittyFlags;
      d.value = Param(p, 0, 0, 0);
    } else if (final == 'y' && intermediates == "$") {
      d.kind = Decoded::Kind::kMode;
      d.mode = Param(p, 0, 0, 0);
      d.value = Param(p, 1, 0, 0);
    } else {
      return {used, {}};
    }
    return {used, {d}};
  }
  if (marker != 0 || !intermediates.empty()) return {used, {}};
  // The parameter is one more than the bits, and 1 when absent: "1;5A" has 5 - 1 = 4, Ctrl, and
  // gives "kUP5". The max stops a 0 from turning into negative bits.
  const int modifier = Param(p, 1, 0, 1);
  const int bits = std::max(modifier - 1, 0);
  std::vector<Decoded> out;
  auto withLocks = [&](std::string key) {
    if (reportLocks_) out.push_back(Locks(bits));
    // The second sub-field is the kind of event, so "1;5:3A" is Ctrl+Up let go, which gives the
    // locks at most.
    if (Param(p, 1, 1, 1) != 3) out.push_back(Key(std::move(key)));  // not a release
    return Step{used, std::move(out)};
  };
  switch (final) {
    case 'u': {
      std::vector<int> text;
      if (p.size() > 2)
        for (int c : p[2]) text.push_back(c);
      return {used, UnicodeKey(Param(p, 0, 0, 0), bits, Param(p, 1, 1, 1), text, reportLocks_)};
    }
    case '~': {
      const int n = Param(p, 0, 0, 0);
      // Here the code stands in the third field: "27;5;9~" is code 9 with Ctrl, so Ctrl+Tab. This
      // form carries no event kind, text or locks.
      if (n == 27 && p.size() >= 3) return {used, UnicodeKey(Param(p, 2, 0, 0), bits, 1, {}, false)};
      // A paste marker out of place, such as an end without a start, gives nothing instead of an
      // illegal key.
      if (n == 200 || n == 201) return {used, {}};
      return withLocks(TildeKey(n, bits));
    }
    case 'I': case 'O': return {used, {}};  // focus reports
    default: return withLocks(LetterKey(final, bits));
  }
}

}  // namespace platform::keys
