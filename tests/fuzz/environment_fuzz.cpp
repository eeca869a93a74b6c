// The environment values QUARLO reads, as any bytes (split at NUL bytes, in
// this order): QUARLO_PRINTER, QUARLO_PAPER, QUARLO_DICT, LANG,
// QUARLO_CHARSET, XDG_CONFIG_HOME, HOME, PATH, QUARLO_LAYOUT, what lpstat -d
// said, and quarlo-pdf's layout arguments (split at blanks). Each is read the
// way the program reads it; what it names must agree with the value.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <optional>
#include <tuple>
#include <vector>

#include "editor/files/letter_files.h"
#include "platform/print/paper.h"
#include "platform/print/pdf_printer.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/spell/hunspell_dictionary.h"
#include "platform/terminal/host_services.h"

namespace print = platform::print;

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

// Checks that the kind and target read from the value can be put together again into that same
// value, so no byte of it is lost or invented.
void CheckPrinter(const std::string& value) {
  using Kind = print::Destination::Kind;
  const print::Destination d = print::DestinationOf(value);
  switch (d.kind) {
    case Kind::kCommand:
      if (!StartsWith(value, "|") || d.target != value.substr(1)) std::abort();
      break;
    case Kind::kCups:
      // The bare word passes whatever the target is; otherwise the target must be exactly what
      // follows the colon.
      if (value != "cups" && value != "cups:" + d.target) std::abort();
      break;
    case Kind::kPdfFile:
      if (value != "pdf:" + d.target && value != d.target) std::abort();
      // Run number 7 stands for any run: once it is filled in, no %n placeholder may remain in the
      // path.
      if (print::RunPath(d.target, 7).find("%n") != std::string::npos) std::abort();
      break;
    case Kind::kRaw:
      if (d.target != value) std::abort();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> values(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) values.emplace_back();
    else values.back() += static_cast<char>(data[i]);
  }
  values.resize(std::max<std::size_t>(values.size(), 11));
  const auto& [printer, paper, dict, lang, charset, xdg, home, path] =
      std::tie(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]);

  CheckPrinter(printer);

  const print::Layout layout = print::LayoutNamed(values[8]);
  if (print::LayoutNamed(print::NameOf(layout)) != layout) std::abort();

  // The default queue is one line of lpstat's answer, never empty.
  if (const std::optional<std::string> queue = print::DefaultQueueIn(values[9]))
    if (queue->empty() || queue->find('\n') != std::string::npos) std::abort();

  // quarlo-pdf takes back exactly what QUARLO gives it.
  std::vector<std::string> arguments;
  for (std::size_t at = 0; at <= values[10].size();) {
    const std::size_t blank = std::min(values[10].find(' ', at), values[10].size());
    arguments.push_back(values[10].substr(at, blank - at));
    at = blank + 1;
  }
  if (const auto call = print::ReadRendererArguments(arguments, {})) {
    if (print::ReadRendererArguments(print::RendererArguments(call->layout, call->marks), {}).value().marks != call->marks)
      std::abort();
  }

  const print::PaperSize sheet = print::PaperNamed(paper);
  if (print::PaperNamed(print::NameOf(sheet)) != sheet) std::abort();

  if (platform::spell::ChooseLanguage(dict.c_str(), lang.c_str()).empty()) std::abort();

  platform::ScriptedPlatform host;
  host.settings["QUARLO_CHARSET"] = charset;
  (void)quarlo::ReadCharsetSetting(host);

  const std::string config = platform::host::ConfigDirectory(xdg.c_str(), home.c_str());
  if (!config.empty() && (config.size() < 7 || config.compare(config.size() - 7, 7, "/quarlo") != 0))
    std::abort();

  const std::vector<std::string> dirs = platform::host::SplitPath(path.c_str());
  if (dirs.size() != static_cast<std::size_t>(std::count(path.begin(), path.end(), ':')) + 1) std::abort();
  for (const std::string& dir : dirs)
    if (dir.empty() || dir.find(':') != std::string::npos) std::abort();
  return 0;
}
