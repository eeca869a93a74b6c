#include "platform/terminal/presenter.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr int kMostShift = 8;  // characters inserted or deleted at once; more is a rewrite


std::size_t Utf8Length(std::uint8_t character) {
  const char32_t c = cp437::ToUnicode(character);
  return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

bool IsBlank(std::uint8_t character) { return character == ' ' || character == 0; }

// Text broken at blanks into rows of at most `width` characters (a word
// longer than a row is cut), so that a narrow terminal shows all of it.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> rows;
  if (width < 1) return rows;
  const auto w = static_cast<std::size_t>(width);
  std::string row;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, std::min(end - at, w));
    at = end + 1;
    if (!row.empty() && row.size() + 1 + word.size() > w) {
      rows.push_back(row);
      row.clear();
    }
    row += (row.empty() ? "" : " ") + word;
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace

colours::Mode ColourModeFor(const terminfo::Description& terminal, const char* colorterm, colours::Palette palette) {
  colours::Capabilities c;
  c.hasColours = terminal.Has("setaf") && terminal.Has("setab");
  c.colours = terminal.Number("colors");
  c.pairs = terminal.Number("pairs");
  c.direct = terminal.Flag("RGB") || terminal.Flag("Tc") || colours::ClaimsDirectColour(colorterm);
  return colours::ChooseMode(c, palette);
}

Presenter::Presenter(const terminfo::Description& terminal, int rows, int columns, colours::Mode mode,
                     bool synchronized)
    : terminal_(terminal), mode_(mode), rows_(rows), columns_(columns), synchronized_(synchronized) {
  auto& c = caps_;
  const auto& t = terminal_;
  c.cup = t.String("cup");
  c.hpa = t.String("hpa");
  c.vpa = t.String("vpa");
  c.cr = t.String("cr");
  c.cub1 = t.String("cub1");
  c.cuf1 = t.String("cuf1");
  c.cuu1 = t.String("cuu1");
  c.cud1 = t.String("cud1");
  c.home = t.String("home");
  c.ich1 = t.String("ich1");
  c.dch1 = t.String("dch1");
  c.el = t.String("el");
  c.sgr0 = t.String("sgr0");
  c.bold = t.String("bold");
  c.blink = t.String("blink");
  c.rev = t.String("rev");
  c.civis = t.String("civis");
  c.cnorm = t.String("cnorm");
  c.clear = t.String("clear");
  c.ind = t.String("ind");
  c.ri = t.String("ri");
  c.rmam = t.String("rmam");
  c.smam = t.String("smam");
  c.bce = t.Flag("bce");
  c.am = t.Flag("am");
  c.xenl = t.Flag("xenl");
  c.csr = t.Has("csr");
  c.ich = t.Has("ich");
  c.dch = t.Has("dch");
  c.ech = t.Has("ech");
  c.indn = t.Has("indn");
  c.rin = t.Has("rin");
  c.cub = t.Has("cub");
  c.cuf = t.Has("cuf");
  c.cuu = t.Has("cuu");
  c.cud = t.Has("cud");
  c.ss = t.Has("Ss");
  c.setaf = t.Has("setaf");
  c.setab = t.Has("setab");
  Forget();
  // At start the scroll region is the whole screen, as curses takes it to
  // be; after a resize or another program it is set again.
  regionTop_ = 0;
  regionBottom_ = rows_ - 1;
}

void Presenter::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  Forget();
}

void Presenter::Forget() {
  shown_.fill(ShownCell{});
  outsideShown_.assign(static_cast<std::size_t>(std::max(rows_, 0)), false);
  video_ = Video{};
  cursorRow_ = cursorColumn_ = -1;
  pendingWrap_ = false;
  // Without csr the whole screen is the only scroll region there is.
  regionTop_ = caps_.csr ? -1 : 0;
  regionBottom_ = caps_.csr ? -1 : rows_ - 1;
  shownVisibility_ = -1;
  shownShape_ = -1;
  showingNotice_ = false;
  pending_.clear();
}

void Presenter::Scrolled(int top, int bottom, int lines, bool up) {
  constexpr std::size_t kMostScrolls = 64;  // beyond that a repaint is cheaper
  if (pending_.size() < kMostScrolls) {
    pending_.push_back({top, bottom, lines, up});
  } else {
    pending_.clear();
    shown_.fill(ShownCell{});
  }
}

std::string Presenter::Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool Presenter::Shows(const ShownCell& cell, std::uint8_t character, std::uint8_t attribute) const {
  return cell.known && cell.character == character && cell.attribute == attribute;
}

// ---- Video attributes.

namespace {

// The parameters of a "CSI params m" string with at least one digit, or
// nothing when the string is anything else.
std::string_view SgrParameters(std::string_view s) {
  if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return {};
  const std::string_view params = s.substr(2, s.size() - 3);
  for (const char c : params)
    if (!((c >= '0' && c <= '9') || c == ';')) return {};
  return params;
}

}  // namespace

// Appends one video-attribute string. Two SGR strings in a row become one
// with both parameter lists ("CSI 30 m" "CSI 47 m" -> "CSI 30;47 m"), as
// ECMA-48 lets SGR take several: a change of both colours costs 8 bytes, not 10.
void Presenter::AppendSgr(std::string& sgr, const std::string& next) {
  const std::string_view add = SgrParameters(next);
  if (!add.empty() && !sgr.empty()) {
    const std::size_t start = sgr.rfind("\x1b[");
    if (start != std::string::npos && !SgrParameters(std::string_view(sgr).substr(start)).empty()) {
      sgr.insert(sgr.size() - 1, ";" + std::string(add));
      return;
    }
  }
  sgr += next;
}

void Presenter::SetLook(std::string& out, const colours::Look& look) {
  if (video_.known && video_.look == look) return;
  const colours::Look& now = video_.look;
  // The terminal's default colours (-1) come back only by sgr0.
  const bool turnOff = !video_.known || (now.bold && !look.bold) || (now.blink && !look.blink) ||
                       (now.reverse && !look.reverse) || (look.foreground < 0 && now.foreground >= 0) ||
                       (look.background < 0 && now.background >= 0);
  colours::Look from = now;
  std::string sgr;
  if (turnOff) {
    AppendSgr(sgr, caps_.sgr0);
    from = colours::Look{};
  }
  if (look.bold && !from.bold) AppendSgr(sgr, caps_.bold);
  if (look.blink && !from.blink) AppendSgr(sgr, caps_.blink);
  if (look.reverse && !from.reverse) AppendSgr(sgr, caps_.rev);
  if (look.foreground >= 0 && look.foreground != from.foreground) AppendSgr(sgr, ColourSgr(true, look.foreground));
  if (look.background >= 0 && look.background != from.background) AppendSgr(sgr, ColourSgr(false, look.background));
  out += sgr;
  video_.look = look;
  video_.known = true;
}

// A colour as the mode numbers it: direct colour in the ISO 8613-6 form that
// every terminal with direct colour reads (a description's setaf for it,
// where there is one, takes the same value in another spelling), the others
// by the description's own strings.
std::string Presenter::ColourSgr(bool foreground, int colour) const {
  if (mode_ == colours::Mode::kDirectColour)
    return std::string("\x1b[") + (foreground ? "38" : "48") + ";2;" + std::to_string((colour >> 16) & 255) + ";" +
           std::to_string((colour >> 8) & 255) + ";" + std::to_string(colour & 255) + "m";
  return terminal_.Format(foreground ? "setaf" : "setab", colour);
}

// ---- Cursor movement.

std::optional<std::string> Presenter::VerticalMove(int fromRow, int row) const {
  if (fromRow == row) return std::string();
  std::optional<std::string> best;
  auto offer = [&](std::string s) {
    if (!best || s.size() < best->size()) best = std::move(s);
  };
  if (!caps_.vpa.empty()) offer(terminal_.Format("vpa", row));
  // Relative moves stop at (or, as a line feed, scroll) the margin of the
  // scroll region they start in.
  const bool regionKnown = regionTop_ >= 0;
  const int n = std::abs(row - fromRow);
  if (regionKnown && row > fromRow && !(fromRow <= regionBottom_ && row > regionBottom_)) {
    if (!caps_.cud1.empty()) offer(Repeat(caps_.cud1, n));
    if (caps_.cud) offer(terminal_.Format("cud", n));
  }
  if (regionKnown && row < fromRow && !(fromRow >= regionTop_ && row < regionTop_)) {
    if (!caps_.cuu1.empty()) offer(Repeat(caps_.cuu1, n));
    if (caps_.cuu) offer(terminal_.Format("cuu", n));
  }
  return best;
}

std::optional<std::string> Presenter::HorizontalMove(int fromColumn, int row, int column) const {
  if (fromColumn == column) return std::string();
  std::optional<std::string> best;
  auto offer = [&](std::string s) {
    if (!best || s.size() < best->size()) best = std::move(s);
  };
  if (!caps_.hpa.empty()) offer(terminal_.Format("hpa", column));
  // Writing the cells that are there already, when they are in the current
  // colours.
  auto overwrite = [&](int from) -> std::optional<std::string> {
    if (row >= frameRows_ || !video_.known) return std::nullopt;
    std::string s;
    for (int c = from; c < column; ++c) {
      const ShownCell& cell = shown_[row * kScreenColumns + c];
      if (!cell.known) return std::nullopt;
      if (!(colours::ForAttribute(mode_, cell.attribute) == video_.look)) return std::nullopt;
      cp437::AppendUtf8(s, cp437::ToUnicode(cell.character));
    }
    return s;
  };
  const int n = std::abs(column - fromColumn);
  if (column > fromColumn) {
    if (!caps_.cuf1.empty()) offer(Repeat(caps_.cuf1, n));
    if (caps_.cuf) offer(terminal_.Format("cuf", n));
    if (n <= 8)
      if (auto s = overwrite(fromColumn)) offer(*s);
  } else {
    if (!caps_.cub1.empty()) offer(Repeat(caps_.cub1, n));
    if (caps_.cub) offer(terminal_.Format("cub", n));
  }
  if (!caps_.cr.empty() && column < fromColumn) {
    if (column == 0) offer(caps_.cr);
    else if (column <= 8)
      if (auto s = overwrite(0)) offer(caps_.cr + *s);
  }
  return best;
}

std::string Presenter::CheapestMove(int row, int column, AfterMove after) const {
  const bool known = cursorRow_ >= 0 && cursorColumn_ >= 0;
  if (known && !pendingWrap_ && cursorRow_ == row && cursorColumn_ == column) return "";
  std::string best = terminal_.Format("cup", row, column);
  if (row == 0 && column == 0 && !caps_.home.empty() && caps_.home.size() < best.size()) best = caps_.home;
  auto offer = [&](std::optional<std::string> vertical, std::optional<std::string> horizontal,
                   const std::string& prefix) {
    if (!vertical || !horizontal) return;
    std::string s = prefix + *vertical + *horizontal;
    if (s.size() < best.size()) best = std::move(s);
  };
  if (known && !pendingWrap_) {
    offer(VerticalMove(cursorRow_, row), HorizontalMove(cursorColumn_, row, column), "");
  } else if (known && pendingWrap_) {
    // The next character goes to the start of the next row by itself,
    // unless that would scroll.
    if (after == AfterMove::kPrint && row == cursorRow_ + 1 && column == 0 && regionBottom_ >= 0 &&
        cursorRow_ != regionBottom_ && row < rows_)
      return "";
    // Waiting to wrap, the cursor is in the row but only absolute columns are sure.
    if (!caps_.hpa.empty()) offer(VerticalMove(cursorRow_, row), terminal_.Format("hpa", column), "");
    if (!caps_.cr.empty()) offer(VerticalMove(cursorRow_, row), HorizontalMove(0, row, column), caps_.cr);
  }
  return best;
}

void Presenter::MoveTo(std::string& out, int row, int column, AfterMove after) {
  out += CheapestMove(row, column, after);
  cursorRow_ = row;
  cursorColumn_ = column;
  pendingWrap_ = false;
}

void Presenter::SetScrollRegion(std::string& out, int top, int bottom) {
  if (regionTop_ == top && regionBottom_ == bottom) return;
  out += terminal_.Format("csr", top, bottom);
  regionTop_ = top;
  regionBottom_ = bottom;
  cursorRow_ = cursorColumn_ = -1;  // where csr leaves the cursor differs between terminals
  pendingWrap_ = false;
}

// ---- Cells.

void Presenter::WriteCell(std::string& out, int row, int column, std::uint8_t character,
                          std::uint8_t attribute) {
  const bool lastCell = row == rows_ - 1 && column == columns_ - 1;
  // Without xenl the cursor wraps at once, and in the last cell it scrolls.
  const bool guard = lastCell && caps_.am && !caps_.xenl;
  if (guard && (caps_.rmam.empty() || caps_.smam.empty())) {
    const ShownCell before = column > 0 ? shown_[row * kScreenColumns + column - 1] : ShownCell{};
    if (before.known && (caps_.ich || !caps_.ich1.empty())) {
      // Written into the cell before it, and pushed into the corner by
      // inserting that cell's own character in front of it.
      WriteCell(out, row, column - 1, character, attribute);
      MoveTo(out, row, column - 1, AfterMove::kOther);
      out += caps_.ich1.empty() ? terminal_.Format("ich", 1) : caps_.ich1;
      WriteCell(out, row, column - 1, before.character, before.attribute);
    }
    shown_[row * kScreenColumns + column] = {character, attribute, true};  // else left as it is
    return;
  }
  MoveTo(out, row, column, AfterMove::kPrint);
  SetLook(out, colours::ForAttribute(mode_, attribute));
  if (guard) out += caps_.rmam;
  cp437::AppendUtf8(out, cp437::ToUnicode(character));
  if (guard) out += caps_.smam;
  if (row < frameRows_ && column < kScreenColumns)
    shown_[row * kScreenColumns + column] = {character, attribute, true};
  if (column + 1 < columns_) {
    cursorColumn_ = column + 1;
  } else if (caps_.am && caps_.xenl && !guard) {
    pendingWrap_ = true;
  } else {
    cursorRow_ = cursorColumn_ = -1;
  }
}

// Blanks in a look that are not cells of the screen (right of or below it).
void Presenter::WriteBlanks(std::string& out, int row, int column, int count, const colours::Look& look) {
  if (count <= 0) return;
  const bool erase = caps_.bce && !look.reverse && !caps_.el.empty() && column + count == columns_;
  // el must not start at a cursor waiting to wrap
  MoveTo(out, row, column, erase ? AfterMove::kOther : AfterMove::kPrint);
  SetLook(out, look);
  if (erase) {
    out += caps_.el;
    return;
  }
  const bool lastRow = row == rows_ - 1;
  for (int c = column; c < column + count; ++c) {
    if (lastRow && c == columns_ - 1 && caps_.am && !caps_.xenl) break;  // would scroll
    out += ' ';
  }
  if (column + count < columns_) {
    cursorColumn_ = column + count;
  } else if (caps_.am && caps_.xenl) {
    cursorColumn_ = columns_ - 1;
    pendingWrap_ = true;
  } else {
    cursorRow_ = cursorColumn_ = -1;
  }
}

// A row whose text moved sideways from a column: insert or delete characters
// there when that leaves less to write than writing the row over.
bool Presenter::ShiftRow(std::string& out, int row, const Cell* cells) {
  if (columns_ != kScreenColumns) return false;  // the blanks right of the row would move too
  const bool canInsert = caps_.ich || !caps_.ich1.empty();
  const bool canDelete = caps_.dch || !caps_.dch1.empty();
  if (!canInsert && !canDelete) return false;
  ShownCell* shown = &shown_[row * kScreenColumns];
  // Each cell as one number, an unknown one as a number no cell wanted has,
  // and the bytes each wanted cell costs to write: the search below
  // compares numbers only (it runs for every changed row of every update).
  constexpr std::uint32_t kUnknown = 0x10000;
  std::array<std::uint32_t, kScreenColumns> want, have;
  std::array<int, kScreenColumns> bytes;
  for (int c = 0; c < kScreenColumns; ++c) {
    want[c] = static_cast<std::uint32_t>(cells[c].character << 8 | cells[c].attribute);
    have[c] = shown[c].known ? static_cast<std::uint32_t>(shown[c].character << 8 | shown[c].attribute) : kUnknown;
    bytes[c] = static_cast<int>(Utf8Length(cells[c].character));
  }
  int first = 0;
  while (first < kScreenColumns && have[first] == want[first]) ++first;
  if (first == kScreenColumns) return false;
  for (int c = first; c < kScreenColumns; ++c)
    if (have[c] == kUnknown) return false;
  // A row of one cell repeated (a cleared row) shows the same moved: no
  // shift can leave less to write.
  if (std::all_of(have.begin() + first, have.end(), [&](std::uint32_t v) { return v == have[first]; })) return false;
  // The bytes of the cells still to write when the row shows `have` moved
  // right (shift > 0, blank unknown cells come in) or left (shift < 0).
  auto mismatches = [&](int shift) {
    int n = 0;
    for (int c = first; c < kScreenColumns; ++c) {
      const int from = c - shift;
      const std::uint32_t now = from < first || from >= kScreenColumns ? kUnknown : have[from];
      if (now != want[c]) n += bytes[c];
    }
    return n;
  };
  const int plain = mismatches(0);
  struct Choice {
    int cost;
    int shift;  // > 0 inserted, < 0 deleted
    std::string bytes;
  };
  std::optional<Choice> best;
  // The shortest way to insert or delete k characters: the one-character
  // string repeated, or the parameterised one.
  auto sequence = [&](const std::string& one, bool parameterised, const char* name, int k) {
    std::string s = k == 1 && !one.empty() ? one : parameterised ? terminal_.Format(name, k) : Repeat(one, k);
    if (k > 1 && !one.empty() && Repeat(one, k).size() < s.size()) s = Repeat(one, k);
    return s;
  };
  auto consider = [&](int shift, auto&& bytesOfShift) {
    const int rest = mismatches(shift);
    // No sequence is shorter than a byte: then it is not worth making.
    if (rest + 1 >= plain || (best && rest + 1 >= best->cost)) return;
    std::string bytes = bytesOfShift();
    const int cost = static_cast<int>(bytes.size()) + rest;
    if (cost < plain && (!best || cost < best->cost)) best = Choice{cost, shift, std::move(bytes)};
  };
  for (int k = 1; k <= kMostShift && first + k < kScreenColumns; ++k) {
    if (canInsert) consider(k, [&] { return sequence(caps_.ich1, caps_.ich, "ich", k); });
    if (canDelete) consider(-k, [&] { return sequence(caps_.dch1, caps_.dch, "dch", k); });
  }
  if (!best) return false;
  MoveTo(out, row, first, AfterMove::kOther);
  out += best->bytes;
  const int k = std::abs(best->shift);
  if (best->shift > 0) {
    std::move_backward(shown + first, shown + kScreenColumns - k, shown + kScreenColumns);
    std::fill(shown + first, shown + first + k, ShownCell{});
  } else {
    std::move(shown + first + k, shown + kScreenColumns, shown + first);
    std::fill(shown + kScreenColumns - k, shown + kScreenColumns, ShownCell{});
  }
  return true;
}

void Presenter::DrawRow(std::string& out, int row, const Cell* cells) {
  ShownCell* shown = &shown_[row * kScreenColumns];
  auto wanted = [&](int c) { return ShownCell{cells[c].character, cells[c].attribute, true}; };
  auto same = [&](int c) { return Shows(shown[c], cells[c].character, cells[c].attribute); };
  int c = 0;
  while (c < kScreenColumns) {
    if (same(c)) {
      ++c;
      continue;
    }
    const std::uint8_t character = cells[c].character, attribute = cells[c].attribute;
    const colours::Look look = colours::ForAttribute(mode_, attribute);
    // A run of blanks is erased where the terminal erases in the current
    // background; up to the end of the row with el.
    if (IsBlank(character) && caps_.bce && !look.reverse && !look.blink) {
      int end = c;
      while (end < kScreenColumns && IsBlank(cells[end].character) && cells[end].attribute == attribute) ++end;
      int changed = 0;
      for (int i = c; i < end; ++i) changed += same(i) ? 0 : 1;
      std::string erase;
      if (end == kScreenColumns && columns_ == kScreenColumns && !caps_.el.empty()) erase = caps_.el;
      if (caps_.ech) {
        std::string ech = terminal_.Format("ech", end - c);
        if (erase.empty() || ech.size() < erase.size()) erase = ech;
      }
      if (!erase.empty() && static_cast<int>(erase.size()) < changed) {
        MoveTo(out, row, c, AfterMove::kOther);
        SetLook(out, look);
        out += erase;
        for (int i = c; i < end; ++i) shown[i] = wanted(i);
        c = end;
        continue;
      }
    }
    WriteCell(out, row, c, character, attribute);
    ++c;
  }
}

void Presenter::ClearOutside(std::string& out) {
  if (rows_ <= frameRows_ && columns_ <= kScreenColumns) return;
  for (int r = 0; r < rows_; ++r) {
    if (outsideShown_[r]) continue;
    const int from = r < frameRows_ ? kScreenColumns : 0;
    WriteBlanks(out, r, from, columns_ - from, colours::Look{});
    outsideShown_[r] = true;
  }
}

// ---- Scrolling.

void Presenter::ScrollModel(const Pending& s) {
  auto row = [&](int r) { return shown_.begin() + r * kScreenColumns; };
  const int bottom = std::min(s.bottom, frameRows_ - 1);
  if (s.up) {
    for (int r = s.top; r + s.lines <= bottom; ++r) std::copy(row(r + s.lines), row(r + s.lines) + kScreenColumns, row(r));
    for (int r = std::max(s.top, bottom - s.lines + 1); r <= bottom; ++r) {
      std::fill(row(r), row(r) + kScreenColumns, ShownCell{});
      outsideShown_[r] = false;
    }
  } else {
    for (int r = bottom; r - s.lines >= s.top; --r) std::copy(row(r - s.lines), row(r - s.lines) + kScreenColumns, row(r));
    for (int r = s.top; r < std::min(bottom + 1, s.top + s.lines); ++r) {
      std::fill(row(r), row(r) + kScreenColumns, ShownCell{});
      outsideShown_[r] = false;
    }
  }
}

void Presenter::ApplyScrolls(std::string& out) {
  for (const auto& s : pending_) {
    const bool can = caps_.csr && (s.up ? (!caps_.ind.empty() || caps_.indn) : (!caps_.ri.empty() || caps_.rin));
    if (!can || s.top < 0 || s.bottom >= rows_ || s.top >= s.bottom) continue;  // the rows are written over
    SetScrollRegion(out, s.top, s.bottom);
    const int at = s.up ? s.bottom : s.top;
    MoveTo(out, at, cursorRow_ == at && cursorColumn_ >= 0 ? cursorColumn_ : 0, AfterMove::kOther);
    const std::string& one = s.up ? caps_.ind : caps_.ri;
    const bool many = s.up ? caps_.indn : caps_.rin;
    std::string repeated = one.empty() ? std::string() : Repeat(one, s.lines);
    std::string counted = many ? terminal_.Format(s.up ? "indn" : "rin", s.lines) : std::string();
    if (repeated.empty() || (!counted.empty() && counted.size() < repeated.size()))
      out += counted;
    else
      out += repeated;
    ScrollModel(s);
  }
  pending_.clear();
}

// ---- The whole update.

void Presenter::ShowNotice(std::string& out, int frameRows) {
  Forget();
  out += caps_.sgr0;
  out += caps_.clear.empty() ? terminal_.Format("cup", 0, 0) : caps_.clear;
  std::vector<std::string> notice = WrapWords(
      "QUARLO: please enlarge the terminal to 80x" + std::to_string(frameRows) + " (it is " +
          std::to_string(columns_) + "x" + std::to_string(rows_) + ")",
      columns_);
  if (rows_ == frameRows - 1 && columns_ >= kScreenColumns) {
    // One row short is tmux's status line.
    for (std::string& row : WrapWords("One more row is needed: a taller window, or in tmux: set -g status off", columns_))
      notice.push_back(std::move(row));
  }
  for (int r = 0; r < rows_ && r < static_cast<int>(notice.size()); ++r)
    out += (r == 0 ? "" : terminal_.Format("cup", r, 0)) + notice[static_cast<std::size_t>(r)];
  out += terminal_.Format("cup", 0, 0);
  out += caps_.civis;
  showingNotice_ = true;
}

void Presenter::PlaceCursor(std::string& out, const Frame& frame) {
  const int row = std::clamp(frame.cursorRow, 1, frameRows_) - 1;
  const int column = std::clamp(frame.cursorColumn, 1, kScreenColumns) - 1;
  MoveTo(out, row, column, AfterMove::kOther);
  const int visibility = frame.cursorVisible ? 1 : 0;
  if (visibility != shownVisibility_) {
    out += visibility ? caps_.cnorm : caps_.civis;
    shownVisibility_ = visibility;
  }
  // DECSCUSR 1 is a blinking block, 3 a blinking underline.
  if (caps_.ss) {
    const int shape = frame.blockCursor ? 1 : 3;
    if (shape != shownShape_) {
      out += terminal_.Format("Ss", shape);
      shownShape_ = shape;
    }
  }
}

std::string Presenter::Update(const Frame& frame) {
  std::string out;
  const int frameRows = std::clamp(frame.rows, 1, kMaxScreenRows);
  if (TooSmall(frameRows)) {
    if (!showingNotice_) ShowNotice(out, frameRows);
  } else {
    if (frameRows != frameRows_) {
      Forget();
      frameRows_ = frameRows;
    }
    if (showingNotice_) {
      Forget();
      out += caps_.sgr0;
      if (!caps_.clear.empty()) out += caps_.clear;
    }
    if (regionTop_ < 0) SetScrollRegion(out, 0, rows_ - 1);
    ApplyScrolls(out);
    // Rows whose first change is in the colours already set go first: the
    // status line and the text then cost one colour change, not two.
    std::array<int, kMaxScreenRows> changed;
    int count = 0;
    for (int r = 0; r < frameRows_; ++r) {
      const Cell* cells = frame.cells + r * kScreenColumns;
      for (int c = 0; c < kScreenColumns; ++c)
        if (!Shows(shown_[r * kScreenColumns + c], cells[c].character, cells[c].attribute)) {
          changed[count++] = r;
          break;
        }
    }
    auto inCurrentLook = [&](int r) {
      const Cell* cells = frame.cells + r * kScreenColumns;
      for (int c = 0; c < kScreenColumns; ++c)
        if (!Shows(shown_[r * kScreenColumns + c], cells[c].character, cells[c].attribute))
          return video_.known && colours::ForAttribute(mode_, cells[c].attribute) == video_.look;
      return false;
    };
    std::stable_partition(changed.begin(), changed.begin() + count, inCurrentLook);
    for (int i = 0; i < count; ++i) {
      const Cell* cells = frame.cells + changed[i] * kScreenColumns;
      ShiftRow(out, changed[i], cells);
      DrawRow(out, changed[i], cells);
    }
    ClearOutside(out);
    PlaceCursor(out, frame);
  }
  if (out.empty() || !synchronized_) return out;
  return "\x1b[?2026h" + out + "\x1b[?2026l";
}

std::string Presenter::Restore() const {
  std::string out = caps_.sgr0;
  if (caps_.csr) out += terminal_.Format("csr", 0, rows_ - 1);
  out += terminal_.Format("cup", std::max(rows_ - 1, 0), 0);
  if (caps_.ss) out += terminal_.Has("Se") ? terminal_.String("Se") : terminal_.Format("Ss", 0);
  out += caps_.cnorm;
  return out;
}

}  // namespace platform
