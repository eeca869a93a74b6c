// The help file: any bytes, paged through, plus the single and status pages.
#include "editor/commands/help_viewer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("QUARLO.DOC", data, size);
  platform::ScriptedPlatform host;
  Editor e(host);
  const StatusFigures figures{e.file, e.modes, e.print};
  host.Type("0123456789+++---x\x1b");
  fuzz::RunCommand([&] { return ShowHelp(e.screen, e.suite, e.letter, figures, HelpView::Pages); });
  host.Type("\r");
  fuzz::RunCommand([&] { return ShowHelp(e.screen, e.suite, e.letter, figures, HelpView::Summary); });
  host.Type("\r");
  fuzz::RunCommand([&] { return ShowHelp(e.screen, e.suite, e.letter, figures, HelpView::Status); });
  return 0;
}
