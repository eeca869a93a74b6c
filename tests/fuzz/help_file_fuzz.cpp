// The help file: any bytes, paged through, plus the single and status pages.
#include "editor/commands/help_viewer.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  fuzz::WorkDirectory();
  fuzz::WriteFile("QUARLO.DOC", data, size);
  platform::ScriptedPlatform host;
  EditorState s(host);
  for (int i = 1; i <= kLineCapacity; ++i) s.letterLines[i] = kBlankLine;
  host.Type("0123456789+++---x\x1b");
  fuzz::RunCommand(s, [&] { return ShowHelp(s); });
  s.showSinglePage = true;
  host.Type("\r");
  fuzz::RunCommand(s, [&] { return ShowHelp(s); });
  s.showStatusPage = true;
  host.Type("\r");
  fuzz::RunCommand(s, [&] { return ShowHelp(s); });
  return 0;
}
