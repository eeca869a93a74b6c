// The window image file: any bytes, then every window opened and closed. An
// open window shows its image; closing it gives back the screen it covered.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "editor/screen/windows.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("QUARLO.WIN", data, size);
  platform::ScriptedPlatform host;
  // The host is pointed at the work directory, with a closing slash, so that the load with an
  // empty path can find the file just written there.
  host.dataDirectory = fuzz::WorkDirectory().string() + "/";
  Screen screen(host);
  fuzz::RunCommand([&] {
    LoadWindowImages(screen, "");
    return Next::RunMenu;
  });
  std::uint8_t* video = host.VideoMemory();
  // A pattern in which neighbouring bytes differ, so a cell put back in the wrong place shows:
  // byte 160, the first of row 1, gets 1120 + 1, which is 97 in eight bits.
  for (int i = 0; i < platform::kVideoBytes; ++i) video[i] = static_cast<std::uint8_t>(i * 7 + i / 160);
  for (int w = 1; w <= kWindowCount; ++w) {
    std::array<std::uint8_t, platform::kVideoBytes> before;
    std::copy(video, video + platform::kVideoBytes, before.begin());
    const WindowEntry& entry = kWindowTable[w - 1];
    const auto image = screen.windows;
    OpenWindow(screen, w);
    for (int r = 0; r < entry.rows; ++r)
      for (int c = 0; c < entry.columns * 2; ++c) {
        // A screen row is 160 bytes, two for each character; whatever part of a window lies past
        // the end of video memory is not compared.
        const int cell = entry.screenOffset + r * 160 + c;
        if (cell < platform::kVideoBytes && video[cell] != image[entry.imageOffset + r * entry.columns * 2 + c])
          std::abort();
      }
    CloseWindow(screen, w);
    if (!std::equal(before.begin(), before.end(), video)) std::abort();
  }
  return 0;
}
