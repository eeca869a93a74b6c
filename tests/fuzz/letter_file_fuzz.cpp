// Letter files from outside: loading and inserting any bytes.
#include "editor/files/letter_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("FUZZ.LTR", data, size);
  platform::ScriptedPlatform host;
  EditorState s(host);
  for (int i = 1; i <= kLineCapacity; ++i) s.letterLines[i] = kBlankLine;
  fuzz::RunCommand(s, [&] {
    ReadLetterFile(s, "FUZZ.LTR");
    return Next::RunMenu;
  });
  // Insert the same file at line 200, answering the too-big question with Enter.
  host.Type("200\rFUZZ.LTR\r\r");
  fuzz::RunCommand(s, [&] { return InsertLetterFile(s); });
  for (int i = 1; i <= kLineCapacity; ++i)
    if (s.letterLines[i].size() != static_cast<std::size_t>(kLineWidth)) std::abort();
  return 0;
}
