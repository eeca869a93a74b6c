// The suite's path, control and settings files: the input is split at the
// first two bytes 0xFE into the three files. Every field read is one line of
// at most 255 characters (a path entry joins two); then a form letter is
// printed with the printer strings and block settings read.
#include <cstdlib>

#include "editor/commands/printing.h"
#include "editor/files/suite_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckField(const std::string& field, std::size_t longest) {
  if (field.size() > longest || field.find_first_of("\r\n\x1a") != std::string::npos) std::abort();
}

}  // namespace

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
  const SuiteFiles files = ReadSuiteFiles(host);
  for (const std::string& path : files.paths) CheckField(path, 2 * 255);
  for (const std::string& control : files.controlStrings) CheckField(control, 255);
  for (const std::string& setting : files.letterSettings) CheckField(setting, 255);

  Editor e(host);
  e.suite = ConfigFrom(files);
  e.doc().letter.SetLine(1, "Dear Sir,");
  host.Type("\r");
  for (int i = 0; i < 16; ++i) host.Press(platform::key::kEnter);
  fuzz::RunCommand([&] {
    return Print(e.screen, e.input, e.clock, e.files, e.userFiles, e.printers, e.programs, e.doc().letter, e.doc().view,
                 e.session.modes, e.suite, "FUZZ.LTR", PrintSource::FormLetter);
  });
  return 0;
}
