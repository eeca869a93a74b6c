// The window image file: any bytes, then every window opened and closed. An
// open window shows its image; closing it gives back the screen it covered.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editor/screen/windows.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("QUARLO.WIN", data, size);
  platform::ScriptedPlatform host;
  host.dataDirectory = fuzz::WorkDirectory().string() + "/";
  Screen screen(host);
  fuzz::RunCommand([&] {
    LoadWindowImages(screen, host, "");
    return Next::RunMenu;
  });
  // The DOS screen and a row below it, every cell different.
  const platform::Band whole{1, 1, platform::kScreenRows + 1, platform::kScreenColumns};
  std::vector<platform::Cell> cells;
  for (int i = 0; i < 2 * (platform::kScreenRows + 1) * platform::kScreenColumns; i += 2)
    cells.push_back({static_cast<std::uint8_t>(i * 7 + i / 160), static_cast<std::uint8_t>((i + 1) * 7 + (i + 1) / 160)});
  PutCellsIn(screen, whole, cells);
  const std::vector<platform::Cell> before = CellsIn(screen, whole);  // each close comes back to it
  for (int w = 1; w <= kWindowCount; ++w) {
    const WindowEntry& entry = kWindowTable[w - 1];
    const auto image = screen.windows;
    OpenWindow(screen, w);
    const std::vector<platform::Cell> shown = CellsIn(screen, BandOf(entry));
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(entry.imageOffset) + 2 * k;
      if (at + 1 < image.size() && !(shown[k] == platform::Cell{image[at], image[at + 1]})) std::abort();
    }
    CloseWindow(screen, w);
    if (CellsIn(screen, whole) != before) std::abort();
  }
  return 0;
}
