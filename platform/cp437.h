#pragma once
// Code page 437, the PC character set the editor's cells and keys use, and
// its Unicode equivalents, for terminals that speak UTF-8.

#include <cstdint>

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

}  // namespace platform::cp437
