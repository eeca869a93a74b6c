#include "platform/print/escp_reader.h"

#include <algorithm>
#include <cstddef>

namespace platform::print {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kFf = 0x0C;
constexpr std::uint8_t kDel = 0x7F;
constexpr std::size_t kLongestTabList = 33;  // 32 stops and the NUL

// What follows an ESC command's fixed parameters.
enum class Tail {
  kNone,
  kOneMoreAfterNul,  // ESC C NUL n: page length in inches
  kUntilNul,         // tab stop lists
  kColumns1,         // graphics: nL nH, then n columns of 1 byte
  kColumns2,         // 9-pin graphics: 2 bytes a column
  kColumnsByMode,    // ESC * m nL nH: bytes a column by m
  kBytes,            // ESC ( c nL nH: n bytes
};

// The ESC commands whose parameters would otherwise print: the code after
// ESC, how many parameter bytes always follow, and what comes after them.
// Unlisted codes take no parameters.
struct EscCommand {
  std::uint8_t code;
  int fixed;
  Tail tail;
};
constexpr EscCommand kEscCommands[] = {
    {' ', 1, Tail::kNone},     {'!', 1, Tail::kNone},     {'%', 1, Tail::kNone},
    {'+', 1, Tail::kNone},     {'-', 1, Tail::kNone},     {'/', 1, Tail::kNone},
    {'3', 1, Tail::kNone},     {'A', 1, Tail::kNone},     {'I', 1, Tail::kNone},
    {'J', 1, Tail::kNone},     {'N', 1, Tail::kNone},     {'Q', 1, Tail::kNone},
    {'R', 1, Tail::kNone},     {'S', 1, Tail::kNone},     {'U', 1, Tail::kNone},
    {'W', 1, Tail::kNone},     {'a', 1, Tail::kNone},     {'i', 1, Tail::kNone},
    {'j', 1, Tail::kNone},     {'k', 1, Tail::kNone},     {'l', 1, Tail::kNone},
    {'m', 1, Tail::kNone},     {'p', 1, Tail::kNone},     {'q', 1, Tail::kNone},
    {'r', 1, Tail::kNone},     {'s', 1, Tail::kNone},     {'t', 1, Tail::kNone},
    {'w', 1, Tail::kNone},     {'x', 1, Tail::kNone},     {'$', 2, Tail::kNone},
    {'\\', 2, Tail::kNone},    {'?', 2, Tail::kNone},     {'c', 2, Tail::kNone},
    {'e', 2, Tail::kNone},     {'f', 2, Tail::kNone},     {':', 3, Tail::kNone},
    {'&', 3, Tail::kNone},     {'X', 3, Tail::kNone},     {'C', 1, Tail::kOneMoreAfterNul},
    {'B', 0, Tail::kUntilNul}, {'D', 0, Tail::kUntilNul}, {'b', 1, Tail::kUntilNul},
    {'K', 2, Tail::kColumns1}, {'L', 2, Tail::kColumns1}, {'Y', 2, Tail::kColumns1},
    {'Z', 2, Tail::kColumns1}, {'^', 3, Tail::kColumns2}, {'*', 3, Tail::kColumnsByMode},
    {'(', 3, Tail::kBytes},
};

int BytesPerColumn(std::uint8_t mode) {
  if (mode >= 32 && mode < 64) return 3;  // 24-dot modes
  if (mode >= 64) return 6;               // 48-dot modes
  return 1;
}

// The length of the ESC sequence starting at `at`, cut at the end of the run.
std::size_t EscLength(std::string_view bytes, std::size_t at) {
  const std::size_t left = bytes.size() - at;
  if (left < 2) return left;
  const auto code = static_cast<std::uint8_t>(bytes[at + 1]);
  const auto* row = std::find_if(std::begin(kEscCommands), std::end(kEscCommands),
                                 [&](const EscCommand& c) { return c.code == code; });
  std::size_t length = 2;
  if (row == std::end(kEscCommands)) return length;
  length += static_cast<std::size_t>(row->fixed);
  if (length > left) return left;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
  const std::size_t count = row->fixed >= 2 ? byte(length - 2) + 256u * byte(length - 1) : 0;
  switch (row->tail) {
    case Tail::kNone:
      break;
    case Tail::kOneMoreAfterNul:
      if (byte(2) == 0) ++length;
      break;
    case Tail::kUntilNul:
      while (length < left && length - 2 - row->fixed < kLongestTabList && byte(length) != 0)
        ++length;
      if (length < left) ++length;
      break;
    case Tail::kColumns1:
      length += count;
      break;
    case Tail::kColumns2:
      length += 2 * count;
      break;
    case Tail::kColumnsByMode:
      length += static_cast<std::size_t>(BytesPerColumn(byte(2))) * count;
      break;
    case Tail::kBytes:
      length += count;
      break;
  }
  return std::min(length, left);
}

// The style after an ESC sequence: only ESC @, E, F, 4, 5 and - change it.
Style Restyled(Style style, std::string_view sequence) {
  if (sequence.size() < 2) return style;
  switch (sequence[1]) {
    case '@':
      return Style{};
    case 'E':
      style.bold = true;
      break;
    case 'F':
      style.bold = false;
      break;
    case '4':
      style.italic = true;
      break;
    case '5':
      style.italic = false;
      break;
    case '-':
      if (sequence.size() > 2) {
        const auto n = static_cast<std::uint8_t>(sequence[2]);
        if (n == 0 || n == '0') style.underline = false;
        if (n == 1 || n == 2 || n == '1' || n == '2') style.underline = true;
      }
      break;
    default:
      break;
  }
  return style;
}

bool Visible(const Cell& cell) { return cell.character != ' ' || cell.style.underline; }

// The paper under the print head.
class Paper {
 public:
  void Print(Cell cell) {
    if (column_ == kColumns) LineFeed();
    if (page_.lines.size() <= static_cast<std::size_t>(line_)) page_.lines.resize(line_ + 1);
    if (parts_.size() <= static_cast<std::size_t>(line_)) parts_.resize(line_ + 1, LinePart::kText);
    Line& line = page_.lines[line_];
    if (line.size() <= static_cast<std::size_t>(column_)) line.resize(column_ + 1);
    // A blank prints nothing over what is there already.
    if (Visible(cell) || !Visible(line[column_])) line[column_] = cell;
    printed_ = printed_ || Visible(cell);
    ++column_;
  }
  void CarriageReturn() { column_ = 0; }
  // ESC @: on a fresh page after others, the start of another letter.
  void Reset() {
    if (!pages_.empty() && page_.lines.empty()) page_.newLetter = true;
  }
  // The line under the head is of `part`.
  void Mark(LinePart part) {
    if (part == LinePart::kText) return;
    if (parts_.size() <= static_cast<std::size_t>(line_)) parts_.resize(line_ + 1, LinePart::kText);
    parts_[line_] = part;
  }
  void LineFeed() {
    column_ = 0;
    if (++line_ == kLinesPerPage) FormFeed();
  }
  void FormFeed() {
    EndPage();
    pages_.push_back(std::move(page_));
    page_ = Page{};
    line_ = column_ = 0;
    printed_ = false;
  }
  std::vector<Page> Finish() {
    EndPage();
    if (printed_ || pages_.empty()) pages_.push_back(std::move(page_));
    return std::move(pages_);
  }

 private:
  void EndPage() {
    parts_.resize(page_.lines.size(), LinePart::kText);
    page_.parts = std::move(parts_);
    parts_.clear();
  }

  std::vector<LinePart> parts_;  // of the page's lines so far, maybe beyond the last printed one
  std::vector<Page> pages_;
  Page page_;
  int line_ = 0;
  int column_ = 0;
  bool printed_ = false;
};

}  // namespace

std::vector<Page> ReadEscP(std::string_view bytes, const std::vector<PartMark>& marks) {
  Paper paper;
  Style style;
  std::size_t i = 0;
  auto mark = marks.begin();
  while (i < bytes.size()) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    while (mark != marks.end() && mark->end <= i) ++mark;
    const LinePart part = mark != marks.end() && mark->begin <= i ? mark->part : LinePart::kText;
    if (byte == kEsc) {
      const std::size_t length = EscLength(bytes, i);
      style = Restyled(style, bytes.substr(i, length));
      if (length >= 2 && bytes[i + 1] == '@') paper.Reset();
      i += length;
      continue;
    }
    ++i;
    if (byte == kCr) {
      paper.CarriageReturn();
    } else if (byte == kLf) {
      paper.Mark(part);
      paper.LineFeed();
    } else if (byte == kFf) {
      paper.FormFeed();
    } else if (byte >= 0x20 && byte != kDel) {
      paper.Print(Cell{byte, style});
    }
  }
  return paper.Finish();
}

}  // namespace platform::print
