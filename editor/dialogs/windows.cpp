#include "editor/dialogs/windows.h"

#include <algorithm>
#include <array>

#include "editor/core/video.h"
#include "editor/files/failure.h"

namespace quarlo {

// Image offsets follow one another with a 12-byte gap; the bar keeps its
// own save slot, the pull-downs share the one after it, and the help and
// start-up windows (always open alone) use the slot at 0.
const WindowEntry kWindowTable[kWindowCount] = {
    // imageOffset, saveOffset, screenOffset, rows, columns
    {12, 0, 0, 3, 80},         // 1 menu bar
    {504, 480, 0, 13, 32},     // 2 menu 1
    {1348, 480, 6, 11, 30},    // 3 menu 2
    {2020, 480, 28, 11, 29},   // 4 menu 3
    {2670, 480, 52, 14, 28},   // 5 menu 4
    {3466, 480, 76, 12, 25},   // 6 menu 5
    {4078, 480, 94, 14, 28},   // 7 menu 6
    {4874, 480, 102, 10, 29},  // 8 menu 7
    {5466, 0, 1768, 11, 71},   // 9 help window
    {7040, 0, 0, 11, 80},      // 10 start-up window
};

namespace {

constexpr int kSaveBufferOffset = 0;
constexpr int kOpenAction = 1;
constexpr int kCloseAction = 2;

constexpr std::size_t kHeaderSize = 7;
constexpr std::uint8_t kImageMarker = 0xFD;
const std::string kWindowFileName = "QUARLO.WIN";

// Open and close are one exchange; only the source of the new cells differs.
void ExchangeWindow(EditorState& s, int windowNumber, int windowAction) {
  if (windowNumber < 1 || windowNumber > kWindowCount) return;
  const WindowEntry& w = kWindowTable[windowNumber - 1];
  const int saveOffset = kSaveBufferOffset + kSaveAreaBase + w.saveOffset;
  const int imageOffset =
      windowAction == kCloseAction ? saveOffset : kSaveBufferOffset + w.imageOffset;
  SwapRectangle(s, saveOffset, w.screenOffset, imageOffset, w.rows, w.columns);
}

// Reads up to n bytes, fewer only at the end of the file.
std::size_t ReadUpTo(platform::File& file, std::uint8_t* into, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const std::size_t k = file.Read(into + got, n - got);
    if (k == 0) break;
    got += k;
  }
  return got;
}

void ReadWindowFile(EditorState& s, platform::File& file) {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (ReadUpTo(file, header.data(), kHeaderSize) < kHeaderSize || header[0] != kImageMarker)
    throw Failure{FailureStep::LoadWindowImages, dos_error::kBadFileMode};  // not a memory image
  // A length beyond the buffer loads the first 16,000 bytes; a file shorter
  // than its length leaves the rest of the buffer as it was.
  const std::size_t length =
      std::min<std::size_t>(header[5] | (header[6] << 8), s.saveBuffer.size());
  ReadUpTo(file, s.saveBuffer.data(), length);
}

}  // namespace

void InitWindowTables(EditorState& s) {
  // The window and menu tables are constant data; what remains to set up is
  // the remembered menu position.
  s.savedMenuPosition = MenuPosition{};
}

void LoadWindowImages(EditorState& s) {
  // Where the path file says, else the copy shipped with the program.
  std::string name = s.suitePaths[4] + kWindowFileName;
  if (!s.host.FileExists(name)) {
    name = s.host.ProgramDataDirectory() + kWindowFileName;
    if (!s.host.FileExists(name))
      throw Failure{FailureStep::LoadWindowImages, dos_error::kFileNotFound};
  }
  WithStep(FailureStep::LoadWindowImages, [&] {
    auto file = s.host.OpenForReading(name);
    ReadWindowFile(s, *file);
  });
}

void OpenWindow(EditorState& s, int windowNumber) { ExchangeWindow(s, windowNumber, kOpenAction); }
void CloseWindow(EditorState& s, int windowNumber) { ExchangeWindow(s, windowNumber, kCloseAction); }
}  // namespace quarlo
