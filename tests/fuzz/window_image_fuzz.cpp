// The window image file: any bytes, then every window opened and closed.
#include "editor/dialogs/windows.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("QUARLO.WIN", data, size);
  platform::ScriptedPlatform host;
  host.dataDirectory = fuzz::WorkDirectory().string() + "/";
  EditorState s(host);
  fuzz::RunCommand(s, [&] {
    InitWindowTables(s);
    LoadWindowImages(s);
    for (int w = 1; w <= kWindowCount; ++w) {
      OpenWindow(s, w);
      CloseWindow(s, w);
    }
    return Next::RunMenu;
  });
  return 0;
}
