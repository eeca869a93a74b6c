// The ESC/P reader of the PDF printers: any run gives at least one page,
// none longer than 66 lines or wider than 80 columns.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/print/escp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::print;
  const auto pages = ReadEscP(std::string_view(reinterpret_cast<const char*>(data), size));
  if (pages.empty()) std::abort();
  for (const Page& page : pages) {
    if (page.lines.size() > kLinesPerPage) std::abort();
    for (const Line& line : page.lines)
      if (line.size() > kColumns) std::abort();
  }
  return 0;
}
