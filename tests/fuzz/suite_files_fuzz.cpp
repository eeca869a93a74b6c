// The suite's path, control and settings files: the input is split at the
// first two bytes 0xFE into the three files.
#include "editor/files/suite_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  const char* names[3] = {"ORDEFILE.DAT", "ORDECNTR.DAT", "ORDESET.DAT"};
  std::size_t start = 0;
  for (int f = 0; f < 3; ++f) {
    std::size_t end = start;
    while (end < size && (f == 2 || data[end] != 0xFE)) ++end;
    fuzz::WriteFile(names[f], data + start, end - start);
    start = end < size ? end + 1 : end;
  }
  platform::ScriptedPlatform host;
  fuzz::RunCommand([&] {
    (void)LoadSuiteConfig(host);
    return Next::RunMenu;
  });
  return 0;
}
