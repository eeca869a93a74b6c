/*
 * Finds the program's data and helpers, reads a few settings and opens print runs. The path
 * functions compare the running executable's directory with the installed one, and so tell an
 * installed copy from a build tree. ChooseDestination turns the printer setting into a
 * destination, which OpenPrinter opens as a command, a PDF file, a CUPS job or a plain device,
 * passing the renderer's path where pages are laid out.
 */
#include "platform/terminal/host_services.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "platform/file_names.h"
#include "platform/print/pdf_printer.h"
#include "platform/printer_pipe.h"

namespace platform::host {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Canonical(const std::string& path) {
  char buffer[PATH_MAX];
  // realpath fails for a path that does not exist; the path as given still lets two equal
  // spellings compare equal.
  if (realpath(path.c_str(), buffer) == nullptr) return path;
  return buffer;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  // readlink writes no terminating zero, so the length has to come from n.
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // An executable in the root directory keeps "/", since an empty string would read as not found.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DataDirectory(const std::string& executableDir, const std::string& installedBinDir,
                          const std::string& installedDataDir, const std::string& sourceDataDir) {
  if (!executableDir.empty()) {
    // Both sides are resolved first, so a symbolic link to the installed directory still counts as
    // installed.
    if (Canonical(executableDir) == Canonical(installedBinDir)) return WithSlash(installedDataDir);
    const std::string beside = executableDir + "/../share/quarlo";
    if (IsDirectory(beside)) return WithSlash(Canonical(beside));
  }
  return WithSlash(sourceDataDir);
}

std::string HelperProgramPath(const std::string& name, const std::string& executableDir,
                              const std::string& installedBinDir, const std::string& installedLibexecDir) {
  const std::string program = "/" + name;
  if (!executableDir.empty() && Canonical(executableDir) == Canonical(installedBinDir))
    return installedLibexecDir + program;
  const std::string beside = executableDir + "/../libexec/quarlo" + program;
  // The test is for this one program, not for the directory, so a helper absent there is still
  // looked for beside the executable.
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return executableDir + program;
}

std::string PdfRendererPath(const std::string& executableDir, const std::string& installedBinDir,
                            const std::string& installedLibexecDir) {
  return HelperProgramPath("quarlo-pdf", executableDir, installedBinDir, installedLibexecDir);
}

std::string ConfigDirectory(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/quarlo";
  if (home && *home) return std::string(home) + "/.config/quarlo";
  return "";
}

std::string FindProgram(const std::string& name, const std::vector<std::string>& directories) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& dir : directories) {
    // Both spellings are tried in one directory before the next, so directory order outranks case:
    // FOO in /a and /b is tried as /a/FOO, /a/foo, /b/FOO, /b/foo.
    for (const std::string& candidate : {name, lower}) {
      const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + candidate;
      struct stat st;
      // A directory can pass the X_OK test as well, hence the check for a regular file.
      if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0)
        return path;
    }
  }
  return "";
}

std::vector<std::string> SplitPath(const char* path) {
  std::vector<std::string> dirs;
  if (path == nullptr) return dirs;
  std::string all = path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = all.find(':', start);
    std::string dir = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // "a::b" gives a, "." and b, and an empty value gives just "."; a null one gives no
    // directories.
    dirs.push_back(dir.empty() ? "." : dir);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return dirs;
}

print::Destination ChooseDestination(const std::optional<std::string>& setting,
                                     const std::optional<std::string>& cupsDefault, const std::string& letterPdf,
                                     bool letterPdfExists) {
  using Kind = print::Destination::Kind;
  if (setting && !setting->empty()) return print::DestinationOf(*setting);
  if (cupsDefault) return {Kind::kCups, *cupsDefault};
  if (!letterPdfExists) return {Kind::kPdfFile, letterPdf};
  const std::size_t dot = letterPdf.rfind('.'), slash = letterPdf.rfind('/');
  // A dot counts only in the file name: /a.b/letter becomes /a.b/letter-%n, while /a.b/letter.pdf
  // becomes /a.b/letter-%n.pdf.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return {Kind::kPdfFile, hasExtension ? letterPdf.substr(0, dot) + "-%n" + letterPdf.substr(dot) : letterPdf + "-%n"};
}

bool Rendered(const print::Destination& where) {
  return where.kind == print::Destination::Kind::kPdfFile || where.kind == print::Destination::Kind::kCups;
}

std::unique_ptr<PrintRun> OpenPrinter(const print::Destination& where, const std::string& title,
                                      const print::LayoutOptions& layout, StopAsked stopAsked,
                                      ProgressShown progressShown) {
  // The editor's names are code page 437; a PDF's title and lp's job name are UTF-8.
  const std::string jobTitle = title.empty() ? std::string("QUARLO") : file_names::ToDisk(title);
  // A function, not a value, so the executable is looked up only for the destinations that need
  // the renderer.
  const auto renderer = [] {
    return PdfRendererPath(ExecutableDirectory(), QUARLO_INSTALLED_BIN_DIR, QUARLO_INSTALLED_LIBEXEC_DIR);
  };
  switch (where.kind) {
    case print::Destination::Kind::kCommand:
      // The shell takes a blank command as success, which would lose the print without a word.
      if (where.target.find_first_not_of(" \t") == std::string::npos)
        throw HostError{dos_error::kDeviceFault};
      return print::RawPrintRun(printer::OpenCommand(where.target, std::move(stopAsked)),
                                PrintReport::Where::kCommand, where.target);
    case print::Destination::Kind::kPdfFile:
      return print::OpenPdfFilePrinter(where.target, jobTitle, layout, renderer(), std::move(stopAsked),
                                       std::move(progressShown));
    case print::Destination::Kind::kCups:
      return print::OpenCupsPrinter(where.target, jobTitle, layout, renderer(), "lp", std::move(stopAsked),
                                    std::move(progressShown));
    case print::Destination::Kind::kRaw:
      break;
  }
  // Named in QUARLO_PRINTER as "" before: the DOS printer's file.
  const std::string device = where.target.empty() ? std::string("LPT1.PRN") : where.target;
  return print::RawPrintRun(printer::OpenDevice(device, std::move(stopAsked)), PrintReport::Where::kFile, device);
}

int ScreenRowsSetting(const char* value) {
  if (value == nullptr || *value == '\0') return 0;
  long rows = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    // Clamping at every digit keeps a long number from overflowing, while the loop goes on to turn
    // away a later character that is no digit.
    rows = std::min<long>(rows * 10 + (*c - '0'), kMaxScreenRows);
  }
  // "0" is a number like the others here and gives kMinScreenRows, unlike the 0 returned above.
  return std::max(static_cast<int>(rows), kMinScreenRows);
}

}  // namespace platform::host
