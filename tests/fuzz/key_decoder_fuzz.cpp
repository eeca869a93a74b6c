// The terminal key decoder: a byte stream, read as the results ncurses hands
// over (UTF-8 characters, and key codes), decoded into DOS keys. Every key
// must be one character or 0 + scan code, and every key must use up input.
//
// Stream format: the first byte picks the Backspace byte (odd: 8, even: 127).
// Then FE n is the n-th name in the table below as a key code, FD n + n
// bytes a key code with that raw name, anything else UTF-8 (a byte that does
// not start a valid sequence is the character of that value).
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::keys::Input;

const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"KEY_BACKSPACE", "KEY_RESIZE", "KEY_MOUSE", "KEY_UP",  "KEY_F(1)",
                                  "KEY_F(99)",     "KEY_FIND",   "kFOO5",     "kHOM5",   "KEY_ENTER",
                                  "KEY_B2",        "KEY_SIC",    "kUP",       "k",       ""};
    for (const auto& k : platform::keys::XtermKeySequences()) n.push_back(k.keyName);
    return n;
  }();
  return names;
}

class FuzzInput final : public platform::keys::InputSource {
 public:
  std::deque<Input> events;
  std::vector<std::string> rawNames;  // key codes from 100000 on

  Input Read() override {
    if (events.empty()) return {};
    Input in = events.front();
    events.pop_front();
    return in;
  }
  void Unread(const Input& in) override { events.push_front(in); }
  std::string NameOfKeyCode(int code) const override {
    if (code >= 100000) return rawNames.at(static_cast<std::size_t>(code - 100000));
    return KeyNames().at(static_cast<std::size_t>(code));
  }
};

char32_t DecodeUtf8(const std::uint8_t* p, std::size_t left, std::size_t& used) {
  const std::uint8_t b = p[0];
  int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
  if (b >= 0xF5) extra = 0;
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  if (static_cast<std::size_t>(extra) >= left) extra = 0;
  for (int i = 1; i <= extra; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      used = 1;
      return b;
    }
    c = (c << 6) | (p[i] & 0x3F);
  }
  used = static_cast<std::size_t>(extra) + 1;
  return extra == 0 ? b : c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int backspaceByte = (data[0] & 1) ? 8 : 127;
  FuzzInput input;
  for (std::size_t i = 1; i < size;) {
    if (data[i] == 0xFE && i + 1 < size) {
      input.events.push_back({Input::Kind::kKeyCode, static_cast<char32_t>(data[i + 1] % KeyNames().size())});
      i += 2;
    } else if (data[i] == 0xFD && i + 1 < size) {
      const std::size_t n = std::min<std::size_t>(data[i + 1], size - i - 2);
      input.rawNames.emplace_back(reinterpret_cast<const char*>(data + i + 2), n);
      input.events.push_back({Input::Kind::kKeyCode, static_cast<char32_t>(100000 + input.rawNames.size() - 1)});
      i += 2 + n;
    } else {
      std::size_t used = 1;
      input.events.push_back({Input::Kind::kCharacter, DecodeUtf8(data + i, size - i, used)});
      i += used;
    }
  }
  const std::size_t events = input.events.size();
  for (std::size_t n = 0;; ++n) {
    if (n > events) std::abort();  // a key that used up no input
    const auto key = platform::keys::DecodeNextKey(input, backspaceByte);
    if (!key) break;
    const bool character = key->size() == 1;
    const bool extended = key->size() == 2 && (*key)[0] == '\0';
    if (!key->empty() && !character && !extended) std::abort();
  }
  if (!input.events.empty()) std::abort();  // stopped with input left
  return 0;
}
