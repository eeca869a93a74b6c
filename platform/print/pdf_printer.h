#pragma once
// Print runs that end up as a PDF: in a file, or handed to CUPS. The run's
// bytes are kept until Finish, then handed to the renderer program
// (quarlo-pdf), which reads them as ESC/P, lays them out and puts them on
// pages; the editor itself never loads cairo, pango or a font. A run
// destroyed without Finish (a failure in the middle) leaves nothing behind.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/print/page_layout.h"

namespace platform::print {

// Where QUARLO_PRINTER sends a run.
struct Destination {
  enum class Kind { kRaw, kCommand, kPdfFile, kCups };
  Kind kind;
  // The file or device, the command, the PDF path (maybe with %n) or the
  // CUPS queue ("" for CUPS' default).
  std::string target;
  bool operator==(const Destination&) const = default;
};

// "|command", "cups", "cups:QUEUE", "pdf:PATH", a path ending in ".pdf" (any
// case), else a file or device (its name as given; "" too).
Destination DestinationOf(const std::string& value);

// The path with each "%n" replaced by the run number.
std::string RunPath(const std::string& pattern, int run);

// Whether a PDF path gives each letter of a mail merge a file of its own:
// it holds %n or %{Field}.
bool NamesEachLetter(const std::string& pattern);
// The path of a merge's letter: %n its address's number, %{Field} that
// field's value (the name in any case; none: empty) made safe for a file
// name (SafeFileNamePart).
std::string LetterPath(const std::string& pattern, int number,
                       const std::vector<std::pair<std::string, std::string>>& fields);
// A value as a piece of one file name: no "/", "\\", control or shell
// wildcard characters (each becomes "_"), no leading dot, blank or dash, at
// most 80 bytes, never empty.
std::string SafeFileNamePart(const std::string& value);

// A run that becomes the PDF file at `pattern`: with "%n", the first run
// number whose file does not exist yet; without, the file is replaced when
// the run ends, keeping its mode, owner and links, or a FIFO or character
// device there gets the PDF as a stream, asking stopAsked while it waits.
// Throws HostError 68 (device unavailable, with the reason) when the file
// cannot be created or is something else (a directory, a socket), and at
// Finish when the renderer cannot be run or finds no font; 57 (device I/O
// error) when Finish cannot make or write the PDF. The report names the
// file by its absolute path.
std::unique_ptr<PrintRun> OpenPdfFilePrinter(const std::string& pattern, const std::string& title,
                                             const LayoutOptions& layout, const std::string& renderer,
                                             StopAsked stopAsked = nullptr, ProgressShown progressShown = nullptr);

// A run that Finish hands to CUPS as one PDF job titled `title`, through
// `lp` (the program name, looked up in PATH). CUPS' refusal is a HostError
// 25 (device fault) carrying the first line of what it said; no lp to run
// is 68.
//
// Both: stopAsked is asked a few times a second while the renderer (and lp)
// work; a yes kills them and fails the run with 25, leaving no file. A run
// over 16 MiB fails with 25, "too large for a PDF run". progressShown, when
// given, is told how far the renderer is whenever that changed, at most as
// often as stopAsked is asked (so not at all for a render quicker than
// that), and once shown, the last count at the end.
std::unique_ptr<PrintRun> OpenCupsPrinter(const std::string& queue, const std::string& title,
                                          const LayoutOptions& layout, const std::string& renderer,
                                          const std::string& lp = "lp", StopAsked stopAsked = nullptr,
                                          ProgressShown progressShown = nullptr);

// The raw bytes of a run to a file, a device or a command (printer_pipe.h),
// counted for the report.
std::unique_ptr<PrintRun> RawPrintRun(std::unique_ptr<File> printer, PrintReport::Where where,
                                      const std::string& target);

// The arguments that tell quarlo-pdf how to lay a run out, before its PAPER
// and TITLE: "--layout=NAME", "--letterhead", "--part=KIND:BEGIN:END" for
// each mark (KIND date, sender or customer).
std::vector<std::string> RendererArguments(const LayoutOptions& layout, const std::vector<PartMark>& marks);

// What RendererArguments said, and whether "--progress" asked for the
// progress lines; nothing for an argument it does not make.
struct RendererCall {
  LayoutOptions layout;
  std::vector<PartMark> marks;
  bool progress = false;
};
std::optional<RendererCall> ReadRendererArguments(const std::vector<std::string>& options, LayoutOptions layout);

// quarlo-pdf called with --progress says how far it is on descriptor 3, a
// line "DONE/PAGES\n" each time: 0/PAGES once the run is laid out, then one
// after each page drawn.
constexpr int kProgressDescriptor = 3;
std::string ProgressLine(const RenderProgress& progress);

// Reads those lines as the pipe gives them, in pieces. It keeps at most one
// short line; a line too long or not of that form is skipped.
class ProgressReader {
 public:
  // The last good line that bytes completed; nothing when none.
  std::optional<RenderProgress> Read(std::string_view bytes);

 private:
  std::string line_;
  bool skipping_ = false;  // in a line too long to be one
};

// CUPS' default destination, as `lpstat -d` (the program `lpstat`) names
// it; nothing when there is none or CUPS cannot say.
std::optional<std::string> DefaultCupsQueue(const std::string& lpstat = "lpstat");
// The queue in lpstat -d's answer ("system default destination: office").
std::optional<std::string> DefaultQueueIn(const std::string& lpstatOutput);

// The first line of lp's complaint, without the "lp: " and "Error - " that
// lp puts before CUPS' own words.
std::string CupsMessage(const std::string& lpErrors);

}  // namespace platform::print
