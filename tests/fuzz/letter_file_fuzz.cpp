// Letter files from outside: loading, inserting and printing any bytes.
#include "editor/files/letter_files.h"
#include "editor/files/printing.h"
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
  // Print it as a stored letter; every key of the run (single-sheet pauses,
  // the form-feed question) gets Enter.
  host.Type("FUZZ.LTR\rS\r");
  for (int i = 0; i < 64; ++i) host.Press(platform::key::kEnter);
  fuzz::RunCommand(s, [&] { return PrintStoredLetter(s); });
  if (host.printerBytes.size() > (2u << 20)) std::abort();  // no more than the file's limit
  return 0;
}
