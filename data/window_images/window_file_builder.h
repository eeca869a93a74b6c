#pragma once
// Builds QUARLO.WIN from its readable source (windows.txt): a 7-byte
// memory-image header (FDh, segment, offset, length, words little-endian)
// and the image data, the windows' cells (character, attribute) one window
// after another, each after a 12-byte gap, rows one after another. Beside
// it goes the window layout header: where each image lies in the data and
// where the window stands on the screen, for the editor.

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarlo::window_file {

// The space before each window's image in the data.
constexpr int kImageGap = 12;
constexpr std::size_t kImageBufferSize = 16000;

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
  return it == kBytes.end() ? -1 : it->second;
}

inline std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra >= text.size()) throw std::runtime_error("bad UTF-8");
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

// Where one window's image lies and where it stands on the screen.
struct WindowPlace {
  int imageOffset;
  int row, column;  // its first cell on the screen, from 1
  int rows, columns;
};

struct PackedWindows {
  std::string data;  // the image data, without the header
  std::vector<WindowPlace> places;
};

// Throws std::runtime_error naming the source line at fault.
inline PackedWindows PackWindows(const std::string& source) {
  std::istringstream in(source);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
  };
  // The next line that is not blank or a comment; false at the end.
  auto next = [&] {
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') return true;
    }
    line.clear();
    return false;
  };
  // A "|...|" line: its inside, and whether it ends in " *" (repeated).
  struct Row {
    std::vector<char32_t> cells;
    bool repeated = false;
  };
  auto asRow = [&](const std::string& text, Row& row) {
    std::string body = text;
    row.repeated = body.size() > 2 && body.compare(body.size() - 2, 2, " *") == 0;
    if (row.repeated) body.resize(body.size() - 2);
    const std::vector<char32_t> all = DecodeUtf8(body);
    if (all.size() < 2 || all.front() != U'|' || all.back() != U'|') return false;
    row.cells.assign(all.begin() + 1, all.end() - 1);
    return true;
  };

  std::map<char32_t, int> colours;
  PackedWindows out;
  bool more = next();
  while (more) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "colour") {
      std::string letter, hex;
      words >> letter >> hex;
      if (letter.size() != 1 || hex.empty()) fail("expected: colour X HH");
      colours[static_cast<unsigned char>(letter[0])] = std::stoi(hex, nullptr, 16);
      more = next();
      continue;
    }
    int number = 0;
    WindowPlace place{};
    std::string at, r, c;
    if (word != "window" || !(words >> number >> at >> r >> place.row >> c >> place.column) || at != "at" ||
        r != "row" || c != "column" || place.row < 1 || place.column < 1)
      fail("expected: window N at row R column C");
    if (number != static_cast<int>(out.places.size()) + 1) fail("windows are numbered 1, 2, ... in order");

    std::vector<std::vector<char32_t>> picture;
    Row row;
    while ((more = next()) && line != "attributes") {
      if (!asRow(line, row) || row.repeated) fail("expected a picture row between two '|', or \"attributes\"");
      picture.push_back(row.cells);
    }
    if (!more) fail("window " + std::to_string(number) + " has no attributes");
    if (picture.empty()) fail("window " + std::to_string(number) + " has no picture");
    place.columns = static_cast<int>(picture[0].size());
    place.rows = static_cast<int>(picture.size());
    for (const auto& cells : picture)
      if (static_cast<int>(cells.size()) != place.columns) fail("picture rows differ in length");

    // The attribute rows; one marked " *" stands for as many rows as the
    // picture has beyond the others.
    std::vector<Row> maps;
    while ((more = next()) && asRow(line, row)) maps.push_back(row);
    int repeatAt = -1;
    for (std::size_t k = 0; k < maps.size(); ++k)
      if (maps[k].repeated) {
        if (repeatAt >= 0) fail("more than one repeated attribute row");
        repeatAt = static_cast<int>(k);
      }
    std::vector<std::vector<char32_t>> attributes;
    const int extra = place.rows - static_cast<int>(maps.size());
    for (std::size_t k = 0; k < maps.size(); ++k) {
      const int copies = static_cast<int>(k) == repeatAt ? extra + 1 : 1;
      for (int n = 0; n < copies; ++n) attributes.push_back(maps[k].cells);
    }
    if (static_cast<int>(attributes.size()) != place.rows)
      fail("window " + std::to_string(number) + ": attribute rows do not match the picture's rows");

    place.imageOffset = static_cast<int>(out.data.size()) + kImageGap;
    const std::size_t end = static_cast<std::size_t>(place.imageOffset) + 2u * place.rows * place.columns;
    if (end > kImageBufferSize) fail("window does not fit into the 16,000-byte buffer");
    out.data.resize(end, '\0');
    for (int y = 0; y < place.rows; ++y) {
      if (static_cast<int>(attributes[y].size()) != place.columns)
        fail("window " + std::to_string(number) + ": an attribute row differs from the picture's width");
      for (int x = 0; x < place.columns; ++x) {
        const int ch = Cp437Byte(picture[y][x]);
        if (ch < 0) fail("a character of window " + std::to_string(number) + " is not in code page 437");
        const auto colour = colours.find(attributes[y][x]);
        if (colour == colours.end()) fail("attribute letter without a colour line");
        const std::size_t cell = place.imageOffset + 2u * (y * place.columns + x);
        out.data[cell] = static_cast<char>(ch);
        out.data[cell + 1] = static_cast<char>(colour->second);
      }
    }
    out.places.push_back(place);
  }
  return out;
}

inline std::string BuildWindowFile(const std::string& source) {
  const std::string data = PackWindows(source).data;
  const std::size_t n = data.size();
  const std::string header = {static_cast<char>(0xFD), 0, 0, 0, 0, static_cast<char>(n & 0xFF),
                              static_cast<char>(n >> 8)};
  return header + data;
}

// The C++ header the editor takes the windows' places from.
inline std::string BuildWindowLayout(const std::string& source) {
  const PackedWindows packed = PackWindows(source);
  std::ostringstream out;
  out << "#pragma once\n"
         "// Generated from data/window_images/windows.txt by make_window_file\n"
         "// (cmake --build build -t window_file); do not edit.\n\n"
         "namespace quarlo {\n\n"
         "struct WindowPlace {\n"
         "  int imageOffset;   // of its image in the window buffer\n"
         "  int row, column;   // its first cell on the screen\n"
         "  int rows, columns;\n"
         "};\n\n"
         "inline constexpr int kWindowCount = "
      << packed.places.size()
      << ";\n"
         "// Windows 1.. at indices 0..\n"
         "inline constexpr WindowPlace kWindowPlaces[kWindowCount] = {\n";
  for (const WindowPlace& p : packed.places)
    out << "    {" << p.imageOffset << ", " << p.row << ", " << p.column << ", " << p.rows << ", " << p.columns
        << "},\n";
  out << "};\n\n}  // namespace quarlo\n";
  return out.str();
}

}  // namespace quarlo::window_file
