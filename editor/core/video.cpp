/*
 * Works directly on the host's video bytes: a cell is a character byte followed by its attribute
 * byte, and a row takes 160 bytes. Rows and columns count from 1, so row 2, column 3 has its
 * character at 160 + 4 = 164 and its attribute at 165.
 */
#include "editor/core/video.h"

#include <utility>

namespace quarlo {

void PutText(EditorState& s, const std::string& text, int row, int column, int attribute) {
  std::uint8_t* video = s.host.VideoMemory();
  int offset = (row - 1) * 160 + (column - 1) * 2;
  for (unsigned char ch : text) {
    if (offset < 0 || offset + 1 >= platform::kVideoBytes) break;
    video[offset] = ch;
    video[offset + 1] = static_cast<std::uint8_t>(attribute);
    offset += 2;
  }
}

void SwapRectangle(EditorState& s, int saveOffset, int screenOffset, int imageOffset, int rows,
                   int columns) {
  std::uint8_t* video = s.host.VideoMemory();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int cell = screenOffset + r * 160 + c * 2;
      // The screen offset jumps 160 bytes per row, while the two buffer offsets run on without
      // gaps, so a saved rectangle takes 2 * rows * columns bytes.
      if (cell + 1 >= platform::kVideoBytes || imageOffset + 1 >= kSaveBufferSize ||
          saveOffset + 1 >= kSaveBufferSize)
        return;
      // The screen cell is held here before it is overwritten, so saveOffset may equal
      // imageOffset; a second identical call then restores the screen.
      const std::uint8_t ch = video[cell], attr = video[cell + 1];
      video[cell] = s.saveBuffer[imageOffset];
      video[cell + 1] = s.saveBuffer[imageOffset + 1];
      s.saveBuffer[saveOffset] = ch;
      s.saveBuffer[saveOffset + 1] = attr;
      imageOffset += 2;
      saveOffset += 2;
    }
  }
}

// The offset must be odd to reach attributes; an even one would overwrite characters.
void FillAttributes(EditorState& s, int count, int offset, int value) {
  std::uint8_t* video = s.host.VideoMemory();
  for (int i = 0; i < count; ++i) {
    const int at = offset + 2 * i;
    if (at < 0 || at >= platform::kVideoBytes) break;
    video[at] = static_cast<std::uint8_t>(value);
  }
}

void UpperCaseInPlace(std::string& text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u & ~0x20);
  }
}

int ReadAttribute(EditorState& s, int row, int column) {
  return s.host.VideoMemory()[(row - 1) * 160 + (column - 1) * 2 + 1];
}

int ReadCharacter(EditorState& s, int row, int column) {
  return s.host.VideoMemory()[(row - 1) * 160 + (column - 1) * 2];
}

}  // namespace quarlo
