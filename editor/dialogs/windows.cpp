#include "editor/dialogs/windows.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

const WindowEntry kWindowTable[kWindowCount] = {};
void InitWindowTables(EditorState&) {}
void LoadWindowImages(EditorState&) {}
void OpenWindow(EditorState&, int) {}
void CloseWindow(EditorState&, int) {}
}  // namespace quarlo
