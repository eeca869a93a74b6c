/*
 * Draws laid-out pages into a PDF held in memory, one run of same-styled cells at a time.
 * RenderPdf opens a cairo surface whose output Append collects in a string, and LoadFont checks
 * the font and measures it once. For each placed text, FontFor scales that font to the text's
 * column width, RunsOf cuts the cells where the style changes, and DrawRun draws the visible runs.
 * One Pango layout serves both measuring and drawing, so each user first sets on it what it needs.
 * Failures leave as HostError, and the unique_ptrs release the cairo and Pango objects.
 */
#include "platform/print/pdf_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace platform::print {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";

template <auto Free>
struct Freer {
  // The pointer type is deduced at the call, so the same deleter also fits Object, which holds any
  // GObject as void* and is cast back where it is used.
  template <class T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Freer<cairo_destroy>>;
using FontOptions = std::unique_ptr<cairo_font_options_t, Freer<cairo_font_options_destroy>>;
using FontDescription = std::unique_ptr<PangoFontDescription, Freer<pango_font_description_free>>;
using AttributeList = std::unique_ptr<PangoAttrList, Freer<pango_attr_list_unref>>;
using Object = std::unique_ptr<void, Freer<g_object_unref>>;

// cairo calls this with each piece of the PDF, in order; closure is the string RenderPdf returns.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}


[[noreturn]] void Fail(const std::string& message) {
  throw HostError{dos_error::kDeviceIoError, message};
}

[[noreturn]] void NoFont() {
  throw HostError{dos_error::kDeviceUnavailable,
                  std::string(kFontFamily) + " is not installed (fonts-dejavu-core)"};
}

// Pango laying out text for the PDF: no hinting and unrounded positions, so
// characters sit exactly on their columns.
PangoContext* NewTextContext(cairo_t* cr) {
  // The caller owns the returned reference and must unref it; RenderPdf puts it in an Object.
  PangoContext* context = pango_cairo_create_context(cr);
  FontOptions options{cairo_font_options_create()};
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, FALSE);
  return context;
}

// The font, checked to be DejaVu Sans Mono (fontconfig would put another
// one in), and the width of ten of its characters at 12 points.
struct TextFont {
  FontDescription font;
  double tenColumnsAt12;
};

TextFont LoadFont(PangoContext* context, PangoLayout* layout) {
  FontDescription font{pango_font_description_new()};
  pango_font_description_set_family(font.get(), kFontFamily);
  // An absolute size is in the surface's own units, points for a PDF, so no screen resolution
  // enters the measurement.
  pango_font_description_set_absolute_size(font.get(), 12 * PANGO_SCALE);
  Object loaded{pango_context_load_font(context, font.get())};
  if (loaded == nullptr) NoFont();
  FontDescription found{pango_font_describe(static_cast<PangoFont*>(loaded.get()))};
  // The name belongs to `found`, so it is valid only while that description lives.
  const char* family = pango_font_description_get_family(found.get());
  if (family == nullptr || strcasecmp(family, kFontFamily) != 0) NoFont();
  pango_layout_set_font_description(layout, font.get());
  pango_layout_set_text(layout, "0123456789", -1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double tenColumns = static_cast<double>(logical.width) / PANGO_SCALE;
  // FontFor divides by this width, so zero must not get through.
  if (tenColumns <= 0) Fail("the font has no width");
  return {std::move(font), tenColumns};
}

// The font at the size whose characters are one column wide.
FontDescription FontFor(const TextFont& text, double columnWidth) {
  FontDescription font{pango_font_description_copy(text.font.get())};
  // Width grows in proportion to size. If ten characters took 72 points at size 12, a 6-point
  // column would need 12 * 10 * 6 / 72 = size 10.
  pango_font_description_set_absolute_size(font.get(), 12 * 10 * columnWidth / text.tenColumnsAt12 * PANGO_SCALE);
  return font;
}

// Cells of one style side by side, from `column`.
struct Run {
  int column;
  Style style;
  std::string text;  // UTF-8
  bool visible;
};

// Each run keeps its own start column, so its place does not depend on the width of the text
// before it. Four plain cells and then a bold one give runs at columns 0 and 4. An empty line
// gives no runs.
std::vector<Run> RunsOf(const Line& line) {
  std::vector<Run> runs;
  for (int column = 0; column < static_cast<int>(line.size()); ++column) {
    const Cell& cell = line[column];
    if (runs.empty() || !(runs.back().style == cell.style))
      runs.push_back(Run{column, cell.style, "", false});
    cp437::AppendUtf8(runs.back().text, cp437::ToUnicode(cell.character));
    // An underlined blank leaves a mark on paper, so it counts as visible; a run of plain blanks
    // can be skipped.
    runs.back().visible = runs.back().visible || cell.character != ' ' || cell.style.underline;
  }
  return runs;
}

void DrawRun(cairo_t* cr, PangoLayout* layout, const FontDescription& grid, const Run& run,
             double x, double baseline) {
  // A copy, because the other runs of the same text still use `grid` unchanged.
  FontDescription font{pango_font_description_copy(grid.get())};
  pango_font_description_set_weight(font.get(),
                                    run.style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font.get(),
                                   run.style.italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font.get());
  AttributeList attributes{pango_attr_list_new()};
  if (run.style.underline)
    pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  // Set even when the list is empty, or the underline of the previous run would stay on the shared
  // layout.
  pango_layout_set_attributes(layout, attributes.get());
  pango_layout_set_text(layout, run.text.data(), static_cast<int>(run.text.size()));
  // Pango draws from the layout's top left corner, so its baseline distance is taken off. With the
  // baseline at 100 and 9.5 points below the top, drawing starts at 90.5.
  cairo_move_to(cr, x,
                baseline - static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

std::string RenderPdf(const PageLayout& pages, const std::string& title, const std::function<void(int)>& pageDone) {
  const Sheet sheet = pages.sheet;
  // Declared before the surface so that it outlives it: when an exception unwinds, destroying the
  // surface can still write through Append.
  std::string pdf;
  Surface surface{cairo_pdf_surface_create_for_stream(Append, &pdf, sheet.width, sheet.height)};
  // cairo fails the whole PDF on a title that is not UTF-8.
  const std::unique_ptr<gchar, Freer<g_free>> validTitle{
      g_utf8_make_valid(title.data(), static_cast<gssize>(title.size()))};
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, validTitle.get());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "QUARLO");
  {
    // The inner block releases the context and Pango's objects before the surface is finished.
    Context cr{cairo_create(surface.get())};
    Object context{NewTextContext(cr.get())};
    Object layout{pango_layout_new(static_cast<PangoContext*>(context.get()))};
    auto* const textLayout = static_cast<PangoLayout*>(layout.get());
    const TextFont font = LoadFont(static_cast<PangoContext*>(context.get()), textLayout);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    int drawn = 0;
    for (const LaidPage& page : pages.pages) {
      for (const Placed& text : page.texts) {
        const FontDescription sized = FontFor(font, text.columnWidth);
        for (const Run& run : RunsOf(text.cells))
          if (run.visible)
            DrawRun(cr.get(), textLayout, sized, run, text.x + run.column * text.columnWidth, text.baseline);
      }
      cairo_show_page(cr.get());
      if (pageDone) pageDone(++drawn);
    }
    // A cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers all pages.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      Fail(cairo_status_to_string(cairo_status(cr.get())));
  }
  // Finishing writes the rest of the PDF through Append, so it must come before the status check
  // and the return.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    Fail(cairo_status_to_string(cairo_surface_status(surface.get())));
  return pdf;
}

}  // namespace platform::print
