// The presenter's bytes for small changes, per terminal type: what a typed
// character, a colour change and a scroll send once the screen is drawn.
// The expected bytes are the terminals' own terminfo strings.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/terminal/presenter.h"

namespace {

using platform::Cell;
using platform::Frame;
using platform::Presenter;
using platform::kScreenColumns;
using platform::kScreenRows;

// Escapes shown as \E, other control bytes as ^X: readable golden strings.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) out += "\\E";
    else if (c < 0x20) out += std::string("^") + static_cast<char>(c + '@');
    else out += static_cast<char>(c);
  }
  return out;
}

class Screen {
 public:
  Screen() {
    std::fill_n(cells_.begin(), kScreenRows * kScreenColumns, Cell{' ', 0x1F});
    Put(1, 1, "Hello world", 0x1F);
    Put(25, 1, "Line#=1", 0x1E);
  }
  void Put(int row, int column, const std::string& text, int attribute) {
    for (std::size_t i = 0; i < text.size(); ++i)
      CellAt(row, column + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), static_cast<std::uint8_t>(attribute)};
  }
  void InsertAt(int row, int column, char c) {
    Cell* r = &CellAt(row, 1);
    std::copy_backward(r + column - 1, r + kScreenColumns - 1, r + kScreenColumns);
    r[column - 1].character = static_cast<std::uint8_t>(c);
  }
  // Rows 1-24 scrolled up by one, as the host's OnScroll reports it.
  void ScrollUp(Presenter& presenter) {
    std::copy(&CellAt(2, 1), &CellAt(25, 1), &CellAt(1, 1));
    std::fill_n(&CellAt(24, 1), kScreenColumns, Cell{' ', 0x1F});
    presenter.Scrolled(0, 23, 1, true);
  }
  Frame At(int row, int column) const {
    Frame f;
    f.cells = cells_.data();
    f.cursorRow = row;
    f.cursorColumn = column;
    return f;
  }

 private:
  Cell& CellAt(int row, int column) { return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)]; }
  std::array<Cell, platform::kMaxScreenRows * kScreenColumns> cells_{};
};

// The terminal's own 16 (or 8) colours, as QUARLO_COLOURS=terminal keeps them.
platform::colours::Mode TerminalPalette(const platform::terminfo::Description& terminal) {
  return platform::ColourModeFor(terminal, nullptr, platform::colours::Palette::kTerminal);
}

struct Golden {
  const char* term;
  std::string typed, colour, scroll;
};

TEST(Presenter, SmallChangesSendOnlyTheirDifferencePerTerminal) {
  const std::string blanks(76, ' ');
  const Golden cases[] = {
      // bce: the rest of a scrolled-in row is erased.
      {"xterm-256color", R"(\E[1@X)", R"(\E[8G\E[41mworld\E[2G)", R"(\E[1;24r\E[24;1H^J\E[44mlast\E[K)"},
      // No bce: blanks are written; the cursor waits to wrap, so hpa.
      {"tmux-256color", R"(\E[1@X)", R"(\E[8G\E[41mworld\E[2G)",
       R"(\E[1;24r\E[24;1H^J\E[44mlast)" + blanks + R"(\E[5G)"},
      // Eight colours: bright white is bold white, so only the background changes.
      {"screen", R"(\E[1@X)", R"(\E[8G\E[41mworld\E[2G)", R"(\E[1;24r\E[24;1H^J\E[44mlast)" + blanks + R"(\E[5G)"},
      // ich1 is shorter than ich.
      {"linux", R"(\E[@X)", R"(\E[8G\E[41mworld\E[2G)", R"(\E[1;24r\E[24;1H^J\E[44mlast\E[K)"},
  };
  for (const auto& g : cases) {
    auto terminal = platform::terminfo::Description::Load(g.term);
    ASSERT_TRUE(terminal) << g.term;
    Presenter presenter(*terminal, 25, 80, TerminalPalette(*terminal));
    Screen screen;
    const std::string first = presenter.Update(screen.At(1, 1));
    EXPECT_FALSE(first.empty()) << g.term;
    EXPECT_EQ(presenter.Update(screen.At(1, 1)), "") << g.term << ": nothing changed";
    screen.InsertAt(1, 1, 'X');
    EXPECT_EQ(Visible(presenter.Update(screen.At(1, 2))), g.typed) << g.term << ": typed character";
    screen.Put(1, 8, "world", 0x4F);
    EXPECT_EQ(Visible(presenter.Update(screen.At(1, 2))), g.colour) << g.term << ": colour change";
    screen.ScrollUp(presenter);
    screen.Put(24, 1, "last", 0x1F);
    EXPECT_EQ(Visible(presenter.Update(screen.At(24, 5))), g.scroll) << g.term << ": scroll";
  }
}

// A terminal larger than the screen: the columns right of the 80 and the
// rows below the frame are erased in the terminal's default colours, each
// erase after an sgr0 with no colour set since.
TEST(Presenter, OutsideTheFrameIsBlankInTheDefaultColours) {
  auto terminal = platform::terminfo::Description::Load("xterm-256color");
  ASSERT_TRUE(terminal);
  const std::string sgr0 = terminal->String("sgr0"), el = terminal->String("el");
  struct Case {
    int frameRows;
    int erases;  // one per terminal row
  };
  for (const Case c : {Case{25, 30}, Case{30, 30}}) {
    Presenter presenter(*terminal, 30, 100, TerminalPalette(*terminal));
    Screen screen;
    Frame frame = screen.At(1, 1);
    frame.rows = c.frameRows;
    const std::string out = presenter.Update(frame);
    int erases = 0;
    for (std::size_t at = out.find(el); at != std::string::npos; at = out.find(el, at + 1)) {
      ++erases;
      const std::size_t reset = out.rfind(sgr0, at);
      ASSERT_NE(reset, std::string::npos) << Visible(out);
      const std::string between = out.substr(reset + sgr0.size(), at - reset - sgr0.size());
      EXPECT_EQ(between.find("m"), std::string::npos) << c.frameRows << ": " << Visible(between);
    }
    EXPECT_EQ(erases, c.erases) << c.frameRows << ": " << Visible(out);
    EXPECT_EQ(presenter.Update(frame), "") << c.frameRows << ": nothing changed";
  }
}

// The DOS palette's own colours where the terminal has more than 16: direct
// colour by the description (RGB, Tc) or COLORTERM, else the nearest of the
// 256 colours outside the themed first 16; the 16 ANSI colours only where
// there are no more, and with QUARLO_COLOURS=terminal.
TEST(Presenter, TheDosColoursThemselvesWhereTheTerminalHasThem) {
  using platform::colours::Mode;
  using platform::colours::Palette;
  struct Case {
    const char* term;
    const char* colorterm;
    Palette palette;
    Mode mode;
    std::string colour;  // what bright white on red "world" sends
  };
  const Case cases[] = {
      {"xterm-direct", nullptr, Palette::kDos, Mode::kDirectColour, R"(\E[8G\E[48;2;170;0;0mworld\E[2G)"},
      {"xterm-256color", "truecolor", Palette::kDos, Mode::kDirectColour, R"(\E[8G\E[48;2;170;0;0mworld\E[2G)"},
      {"tmux-256color", "24bit", Palette::kDos, Mode::kDirectColour, R"(\E[8G\E[48;2;170;0;0mworld\E[2G)"},
      {"xterm-256color", nullptr, Palette::kDos, Mode::k256Colours, R"(\E[8G\E[48;5;124mworld\E[2G)"},
      {"xterm-256color", "truecolor", Palette::kTerminal, Mode::k16Colours, R"(\E[8G\E[41mworld\E[2G)"},
      {"xterm", "truecolor", Palette::kTerminal, Mode::k8Colours, R"(\E[8G\E[41mworld\E[2G)"},
      {"linux", nullptr, Palette::kDos, Mode::k8Colours, R"(\E[8G\E[41mworld\E[2G)"},
      {"xterm-16color", nullptr, Palette::kDos, Mode::k16Colours, R"(\E[8G\E[41mworld\E[2G)"},
  };
  for (const auto& c : cases) {
    auto terminal = platform::terminfo::Description::Load(c.term);
    ASSERT_TRUE(terminal) << c.term;
    const Mode mode = platform::ColourModeFor(*terminal, c.colorterm, c.palette);
    EXPECT_EQ(mode, c.mode) << c.term;
    Presenter presenter(*terminal, 25, 80, mode);
    Screen screen;
    const std::string first = presenter.Update(screen.At(1, 1));
    if (mode == Mode::kDirectColour) {
      // Bright white on blue, the screen's own colours.
      EXPECT_NE(first.find("\x1b[38;2;255;255;255;48;2;0;0;170m"), std::string::npos) << c.term;
    }
    screen.Put(1, 8, "world", 0x4F);
    EXPECT_EQ(Visible(presenter.Update(screen.At(1, 2))), c.colour) << c.term;
  }
}

// Both colours changing is one SGR with two parameters, where the terminal's
// strings are plain SGRs; the reset of an attribute stays apart.
TEST(Presenter, AChangeOfBothColoursIsOneSgr) {
  for (const char* term : {"xterm-256color", "tmux-256color", "linux"}) {
    auto terminal = platform::terminfo::Description::Load(term);
    ASSERT_TRUE(terminal) << term;
    Presenter presenter(*terminal, 25, 80, TerminalPalette(*terminal));
    Screen screen;
    presenter.Update(screen.At(1, 1));
    screen.Put(1, 20, "ab", 0x2E);  // yellow on green
    // Eight colours on the console: bright is bold, which the screen's own
    // bright white already switched on.
    const std::string colours = std::string(term) == "linux" ? "33;42" : "93;42";
    EXPECT_EQ(Visible(presenter.Update(screen.At(1, 1))), R"(\E[20G\E[)" + colours + "mab^M") << term;
  }
}

// A terminal too small for the screen gets the notice instead, broken into
// rows at blanks so that a narrow one still shows the sizes.
TEST(Presenter, EnlargeNoticeFitsTheTerminalWidth) {
  struct Case {
    int rows, columns;
    std::string shown;
  };
  const Case cases[] = {
      {20, 60, "QUARLO: please enlarge the terminal to 80x25 (it is 60x20)\E[1;1H"},
      {10, 40, "QUARLO: please enlarge the terminal to\E[2;1H80x25 (it is 40x10)\E[1;1H"},
      {3, 10, "QUARLO:\E[2;1Hplease\E[3;1Henlarge\E[1;1H"},
      {24, 80, "QUARLO: please enlarge the terminal to 80x25 (it is 80x24)\E[2;1H"
               "One more row is needed: a taller window, or in tmux: set -g status off\E[1;1H"},
  };
  auto terminal = platform::terminfo::Description::Load("tmux-256color");
  ASSERT_TRUE(terminal);
  const std::string clear = terminal->String("sgr0") + terminal->String("clear");
  for (const Case& c : cases) {
    Presenter presenter(*terminal, c.rows, c.columns, TerminalPalette(*terminal));
    const std::string out = presenter.Update(Screen().At(1, 1));
    ASSERT_EQ(out.rfind(clear, 0), 0u) << c.columns << "x" << c.rows;
    EXPECT_EQ(Visible(out.substr(clear.size())), Visible(c.shown + terminal->String("civis")))
        << c.columns << "x" << c.rows;
  }
}

// The bottom right cell of a terminal that scrolls when it is written there
// (am without xenl) and cannot switch that off: written in the cell before
// it and pushed into the corner by an inserted character, where the
// terminal inserts; left as it is where it cannot.
TEST(Presenter, BottomRightCellWithoutScrolling) {
  struct Case {
    const char* term;
    std::string corner;
  };
  const Case cases[] = {
      {"ansi", R"(\E[25;79HX\E[D\E[1@A)"},
      {"pcansi", ""},
  };
  for (const Case& c : cases) {
    auto terminal = platform::terminfo::Description::Load(c.term);
    ASSERT_TRUE(terminal) << c.term;
    Presenter presenter(*terminal, 25, 80, TerminalPalette(*terminal));
    Screen screen;
    screen.Put(25, 79, "AB", 0x1E);
    presenter.Update(screen.At(1, 1));
    screen.Put(25, 80, "X", 0x1E);
    const std::string out = Visible(presenter.Update(screen.At(1, 1)));
    EXPECT_EQ(out.substr(0, c.corner.size()), c.corner) << c.term << ": " << out;
    if (c.corner.empty()) {
      EXPECT_EQ(out.find('X'), std::string::npos) << c.term << ": " << out;
    }
  }
}

}  // namespace
