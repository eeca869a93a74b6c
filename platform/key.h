#pragma once
// One key as the editor reads it: a character (a code page 437 byte), or an
// extended key, which DOS gives as 0 and the key's scan code. The hosts
// spell a key as one character or "\0" + scan code; Key::FromBytes reads
// that spelling.

#include <optional>
#include <string>
#include <string_view>

#include "platform/scan_codes.h"

namespace platform {

class Key {
 public:
  constexpr Key() = default;  // no key
  static constexpr Key Character(unsigned char c) { return Key(c, false); }
  static constexpr Key Extended(unsigned char scan) { return Key(scan, true); }
  // One character, or "\0" + scan code; anything else is no key.
  static constexpr Key FromBytes(std::string_view bytes) {
    if (bytes.size() == 1) return Character(static_cast<unsigned char>(bytes[0]));
    if (bytes.size() == 2 && bytes[0] == '\0') return Extended(static_cast<unsigned char>(bytes[1]));
    return {};
  }
  std::string Bytes() const {
    if (none_) return {};
    return extended_ ? std::string{'\0', static_cast<char>(code_)} : std::string(1, static_cast<char>(code_));
  }

  constexpr bool none() const { return none_; }
  constexpr bool extended() const { return !none_ && extended_; }
  constexpr bool isCharacter() const { return !none_ && !extended_; }
  // The character, or 0 for an extended key or none.
  constexpr unsigned char character() const { return isCharacter() ? code_ : 0; }
  // The scan code of an extended key, else 0.
  constexpr unsigned char scan() const { return extended() ? code_ : 0; }
  // 0..9 for the digit keys.
  constexpr std::optional<int> digit() const {
    if (isCharacter() && code_ >= '0' && code_ <= '9') return code_ - '0';
    return std::nullopt;
  }
  // The letters a..z as A..Z; every other key as it is.
  constexpr Key upper() const {
    return isCharacter() && code_ >= 'a' && code_ <= 'z' ? Character(static_cast<unsigned char>(code_ - 0x20)) : *this;
  }
  // The character with bit 5 cleared, as the one-key questions read their
  // answer (y is Y, but also ; is Esc and - is Enter); an extended key reads
  // as character 0.
  constexpr Key withBit5Cleared() const { return Character(static_cast<unsigned char>(character() & ~0x20)); }

  constexpr bool operator==(const Key&) const = default;

 private:
  constexpr Key(unsigned char code, bool extended) : code_(code), extended_(extended), none_(false) {}
  unsigned char code_ = 0;
  bool extended_ = false;
  bool none_ = true;
};

// The keys the editor names.
namespace named_keys {
inline constexpr Key kEnter = Key::Character('\r');
inline constexpr Key kEsc = Key::Character('\x1b');
inline constexpr Key kBackspace = Key::Character('\b');
inline constexpr Key kTab = Key::Character('\t');
inline constexpr Key kCtrlBackspace = Key::Character('\x7f');
constexpr Key Char(char c) { return Key::Character(static_cast<unsigned char>(c)); }
constexpr Key Ctrl(char letter) { return Key::Character(static_cast<unsigned char>(letter & 0x1F)); }
constexpr Key Alt(char letter) { return Key::Extended(static_cast<unsigned char>(scan::Letter(letter))); }
constexpr Key F(int n) { return Key::Extended(scan::kFunction[scan::kAlone][n - 1]); }  // F1..F12
constexpr Key AltF(int n) { return Key::Extended(scan::kFunction[scan::kAlt][n - 1]); }
constexpr Key Plain(const scan::CursorKey& k) { return Key::Extended(k.plain); }
constexpr Key WithCtrl(const scan::CursorKey& k) { return Key::Extended(k.ctrl); }
}  // namespace named_keys

}  // namespace platform
