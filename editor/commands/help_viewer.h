#pragma once
// The help pages, the quick-reference page and the status page from QUARLO.DOC.

#include "editor/commands/printing.h"
#include "editor/files/letter_files.h"
#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"

namespace quarlo {

constexpr int kHelpPageCount = 10;
constexpr int kSingleHelpRecord = 11;
constexpr int kStatusRecord = 12;
inline const std::string kHelpPrompt = "  Press <+> for next page <-> for previous page or <ESC> to exit Help";

enum class HelpView {
  Pages,    // menu 7 H: the ten pages with + - 0..9 Esc
  Summary,  // menu 7 F: the quick-reference page
  Status,   // menu 7 S: the status page with the letter's figures
};

// What the status page shows besides the letter.
struct StatusFigures {
  const FileFacts& file;
  const TypingModes& modes;
  const PrintSettings& print;
};

Next ShowHelp(Screen& screen, platform::Input& input, platform::Files& files, const SuiteConfig& suite,
              const Letter& letter, const StatusFigures& figures, HelpView view);

}  // namespace quarlo
