#pragma once
#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/flow.h"

namespace quarlo {
// The ten pop-up windows: images loaded from QUARLO.WIN into the reserved
// buffer, opened and closed by exchanging cells with it.

struct WindowEntry {
  int imageOffset;
  int saveOffset;
  int screenOffset;
  int rows;
  int columns;
};
constexpr int kWindowCount = 10;
constexpr int kSaveAreaBase = 11999;
// The window table, windows 1..10 at indices 0..9.
extern const WindowEntry kWindowTable[kWindowCount];

void InitWindowTables(EditorState& s);
// Reads suitePaths[4] + "QUARLO.WIN" (or the program's own copy) into the
// buffer. A missing or unreadable file is the failure of LoadWindowImages.
void LoadWindowImages(EditorState& s);
void OpenWindow(EditorState& s, int windowNumber);
void CloseWindow(EditorState& s, int windowNumber);
}  // namespace quarlo
