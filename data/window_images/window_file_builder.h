/*
 * Turns text pictures of windows into one memory image. Colour lines fill a table of attribute
 * letters, and each window line is followed by its character rows and then by as many attribute
 * rows, which are decoded from UTF-8 and merged into cells. The reading steps share one stream,
 * one line buffer and one line counter, so an error can name the line reached. A colour must be
 * defined above the window that uses it.
 */
#pragma once
// Builds QUARLO.WIN from its readable source (windows.txt): a 7-byte
// memory-image header (FDh, segment, offset, length, words little-endian)
// and the image data, each window's cells (character, attribute) at its
// offset, rows one after another.

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarlo::window_file {

// The code page 437 bytes of the non-ASCII characters the pictures may use.
inline int Cp437Byte(char32_t c) {
  static const std::map<char32_t, int> kBytes = {
      {U'\u2191', 0x18}, {U'\u2193', 0x19}, {U'\u2192', 0x1A}, {U'\u2190', 0x1B},
      {U'\u2591', 0xB0}, {U'\u2592', 0xB1}, {U'\u2593', 0xB2}, {U'\u2502', 0xB3},
      {U'\u2561', 0xB5}, {U'\u2562', 0xB6}, {U'\u2551', 0xBA}, {U'\u2557', 0xBB},
      {U'\u255D', 0xBC}, {U'\u2510', 0xBF}, {U'\u2514', 0xC0}, {U'\u251C', 0xC3},
      {U'\u2500', 0xC4}, {U'\u255E', 0xC6}, {U'\u255F', 0xC7}, {U'\u255A', 0xC8},
      {U'\u2554', 0xC9}, {U'\u2550', 0xCD}, {U'\u2518', 0xD9}, {U'\u250C', 0xDA},
      {U'\u2588', 0xDB}, {U'\u2584', 0xDC}, {U'\u2580', 0xDF}, {U'\u00B7', 0xFA},
  };
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  const auto it = kBytes.find(c);
  // No byte is negative, so -1 can mark a character that has no entry.
  return it == kBytes.end() ? -1 : it->second;
}

inline std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // The test for a wrong lead byte comes first, because adding -1 to the index is meaningless;
    // the second test catches a sequence cut off by the end of the text.
    if (extra < 0 || i + extra >= text.size()) throw std::runtime_error("bad UTF-8");
    // The mask keeps the payload bits of the lead byte: 1Fh, 0Fh or 07h for one, two or three
    // further bytes. E2h 94h 82h gives 2, then 94h, then 2502h, which Cp437Byte maps to B3h.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// Throws std::runtime_error naming the source line at fault.
inline std::string BuildWindowFile(const std::string& source) {
  std::istringstream in(source);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
  };
  // The inside of a "|...|" line, exactly `columns` characters.
  auto readRow = [&](int columns) {
    if (!std::getline(in, line)) fail("picture ends early");
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<char32_t> row = DecodeUtf8(line);
    // The row is decoded before it is measured, so a box-drawing character of three bytes counts
    // as one column.
    if (row.size() != static_cast<std::size_t>(columns) + 2 || row.front() != U'|' || row.back() != U'|')
      fail("expected " + std::to_string(columns) + " characters between two '|'");
    return std::vector<char32_t>(row.begin() + 1, row.end() - 1);
  };

  std::map<char32_t, int> colours;
  std::string data;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "colour") {
      std::string letter, hex;
      words >> letter >> hex;
      if (letter.size() != 1 || hex.empty()) fail("expected: colour X HH");
      colours[static_cast<unsigned char>(letter[0])] = std::stoi(hex, nullptr, 16);
      continue;
    }
    if (word != "window") fail("expected a colour or window line");
    int number = 0, offset = 0, rows = 0, columns = 0;
    std::string w1, w2, w3;
    if (!(words >> number >> w1 >> offset >> w2 >> rows >> w3 >> columns) || w1 != "offset" ||
        w2 != "rows" || w3 != "columns" || rows < 1 || columns < 1 || offset < 0)
      fail("expected: window N offset O rows R columns C");
    const std::size_t end = static_cast<std::size_t>(offset) + 2u * rows * columns;
    if (end > 16000) fail("window does not fit into the 16,000-byte buffer");
    // The image only grows, so windows may come in any order of offset; gaps between them stay
    // zero.
    if (data.size() < end) data.resize(end, '\0');
    std::vector<std::vector<char32_t>> picture;
    // All character rows are read before the first attribute row, so they have to be kept until
    // the colours arrive.
    for (int r = 0; r < rows; ++r) picture.push_back(readRow(columns));
    for (int r = 0; r < rows; ++r) {
      const std::vector<char32_t> attributes = readRow(columns);
      for (int c = 0; c < columns; ++c) {
        const int ch = Cp437Byte(picture[r][c]);
        if (ch < 0) fail("a character of window " + std::to_string(number) + " is not in code page 437");
        const auto colour = colours.find(attributes[c]);
        if (colour == colours.end()) fail("attribute letter without a colour line");
        // Two bytes a cell: in a window 10 columns wide, row 1, column 2 lies 2 * (10 + 2) = 24
        // bytes past the offset.
        const std::size_t at = offset + 2u * (r * columns + c);
        data[at] = static_cast<char>(ch);
        data[at + 1] = static_cast<char>(colour->second);
      }
    }
  }
  const std::size_t n = data.size();
  // The list of chars keeps the zero bytes, which a C string would end at. The 16,000-byte limit
  // lets the length fit two bytes: 16000 is 3E80h, stored as 80h, 3Eh.
  const std::string header = {static_cast<char>(0xFD), 0, 0, 0, 0, static_cast<char>(n & 0xFF),
                              static_cast<char>(n >> 8)};
  return header + data;
}

}  // namespace quarlo::window_file
