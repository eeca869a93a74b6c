#pragma once
// Printing the letter in the editor or a stored letter, optionally as a form
// letter: the options dialogue on the row above the last, then one print run.

#include <optional>
#include <string>

#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/print_layout.h"

namespace quarlo {

enum class PrintSource {
  Letter,      // menu 2 P: the letter in the editor
  Stored,      // menu 2 S: a letter file, asked for
  FormLetter,  // menu 2 F: the letter between the form-letter blocks
};

// The options dialogue; nothing when it is given up with Esc.
std::optional<PrintOptions> AskPrintOptions(Screen& screen);
// Sends a section of a run; at a page end on single sheets it asks for the
// next sheet. False when the user gives up there; a fault of the layout is
// the run's failure once the bytes before it are sent.
bool SendSection(Screen& screen, platform::PrintRun& printer, const PrintSection& section, bool singleSheet);
// "Press [Enter] when next page ready, or [Esc] to abort": false for Esc.
bool AskNextSheet(Screen& screen);
// The question at the end of a raw run; F sends the page break.
void AskFormFeed(Screen& screen, platform::PrintRun& printer, const PrintLayout& layout);
// The PDF beside the letter: its name with ".pdf" for its extension;
// LETTER.pdf in the letter directory for a letter without a name.
std::string LetterPdfName(const SuiteConfig& suite, const std::string& letterName);

// letterName: the letter's file name, the run's title.
Next Print(Screen& screen, const Letter& letter, const View& view, const SuiteConfig& suite,
           const std::string& letterName, PrintSource source);
Next AskPageLength(Screen& screen, PrintSettings& print);  // menu 2 L

}  // namespace quarlo
