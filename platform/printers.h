#pragma once
// The printer: where a run goes, and one run at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/print/page_layout.h"

namespace platform {

// Where a print run goes: raw bytes to a file, device or command, or pages
// laid out (PDF, CUPS) on the paper and in the layout the user chose.
struct PrinterSetup {
  bool rendered = false;
  // A mail merge sends each letter as a run of its own: to CUPS (a job
  // each) and to a PDF path holding %n or %{Field} (a file each).
  bool runPerLetter = false;
  print::LayoutOptions layout;  // rendered runs; its letterhead is the run's own
};

// One print run, as the printing command names it.
struct PrintJob {
  std::string title;      // the letter's name (a PDF's title, a CUPS job's name)
  std::string letterPdf;  // DOS name of the PDF beside the letter, where runs go by default
  bool letterhead = false;
  // A letter of a mail merge: its address's number (the %n of a PDF path)
  // and fields (the %{Field}, made safe for a file name); 0 otherwise.
  int letterNumber = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

// What a finished run did, for the message after it.
struct PrintReport {
  enum class Where { kPdfFile, kCups, kFile, kCommand };
  Where where;
  // The PDF's absolute path, the CUPS queue ("" for its default), the file
  // or device, the command; in code page 437, as the editor shows names.
  std::string target;
  int pages = 0;       // rendered runs
  std::uint64_t bytes = 0;  // raw runs
};

// How far the renderer of a PDF or CUPS run has come: pages drawn of the
// run's pages.
struct RenderProgress {
  int pagesDone = 0;
  int pages = 0;
  bool operator==(const RenderProgress&) const = default;
};
// Told, while a rendered run's pages are made, how far it is; it shows that
// and returns.
using ProgressShown = std::function<void(const RenderProgress&)>;

class PrintRun {
 public:
  virtual ~PrintRun() = default;
  virtual void Write(const std::string& bytes) = 0;
  // Bytes that print lines of a form letter's part (its date, sender or
  // customer lines), so that a layout can place them; raw runs send them as
  // any others.
  virtual void WritePart(print::LinePart part, const std::string& bytes) = 0;
  // Ends the run: when it returns, the destination has all of it.
  virtual PrintReport Finish() = 0;
};

class Printers {
 public:
  virtual ~Printers() = default;

  // ---- Printer. Where the next run would go.
  virtual PrinterSetup Printer() = 0;
  // One run. While a write or the end of the run has to wait for the
  // printer, the run asks stopAsked; when it says yes the printer is given
  // up and the write fails. While a rendered run's pages are made (in its
  // Finish), progressShown is told how far that is, before the asks.
  virtual std::unique_ptr<PrintRun> OpenPrinter(const PrintJob& job, StopAsked stopAsked,
                                                ProgressShown progressShown) = 0;
};

}  // namespace platform
