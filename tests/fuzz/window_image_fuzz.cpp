// The window image file: any bytes, then every window opened and closed.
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
    LoadWindowImages(screen, "");
    for (int w = 1; w <= kWindowCount; ++w) {
      OpenWindow(screen, w);
      CloseWindow(screen, w);
    }
    return Next::RunMenu;
  });
  return 0;
}
