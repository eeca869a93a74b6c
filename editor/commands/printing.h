#pragma once
// Printing the letter in the editor or a stored letter, optionally as a form
// letter: the options dialogue on the row above the last, then one print run.

#include <functional>
#include <optional>
#include <string>

#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/print_layout.h"
#include "platform/print/page_layout.h"
#include "platform/printers.h"
#include "platform/programs.h"

namespace quarlo {

enum class PrintSource {
  Letter,      // menu 2 P: the letter in the editor
  Stored,      // menu 2 S: a letter file, asked for
  FormLetter,  // menu 2 F: the letter between the form-letter blocks
};

// Shows the run laid out as it will be printed, given the options chosen so far.
using PrintPreview = std::function<void(const PrintOptions&)>;

// The options dialogue; nothing when it is given up with Esc. V calls the
// preview when there is one (rendered destinations).
std::optional<PrintOptions> AskPrintOptions(Screen& screen, platform::Input& input,
                                            const PrintPreview& preview = nullptr);

// A run's pages in the text area, page 1 first, as a picture of
// characters; PgDn and PgUp turn them, Esc ends the preview.
void ShowPreview(Screen& screen, platform::Input& input, const platform::print::PageLayout& pages);

// The printer's name for the part of a form letter a line prints.
platform::print::LinePart LinePartOf(PrintPart part);

// A run's bytes and the parts of its form-letter lines, as they would be
// sent: what a preview lays out.
struct RunBytes {
  std::string bytes;
  std::vector<platform::print::PartMark> marks;
};
RunBytes BytesOf(const PrintSection& run);

// What the message row says after a run: "Printed 2 pages to
// /home/ann/BRIEF.pdf", "Printed 1 page to CUPS queue office", "Sent 3,214
// bytes to LPT1.PRN"; at most 79 characters.
std::string RunMessage(const platform::PrintReport& report);
// What the message row says while a PDF or CUPS run's pages are made:
// "Making the PDF: page 12 of 340 (Esc stops)", the page being drawn.
std::string RenderProgressText(const platform::RenderProgress& progress);
// Shows that over the message row; the cursor stays where it is.
void ShowRenderProgress(Screen& screen, const platform::RenderProgress& progress);
// Sends a section of a run; at a page end on single sheets it asks for the
// next sheet. False when the user gives up there; a fault of the layout is
// the run's failure once the bytes before it are sent.
bool SendSection(Screen& screen, platform::Input& input, platform::PrintRun& printer, const PrintSection& section,
                 bool singleSheet);
// "Press [Enter] when next page ready, or [Esc] to abort": false for Esc.
bool AskNextSheet(Screen& screen, platform::Input& input);
// The question at the end of a raw run; F sends the page break.
void AskFormFeed(Screen& screen, platform::Input& input, platform::PrintRun& printer, const PrintLayout& layout);
// The PDF beside the letter: its name with ".pdf" for its extension;
// LETTER.pdf in the letter directory for a letter without a name.
std::string LetterPdfName(const SuiteConfig& suite, const std::string& letterName);

// letterName: the letter's file name, the run's title.
// A run ends in editing with row 25 saying where it went until the next key.
Next Print(Screen& screen, platform::Input& input, platform::Clock& clock, platform::Files& files,
           platform::UserFiles& userFiles, platform::Printers& printers, platform::Programs& programs,
           const Letter& letter, View& view, TypingModes& modes, const SuiteConfig& suite,
           const std::string& letterName, PrintSource source);
Next AskPageLength(Screen& screen, platform::Input& input, PrintSettings& print);  // menu 2 L

}  // namespace quarlo
