#pragma once
// Puts the pages of a print run on paper as a PDF: 10 characters per inch,
// 6 lines per inch, the 80 x 66 grid centred on the sheet, in DejaVu Sans
// Mono (it has every glyph of code page 437). The text is real text, so a
// viewer can copy it and pdftotext gives it back.

#include <string>
#include <vector>

#include "platform/print/escp_reader.h"
#include "platform/print/paper.h"

namespace platform::print {

struct Sheet {
  double width;  // points
  double height;
};
Sheet SheetOf(PaperSize paper);

// The PDF's bytes; `title` goes into its document information. Throws
// HostError: 68 (device unavailable) without DejaVu Sans Mono, 57 (device
// I/O error) when cairo cannot make the PDF.
std::string RenderPdf(const std::vector<Page>& pages, PaperSize paper, const std::string& title);

}  // namespace platform::print
