// quarlo-pdf: puts one print run on paper as a PDF. QUARLO starts it for each
// run to a PDF file or to CUPS, so that cairo, pango and the fonts are loaded
// only while a run is rendered, never in the editor.
//
//   quarlo-pdf [--progress] [--layout=letter|window|grid] [--letterhead]
//              [--part=date|sender|customer:BEGIN:END]... PAPER TITLE < run > pdf
//
// PAPER is "a4" or "letter"; the run is the printer's raw bytes (ESC/P); a
// part names the bytes BEGIN..END of the run that print a form letter's
// date, sender or customer lines, for the layout to place them. With
// --progress it says on descriptor 3 how many of the pages are drawn (a
// line "DONE/PAGES" each time), never waiting for the reader. The exit
// status is 0, or the DOS error of the failure (68 no font, 57 cairo
// failed) with its reason as one line on standard error; 2 for a wrong call.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/print/escp_reader.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/pdf_render.h"
#include "platform/unique_fd.h"

namespace {

// QUARLO never sends more; the bound only stops a runaway writer.
constexpr std::size_t kLongestRun = 16u << 20;

int Failed(int code, const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return code;
}

// One progress line to descriptor 3. A line is far shorter than a pipe's
// atomic write, so it goes whole or, when the pipe is full, not at all.
void SayProgress(const platform::RenderProgress& progress) {
  const std::string line = platform::print::ProgressLine(progress);
  [[maybe_unused]] const ssize_t n = write(platform::print::kProgressDescriptor, line.data(), line.size());
}

}  // namespace

int main(int argc, char** argv) {
  namespace print = platform::print;
  constexpr const char* kUsage =
      "usage: quarlo-pdf [--progress] [--layout=letter|window|grid] [--letterhead] [--part=KIND:BEGIN:END]... "
      "a4|letter TITLE < run > pdf";
  if (argc < 3) return Failed(2, kUsage);
  print::LayoutOptions defaults;
  defaults.paper = print::PaperNamed(argv[argc - 2]);
  const std::optional<print::RendererCall> call =
      print::ReadRendererArguments(std::vector<std::string>(argv + 1, argv + argc - 2), defaults);
  if (!call) return Failed(2, kUsage);
  // A reader gone shows as a failed write, not as a signal.
  signal(SIGPIPE, SIG_IGN);
  if (call->progress) {
    const int flags = fcntl(print::kProgressDescriptor, F_GETFL);
    if (flags < 0 || fcntl(print::kProgressDescriptor, F_SETFL, flags | O_NONBLOCK) != 0)
      return Failed(2, "--progress needs descriptor 3 open for writing");
  }
  std::string run;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(dos_error::kDeviceIoError, std::strerror(errno));
    if (n == 0) break;
    if (run.size() + static_cast<std::size_t>(n) > kLongestRun)
      return Failed(dos_error::kDeviceIoError, "the run is too long");
    run.append(buffer, static_cast<std::size_t>(n));
  }
  try {
    const print::PageLayout pages = print::LayOut(print::ReadEscP(run, call->marks), call->layout);
    const int count = static_cast<int>(pages.pages.size());
    std::function<void(int)> pageDone;
    if (call->progress) {
      SayProgress({0, count});
      pageDone = [count](int done) { SayProgress({done, count}); };
    }
    const std::string pdf = print::RenderPdf(pages, argv[argc - 1], pageDone);
    if (const int err = platform::WriteAll(STDOUT_FILENO, pdf); err != 0)
      return Failed(dos_error::kDeviceIoError, std::strerror(err));
  } catch (const platform::HostError& e) {
    return Failed(e.code, e.message.empty() ? "cannot make the PDF" : e.message);
  }
  return 0;
}
