#pragma once
// The ten pop-up windows: images read from the window file into the screen's
// window buffer, opened and closed by exchanging cells with it.

#include <array>
#include <functional>
#include <string>

#include "editor/screen/screen.h"
#include "editor/screen/window_layout.h"
#include "platform/files.h"

namespace quarlo {

// The pop-up windows, numbered from 1: the menu bar, the pull-downs of the
// menus 1..7, the help window and the start-up window.
constexpr int kMenuBarWindow = 1;
constexpr int kHelpWindow = 9;
constexpr int kStartUpWindow = 10;
static_assert(kWindowCount == kStartUpWindow, "the window pictures and the editor's windows differ");
// Menu m (1..7) lives in window m + 1.
constexpr int MenuWindow(int menu) { return menu + 1; }
constexpr bool IsPullDown(int window) { return window > kMenuBarWindow && window < kHelpWindow; }

// A window's image and save slot are byte offsets into the window buffer;
// its place on the screen is the row and column of its first cell.
struct WindowEntry {
  int imageOffset;
  int saveOffset;
  int row, column;
  int rows;
  int columns;
};
constexpr int kSaveAreaBase = 11999;
// The window table, windows 1..10 at indices 0..9, from the places the
// window file's generator wrote. The bar keeps its own save slot, the
// pull-downs share the one after it, and the help and start-up windows
// (always open alone) use the slot at 0.
inline constexpr std::array<WindowEntry, kWindowCount> kWindowTable = [] {
  std::array<WindowEntry, kWindowCount> table{};
  const WindowPlace& bar = kWindowPlaces[kMenuBarWindow - 1];
  for (int n = 1; n <= kWindowCount; ++n) {
    const WindowPlace& p = kWindowPlaces[n - 1];
    table[n - 1] = {p.imageOffset, IsPullDown(n) ? 2 * bar.rows * bar.columns : 0,
                    p.row, p.column, p.rows, p.columns};
  }
  return table;
}();
// The cells a window covers on the screen.
constexpr platform::Band BandOf(const WindowEntry& w) {
  return {w.row, w.column, w.row + w.rows - 1, w.column + w.columns - 1};
}
// The length of a pull-down's highlight bar: its inside between the frames.
constexpr int HighlightLength(int window) { return kWindowTable[window - 1].columns - 2; }

// Reads QUARLO.WIN from the directory given (else the program's own copy)
// into the window buffer. A missing or unreadable file is the failure of
// LoadWindowImages.
void LoadWindowImages(Screen& screen, platform::Files& files, const std::string& windowDirectory);
void OpenWindow(Screen& screen, int windowNumber);
void CloseWindow(Screen& screen, int windowNumber);
// Takes the open windows off, lets drawBelow draw what lies under them, and
// puts them back as they were, their save slots holding the new cells.
void RedrawUnderWindows(Screen& screen, const std::function<void()>& drawBelow);

}  // namespace quarlo
