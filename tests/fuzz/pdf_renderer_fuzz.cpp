// quarlo-pdf's input: a print run of any bytes, and a title of any bytes, put
// on paper. The answer is a whole PDF with one page for each page the run
// fills, or the renderer's own failure.
//
// Input format: the first byte picks the paper (bit 0: Letter, else A4),
// the layout (bits 1-2: letter, window, grid), a letterhead (bit 3) and
// whether the run's first and second thirds are marked as a form letter's
// sender and customer lines (bit 4); then the title up to the first NUL
// byte; the rest is the run.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/print/escp_reader.h"
#include "platform/print/pdf_render.h"

namespace print = platform::print;

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto paper = (data[0] & 1) ? print::PaperSize::kLetter : print::PaperSize::kA4;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string title(rest.substr(0, nul));
  const std::string_view run = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  const print::Layout kinds[] = {print::Layout::kLetter, print::Layout::kWindow, print::Layout::kGrid,
                                 print::Layout::kLetter};
  std::vector<print::PartMark> marks;
  if (data[0] & 16)
    marks = {{print::LinePart::kSender, 0, run.size() / 3}, {print::LinePart::kCustomer, run.size() / 3, 2 * run.size() / 3}};
  const print::PageLayout pages =
      print::LayOut(print::ReadEscP(run, marks), {paper, kinds[(data[0] >> 1) & 3], (data[0] & 8) != 0});
  std::string pdf;
  try {
    pdf = print::RenderPdf(pages, title);
  } catch (const platform::HostError&) {
    std::abort();  // the font is installed and cairo writes to memory: nothing may fail
  }
  if (pdf.rfind("%PDF-", 0) != 0 || pdf.find("%%EOF") == std::string::npos) std::abort();
  // Counted where no title can pose as a page object.
  if (title.find('/') == std::string::npos &&
      Count(pdf, "/Type /Page") - Count(pdf, "/Type /Pages") != pages.pages.size())
    std::abort();
  return 0;
}
