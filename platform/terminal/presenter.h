#pragma once
// Shows the 80-column cells on a terminal with the terminal's own terminfo
// strings, sending only what differs from what the terminal shows: colour
// and attribute changes only where they change, the cheapest cursor move,
// character insert and delete for a row whose text moved sideways, the
// scroll region for scrolled bands, erasing only where the terminal erases
// in the current background (bce). Pure: it returns the bytes, the terminal
// front end writes them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal/colour_plan.h"
#include "platform/terminal/terminfo.h"

namespace platform {

// What is to be seen: the cells, 80 columns by `rows`, row by row, and the
// cursor (1-based) and its shape.
struct Frame {
  const Cell* cells = nullptr;  // rows x 80 cells
  int rows = kScreenRows;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;
  bool blockCursor = false;  // a block (prompts), else the editing underline
};

// The colour mode for a terminal: by its description (RGB or Tc, colors,
// pairs, setaf and setab), COLORTERM's value, and whose palette is wanted.
colours::Mode ColourModeFor(const terminfo::Description& terminal, const char* colorterm, colours::Palette palette);

class Presenter {
 public:
  // `synchronized`: the terminal takes DEC mode 2026, which frames each
  // update so that no half-drawn screen is seen.
  Presenter(const terminfo::Description& terminal, int rows, int columns, colours::Mode mode,
            bool synchronized = false);

  // The bytes that make the terminal show the frame; "" when it shows it
  // already. A terminal smaller than the frame (80 columns by its rows) gets
  // the enlarge notice instead. What lies right of and below the frame is
  // blank in the terminal's default colours.
  std::string Update(const Frame& frame);
  // The terminal cannot show a frame of that many rows.
  bool TooSmall(int frameRows) const { return rows_ < frameRows || columns_ < kScreenColumns; }

  // The cell array scrolled a whole-width band (0-based rows): the terminal
  // is scrolled the same way at the next update, where it can be.
  void Scrolled(int top, int bottom, int lines, bool up);
  // The terminal's size changed, or what it shows is not known (after a
  // program ran on it): the next update draws everything.
  void Resize(int rows, int columns);
  void Forget();
  void SetSynchronized(bool synchronized) { synchronized_ = synchronized; }

  // What puts the terminal's own state back before leaving: normal video,
  // the whole screen as scroll region, the cursor's shape and visibility.
  std::string Restore() const;

  colours::Mode colourMode() const { return mode_; }

 private:
  // What the terminal is known to show in a cell.
  struct ShownCell {
    std::uint8_t character = 0, attribute = 0;
    bool known = false;
    bool operator==(const ShownCell&) const = default;
  };
  struct Pending {
    int top, bottom, lines;
    bool up;
  };
  // The terminal's video state; `known` false after sgr0 is unsure.
  struct Video {
    colours::Look look;
    bool known = false;
  };

  // The terminal's cell is known to hold the character in the attribute.
  bool Shows(const ShownCell& cell, std::uint8_t character, std::uint8_t attribute) const;
  void ShowNotice(std::string& out, int frameRows);
  void ApplyScrolls(std::string& out);
  void ScrollModel(const Pending& s);
  void ClearOutside(std::string& out);
  void DrawRow(std::string& out, int row, const Cell* cells);
  bool ShiftRow(std::string& out, int row, const Cell* cells);
  void WriteCell(std::string& out, int row, int column, std::uint8_t character, std::uint8_t attribute);
  void WriteBlanks(std::string& out, int row, int column, int count, const colours::Look& look);
  // What follows a cursor move: a character printed, which a cursor waiting
  // to wrap takes to the start of the next row by itself, or anything else.
  enum class AfterMove { kPrint, kOther };
  void MoveTo(std::string& out, int row, int column, AfterMove after);
  std::string CheapestMove(int row, int column, AfterMove after) const;
  std::optional<std::string> HorizontalMove(int fromColumn, int row, int column) const;
  std::optional<std::string> VerticalMove(int fromRow, int row) const;
  static void AppendSgr(std::string& sgr, const std::string& next);
  void SetLook(std::string& out, const colours::Look& look);
  std::string ColourSgr(bool foreground, int colour) const;
  void SetScrollRegion(std::string& out, int top, int bottom);
  void PlaceCursor(std::string& out, const Frame& frame);
  static std::string Repeat(const std::string& s, int n);

  const terminfo::Description& terminal_;
  colours::Mode mode_;
  int rows_, columns_;
  bool synchronized_;
  // The capabilities, read once.
  struct Strings {
    std::string cup, hpa, vpa, cr, cub1, cuf1, cuu1, cud1, home, ich1, dch1, el, sgr0, bold, blink,
        rev, civis, cnorm, clear, ind, ri, rmam, smam;
    bool bce = false, am = false, xenl = false, csr = false, ich = false, dch = false, ech = false,
         indn = false, rin = false, cub = false, cuf = false, cuu = false, cud = false, ss = false,
         setaf = false, setab = false;
  } caps_;

  std::array<ShownCell, kMaxScreenRows * kScreenColumns> shown_{};
  int frameRows_ = kScreenRows;   // the rows of the frame being shown
  std::vector<bool> outsideShown_;  // per terminal row: its cells outside the frame are blank
  Video video_;
  // The cursor: -1 when unknown. After the last column it waits to wrap.
  int cursorRow_ = -1, cursorColumn_ = -1;
  bool pendingWrap_ = false;
  int regionTop_ = -1, regionBottom_ = -1;  // -1: unknown
  int shownVisibility_ = -1;
  int shownShape_ = -1;
  bool showingNotice_ = false;
  std::vector<Pending> pending_;
};

}  // namespace platform
