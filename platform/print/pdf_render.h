#pragma once
// Puts the laid-out pages of a print run on paper as a PDF, in DejaVu Sans
// Mono (it has every glyph of code page 437), each character at the width
// its layout gives it. The text is real text, so a viewer can copy it and
// pdftotext gives it back.

#include <functional>
#include <string>

#include "platform/print/page_layout.h"

namespace platform::print {

// The PDF's bytes; `title` goes into its document information. Throws
// HostError: 68 (device unavailable) without DejaVu Sans Mono, 57 (device
// I/O error) when cairo cannot make the PDF. pageDone, when given, is told
// the number of pages drawn after each one.
std::string RenderPdf(const PageLayout& pages, const std::string& title,
                      const std::function<void(int)>& pageDone = nullptr);

}  // namespace platform::print
