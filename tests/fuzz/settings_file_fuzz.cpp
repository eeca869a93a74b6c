// The settings file: any bytes are read without failing; what is read
// survives a rewrite with its own values, and every value read is one the
// setting takes.
#include <cstdlib>

#include "editor/files/settings_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ParsedSettings parsed = ParseSettings(bytes);
  for (const auto& [name, value] : parsed.values) {
    const SettingRow* row = FindSetting(name);
    if (!row || CheckSettingValue(*row, value).value != value) std::abort();
  }
  if (size > kSettingsFileMaxBytes) return 0;
  const std::string rewritten = UpdateSettings(bytes, parsed.values);
  if (ParseSettings(rewritten).values != parsed.values) std::abort();
  return 0;
}
