// Letter files from outside: loading any bytes under each character-set
// setting (a letter found to be UTF-8 is saved and loaded again to the same
// text), inserting them, and printing them as a stored letter.
#include "editor/commands/letter_commands.h"
#include "editor/commands/printing.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("FUZZ.LTR", data, size);
  platform::ScriptedPlatform host;
  Editor e(host);
  for (const Charset charset : {Charset::Utf8, Charset::Cp437, Charset::Auto}) {
    e.session.charset = charset;
    fuzz::RunCommand([&] {
      LoadLetterFile(e.screen, e.input, e.files, e.doc().letter, e.doc().view, e.doc().file, e.session.charset,
                     "FUZZ.LTR", "FUZZ.LTR");
      return Next::RunMenu;
    });
    if (e.doc().file.format.encoding != Encoding::Utf8) continue;
    const auto none = [](int) {};
    WriteLetterFile(host, "AGAIN.LTR", e.doc().letter, 1, LastUsedLine(e.doc().letter), e.doc().file.format, none);
    const LoadedLetter again = ReadLetterRecords(*host.OpenForReading("AGAIN.LTR"), charset, none);
    if (again.text != e.doc().letter) std::abort();
  }
  // Insert the same file at line 200, answering the too-big question with Enter.
  host.Type("200\rFUZZ.LTR\r\r");
  fuzz::RunCommand([&] {
    return InsertLetterFile(e.screen, e.input, e.files, e.doc().letter, e.doc().view, e.suite, e.session.charset);
  });
  for (int i = 1; i <= kLineCapacity; ++i)
    if (e.doc().letter[i].size() != static_cast<std::size_t>(kLineWidth)) std::abort();
  // Print it as a stored letter, single sheets; every key of the run (the
  // sheet pauses, the form-feed question) gets Enter.
  host.Type("FUZZ.LTR\rS\r");
  for (int i = 0; i < 64; ++i) host.Press(platform::key::kEnter);
  fuzz::RunCommand([&] {
    return Print(e.screen, e.input, e.clock, e.files, e.userFiles, e.printers, e.programs, e.doc().letter, e.doc().view,
                 e.session.modes, e.suite, "", PrintSource::Stored);
  });
  if (host.printerBytes.size() > (2u << 20)) std::abort();  // no more than the file's limit
  return 0;
}
