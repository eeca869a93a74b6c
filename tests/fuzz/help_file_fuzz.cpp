// The help file: any bytes, paged through, plus the single and status pages.
// Each record read is the file's 504 bytes there, blanks past its end.
#include <algorithm>
#include <cstdlib>

#include "editor/commands/help_viewer.h"
#include "editor/files/help_file.h"
#include "tests/fuzz/fuzz_support.h"

// Writes the input as QUARLO.DOC and compares ReadHelpRecord with the raw bytes, then shows the
// same file through ShowHelp in three views on one editor. The views' results are not compared
// with anything: a run passes if each returns or ends in an exception that RunCommand catches.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("QUARLO.DOC", data, size);
  platform::ScriptedPlatform host;
  {
    const auto file = host.OpenForReading("QUARLO.DOC");
    // The + 2 takes the loop past the end: 600 bytes give n = 1 to 3, where record 2 holds 96
    // bytes and 408 blanks and record 3 only blanks.
    for (int n = 1; n <= static_cast<int>(size / kHelpRecordLength) + 2; ++n) {
      const std::string record = ReadHelpRecord(*file, n);
      // Capped at size so that the unsigned size - from below cannot wrap for a record past the
      // end.
      const std::size_t from = std::min(size, static_cast<std::size_t>(n - 1) * kHelpRecordLength);
      const std::size_t have = std::min<std::size_t>(size - from, kHelpRecordLength);
      const std::string_view expected(reinterpret_cast<const char*>(data) + from, have);
      if (record.size() != kHelpRecordLength || record.compare(0, have, expected) != 0 ||
          record.find_first_not_of(' ', have) != std::string::npos)
        std::abort();
    }
  }
  Editor e(host);
  const StatusFigures figures{e.doc().file, e.session.modes, e.session.print};
  host.Type("0123456789+++---x\x1b");
  fuzz::RunCommand(
      [&] { return ShowHelp(e.screen, e.input, e.files, e.suite, e.doc().letter, figures, HelpView::Pages); });
  host.Type("\r");
  fuzz::RunCommand(
      [&] { return ShowHelp(e.screen, e.input, e.files, e.suite, e.doc().letter, figures, HelpView::Summary); });
  host.Type("\r");
  fuzz::RunCommand(
      [&] { return ShowHelp(e.screen, e.input, e.files, e.suite, e.doc().letter, figures, HelpView::Status); });
  return 0;
}
