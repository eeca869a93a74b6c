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

// For every cell of the window's place: the screen's cell goes to the save
// slot, the source's cell to the screen. The slot and the source are byte
// offsets into the window buffer, two bytes a cell; the exchange stops at
// the buffer's end.
void SwapRectangle(Screen& screen, int saveOffset, const WindowEntry& w, int sourceOffset) {
  auto& buffer = screen.windows;
  std::vector<platform::Cell> cells = CellsIn(screen, BandOf(w));
  std::size_t k = 0;
  for (; k < cells.size(); ++k, sourceOffset += 2, saveOffset += 2) {
    if (sourceOffset + 1 >= kWindowBufferSize || saveOffset + 1 >= kWindowBufferSize) break;
    const platform::Cell shown = cells[k];
    cells[k] = {buffer[static_cast<std::size_t>(sourceOffset)], buffer[static_cast<std::size_t>(sourceOffset + 1)]};
    buffer[static_cast<std::size_t>(saveOffset)] = shown.character;
    buffer[static_cast<std::size_t>(saveOffset + 1)] = shown.attribute;
  }
  PutCellsIn(screen, BandOf(w), std::span(cells.data(), k));
}

// Open and close are one exchange; only the source of the new cells differs.
void ExchangeWindow(Screen& screen, int windowNumber, Exchange exchange) {
  if (windowNumber < 1 || windowNumber > kWindowCount) return;
  const WindowEntry& w = kWindowTable[windowNumber - 1];
  const int saveOffset = kSaveAreaBase + w.saveOffset;
  const int source = exchange == Exchange::Close ? saveOffset : w.imageOffset;
  SwapRectangle(screen, saveOffset, w, source);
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

void LoadWindowImages(Screen& screen, platform::Files& files, const std::string& windowDirectory) {
  // Where the path file says, else the copy shipped with the program.
  std::string name = windowDirectory + kWindowFileName;
  if (!files.FileExists(name)) {
    name = files.ProgramDataDirectory() + kWindowFileName;
    if (!files.FileExists(name)) throw Failure{FailureStep::LoadWindowImages, dos_error::kFileNotFound};
  }
  WithStep(FailureStep::LoadWindowImages, [&] {
    auto file = files.OpenForReading(name);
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
  // What each window shows with the ones above it taken off.
  std::vector<std::vector<platform::Cell>> looks(open.size());
  for (std::size_t i = open.size(); i-- > 0;) {
    looks[i] = CellsIn(screen, BandOf(kWindowTable[open[i] - 1]));
    ExchangeWindow(screen, open[i], Exchange::Close);
  }
  drawBelow();
  for (std::size_t i = 0; i < open.size(); ++i) {
    ExchangeWindow(screen, open[i], Exchange::Open);
    PutCellsIn(screen, BandOf(kWindowTable[open[i] - 1]), looks[i]);
  }
}

}  // namespace quarlo
