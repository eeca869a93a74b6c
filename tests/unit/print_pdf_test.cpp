// Print runs as PDF: the pages on the sheet (checked with poppler's tools),
// the PDF file printer and the CUPS printer (with a stand-in for lp), and
// how QUARLO_PRINTER names them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fcntl.h>

#include <array>
#include <chrono>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "tests/unit/host_error_of.h"
#include "platform/cp437.h"
#include "platform/print/escp_reader.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/pdf_render.h"

namespace print = platform::print;
using platform::HostError;
using platform::testing::ErrorOf;
namespace fs = std::filesystem;

namespace {

// Path of the real renderer program, set by a macro at build time. Tests that need a slow, failing
// or scripted renderer pass the path of a shell script in its place.
const std::string kRenderer = QUARLO_PDF_RENDERER;

// A fresh directory for one test, removed with everything in it when the object goes out of scope.
// A run declared after it is destroyed first, so an abandoned run still has its directory while it
// clears up. Pass it by reference, as FakeLp does, since the destructor of a copy would remove the
// directory too.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the name it chose over the six X's, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/quarlo-pdf-test.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { fs::remove_all(path_); }
  // Gives a string, not a path, so that the result can be joined straight into shell commands.
  // Those commands put it in single quotes, so a name must not hold one.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Lists whatever is in the directory, hidden files too, so a temporary piece left by a printer
  // shows up in the comparison.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
      names.push_back(entry.path().filename());
    // directory_iterator promises no order, so the names are sorted before tests compare them with
    // fixed lists.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a missing file
// shows up as a mismatch in the caller's comparison.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
  // The stream is a temporary, so the file is flushed and closed at the end of this statement.
  // That matters for the scripts, because Linux refuses to execute a file that is still open for
  // writing.
  std::ofstream(path, std::ios::binary) << bytes;
  // Sets the mode outright, whatever the umask was, and also when the file was there before.
  // Scripts need owner_all to be runnable.
  fs::permissions(path, perms);
}

// What a command prints on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives an empty string. The command's exit status is not looked at
  // either, so a tool that is not installed appears as missing text in the test that wanted it.
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}


// Encodes one code point below U+10000 in one to three bytes; there is no four-byte form. For
// example U+2588 takes the last branch: 0x2588 >> 12 is 2, giving E2, the middle six bits are
// 0x16, giving 96, and the low six are 0x08, giving 88.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A pdfinfo field, e.g. "Pages" or "Page size".
std::string InfoField(const std::string& pdf, const std::string& field) {
  // Looks for the line that starts with the field's name and a colon, then skips the blanks
  // pdfinfo pads with. For "Pages:   2" the search for the value starts at index 6, just past the
  // colon.
  std::istringstream info(Output("pdfinfo '" + pdf + "'"));
  for (std::string line; std::getline(info, line);)
    if (line.rfind(field + ":", 0) == 0)
      return line.substr(line.find_first_not_of(' ', field.size() + 1));
  // No such field, or no readable PDF: the empty string differs from the values the tests expect.
  return "";
}

// The fonts a PDF uses, one a line, sorted, without their subset tags.
std::string FontsOf(const std::string& pdf) {
  // pdffonts prints two heading lines, so the listing starts at the third. A subset tag is
  // capitals and a plus sign before the name; once it is cut off, sort -u folds several subsets of
  // one face into one line.
  return Output("pdffonts '" + pdf +
                "' | tail -n +3 | awk '{print $1}' | sed 's/^[A-Z]*+//' | sort -u");
}

// Builds a page with one style throughout. A page of mixed styles is put together by appending
// lines taken from other calls. An empty string still makes a line, which keeps the lines after it
// in their places.
print::Page PageOf(const std::vector<std::string>& lines, print::Style style = {}) {
  print::Page page;
  for (const std::string& text : lines) {
    page.lines.emplace_back();
    // char may be signed, so the cast to uint8_t is what keeps bytes 128 to 255 as their code page
    // 437 values.
    for (char c : text)
      page.lines.back().push_back(print::Cell{static_cast<std::uint8_t>(c), style});
  }
  return page;
}

// The pages on the dot-matrix grid.
print::PageLayout Grid(const std::vector<print::Page>& pages, print::PaperSize paper) {
  // The last field is the letterhead flag, off here: the grid tests measure from the grid's own
  // corner.
  return print::LayOut(pages, {paper, print::Layout::kGrid, false});
}

TEST(RenderPdf, EveryCodePage437GlyphComesBackAsTextInDejaVuSansMono) {
  TempDir t;
  // Bytes 1..255, 32 a line, each line starting at column 1.
  std::vector<std::string> lines;
  std::string expected;
  // Eight lines of 32 bytes. The first has only 31, because max(first, 1) skips byte 0.
  for (int first = 0; first < 256; first += 32) {
    std::string line, text;
    for (int b = std::max(first, 1); b < first + 32; ++b) {
      line += static_cast<char>(b);
      const char32_t c = platform::cp437::ToUnicode(static_cast<std::uint8_t>(b));
      // The no-break space is expected as a plain blank, and the sed below does the same to
      // pdftotext's output, so both sides agree. Byte 32 opens the second line and byte 255 closes
      // the last, which is where the trimming below matters.
      text += c == 0xA0 ? std::string(" ") : Utf8(c);
    }
    lines.push_back(line);
    // pdftotext leaves out the blanks at either end.
    expected += text.substr(text.find_first_not_of(' '),
                            text.find_last_not_of(' ') + 1 - text.find_first_not_of(' ')) +
                "\n";
  }
  WriteFile(t / "all.pdf", print::RenderPdf(Grid({PageOf(lines)}, print::PaperSize::kA4), "glyphs"));
  // -raw keeps the text in the order it was drawn, and -nopgbrk leaves out the form feed that
  // would otherwise follow the page and spoil the comparison.
  std::string text =
      Output("pdftotext -raw -nopgbrk '" + (t / "all.pdf") + "' - | sed 's/\\xc2\\xa0/ /g'");
  EXPECT_EQ(text, expected);
  // No glyph was taken from another font.
  EXPECT_EQ(FontsOf(t / "all.pdf"), "DejaVuSansMono\n");
}

TEST(RenderPdf, TheGridIsTenCharactersAndSixLinesAnInchCentredOnTheSheet) {
  struct Case {
    print::PaperSize paper;
    const char* size;
    // The top left corner of the grid, in points from the sheet's corner.
    double left, top;
  };
  // Ten characters an inch is 7.2 points a column and six lines an inch is 12 points a line, so 80
  // columns by 66 lines take 576 by 792 points. What is left over is halved: on A4 about 9.64
  // points at the left and 24.95 at the top, on Letter 18 and nothing.
  const Case cases[] = {
      {print::PaperSize::kA4, "595.276 x 841.89 pts (A4)", (595.276 - 576) / 2, (841.89 - 792) / 2},
      {print::PaperSize::kLetter, "612 x 792 pts (letter)", 18, 0},
  };
  TempDir t;
  for (const Case& c : cases) {
    // "A" at column 1 of line 1, "B" at column 41 of line 11, "C" at column 80 of line 66.
    std::vector<std::string> lines(66);
    lines[0] = "A";
    lines[10] = std::string(40, ' ') + "B";
    lines[65] = std::string(79, ' ') + "C";
    // The second page only has to exist for the page count; the boxes are read from the first page
    // alone.
    WriteFile(t / "grid.pdf", print::RenderPdf(Grid({PageOf(lines), PageOf({"2"})}, c.paper), "grid"));
    EXPECT_EQ(InfoField(t / "grid.pdf", "Pages"), "2");
    EXPECT_EQ(InfoField(t / "grid.pdf", "Page size"), c.size);
    EXPECT_EQ(InfoField(t / "grid.pdf", "Title"), "grid");
    // Each word's box: its left edge on the column, its bottom in the line.
    const std::string boxes = Output("pdftotext -bbox -f 1 -l 1 '" + (t / "grid.pdf") + "' -");
    // Captures the left edge, the top, the bottom and a word of exactly one character. The top may
    // be negative, since a glyph's box can reach above a grid that starts at the sheet's very
    // edge, as it does on Letter.
    const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"[0-9.]+\" "
        "yMax=\"([0-9.]+)\">(.)</word>");
    int found = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it) {
      // Zero-based column and line of the letter found; whatever is neither A nor B is taken as C.
      const int column = (*it)[4] == "A" ? 0 : (*it)[4] == "B" ? 40 : 79;
      const int line = (*it)[4] == "A" ? 0 : (*it)[4] == "B" ? 10 : 65;
      // On Letter, B in column 40 is expected at 18 + 7.2 * 40 = 306 points.
      EXPECT_NEAR(std::stod((*it)[1]), c.left + 7.2 * column, 0.3) << (*it)[4];
      EXPECT_GT(std::stod((*it)[3]), c.top + 12 * line + 9) << (*it)[4];
      EXPECT_LE(std::stod((*it)[3]), c.top + 12 * (line + 1)) << (*it)[4];
      ++found;
    }
    // Without this count a pattern that matched nothing would let the loop pass without a single
    // check.
    EXPECT_EQ(found, 3) << boxes;
  }
}

TEST(RenderPdf, ATitleThatIsNotUtf8StillGivesThePdf) {
  // quarlo-pdf's TITLE argument is any bytes; cairo refused the whole PDF
  // for a code page 437 letter name.
  TempDir t;
  // The literal is split after \x90 because a hex escape takes as many hex digits as follow, and
  // the F would become part of it.
  WriteFile(t / "named.pdf", print::RenderPdf(Grid({PageOf({"x"})}, print::PaperSize::kA4), "BR\x90" "F.LET"));
  EXPECT_EQ(InfoField(t / "named.pdf", "Pages"), "1");
  // 0x90 alone is a UTF-8 continuation byte with no lead byte, so it comes back as U+FFFD while
  // the letters around it stay.
  EXPECT_EQ(InfoField(t / "named.pdf", "Title"), "BR\uFFFDF.LET");
}

TEST(RenderPdf, StylesUseTheBoldAndObliqueFacesAndKeepTheGrid) {
  TempDir t;
  // The style's three flags are bold, underline and italic, in that order. Underline has no face
  // of its own, so "under" uses the regular one and five styled lines need only four faces.
  print::Page page = PageOf({"plain"});
  page.lines.push_back(PageOf({"bold"}, {true, false, false}).lines[0]);
  page.lines.push_back(PageOf({"italic"}, {false, false, true}).lines[0]);
  page.lines.push_back(PageOf({"under"}, {false, true, false}).lines[0]);
  page.lines.push_back(PageOf({"all"}, {true, true, true}).lines[0]);
  WriteFile(t / "styles.pdf", print::RenderPdf(Grid({page}, print::PaperSize::kA4), "styles"));
  EXPECT_EQ(
      FontsOf(t / "styles.pdf"),
      "DejaVuSansMono\nDejaVuSansMono-Bold\nDejaVuSansMono-BoldOblique\nDejaVuSansMono-Oblique\n");
  EXPECT_EQ(Output("pdftotext -layout '" + (t / "styles.pdf") + "' - | head -5"),
            "plain\nbold\nitalic\nunder\nall\n");
}

TEST(PrinterDestination, QuarloPrinterValuesNameTheKindOfPrinter) {
  using Kind = print::Destination::Kind;
  // The leading bar is decided before the ending, so "|out.pdf" is a command. The "pdf:" prefix
  // makes any name a PDF file, and without it the ending does, in capitals too. "cups" counts only
  // alone or before a colon, and a bare "pdf" has neither prefix nor ending, so both "cupsfile"
  // and "pdf" are raw names.
  const std::pair<const char*, print::Destination> cases[] = {
      {"", {Kind::kRaw, ""}},
      {"/dev/usb/lp0", {Kind::kRaw, "/dev/usb/lp0"}},
      {"|lp -o raw", {Kind::kCommand, "lp -o raw"}},
      {"|out.pdf", {Kind::kCommand, "out.pdf"}},
      {"pdf:letters/run-%n.pdf", {Kind::kPdfFile, "letters/run-%n.pdf"}},
      {"pdf:plain-name", {Kind::kPdfFile, "plain-name"}},
      {"Letter.PDF", {Kind::kPdfFile, "Letter.PDF"}},
      {"cups", {Kind::kCups, ""}},
      {"cups:office", {Kind::kCups, "office"}},
      {"cupsfile", {Kind::kRaw, "cupsfile"}},
      {"pdf", {Kind::kRaw, "pdf"}},
  };
  for (const auto& [value, destination] : cases)
    EXPECT_EQ(print::DestinationOf(value), destination) << value;
  // Each %n in the name gets the number, while a percent sign that no n follows stays as it is.
  EXPECT_EQ(print::RunPath("a%n-%n.pdf", 12), "a12-12.pdf");
  EXPECT_EQ(print::RunPath("100%.pdf", 3), "100%.pdf");
  EXPECT_EQ(print::PaperNamed("Letter"), print::PaperSize::kLetter);
  EXPECT_EQ(print::PaperNamed("a4"), print::PaperSize::kA4);
  EXPECT_EQ(print::PaperNamed(""), print::PaperSize::kA4);
}

// Sends a whole run. Finish is what completes it; a run destroyed without that call counts as
// abandoned. Errors from either call pass through to the caller, where ErrorOf picks them up.
void PrintRun(const std::unique_ptr<platform::PrintRun>& run, const std::string& bytes) {
  run->Write(bytes);
  run->Finish();
}

TEST(PdfFilePrinter, RunNumbersTakeTheFirstFreeNumberAndPlainNamesAreReplaced) {
  TempDir t;
  // Number 2 is taken beforehand, so the three runs must get 1, 3 and 4, and the file already
  // there must keep its content.
  WriteFile(t / "run-2.pdf", "someone else's");
  for (const char* text : {"first", "second", "third"})
    PrintRun(print::OpenPdfFilePrinter(t / "run-%n.pdf", "numbered", {print::PaperSize::kA4}, kRenderer), text);
  EXPECT_EQ(t.Names(),
            (std::vector<std::string>{"run-1.pdf", "run-2.pdf", "run-3.pdf", "run-4.pdf"}));
  EXPECT_EQ(ReadFile(t / "run-2.pdf"), "someone else's");
  EXPECT_EQ(Output("pdftotext '" + (t / "run-4.pdf") + "' - | head -1"), "third\n");

  // A name without %n is used again by each run, so the second text replaces the first.
  for (const char* text : {"old", "new"})
    PrintRun(print::OpenPdfFilePrinter(t / "letter.pdf", "plain", {print::PaperSize::kLetter}, kRenderer), text);
  EXPECT_EQ(Output("pdftotext '" + (t / "letter.pdf") + "' - | head -1"), "new\n");
  EXPECT_EQ(InfoField(t / "letter.pdf", "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(t.Names().size(), 5u);  // no pieces left beside it
}

TEST(PdfFilePrinter, AnAbandonedRunLeavesTheOldFileAndNoPieces) {
  TempDir t;
  PrintRun(print::OpenPdfFilePrinter(t / "letter.pdf", "kept", {print::PaperSize::kA4}, kRenderer), "kept");
  {
    // No Finish here: the end of this block destroys the run after it has taken some bytes, which
    // must leave the finished letter.pdf untouched.
    auto run = print::OpenPdfFilePrinter(t / "letter.pdf", "lost", {print::PaperSize::kA4}, kRenderer);
    run->Write("lost");
  }
  { print::OpenPdfFilePrinter(t / "n-%n.pdf", "lost", {print::PaperSize::kA4}, kRenderer)->Write("lost"); }
  // The numbered run in the block above was dropped as well, so no n-1.pdf may remain, not even an
  // empty one holding the number.
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"letter.pdf"}));
  EXPECT_EQ(Output("pdftotext '" + (t / "letter.pdf") + "' - | head -1"), "kept\n");
}

TEST(PdfFilePrinter, AFileThatCannotBeMadeIsAnUnavailableDevice) {
  TempDir t;
  // Nothing is written in this test, so the error has to come from opening the printer, before the
  // caller has sent any bytes.
  for (const std::string& path : {t / "missing/dir/a.pdf", t / "missing/%n.pdf", std::string("")})
    EXPECT_EQ(ErrorOf([&] { print::OpenPdfFilePrinter(path, "x", {print::PaperSize::kA4}, kRenderer); }).code,
              68)
        << path;
}

TEST(PdfFilePrinter, AFifoOrDeviceGetsTheStreamAndAnythingElseNotAFileIsRefusedWithItsReason) {
  TempDir t;
  // A FIFO with a reader gets the PDF; the FIFO stays.
  ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
  // O_NONBLOCK lets the read end open at once. A blocking open would wait for a writer, and the
  // writer only comes later in this same thread.
  const int readEnd = open((t / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  std::atomic<bool> done{false};
  std::string got;
  std::thread reader([&] {
    char buffer[4096];
    for (;;) {
      // read gives 0 whenever nobody has the FIFO open for writing, which is also so before the
      // printer opens it, so 0 ends the loop only once done is set. With a writer but no bytes yet
      // it gives -1, and the thread sleeps a millisecond and tries again.
      const ssize_t n = read(readEnd, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 && done) break;
      else usleep(1000);
    }
  });
  PrintRun(print::OpenPdfFilePrinter(t / "fifo", "stream", {print::PaperSize::kA4}, kRenderer), "streamed");
  // Set only after the run has finished. Bytes still in the pipe are read before read returns 0,
  // so none of the PDF is lost.
  done = true;
  // got belongs to the reader thread until this join; reading it earlier would be a data race.
  reader.join();
  // Closing the last read end is also what sets up the next check, which needs a FIFO without a
  // reader.
  close(readEnd);
  EXPECT_TRUE(fs::is_fifo(t / "fifo"));
  WriteFile(t / "got.pdf", got);
  EXPECT_EQ(Output("pdftotext '" + (t / "got.pdf") + "' - | head -1"), "streamed\n");
  fs::remove(t / "got.pdf");
  // Without a reader it fails at once, as a raw printer does.
  EXPECT_EQ(ErrorOf([&] { print::OpenPdfFilePrinter(t / "fifo", "x", {print::PaperSize::kA4}, kRenderer); }).code, 68);

  // A device node made here (a null device) stays a device.
  if (mknod((t / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    // Reached only where mknod was allowed, which usually takes root; elsewhere the device part is
    // passed over without failing.
    PrintRun(print::OpenPdfFilePrinter(t / "device", "x", {print::PaperSize::kA4}, kRenderer), "gone");
    EXPECT_TRUE(fs::is_character_file(t / "device"));
  }

  fs::create_directory(t / "dir.pdf");
  const HostError e = ErrorOf([&] { print::OpenPdfFilePrinter(t / "dir.pdf", "x", {print::PaperSize::kA4}, kRenderer); });
  EXPECT_EQ(e.code, 68);
  // The code is the same 68 as for other files that cannot be made, so the message is what tells
  // the user the reason.
  EXPECT_NE(e.message.find("is a directory"), std::string::npos) << e.message;
  EXPECT_TRUE(fs::is_directory(t / "dir.pdf"));
}

TEST(PdfFilePrinter, APlainNameThroughASymlinkKeepsTheLinkAndTheFilesMode) {
  TempDir t;
  WriteFile(t / "real.pdf", "old");
  // 0640 differs from the 0600 that WriteFile sets, so the check below sees whether the mode of
  // the existing file was carried over.
  fs::permissions(t / "real.pdf", fs::perms(0640));
  // The link's target is relative and so resolves in the link's own directory, not in the
  // directory the test runs in.
  fs::create_symlink("real.pdf", t / "link.pdf");
  PrintRun(print::OpenPdfFilePrinter(t / "link.pdf", "x", {print::PaperSize::kA4}, kRenderer), "new");
  EXPECT_TRUE(fs::is_symlink(t / "link.pdf"));
  // status follows links and symlink_status does not; here the name is the real file's, so its own
  // mode is read.
  EXPECT_EQ(fs::status(t / "real.pdf").permissions(), fs::perms(0640));
  EXPECT_EQ(Output("pdftotext '" + (t / "real.pdf") + "' - | head -1"), "new\n");
}

TEST(PdfFilePrinter, EscStopsARendererAtWorkAndLeavesNoFile) {
  TempDir t;
  const std::string renderer = t / "renderer";
  // A renderer that takes its time, and a child of its own that would too.
  WriteFile(renderer, "#!/bin/sh\ncat >/dev/null; sleep 30 & sleep 30\n", fs::perms::owner_all);
  int asked = 0;
  // Says no twice and yes from the third time on, so the run is stopped while the renderer is
  // already at work and not before it starts.
  const auto stop = [&asked] { return ++asked >= 3; };
  for (const std::string& path : {t / "numbered-%n.pdf", t / "plain.pdf"}) {
    const auto started = std::chrono::steady_clock::now();
    const HostError e = ErrorOf(
        [&] { PrintRun(print::OpenPdfFilePrinter(path, "t", {print::PaperSize::kA4}, renderer, stop), "x"); });
    // Left alone, the script would take 30 seconds. Its background child inherits the script's
    // output, so waiting for the end of that output would also last 30 seconds unless the child is
    // stopped too.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << path;
    EXPECT_EQ(e.code, 25) << path;
    EXPECT_EQ(e.message, "the PDF run was stopped");
    // The counter is shared by both paths; without the reset the second run would be stopped at
    // its first question.
    asked = 0;
  }
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"renderer"}));
}

TEST(PdfFilePrinter, ARunOverItsLimitIsTooLargeForAPdfRunInWords) {
  TempDir t;
  auto run = print::OpenPdfFilePrinter(t / "big.pdf", "t", {print::PaperSize::kA4}, kRenderer);
  const std::string mebibyte(1u << 20, 'x');
  const HostError e = ErrorOf([&] {
    // Sixteen writes make exactly 16 MiB, which is not yet over the limit; the seventeenth goes
    // past it. Finish is never called, so the error has to come out of Write.
    for (int i = 0; i < 17; ++i) run->Write(mebibyte);
  });
  EXPECT_EQ(e.code, 25);
  EXPECT_EQ(e.message, "too large for a PDF run (over 16 MiB)");
}

TEST(PdfFilePrinter, TheRenderersFailureIsTheRunsWithItsReason) {
  TempDir t;
  struct Case {
    const char* script;  // the renderer's body; "" for no renderer at all
    int code;
    const char* message;
  };
  // A renderer that cannot be started is a 68. One that exits with a code hands on that code and
  // its standard error as the message. One killed by a signal has neither, and gets 57 and a
  // general message. The cat in the scripts takes in all the input before they fail, so their own
  // exit is what is tested.
  const Case cases[] = {
      {"", 68, "cannot run"},
      {"cat >/dev/null; echo 'no DejaVu Sans Mono' >&2; exit 68", 68, "no DejaVu Sans Mono"},
      {"cat >/dev/null; echo 'out of memory' >&2; exit 57", 57, "out of memory"},
      {"kill -9 $$", 57, "could not be made"},
  };
  for (const Case& c : cases) {
    const std::string renderer = t / "renderer";
    // Removing a file that is not there is no error, so this also works in the first round, where
    // no renderer exists and none is written.
    fs::remove(renderer);
    if (*c.script) WriteFile(renderer, std::string("#!/bin/sh\n") + c.script + "\n", fs::perms::owner_all);
    const HostError e = ErrorOf(
        [&] { PrintRun(print::OpenPdfFilePrinter(t / "out.pdf", "t", {print::PaperSize::kA4}, renderer), "x"); });
    EXPECT_EQ(e.code, c.code) << c.script;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
  }
  EXPECT_EQ(t.Names(), (std::vector<std::string>{"renderer"}));  // nothing left of the failed runs
}

// A stand-in for lp: notes its arguments and keeps its input, then says and
// ends as told.
std::string FakeLp(const TempDir& t, const std::string& say, int status) {
  const std::string script = t / "lp";
  // printf '%s\n' "$@" puts each argument on a line of its own, which shows where one ends and the
  // next begins. The text in say becomes printf's format inside single quotes, so a \\n in a C++
  // literal ends up as a line break, and say must hold no single quote or stray percent sign.
  WriteFile(script,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > '" +
                (t / "arguments") +
                "'\n"
                "cat > '" +
                (t / "job.pdf") +
                "'\n"
                "printf '" +
                say +
                "' >&2\n"
                "exit " +
                std::to_string(status) + "\n",
            fs::perms::owner_all);
  return script;
}

TEST(CupsPrinter, HandsThePdfToLpAsOneJobTitledWithTheLetter) {
  TempDir t;
  const std::string lp = FakeLp(t, "", 0);
  PrintRun(print::OpenCupsPrinter("office", "BRIEF.LET", {print::PaperSize::kA4}, kRenderer, lp),
           "\x1b@Dear Sir\r\n\x0c");
  EXPECT_EQ(ReadFile(t / "arguments"), "-d\noffice\n-t\nBRIEF.LET\n");
  // The form feed that ends the letter closes its page and does not start an empty second one.
  EXPECT_EQ(InfoField(t / "job.pdf", "Pages"), "1");
  EXPECT_EQ(Output("pdftotext '" + (t / "job.pdf") + "' - | head -1"), "Dear Sir\n");
  // "cups" alone: CUPS' default queue.
  PrintRun(print::OpenCupsPrinter("", "-odd title", {print::PaperSize::kA4}, kRenderer, lp), "x");
  // Without a queue there is no -d at all. The title begins with a dash but follows -t as one
  // argument, so it is taken as the title and not as options.
  EXPECT_EQ(ReadFile(t / "arguments"), "-t\n-odd title\n");
}

TEST(CupsPrinter, CupsRefusingTheJobIsADeviceFaultWithWhatCupsSaid) {
  TempDir t;
  struct Case {
    const char* said;
    int status;
    const char* message;
  };
  // lp's exit status, 1 or 2, does not change the code, which is 25 for a refused job. When lp
  // says nothing, the message still has to say that it failed.
  const Case cases[] = {
      {"lp: Error - The printer or class does not exist.\\nmore\\n", 1,
       "The printer or class does not exist."},
      {"lp: Error - scheduler not responding.\\n", 1, "scheduler not responding."},
      {"something else", 2, "something else"},
      {"", 1, "failed"},
  };
  for (const Case& c : cases) {
    const std::string lp = FakeLp(t, c.said, c.status);
    const HostError e = ErrorOf(
        [&] { PrintRun(print::OpenCupsPrinter("q", "t", {print::PaperSize::kA4}, kRenderer, lp), "x"); });
    EXPECT_EQ(e.code, 25) << c.said;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
  }
  const HostError missing = ErrorOf([&] {
    PrintRun(print::OpenCupsPrinter("q", "t", {print::PaperSize::kA4}, kRenderer, t / "no-lp-here"), "x");
  });
  // An lp that cannot be started is told apart from one that refuses: 68 instead of 25, with the
  // program's name in the message.
  EXPECT_EQ(missing.code, 68);
  EXPECT_NE(missing.message.find("no-lp-here"), std::string::npos) << missing.message;
}

TEST(CupsPrinter, TheRealLpRefusesAMissingQueue) {
  if (Output("command -v lp").empty()) GTEST_SKIP() << "lp is not installed (cups-client)";
  // With CUPS running or not, lp names the queue as missing; the message is
  // whatever it says here, in this locale.
  const HostError e = ErrorOf([&] {
    PrintRun(print::OpenCupsPrinter("quarlo-no-such-queue", "t", {print::PaperSize::kA4}, kRenderer), "x");
  });
  EXPECT_EQ(e.code, 25);
  // The expected text comes from running lp here with the same missing queue. lp complains on its
  // standard error and Output reads only standard output, hence the 2>&1.
  EXPECT_EQ(e.message, print::CupsMessage(Output("lp -d quarlo-no-such-queue /dev/null 2>&1")));
  EXPECT_FALSE(e.message.empty());
}

}  // namespace

namespace {

// Where each word of page `page` is, in millimetres from the top left.
struct WordBox {
  std::string word;
  double left, top;
};
std::vector<WordBox> WordsOf(const std::string& pdf, int page) {
  const std::string boxes =
      Output("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' -");
  // The word may be longer than one character here. Captures are the left edge, the top and the
  // text; the right and bottom edges are matched but not kept.
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>");
  std::vector<WordBox> words;
  // pdftotext gives points, 72 to the inch, and an inch is 25.4 mm, so 72 points become 25.4.
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({(*it)[3], std::stod((*it)[1]) * 25.4 / 72, std::stod((*it)[2]) * 25.4 / 72});
  return words;
}

// A form letter's run as the printing command sends it, with its parts.
void SendFormLetter(platform::PrintRun& run, int bodyLines) {
  using print::LinePart;
  run.Write("\x1b@ \r\n");
  run.WritePart(LinePart::kDate, "DATE OF LETTER\r\n");
  run.Write(" \r\n");
  // The blank before the number makes "Ann" a word of its own, so one "Ann" is found for each
  // sender line. The customer's number is joined on, so that "Customer0" names the first address
  // line.
  for (int i = 0; i < 5; ++i) run.WritePart(LinePart::kSender, "Ann Smith " + std::to_string(i) + "\r\n");
  run.Write(" \r\n");
  for (int i = 0; i < 5; ++i) run.WritePart(LinePart::kCustomer, "Customer" + std::to_string(i) + " Street\r\n");
  run.Write(" \r\n");
  run.WritePart(LinePart::kText, "Dear SALUTATION\r\n");  // text as any other
  run.Write(" \r\n");
  for (int i = 1; i <= bodyLines; ++i) {
    // The lines before the body number 17, so 43 body lines bring the first page to 60 before the
    // form feed. A body of 44 lines or more therefore always has a second page.
    if (i == 44) run.Write("\f");
    run.Write("Body" + std::to_string(i) + " " + std::string(70, 'x') + "\r\n");
  }
}

TEST(PdfFilePrinter, WindowLayoutPutsTheAddressInTheEnvelopeWindowAndNumbersLaterPages) {
  TempDir t;
  struct Case {
    print::PaperSize paper;
    double fieldLeft, fieldTop, fieldWidth, fieldHeight;  // mm
    double textLeft, textTop;
  };
  // The window field's left, top, width and height, then the text's left and top margins. Letter's
  // are inches turned into millimetres: 0.875 inch is 22.225 mm and 2 inches are 50.8 mm.
  const Case cases[] = {
      {print::PaperSize::kA4, 20, 45, 85, 45, 25, 20},
      {print::PaperSize::kLetter, 0.875 * 25.4, 2 * 25.4, 4 * 25.4, 1.125 * 25.4, 25.4, 25.4},
  };
  for (const Case& c : cases) {
    auto run = print::OpenPdfFilePrinter(t / "window.pdf", "w", {c.paper, print::Layout::kWindow, false}, kRenderer);
    SendFormLetter(*run, 60);
    const platform::PrintReport report = run->Finish();
    EXPECT_EQ(report.where, platform::PrintReport::Where::kPdfFile);
    EXPECT_EQ(report.target, t / "window.pdf");
    // The report's own count is held against what pdfinfo finds in the finished file.
    EXPECT_EQ(std::to_string(report.pages), InfoField(t / "window.pdf", "Pages"));
    int addressLines = 0, returnLineSenders = 0;
    for (const WordBox& w : WordsOf(t / "window.pdf", 1)) {
      if (w.word.rfind("Customer", 0) == 0) {
        ++addressLines;
        EXPECT_GE(w.left, c.fieldLeft);
        EXPECT_LE(w.left, c.fieldLeft + c.fieldWidth);
        EXPECT_GE(w.top, c.fieldTop);
        // The 4 mm stand for the height of the line, so that the whole word and not just its top
        // lies in the window.
        EXPECT_LE(w.top + 4, c.fieldTop + c.fieldHeight);
        // At the text's left margin, as the letter's own lines.
        if (w.word == "Customer0") {
          EXPECT_NEAR(w.left, c.textLeft, 0.1);
        }
      }
      if (w.word == "Ann" && w.top < c.fieldTop) {
        EXPECT_NEAR(w.left, c.textLeft, 0.1);
      }
      // Counts the senders in the top 17.7 mm of the field, on A4 from 45 to 62.7 mm. The sender's
      // own lines lie above the field and are checked just before this.
      if (w.word == "Ann" && w.top > c.fieldTop && w.top < c.fieldTop + 17.7) ++returnLineSenders;
      if (w.word == "DATE") {
        // The date comes before the address in the run but must be set below the window: lower
        // than 90 mm on A4 and 79.375 mm on Letter.
        EXPECT_GT(w.top, c.fieldTop + c.fieldHeight);
      }
    }
    EXPECT_EQ(addressLines, 5);
    // A4's return line: the sender's five lines in one, small, in the top of the field.
    EXPECT_EQ(returnLineSenders, c.paper == print::PaperSize::kA4 ? 5 : 0);
    const std::vector<WordBox> page2 = WordsOf(t / "window.pdf", 2);
    // The lines after this index four words, so the test has to stop here if the page has fewer.
    ASSERT_GE(page2.size(), 4u);
    // The page number is printed as "- 2 -", which pdftotext gives as three words. The fourth word
    // is then the first of the body, at the text's top left corner.
    EXPECT_EQ(page2[0].word + page2[1].word + page2[2].word, "-2-");
    EXPECT_NEAR(page2[3].left, c.textLeft, 0.1);
    EXPECT_NEAR(page2[3].top, c.textTop, 0.1);
  }
}

TEST(PdfFilePrinter, LetterLayoutStartsTheTextAtTheMarginsAndBelowALetterhead) {
  TempDir t;
  struct Case {
    print::PaperSize paper;
    bool letterhead;
    double left, top;  // mm
  };
  // A letterhead moves only the top: from 20 to 45 mm on A4, from 25.4 to 50.8 mm on Letter. The
  // left margin stays.
  const Case cases[] = {
      {print::PaperSize::kA4, false, 25, 20},
      {print::PaperSize::kA4, true, 25, 45},
      {print::PaperSize::kLetter, false, 25.4, 25.4},
      {print::PaperSize::kLetter, true, 25.4, 50.8},
  };
  for (const Case& c : cases) {
    auto run = print::OpenPdfFilePrinter(t / "letter.pdf", "l", {c.paper, print::Layout::kLetter, c.letterhead}, kRenderer);
    run->Write("First line\r\n");
    EXPECT_EQ(run->Finish().pages, 1);
    const std::vector<WordBox> words = WordsOf(t / "letter.pdf", 1);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].word, "First");
    EXPECT_NEAR(words[0].left, c.left, 0.1);
    EXPECT_NEAR(words[0].top, c.top, 0.1);
  }
}

// ---- How far the renderer is.

// A run of `pages` full pages, each line with its page's number.
std::string PagesRun(int pages) {
  std::string run = "\x1b@";
  for (int page = 1; page <= pages; ++page) {
    const std::string line = "Page " + std::to_string(page) + " " + std::string(70, 'x') + "\r\n";
    // Sixty lines and a form feed make one page, so a run of 200 rounds is counted as 200 pages.
    for (int i = 0; i < 60; ++i) run += line;
    run += "\x0c";
  }
  return run;
}

// A PDF without its date of making, which two runs never share.
std::string WithoutDate(const std::string& pdf) {
  // Everything from /CreationDate to its closing bracket is cut out; the rest is left as it is, so
  // two PDFs can be compared byte for byte.
  return std::regex_replace(pdf, std::regex(R"(/CreationDate \(D:[^)]*\))"), "");
}

TEST(RenderedRun, TheRendererSaysHowFarItIsWhileItWorksAndThePdfStaysTheSame) {
  TempDir t;
  // The run has to be long enough for the renderer to report at least twice, as the check on told
  // demands.
  constexpr int kPages = 200;
  const std::string lp = FakeLp(t, "", 0);
  struct Case {
    const char* name;
    // Opens the printer with the given progress callback. Holding the opening in a function lets
    // one loop test both printers.
    std::function<std::unique_ptr<platform::PrintRun>(platform::ProgressShown)> open;
    std::string pdf;  // where the PDF ends up
  };
  const Case cases[] = {
      {"pdf file",
       [&](platform::ProgressShown shown) {
         return print::OpenPdfFilePrinter(t / "told.pdf", "t", {print::PaperSize::kA4}, kRenderer, nullptr,
                                          std::move(shown));
       },
       t / "told.pdf"},
      {"cups",
       [&](platform::ProgressShown shown) {
         return print::OpenCupsPrinter("q", "t", {print::PaperSize::kA4}, kRenderer, lp, nullptr, std::move(shown));
       },
       t / "job.pdf"},
  };
  // The file to compare with, rendered without a progress callback but with the same title, paper
  // and text.
  PrintRun(print::OpenPdfFilePrinter(t / "plain.pdf", "t", {print::PaperSize::kA4}, kRenderer), PagesRun(kPages));
  for (const Case& c : cases) {
    std::vector<platform::RenderProgress> told;
    auto run = c.open([&told](const platform::RenderProgress& progress) { told.push_back(progress); });
    run->Write(PagesRun(kPages));
    EXPECT_EQ(run->Finish().pages, kPages) << c.name;
    // Told more than once, each time further, always of all the pages, last
    // when all are drawn.
    ASSERT_GE(told.size(), 2u) << c.name;
    // The counts must rise strictly, so a repeated report fails just as one that goes back does.
    for (std::size_t i = 0; i < told.size(); ++i) {
      EXPECT_EQ(told[i].pages, kPages) << c.name;
      if (i > 0) {
        EXPECT_GT(told[i].pagesDone, told[i - 1].pagesDone) << c.name;
      }
    }
    EXPECT_EQ(told.back(), (platform::RenderProgress{kPages, kPages})) << c.name;
    EXPECT_EQ(WithoutDate(ReadFile(c.pdf)), WithoutDate(ReadFile(t / "plain.pdf"))) << c.name;
  }
}

TEST(RenderedRun, OnlyWellFormedProgressLinesOnTheirOwnPipeCount) {
  TempDir t;
  const std::string renderer = t / "renderer";
  // A stand-in that notes how it was called, and says how far it is between
  // junk: a bad line, a count past the pages, a line of 100,000 digits, and
  // a line in two writes. Its standard error and output are its own.
  WriteFile(renderer,
            "#!/bin/sh\n"
            "printf '%s\\n' \"$@\" > '" + (t / "arguments") + "'\n"
            "cat >/dev/null\n"
            "printf '0/3\\n' >&3; sleep 0.2\n"
            "printf 'junk\\n5/3\\n' >&3\n"
            "head -c 100000 /dev/zero | tr '\\0' 7 >&3; printf '\\n' >&3\n"
            "printf '2/' >&3; sleep 0.2; printf '3\\n' >&3; sleep 0.2\n"
            "echo '1/3' >&2\n"
            "printf '%%PDF-1.5 stand-in'\n",
            fs::perms::owner_all);
  std::vector<platform::RenderProgress> told;
  auto run = print::OpenPdfFilePrinter(t / "out.pdf", "t", {print::PaperSize::kA4}, renderer, nullptr,
                                       [&told](const platform::RenderProgress& progress) { told.push_back(progress); });
  run->Write("x");
  EXPECT_EQ(run->Finish().pages, 3);  // as the renderer counted them
  // Of all that was sent, only 0/3 and 2/3 remain: 5/3 counts more pages than there are, the long
  // line of sevens is dropped whole, and 1/3 went to standard error. The pause inside "2/3" makes
  // it likely to arrive in two reads.
  EXPECT_EQ(told, (std::vector<platform::RenderProgress>{{0, 3}, {2, 3}}));
  // What the renderer writes to its standard output becomes the file as it is; the %% in the
  // script's printf stands for one percent sign.
  EXPECT_EQ(ReadFile(t / "out.pdf"), "%PDF-1.5 stand-in");
  // "--progress" and its line break are 11 characters, so this checks that it is the very first
  // argument.
  EXPECT_EQ(ReadFile(t / "arguments").substr(0, 11), "--progress\n");
  // Without anyone to tell, the renderer is not asked for progress.
  PrintRun(print::OpenPdfFilePrinter(t / "out.pdf", "t", {print::PaperSize::kA4}, renderer), "x");
  // The script overwrites its notes at each call, so this sees the second run's arguments only.
  EXPECT_EQ(ReadFile(t / "arguments").find("--progress"), std::string::npos);
}

TEST(ProgressReader, TakesTheLastGoodLineThatThePiecesComplete) {
  struct Case {
    std::vector<std::string> pieces;
    std::optional<platform::RenderProgress> last;  // the last that a piece completed
  };
  // 42 characters with the line break, well formed but for its length. One case cuts it after 30
  // characters, so the reader must remember across pieces that it is skipping a line.
  const std::string tooLong = std::string(20, '1') + "/" + std::string(20, '1') + "\n";
  // A count may have nine digits but not ten, must not pass the total, and takes no sign, blank or
  // carriage return. A line counts only once its line break has come.
  const Case cases[] = {
      {{"0/340\n"}, platform::RenderProgress{0, 340}},
      {{"1/340\n2/340\n"}, platform::RenderProgress{2, 340}},
      {{"1/340\n2/3"}, platform::RenderProgress{1, 340}},  // the second line not ended yet
      {{"2/3", "40\n"}, platform::RenderProgress{2, 340}},
      {{"2/3", "40"}, std::nullopt},
      {{"340/340\n"}, platform::RenderProgress{340, 340}},
      {{"341/340\n"}, std::nullopt},
      {{"/340\n", "1/\n", "a/3\n", "1/3x\n", "-1/3\n", "1 /3\n", "1/3\r\n", "1/2/3\n"}, std::nullopt},
      {{"1234567890/1234567890\n"}, std::nullopt},  // ten digits
      {{"123456789/123456789\n"}, platform::RenderProgress{123456789, 123456789}},
      {{tooLong + "4/5\n"}, platform::RenderProgress{4, 5}},
      {{tooLong.substr(0, 30), tooLong.substr(30) + "4/5\n"}, platform::RenderProgress{4, 5}},
      // A good line's tail after a line too long is not a good line.
      {{std::string(30, 'x') + "7/9\n"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new reader for each case, since it keeps an unfinished line from one Read to the next.
    print::ProgressReader reader;
    std::optional<platform::RenderProgress> last;
    for (const std::string& piece : c.pieces)
      if (const auto read = reader.Read(piece)) last = read;
    EXPECT_EQ(last, c.last) << ::testing::PrintToString(c.pieces);
  }
  EXPECT_EQ(print::ProgressLine({12, 340}), "12/340\n");
  EXPECT_EQ(print::ReadRendererArguments({"--progress", "--layout=grid"}, {})->progress, true);
  EXPECT_EQ(print::ReadRendererArguments({"--layout=grid"}, {})->progress, false);
}

TEST(QuarloPdfArguments, TheLayoutAndThePartsGoThereAndBack) {
  using print::LinePart;
  // A part and the positions in the run's bytes where it begins and ends. The marks are in rising
  // order, which the reader insists on.
  const std::vector<print::PartMark> marks{{LinePart::kDate, 3, 19}, {LinePart::kCustomer, 30, 200}};
  const std::vector<std::string> options =
      print::RendererArguments({print::PaperSize::kLetter, print::Layout::kWindow, true}, marks);
  // The paper is not among these options, so the caller hands it to the reader separately, as the
  // starting layout below.
  EXPECT_EQ(options, (std::vector<std::string>{"--layout=window", "--letterhead", "--part=date:3:19",
                                               "--part=customer:30:200"}));
  const auto call = print::ReadRendererArguments(options, {print::PaperSize::kLetter});
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->marks, marks);
  EXPECT_EQ(call->layout.layout, print::Layout::kWindow);
  EXPECT_TRUE(call->layout.letterhead);
  EXPECT_EQ(call->layout.paper, print::PaperSize::kLetter);
  // In turn: a part that may not be marked, an end before its beginning, no end, a beginning that
  // is no number, an unknown option, and a number too large. One bad option refuses the whole
  // call.
  for (const char* bad : {"--part=text:1:2", "--part=date:2:1", "--part=date:1", "--part=date:x:2", "--colour",
                          "--part=date:1:99999999999999"})
    EXPECT_FALSE(print::ReadRendererArguments({bad}, {}).has_value()) << bad;
  // Out of order: the reader takes the parts as the bytes come.
  EXPECT_FALSE(print::ReadRendererArguments({"--part=date:10:20", "--part=sender:5:8"}, {}).has_value());
}

TEST(DefaultCupsQueue, LpstatsDefaultDestinationOrNone) {
  EXPECT_EQ(print::DefaultQueueIn("system default destination: office\n"), "office");
  // This line holds the same words as the good one but no colon and name after them, so looking
  // for the words alone would not do.
  EXPECT_EQ(print::DefaultQueueIn("no system default destination\n"), std::nullopt);
  EXPECT_EQ(print::DefaultQueueIn(""), std::nullopt);
  TempDir t;
  // The script answers only when its first argument is -d, so the result also shows that it was
  // asked the right way.
  WriteFile(t / "lpstat", "#!/bin/sh\n[ \"$1\" = -d ] && echo 'system default destination: front-desk'\n",
            fs::perms::owner_all);
  EXPECT_EQ(print::DefaultCupsQueue(t / "lpstat"), "front-desk");
  WriteFile(t / "lpstat", "#!/bin/sh\necho 'lpstat: No destinations added.' >&2; exit 1\n", fs::perms::owner_all);
  EXPECT_EQ(print::DefaultCupsQueue(t / "lpstat"), std::nullopt);
  // An lpstat that cannot be run counts as having no default queue and is not an error.
  EXPECT_EQ(print::DefaultCupsQueue(t / "no-lpstat-here"), std::nullopt);
}

}  // namespace
