#pragma once
// The host services of the terminal front end that do not touch the screen:
// where the program and its data live, finding a suite program, and the
// printer. Kept apart from the screen code so tests can run them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/print/paper.h"
#include "platform/print/pdf_printer.h"

namespace platform::host {

// The directory of the running executable (from /proc/self/exe), without a
// trailing "/"; "" when it cannot be found.
std::string ExecutableDirectory();

// The directory holding QUARLO.WIN and QUARLO.DOC, ending in "/": the
// installed share directory when the executable is the installed one (it sits
// in installedBinDir, or a share/quarlo directory lies beside its directory),
// else the source tree's data directory.
std::string DataDirectory(const std::string& executableDir, const std::string& installedBinDir,
                          const std::string& installedDataDir, const std::string& sourceDataDir);

// The PDF renderer (quarlo-pdf): in installedLibexecDir when the executable
// is the installed one (it sits in installedBinDir), in ../libexec/quarlo
// beside its directory when there is one there, else beside the executable
// (a build tree).
std::string PdfRendererPath(const std::string& executableDir, const std::string& installedBinDir,
                            const std::string& installedLibexecDir);

// Any helper program of QUARLO's (quarlo-addresses) by its name, found as
// PdfRendererPath finds quarlo-pdf.
std::string HelperProgramPath(const std::string& name, const std::string& executableDir,
                              const std::string& installedBinDir, const std::string& installedLibexecDir);

// The path of a suite program: looked for in each directory in turn, first
// with the name as given, then in lower case; it must be an executable
// regular file. "" when there is none.
std::string FindProgram(const std::string& name, const std::vector<std::string>& directories);

// The directories of a PATH value, in order ("" entries mean ".").
std::vector<std::string> SplitPath(const char* path);

// QUARLO's configuration directory, without a trailing "/":
// $XDG_CONFIG_HOME/quarlo when that is an absolute path, else
// $HOME/.config/quarlo; "" when neither is set. Either may be null.
std::string ConfigDirectory(const char* xdgConfigHome, const char* home);

// QUARLO_ROWS: the screen's height that the user fixes, a whole number of
// rows (less than kMinScreenRows counts as that many, more than
// kMaxScreenRows as that many); 0, the whole terminal's height, when it is
// unset, empty or anything but digits.
int ScreenRowsSetting(const char* value);

// Where a run goes. `setting` is QUARLO_PRINTER's value: "|command", a file
// or device, "pdf:PATH", a PATH ending in ".pdf", "cups" or "cups:QUEUE"
// (print::DestinationOf). Unset or empty, runs go to CUPS' default queue
// when it has one (cupsDefault), else into the PDF beside the letter
// (letterPdf, a host path); when that file is there already, the first
// free "NAME-%n.pdf" instead, so no earlier print is lost.
print::Destination ChooseDestination(const std::optional<std::string>& setting,
                                     const std::optional<std::string>& cupsDefault, const std::string& letterPdf,
                                     bool letterPdfExists);

// Whether runs to this destination are laid out on pages (PDF, CUPS).
bool Rendered(const print::Destination& where);

// Opens one print run. A file or device is appended to, a command run by
// /bin/sh -c with the bytes on its standard input; both get the raw bytes
// and are watched while they make the run wait (platform/printer_pipe.h).
// PDF files and CUPS get the run laid out as `layout` says
// (print/pdf_printer.h), with `title` (the letter's name in code page 437)
// as its title ("QUARLO" when empty). Failures throw HostError: 68 (device
// unavailable) when it cannot be opened, 25 (device fault) when it cannot
// be started, its command fails (with the first line of its standard error
// as the message) or the user stops it, 57 (device I/O error) when a write
// fails. progressShown: how far a PDF or CUPS run's renderer is.
std::unique_ptr<PrintRun> OpenPrinter(const print::Destination& where, const std::string& title = "",
                                      const print::LayoutOptions& layout = {}, StopAsked stopAsked = nullptr,
                                      ProgressShown progressShown = nullptr);

}  // namespace platform::host
