// The sender file over any bytes: at most five block lines, none with a
// line break; then the same bytes as a letter line full of merge fields,
// filled from a small list and broken as a grown line is.
#include <algorithm>
#include <cstdlib>

#include "editor/files/sender_file.h"
#include "editor/text/letter.h"
#include "editor/text/merge_fill.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Sender sender = ParseSender(bytes);
  if (sender.lines.size() > static_cast<std::size_t>(kBlockLines)) std::abort();
  for (const std::string& line : sender.lines)
    if (line.empty() || line.find_first_of("\r\n") != std::string::npos) std::abort();

  const std::vector<std::string> names = {"Name", "Vorname", "Stra\xE1" "e", "<<x>>"};
  const std::vector<std::string> values = {"Ann", "\xAE" "Name\xAF", "Main St\n2", std::string(100, 'v')};
  const MergeFields fields(names);
  const std::string line(bytes.substr(0, 4 * kLineWidth));
  const std::string filled = fields.Fill(line, values);
  fields.FirstUnknown({line, filled});
  const int width = size > 0 ? data[0] % 90 : 70;
  for (const std::string& piece : BreakFilledLine(filled, width)) {
    if (filled.size() > static_cast<std::size_t>(kLineWidth) && piece.size() > static_cast<std::size_t>(std::clamp(width, 2, kLineWidth)))
      std::abort();
  }
  const AddressFields parts = FindAddressFields(names);
  if (CustomerBlock(parts, values, line).size() > static_cast<std::size_t>(kBlockLines)) std::abort();
  SalutationName(parts, values);
  return 0;
}
