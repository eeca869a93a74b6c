#include "editor/files/suite_files.h"

#include <algorithm>
#include <cmath>

#include "editor/core/shared_ops.h"
#include "editor/files/failure.h"
#include "editor/files/record_reader.h"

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
  explicit SuiteText(platform::File& file) : file_(file) {}

  // The rest of the current line; false at the end of the file.
  bool ReadLine(std::string& out) {
    out.clear();
    if (Peek() < 0) return false;
    while (!AtLineEnd()) Keep(out, Get());
    EndLine();
    return true;
  }

  // An item: blanks before it are skipped; a quoted item runs to its closing
  // quote and may hold commas; otherwise it runs to the next comma or the end
  // of the line. The comma or line end after it is consumed. False at the end
  // of the file.
  bool ReadItem(std::string& out) {
    out.clear();
    if (Peek() < 0) return false;
    while (Peek() == ' ') Get();
    if (Peek() == '"') {
      Get();
      while (!AtLineEnd() && Peek() != '"') Keep(out, Get());
      if (Peek() == '"') Get();
      std::string dropped;
      ReadToComma(dropped);
    } else {
      ReadToComma(out);
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
    return true;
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
  int Peek() {
    if (ended_) return -1;
    if (at_ == size_) {
      size_ = bytesLeft_ == 0 ? 0 : file_.Read(buffer_, std::min<std::uint64_t>(sizeof buffer_, bytesLeft_));
      bytesLeft_ -= size_;
      at_ = 0;
      if (size_ == 0) ended_ = true;
    }
    if (!ended_ && buffer_[at_] == 0x1A) ended_ = true;
    return ended_ ? -1 : static_cast<unsigned char>(buffer_[at_]);
  }
  int Get() {
    const int c = Peek();
    if (c >= 0) ++at_;
    return c;
  }

  platform::File& file_;
  std::uint64_t bytesLeft_ = kTextFileByteLimit;
  char buffer_[512];
  std::size_t size_ = 0;
  std::size_t at_ = 0;
  bool ended_ = false;
};

[[noreturn]] void EndedEarly(FailureStep step) { throw Failure{step, dos_error::kInputPastEnd}; }

void ReadLineOrFail(SuiteText& text, std::string& out, FailureStep step) {
  if (!text.ReadLine(out)) EndedEarly(step);
}

// Entry k joins lines 2k-1 and 2k.
void ReadPathEntries(EditorState& s, SuiteText& text) {
  std::string first, second;
  for (int k = 1; k <= 11; ++k) {
    ReadLineOrFail(text, first, FailureStep::ReadPathFile);
    ReadLineOrFail(text, second, FailureStep::ReadPathFile);
    s.suitePaths[k] = first + second;
  }
}

// Most of the control file belongs to the suite's other programs: it is read
// past as items and lines, and only the six printer strings at its end kept.
void ReadControlStrings(EditorState& s, SuiteText& text) {
  constexpr FailureStep step = FailureStep::ReadControlFile;
  std::string skipped;
  auto skipItems = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (!text.ReadItem(skipped)) EndedEarly(step);
  };
  auto skipLines = [&](int n) {
    for (int i = 0; i < n; ++i) ReadLineOrFail(text, skipped, step);
  };
  skipItems(5);
  skipLines(12);
  for (int i = 0; i < 6; ++i) {
    skipItems(1);
    skipLines(1);
  }
  skipLines(32);
  for (int k = 1; k <= 6; ++k) ReadLineOrFail(text, s.printerControlStrings[k], step);
}

// "NN  text": the slot number at the start, the setting from the 5th character.
void ReadLetterSettings(EditorState& s, SuiteText& text) {
  std::string line;
  while (text.ReadLine(line)) {
    const double slot = std::nearbyint(LeadingNumber(line));
    if (slot > kLastSettingSlot)
      throw Failure{FailureStep::ReadSettingsFile, dos_error::kSubscriptOutOfRange};
    if (slot >= 1) s.letterSettings[static_cast<int>(slot)] = line.size() > 4 ? line.substr(4) : "";
  }
}

// Reads one suite file; a failure anywhere gives the file's fallbacks
// through the failure handler, which shows nothing for these steps.
void ReadSuiteFile(EditorState& s, FailureStep step, const std::string& name,
                   void (*reader)(EditorState&, SuiteText&)) {
  try {
    WithStep(step, [&] {
      auto file = s.host.OpenForReading(name);
      SuiteText text(*file);
      reader(s, text);
    });
  } catch (const Failure& failure) {
    RecoverFromFailure(s, failure);
  }
}

}  // namespace

void LoadSuiteFiles(EditorState& s) {
  ReadSuiteFile(s, FailureStep::ReadPathFile, "ORDEFILE.DAT", ReadPathEntries);
  ReadSuiteFile(s, FailureStep::ReadControlFile, s.suitePaths[1] + "ORDECNTR.DAT",
                ReadControlStrings);
  ReadSuiteFile(s, FailureStep::ReadSettingsFile, s.suitePaths[1] + "ORDESET.DAT",
                ReadLetterSettings);
}

void ApplySuiteFallback(EditorState& s, FailureStep step) {
  switch (step) {
    case FailureStep::ReadPathFile:
      for (int k = 1; k <= 11; ++k) s.suitePaths[k].clear();
      break;
    case FailureStep::ReadControlFile: {
      static const char* kFallback[7] = {"", "1", "15", "27:64", "12", "27:69", "N"};
      for (int k = 1; k <= 6; ++k) s.printerControlStrings[k] = kFallback[k];
      break;
    }
    case FailureStep::ReadSettingsFile:
      s.letterSettings[23] = "Dear";
      break;
    default:
      break;
  }
}

void SendControlString(EditorState& s, platform::File& printer, int n) {
  // Each colon-ended piece is one byte: "27:64" sends 27, 64; "" sends 0.
  std::string rest = s.printerControlStrings[n] + ":";
  for (auto colon = rest.find(':'); colon != std::string::npos; colon = rest.find(':')) {
    const double value = std::nearbyint(LeadingNumber(rest.substr(0, colon)));
    if (!(value >= 0 && value <= 255))
      throw Failure{FailureStep::SendControlString, dos_error::kIllegalFunctionCall};
    const char byte = static_cast<char>(static_cast<int>(value));
    printer.Write(&byte, 1);
    rest.erase(0, colon + 1);
  }
}
}  // namespace quarlo
