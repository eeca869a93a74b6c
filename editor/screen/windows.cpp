#include "editor/screen/windows.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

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

void OpenWindow(Screen& screen, int windowNumber) {
  if (windowNumber < 1 || windowNumber > kWindowCount) return;
  ExchangeWindow(screen, windowNumber, Exchange::Open);
  screen.openWindows.push_back(windowNumber);
}

void CloseWindow(Screen& screen, int windowNumber) {
  ExchangeWindow(screen, windowNumber, Exchange::Close);
  auto& open = screen.openWindows;
  const auto at = std::find(open.rbegin(), open.rend(), windowNumber);
  if (at != open.rend()) open.erase(std::next(at).base());
}

void RedrawUnderWindows(Screen& screen, const std::function<void()>& drawBelow) {
  const std::vector<int> open = screen.openWindows;
  std::uint8_t* video = screen.host.VideoMemory();
  // What each window shows with the ones above it taken off.
  std::vector<std::vector<std::uint8_t>> looks(open.size());
  auto cell = [](const WindowEntry& w, int r, int c) { return w.screenOffset + r * platform::kRowBytes + c * 2; };
  for (std::size_t i = open.size(); i-- > 0;) {
    const WindowEntry& w = kWindowTable[open[i] - 1];
    for (int r = 0; r < w.rows; ++r)
      for (int c = 0; c < w.columns; ++c) {
        const int at = cell(w, r, c);
        if (at + 1 >= platform::kVideoBytes) continue;
        looks[i].push_back(video[at]);
        looks[i].push_back(video[at + 1]);
      }
    ExchangeWindow(screen, open[i], Exchange::Close);
  }
  drawBelow();
  for (std::size_t i = 0; i < open.size(); ++i) {
    const WindowEntry& w = kWindowTable[open[i] - 1];
    ExchangeWindow(screen, open[i], Exchange::Open);
    std::size_t k = 0;
    for (int r = 0; r < w.rows; ++r)
      for (int c = 0; c < w.columns; ++c) {
        const int at = cell(w, r, c);
        if (at + 1 >= platform::kVideoBytes) continue;
        video[at] = looks[i][k++];
        video[at + 1] = looks[i][k++];
      }
  }
}

}  // namespace quarlo
