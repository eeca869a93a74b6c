/*
 * Turns a journal record into bytes and back. JournalBytes writes the first line, the owner's
 * lines, the named fields, the text block and a checksum line; ReadJournalBytes checks length and
 * checksum first, then takes the same parts in the same order from the front of what is left. The
 * order, field names and sizes must therefore stay alike on both sides. Whatever part does not
 * fit, the reader gives nothing and no half-filled record.
 */
#include "editor/files/journal.h"

#include <array>
#include <cstdio>

#include "platform/process_mark.h"

namespace quarlo {
namespace {

constexpr std::string_view kFirstLine = "QUARLO JOURNAL 1\n";
// 312 lines of 79 characters, 24648 bytes, whatever the letter holds.
constexpr std::size_t kTextBytes = static_cast<std::size_t>(kLineCapacity) * kLineWidth;
constexpr std::size_t kLongestName = 255;

// Entry n is what eight shifts make of byte n, so Crc32 can take a byte per step. Entry 128
// reaches 1 after seven shifts, and the eighth makes it 0xEDB88320.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// The format as one word: encoding, line ends, and a byte-order mark.
struct FormatName {
  FileFormat format;
  const char* name;
};
// These words are stored in journals, so a changed one makes existing journals unreadable. The
// first row also serves for a format that has no row, such as code page 437 with a byte-order
// mark.
constexpr FormatName kFormats[] = {
    {{Encoding::Cp437, LineEnds::CrLf, false}, "cp437-crlf"}, {{Encoding::Cp437, LineEnds::Lf, false}, "cp437-lf"},
    {{Encoding::Utf8, LineEnds::CrLf, false}, "utf8-crlf"},   {{Encoding::Utf8, LineEnds::Lf, false}, "utf8-lf"},
    {{Encoding::Utf8, LineEnds::CrLf, true}, "utf8-bom-crlf"}, {{Encoding::Utf8, LineEnds::Lf, true}, "utf8-bom-lf"},
};

std::optional<int> NumberIn(std::string_view& rest, std::string_view key, int low, int high) {
  const auto value = platform::TakeField(rest, key);
  const auto n = value ? platform::ReadNumber(*value) : std::nullopt;
  // The range is checked before the cast, so the value fits an int.
  if (!n || *n < low || *n > high) return std::nullopt;
  return static_cast<int>(*n);
}

std::string CrcText(std::uint32_t crc) {
  char text[16];
  // Padded to eight digits, as the reader compares exactly eight: 0x1a2b becomes "00001a2b".
  std::snprintf(text, sizeof text, "%08x", crc);
  return text;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string JournalBytes(const JournalRecord& record) {
  std::string name = record.name.substr(0, kLongestName);
  // A line feed in the name would end its field early and spoil the ones after it.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  const char* format = kFormats[0].name;
  for (const FormatName& f : kFormats)
    if (f.format == record.format) format = f.name;
  std::string bytes;
  bytes.reserve(kTextBytes + 512);
  bytes += kFirstLine;
  bytes += platform::ProcessMarkLines(record.owner);
  bytes += "name=" + name + "\nformat=" + format + "\nline=" + std::to_string(record.line) +
           "\ncolumn=" + std::to_string(record.column) + "\ntop=" + std::to_string(record.top) +
           "\ntext=" + std::to_string(kTextBytes) + "\n";
  bytes += record.text.Lines(1, kLineCapacity);
  // The sum is taken before this line is added, so it covers everything up to, but not including,
  // the line feed in front of "crc=".
  bytes += "\ncrc=" + CrcText(Crc32(bytes)) + "\n";
  return bytes;
}

std::optional<JournalRecord> ReadJournalBytes(std::string_view bytes) {
  // The checksum line closes the journal: "\ncrc=" and eight hex digits.
  constexpr std::size_t kCrcLine = 5 + 8 + 1;
  // Comes first because the subtraction and the substr calls below rely on there being enough
  // bytes.
  if (bytes.size() < kFirstLine.size() + kTextBytes + kCrcLine || bytes.back() != '\n') return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kCrcLine);
  if (bytes.substr(body.size(), 5) != "\ncrc=" ||
      bytes.substr(body.size() + 5, 8) != CrcText(Crc32(body)))
    return std::nullopt;

  std::string_view rest = body;
  if (rest.substr(0, kFirstLine.size()) != kFirstLine) return std::nullopt;
  rest.remove_prefix(kFirstLine.size());
  JournalRecord record;
  const auto owner = platform::TakeProcessMarkLines(rest);
  const auto name = owner ? platform::TakeField(rest, "name") : std::nullopt;
  const auto format = name ? platform::TakeField(rest, "format") : std::nullopt;
  if (!format) return std::nullopt;
  const FormatName* known = nullptr;
  for (const FormatName& f : kFormats)
    if (*format == f.name) known = &f;
  if (!known) return std::nullopt;
  const auto line = NumberIn(rest, "line", 1, kLineCapacity);
  if (!line) return std::nullopt;
  // The column may be 79, one past a line's last character at 78.
  const auto column = NumberIn(rest, "column", 0, kLineWidth);
  if (!column) return std::nullopt;
  const auto top = NumberIn(rest, "top", 1, kLineCapacity);
  if (!top || *line < *top) return std::nullopt;  // the cursor's line is not above the screen
  const auto size = NumberIn(rest, "text", 0, static_cast<int>(kTextBytes));
  // What is left is the text, all of it.
  if (!size || static_cast<std::size_t>(*size) != kTextBytes || rest.size() != kTextBytes) return std::nullopt;
  record.owner = *owner;
  record.name = std::string(*name);
  record.format = known->format;
  record.line = *line;
  record.column = *column;
  record.top = *top;
  // The text has no separators; lines are told apart by their width alone, which is why its size
  // had to match exactly.
  record.text.SetLines(1, rest);
  return record;
}

}  // namespace quarlo
