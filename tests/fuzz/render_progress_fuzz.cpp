// The reader of quarlo-pdf's progress lines: any bytes, in any pieces, give
// only counts it could have written (no more pages done than there are),
// and the same answer for the last piece however the bytes before it came.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/print/pdf_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::print::ProgressReader;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte chooses where the bytes are cut in two.
  const std::size_t cut = size == 0 ? 0 : data[0] % size;
  ProgressReader whole, pieces;
  const auto all = whole.Read(bytes);
  auto last = pieces.Read(bytes.substr(0, cut));
  if (const auto rest = pieces.Read(bytes.substr(cut))) last = rest;
  for (const auto& said : {all, last})
    if (said && (said->pagesDone < 0 || said->pagesDone > said->pages)) std::abort();
  if (all != last) std::abort();
  return 0;
}
