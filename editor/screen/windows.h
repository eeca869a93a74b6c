#pragma once
// The ten pop-up windows: images read from the window file into the screen's
// window buffer, opened and closed by exchanging cells with it.

#include <string>

#include "editor/screen/screen.h"

namespace quarlo {

struct WindowEntry {
  int imageOffset;
  int saveOffset;
  int screenOffset;
  int rows;
  int columns;
};
constexpr int kWindowCount = 10;
constexpr int kSaveAreaBase = 11999;
constexpr int kMenuBarWindow = 1;
constexpr int kHelpWindow = 9;
constexpr int kStartUpWindow = 10;
// The window table, windows 1..10 at indices 0..9.
extern const WindowEntry kWindowTable[kWindowCount];
// Menu m (1..7) lives in window m + 1.
constexpr int MenuWindow(int menu) { return menu + 1; }

// Reads QUARLO.WIN from the directory given (else the program's own copy)
// into the window buffer. A missing or unreadable file is the failure of
// LoadWindowImages.
void LoadWindowImages(Screen& screen, const std::string& windowDirectory);
void OpenWindow(Screen& screen, int windowNumber);
void CloseWindow(Screen& screen, int windowNumber);

}  // namespace quarlo
