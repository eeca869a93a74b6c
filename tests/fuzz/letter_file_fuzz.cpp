// Letter files from outside: loading and inserting any bytes.
#include "editor/commands/letter_commands.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("FUZZ.LTR", data, size);
  platform::ScriptedPlatform host;
  Editor e(host);
  fuzz::RunCommand([&] {
    LoadLetterFile(e.screen, e.letter, e.view, "FUZZ.LTR", "FUZZ.LTR");
    return Next::RunMenu;
  });
  // Insert the same file at line 200, answering the too-big question with Enter.
  host.Type("200\rFUZZ.LTR\r\r");
  fuzz::RunCommand([&] { return InsertLetterFile(e.screen, e.letter, e.view, e.suite); });
  for (int i = 1; i <= kLineCapacity; ++i)
    if (e.letter[i].size() != static_cast<std::size_t>(kLineWidth)) std::abort();
  return 0;
}
