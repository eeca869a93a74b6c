#pragma once
// Code page 437, the PC character set the editor's cells and keys use, and
// its Unicode equivalents, for terminals and files that speak UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The Unicode character a terminal shows for a cell's character byte. The
// control positions 1-31 and 127 have their PC glyphs (smileys, card suits,
// arrows, the house); 0 shows as a blank and 255 as a no-break space.
char32_t ToUnicode(std::uint8_t byte);

// The byte of code page 437 for a Unicode character, or -1 when the code page
// has no such character. Every glyph of ToUnicode maps back to its byte
// (including those of 1-31 and 127); a few look-alike characters (Greek beta
// and mu, the Ohm and n-ary sum signs) map to the glyph the PC used for them.
int FromUnicode(char32_t character);

// The first character of UTF-8 text and its length in bytes (1..4). Length
// 0: the text does not start with a UTF-8 character (a stray continuation
// byte, an overlong form, a surrogate, beyond U+10FFFF). Length -1: the text
// ends inside a character that is right so far.
struct Utf8Character {
  char32_t code = 0;
  int length = 0;
};
Utf8Character FirstUtf8Character(std::string_view text);

// Whether text is UTF-8 throughout, and whether one of its characters takes
// more than a byte (what tells UTF-8 from plain ASCII).
struct Utf8Scan {
  bool valid = true;
  bool multiByte = false;
};
Utf8Scan ScanUtf8(std::string_view text);

// UTF-8 text in code page 437, as typed or pasted text and letter files from
// Linux tools become the editor's characters. ASCII stays as it is, control
// characters too (a tab stays a tab; line ends are the caller's). A
// character the code page has becomes its byte. The plain look-alikes stand
// for typographic ones: “ ” „ as ", ‘ ’ as ', – — as -, … as ..., a no-break
// space as a blank, € as EUR. Anything else, and each byte that is not
// UTF-8, becomes "?". lost tells that some character did not come through
// as itself (a look-alike or a "?").
struct Converted {
  std::string text;
  bool lost = false;
};
Converted Utf8ToCp437(std::string_view utf8);
// Appends one Unicode character to UTF-8 text.
void AppendUtf8(std::string& out, char32_t character);

// The plain look-alike of a typographic character ("\"" for “), or "".
std::string_view PlainLookAlike(char32_t character);

// Code page 437 text in UTF-8: bytes from 80h on become their glyphs, ASCII
// (controls included) stays as it is, so Utf8ToCp437 gives the text back,
// all but 255: its no-break space comes back as a blank.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace platform::cp437
