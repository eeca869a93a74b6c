#include "editor/files/suite_files.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "editor/files/host_steps.h"
#include "editor/files/record_reader.h"
#include "editor/text/numbers.h"
#include "platform/cp437.h"

namespace quarlo {
namespace {

// The longest text kept of one line or item; the rest of a longer one is
// read past and dropped.
constexpr std::size_t kMaxFieldLength = 255;
constexpr int kLastSettingSlot = 50;

// Lines and comma-separated items of a suite text file. A line ends at CR LF,
// a lone CR or a lone LF; Ctrl-Z ends the file. Reads in small blocks.
class SuiteText {
 public:
  // Reads no more than the text-file byte limit; the rest is taken as the
  // end of the file.
  explicit SuiteText(platform::File& file) : bytes_(file, kTextFileByteLimit, kBlockSize) {}

  // The rest of the current line; nothing at the end of the file.
  std::optional<std::string> ReadLine() {
    if (Peek() < 0) return std::nullopt;
    std::string line;
    while (!AtLineEnd()) Keep(line, Get());
    EndLine();
    return line;
  }

  // An item: blanks before it are skipped; a quoted item runs to its closing
  // quote and may hold commas; otherwise it runs to the next comma or the end
  // of the line. The comma or line end after it is consumed. Nothing at the
  // end of the file.
  std::optional<std::string> ReadItem() {
    if (Peek() < 0) return std::nullopt;
    std::string item;
    while (Peek() == ' ') Get();
    if (Peek() == '"') {
      Get();
      while (!AtLineEnd() && Peek() != '"') Keep(item, Get());
      if (Peek() == '"') Get();
      std::string dropped;
      ReadToComma(dropped);
    } else {
      ReadToComma(item);
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    return item;
  }

 private:
  void ReadToComma(std::string& out) {
    while (!AtLineEnd() && Peek() != ',') Keep(out, Get());
    if (Peek() == ',')
      Get();
    else
      EndLine();
  }
  static void Keep(std::string& out, int c) {
    if (out.size() < kMaxFieldLength) out += static_cast<char>(c);
  }
  bool AtLineEnd() {
    const int c = Peek();
    return c < 0 || c == '\r' || c == '\n';
  }
  void EndLine() {
    const int c = Get();
    if (c == '\r' && Peek() == '\n') Get();
  }
  int Peek() { return bytes_.Peek(); }
  int Get() { return bytes_.Get(); }

  static constexpr std::size_t kBlockSize = 512;
  TextBytes bytes_;
};

[[noreturn]] void EndedEarly(FailureStep step) { throw Failure{step, dos_error::kInputPastEnd}; }

// The next line; a file that ends before it is the failure of step.
std::string LineOrFail(SuiteText& text, FailureStep step) {
  std::optional<std::string> line = text.ReadLine();
  if (!line) EndedEarly(step);
  return std::move(*line);
}

// Entry k joins lines 2k-1 and 2k.
void ReadPathEntries(SuiteFiles& files, SuiteText& text) {
  for (int k = 1; k <= kPathEntryCount; ++k) {
    const std::string first = LineOrFail(text, FailureStep::ReadPathFile);
    files.paths[static_cast<std::size_t>(k)] = first + LineOrFail(text, FailureStep::ReadPathFile);
  }
}

// Most of the control file belongs to the suite's other programs: it is read
// past as items and lines, and only the six printer strings at its end kept.
void ReadControlStrings(SuiteFiles& files, SuiteText& text) {
  constexpr FailureStep step = FailureStep::ReadControlFile;
  auto skipItems = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (!text.ReadItem()) EndedEarly(step);
  };
  auto skipLines = [&](int n) {
    for (int i = 0; i < n; ++i) LineOrFail(text, step);
  };
  skipItems(5);
  skipLines(12);
  for (int i = 0; i < 6; ++i) {
    skipItems(1);
    skipLines(1);
  }
  skipLines(32);
  for (int k = 1; k <= kControlStringCount; ++k)
    files.controlStrings[static_cast<std::size_t>(k)] = LineOrFail(text, step);
}

// "NN  text": the slot number at the start, the setting from the 5th character.
void ReadLetterSettings(SuiteFiles& files, SuiteText& text) {
  while (const std::optional<std::string> next = text.ReadLine()) {
    const std::string& line = *next;
    const double slot = RoundHalfEven(LeadingNumber(line));
    if (slot > kLastSettingSlot)
      throw Failure{FailureStep::ReadSettingsFile, dos_error::kSubscriptOutOfRange};
    if (slot >= 1) files.letterSettings[static_cast<std::size_t>(slot)] = line.size() > 4 ? line.substr(4) : "";
  }
}

// The values a suite file that is missing or cannot be read stands for.
void ApplyFallback(SuiteFiles& files, FailureStep step) {
  switch (step) {
    case FailureStep::ReadPathFile:
      for (int k = 1; k <= kPathEntryCount; ++k) files.paths[static_cast<std::size_t>(k)].clear();
      break;
    case FailureStep::ReadControlFile: {
      static const char* kFallback[kControlStringCount + 1] = {"", "1", "15", "27:64", "12", "27:69", "N"};
      for (int k = 1; k <= kControlStringCount; ++k) files.controlStrings[static_cast<std::size_t>(k)] = kFallback[k];
      break;
    }
    case FailureStep::ReadSettingsFile:
      files.letterSettings[23] = "Dear";
      break;
    default:
      break;
  }
}

// Which character sets a suite file may come in.
enum class SuiteCharsets {
  Cp437,         // the suite's own: bytes as stored
  Utf8OrCp437,   // also UTF-8, as Linux tools write it
};

// The bytes of a suite file as the reader takes them: UTF-8 text (valid
// throughout, with a character of more than a byte) in code page 437, with
// look-alikes for what it lacks; anything else as stored.
std::unique_ptr<platform::File> SuiteTextFile(std::unique_ptr<platform::File> file, SuiteCharsets charsets) {
  if (charsets == SuiteCharsets::Cp437) return file;
  std::string bytes;
  TextBytes source(*file, kTextFileByteLimit);
  source.TakeText(bytes, kTextFileByteLimit);
  for (int c; (c = source.Get()) >= 0;) {  // a line end, then the next record's text
    bytes += static_cast<char>(c);
    source.TakeText(bytes, kTextFileByteLimit);
  }
  const platform::cp437::Utf8Scan scan = platform::cp437::ScanUtf8(bytes);
  if (scan.valid && scan.multiByte) bytes = platform::cp437::Utf8ToCp437(bytes).text;
  return std::make_unique<TextInMemory>(std::move(bytes));
}

// Reads one suite file; a failure anywhere gives the file's fallbacks.
void ReadSuiteFile(platform::Files& disk, SuiteFiles& files, FailureStep step, const std::string& name,
                   SuiteCharsets charsets, void (*reader)(SuiteFiles&, SuiteText&)) {
  try {
    WithStep(step, [&] {
      auto file = SuiteTextFile(disk.OpenForReading(name), charsets);
      SuiteText text(*file);
      reader(files, text);
    });
  } catch (const Failure& failure) {
    ApplyFallback(files, failure.failureStep);
  }
}

}  // namespace

SuiteFiles ReadSuiteFiles(platform::Files& disk) {
  SuiteFiles files;
  ReadSuiteFile(disk, files, FailureStep::ReadPathFile, "ORDEFILE.DAT", SuiteCharsets::Utf8OrCp437, ReadPathEntries);
  ReadSuiteFile(disk, files, FailureStep::ReadControlFile, files.paths[1] + "ORDECNTR.DAT", SuiteCharsets::Cp437,
                ReadControlStrings);
  ReadSuiteFile(disk, files, FailureStep::ReadSettingsFile, files.paths[1] + "ORDESET.DAT", SuiteCharsets::Utf8OrCp437,
                ReadLetterSettings);
  return files;
}

SuiteConfig ConfigFrom(const SuiteFiles& files) {
  SuiteConfig config;
  config.suiteDirectory = files.paths[1];
  config.windowDirectory = files.paths[4];
  config.helpDirectory = files.paths[6];
  config.letterDirectory = files.paths[11];
  const auto& strings = files.controlStrings;
  config.printer = {strings[3], strings[4], strings[5], strings[6] == "Y"};
  const auto& slot = files.letterSettings;
  config.formLetter = {slot[1], slot[2], slot[3], slot[4], slot[16], slot[23]};
  return config;
}

}  // namespace quarlo
