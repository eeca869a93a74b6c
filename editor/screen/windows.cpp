#include "editor/screen/windows.h"

#include <algorithm>
#include <array>

#include "editor/files/host_steps.h"
#include "platform/dos_errors.h"

namespace quarlo {

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr std::uint8_t kImageMarker = 0xFD;
const std::string kWindowFileName = "QUARLO.WIN";

enum class Exchange { Open, Close };

// For every cell of the rectangle: the screen's two bytes go to the save
// slot, the source's two bytes go to the screen. Offsets are byte offsets
// into the video memory and into the window buffer.
void SwapRectangle(Screen& screen, int saveOffset, int screenOffset, int sourceOffset, int rows,
                   int columns) {
  std::uint8_t* video = screen.host.VideoMemory();
  auto& buffer = screen.windows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int cell = screenOffset + r * platform::kRowBytes + c * 2;
      if (cell + 1 >= platform::kVideoBytes || sourceOffset + 1 >= kWindowBufferSize ||
          saveOffset + 1 >= kWindowBufferSize)
        return;
      const std::uint8_t ch = video[cell], attr = video[cell + 1];
      video[cell] = buffer[static_cast<std::size_t>(sourceOffset)];
      video[cell + 1] = buffer[static_cast<std::size_t>(sourceOffset + 1)];
      buffer[static_cast<std::size_t>(saveOffset)] = ch;
      buffer[static_cast<std::size_t>(saveOffset + 1)] = attr;
      sourceOffset += 2;
      saveOffset += 2;
    }
  }
}

// Open and close are one exchange; only the source of the new cells differs.
void ExchangeWindow(Screen& screen, int windowNumber, Exchange exchange) {
  if (windowNumber < 1 || windowNumber > kWindowCount) return;
  const WindowEntry& w = kWindowTable[windowNumber - 1];
  const int saveOffset = kSaveAreaBase + w.saveOffset;
  const int source = exchange == Exchange::Close ? saveOffset : w.imageOffset;
  SwapRectangle(screen, saveOffset, w.screenOffset, source, w.rows, w.columns);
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

void ReadWindowFile(Screen& screen, platform::File& file) {
  std::array<std::uint8_t, kHeaderSize> header{};
  if (ReadUpTo(file, header.data(), kHeaderSize) < kHeaderSize || header[0] != kImageMarker)
    throw Failure{FailureStep::LoadWindowImages, dos_error::kBadFileMode};  // not a memory image
  // A length beyond the buffer loads the first 16,000 bytes; a file shorter
  // than its length leaves the rest of the buffer as it was.
  const std::size_t length = std::min<std::size_t>(header[5] | (header[6] << 8), screen.windows.size());
  ReadUpTo(file, screen.windows.data(), length);
}

}  // namespace

void LoadWindowImages(Screen& screen, const std::string& windowDirectory) {
  platform::Platform& host = screen.host;
  // Where the path file says, else the copy shipped with the program.
  std::string name = windowDirectory + kWindowFileName;
  if (!host.FileExists(name)) {
    name = host.ProgramDataDirectory() + kWindowFileName;
    if (!host.FileExists(name)) throw Failure{FailureStep::LoadWindowImages, dos_error::kFileNotFound};
  }
  WithStep(FailureStep::LoadWindowImages, [&] {
    auto file = host.OpenForReading(name);
    ReadWindowFile(screen, *file);
  });
}

void OpenWindow(Screen& screen, int windowNumber) { ExchangeWindow(screen, windowNumber, Exchange::Open); }
void CloseWindow(Screen& screen, int windowNumber) { ExchangeWindow(screen, windowNumber, Exchange::Close); }

}  // namespace quarlo
