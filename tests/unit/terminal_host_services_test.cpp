/*
 * Checks the services the terminal host gives the editor: finding programs, data, configuration
 * and the PDF renderer, writing and reading host files, choosing and driving a printer, and
 * reading the row setting. Tests that touch the disk build their own tree in a TempDir and look at
 * the files left there. Failures come as HostError, which ErrorOf turns into a number to compare.
 * A printer run goes from OpenPrinter through Write to Finish, and several tests depend on which
 * of these steps reports the error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos_files.h"
#include "platform/terminal/host_services.h"

namespace host = platform::host;
using platform::HostError;

namespace {

// Owns a directory of its own for one test. The destructor removes the whole tree, also when an
// ASSERT leaves the test early, so an object must not be copied: the first copy to go would delete
// the files of the other.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/quarlo-host-test.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string Make(const std::string& name, const std::string& content, mode_t mode) const {
    const std::string p = path_ + "/" + name;
    std::string dir = p.substr(0, p.rfind('/'));
    std::system(("mkdir -p '" + dir + "'").c_str());
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the mode changes and before a test reads the file.
    std::ofstream(p) << content;
    // Set explicitly, because the umask would otherwise take bits away and a new file would not be
    // executable.
    chmod(p.c_str(), mode);
    return p;
  }
  // Returns the bytes unchanged, line ends included. A file that cannot be opened reads as an
  // empty string, the same as an empty file.
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
};

// Gives the code of the HostError that f throws, or 0 when it returns normally. Other exceptions
// pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e.code;
  }
  return 0;
}

TEST(FindProgram, ExecutableDirectoryFirstThenPathUpperCaseBeforeLowerCase) {
  TempDir t;
  const std::string exe = t.path() + "/exe", p1 = t.path() + "/p1", p2 = t.path() + "/p2";
  t.Make("p1/orde", "#!/bin/sh\n", 0755);
  t.Make("p2/ORDE", "#!/bin/sh\n", 0755);
  // The exact name exists here but cannot be run, so the search must go on to the lower-case name
  // in the same directory.
  t.Make("exe/ORDE", "not executable", 0644);
  t.Make("exe/orde", "#!/bin/sh\n", 0755);
  // Per directory the exact name wins, but an earlier directory wins over case.
  EXPECT_EQ(host::FindProgram("ORDE", {exe, p1, p2}), exe + "/orde");
  EXPECT_EQ(host::FindProgram("ORDE", {p1, p2}), p1 + "/orde");
  EXPECT_EQ(host::FindProgram("ORDE", {p2, p1}), p2 + "/ORDE");
  t.Make("p1/ORDEVILL", "", 0755);
  mkdir((t.path() + "/p2/ordevill").c_str(), 0755);  // a directory is no program
  // p2 comes first but holds only the directory, so the search has to move on to p1.
  EXPECT_EQ(host::FindProgram("ORDEVILL", {p2, p1}), p1 + "/ORDEVILL");
  EXPECT_EQ(host::FindProgram("MISSING", {exe, p1, p2}), "");
}

TEST(FindProgram, PathSplitting) {
  // An empty element of PATH means the current directory, also at the end: the double colon and
  // the last colon each give a ".".
  EXPECT_EQ(host::SplitPath("/bin::/usr/bin:"), (std::vector<std::string>{"/bin", ".", "/usr/bin", "."}));
  EXPECT_TRUE(host::SplitPath(nullptr).empty());
}

TEST(DataDirectory, InstalledOrBesideTheExecutableElseTheSourceTree) {
  TempDir t;
  t.Make("prefix/bin/quarlo", "", 0755);
  t.Make("prefix/share/quarlo/QUARLO.WIN", "", 0644);
  t.Make("build/quarlo", "", 0755);
  const std::string bin = t.path() + "/prefix/bin";
  // The executable's directory equals the installed one, so the configured data directory is taken
  // and given its closing slash.
  EXPECT_EQ(host::DataDirectory(bin, bin, "/usr/share/quarlo", "/src/data"), "/usr/share/quarlo/");
  EXPECT_EQ(host::DataDirectory(bin, "/usr/bin", "/usr/share/quarlo", "/src/data"),
            t.path() + "/prefix/share/quarlo/");
  // Nothing lies in share/quarlo next to build, which leaves the source tree.
  EXPECT_EQ(host::DataDirectory(t.path() + "/build", "/usr/bin", "/usr/share/quarlo", "/src/data"),
            "/src/data/");
  // An unknown executable directory also leads to the source tree, and a slash already there is
  // not doubled.
  EXPECT_EQ(host::DataDirectory("", "/usr/bin", "/usr/share/quarlo", "/src/data/"), "/src/data/");
}

TEST(PdfRendererPath, InstalledOrBesideTheExecutableElseInTheBuildTree) {
  TempDir t;
  t.Make("prefix/bin/quarlo", "", 0755);
  t.Make("prefix/libexec/quarlo/quarlo-pdf", "", 0755);
  t.Make("build/quarlo", "", 0755);
  const std::string bin = t.path() + "/prefix/bin";
  const std::string libexec = "/usr/libexec/quarlo";
  EXPECT_EQ(host::PdfRendererPath(bin, bin, libexec), "/usr/libexec/quarlo/quarlo-pdf");
  // Unlike the data directory, this path keeps its "..".
  EXPECT_EQ(host::PdfRendererPath(bin, "/usr/bin", libexec), bin + "/../libexec/quarlo/quarlo-pdf");
  EXPECT_EQ(host::PdfRendererPath(t.path() + "/build", "/usr/bin", libexec), t.path() + "/build/quarlo-pdf");
}

TEST(ConfigDirectory, XdgConfigHomeWhenAbsoluteElseHome) {
  EXPECT_EQ(host::ConfigDirectory("/x/config", "/home/u"), "/x/config/quarlo");
  // The XDG rules call for an absolute path, so a relative one is ignored as if unset.
  EXPECT_EQ(host::ConfigDirectory("relative", "/home/u"), "/home/u/.config/quarlo");
  EXPECT_EQ(host::ConfigDirectory(nullptr, "/home/u"), "/home/u/.config/quarlo");
  // With neither variable usable the result is empty rather than a path from the root.
  EXPECT_EQ(host::ConfigDirectory("", nullptr), "");
}

TEST(HostFiles, WrittenWholeIntoNewDirectoriesAndReadBackBounded) {
  namespace files = platform::dos_files;
  TempDir t;
  const std::string path = t.path() + "/config/quarlo/words";
  files::WriteHostFile(path, "Quarlo\n");
  // The second write replaces the first; appending would leave "Quarlo" twice.
  files::WriteHostFile(path, "Quarlo\nOrdeville\n");
  EXPECT_EQ(t.Read("config/quarlo/words"), "Quarlo\nOrdeville\n");
  struct stat st {};
  ASSERT_EQ(stat((t.path() + "/config/quarlo").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Nothing is left beside it.
  EXPECT_EQ(std::system(("test $(ls -A '" + t.path() + "/config/quarlo' | wc -l) = 1").c_str()), 0);

  EXPECT_EQ(files::ReadHostFile(path, 100), "Quarlo\nOrdeville\n");
  // The limit cuts the content to its first 6 bytes and is not an error.
  EXPECT_EQ(files::ReadHostFile(path, 6), "Quarlo");
  EXPECT_EQ(files::ReadHostFile(t.path() + "/config", 100), std::nullopt);  // a directory
  EXPECT_EQ(files::ReadHostFile(t.path() + "/missing", 100), std::nullopt);
  t.Make("plain", "", 0644);
  // A plain file stands where the directory should be, so it can be neither entered nor created.
  EXPECT_EQ(ErrorOf([&] { files::WriteHostFile(t.path() + "/plain/words", "x"); }), dos_error::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files::WriteHostFile("", "x"); }), dos_error::kPathNotFound);
}

TEST(Printer, WithoutQuarloPrinterRunsGoToCupsDefaultElseThePdfBesideTheLetter) {
  using Kind = platform::print::Destination::Kind;
  struct Case {
    std::optional<std::string> setting, cupsDefault;
    bool pdfExists;
    platform::print::Destination expected;
  };
  const std::string pdf = "/home/ann/letters/BRIEF.pdf";
  // The setting is looked at first, then the CUPS default, then the PDF; an empty setting counts
  // as unset. The PDF name gets its %n only when the plain name is already taken.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false, {Kind::kPdfFile, pdf}},
      {std::string(""), std::nullopt, false, {Kind::kPdfFile, pdf}},
      {std::nullopt, std::nullopt, true, {Kind::kPdfFile, "/home/ann/letters/BRIEF-%n.pdf"}},
      {std::nullopt, std::string("office"), false, {Kind::kCups, "office"}},
      {std::string(""), std::string("office"), true, {Kind::kCups, "office"}},
      // A printer named in QUARLO_PRINTER is used, whatever CUPS says.
      {std::string("LPT1.PRN"), std::string("office"), false, {Kind::kRaw, "LPT1.PRN"}},
      {std::string("|lp -o raw"), std::nullopt, false, {Kind::kCommand, "lp -o raw"}},
      {std::string("cups:front"), std::string("office"), false, {Kind::kCups, "front"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::ChooseDestination(c.setting, c.cupsDefault, pdf, c.pdfExists), c.expected)
        << c.setting.value_or("(unset)") << " " << c.cupsDefault.value_or("(no CUPS default)");
  EXPECT_EQ(host::ChooseDestination(std::nullopt, std::nullopt, "/l/NOTE", true).target, "/l/NOTE-%n");
  // The dot belongs to the directory, so it must not be taken for the start of an extension: "-%n"
  // goes at the end of the name.
  EXPECT_EQ(host::ChooseDestination(std::nullopt, std::nullopt, "/l.d/NOTE", true).target, "/l.d/NOTE-%n");
  EXPECT_TRUE(host::Rendered(platform::print::DestinationOf("cups")));
  EXPECT_TRUE(host::Rendered(platform::print::DestinationOf("a.pdf")));
  EXPECT_FALSE(host::Rendered(platform::print::DestinationOf("LPT1.PRN")));
  EXPECT_FALSE(host::Rendered(platform::print::DestinationOf("|lp")));
}

TEST(Printer, RawRunsReportTheBytesSentAndWhere) {
  TempDir t;
  auto run = host::OpenPrinter(platform::print::DestinationOf(t.path() + "/lpt"));
  run->Write("abc");
  run->WritePart(platform::print::LinePart::kCustomer, "de\r\n");
  const platform::PrintReport report = run->Finish();
  EXPECT_EQ(report.where, platform::PrintReport::Where::kFile);
  EXPECT_EQ(report.target, t.path() + "/lpt");
  // 3 bytes from Write and 4 from WritePart, CR and LF included; naming the part adds nothing to a
  // raw run.
  EXPECT_EQ(report.bytes, 7u);
  EXPECT_EQ(t.Read("lpt"), "abcde\r\n");
}

TEST(Printer, AppendsToAFileOneRunAtATime) {
  TempDir t;
  const std::string file = t.path() + "/printer.out";
  for (const char* text : {"first\r\n", "second\r\n"}) {
    // The run is destroyed at the end of each pass, so the second one opens the file anew and must
    // not truncate it.
    auto run = host::OpenPrinter(platform::print::DestinationOf(file));
    run->Write(text);
    run->Finish();
  }
  EXPECT_EQ(t.Read("printer.out"), "first\r\nsecond\r\n");
}

TEST(Printer, DefaultsToLpt1InTheCurrentDirectory) {
  TempDir t;
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.path().c_str()), 0);
  {
    auto run = host::OpenPrinter(platform::print::DestinationOf(""));
    run->Write("x");
  }  // closed without Finish: the bytes are there all the same
  // The current directory belongs to the whole process, so it is put back before other tests run.
  EXPECT_EQ(chdir(old), 0);
  EXPECT_EQ(t.Read("LPT1.PRN"), "x");
}

TEST(Printer, CommandGetsTheBytesOnItsInput) {
  TempDir t;
  auto run = host::OpenPrinter(platform::print::DestinationOf("|cat > '" + t.path() + "/piped'"));
  // The literal is split because E is a hex digit and would be read as part of the escape.
  run->Write("\x1b" "E page\f");
  run->Finish();
  // The file is read straight after Finish, which therefore has to wait for the command to end.
  EXPECT_EQ(t.Read("piped"), "\x1b" "E page\f");
}

TEST(Printer, APdfRunIsTitledWithTheLettersNameInUtf8) {
  // The editor names letters in code page 437: 90h is É.
  TempDir t;
  auto run = host::OpenPrinter(platform::print::DestinationOf("pdf:" + t.path() + "/named.pdf"), "BR\x90" "F.LET");
  run->Write("x\r\n");
  run->Finish();
  FILE* info = popen(("pdfinfo '" + t.path() + "/named.pdf' | grep '^Title:'").c_str(), "r");
  // Zeroed so that a missing title line compares as an empty string.
  char line[256] = {};
  ASSERT_NE(info, nullptr);
  (void)!fgets(line, sizeof line, info);
  pclose(info);
  EXPECT_STREQ(line, "Title:           BR\u00C9F.LET\n");
}

TEST(Printer, Failures) {
  TempDir t;
  // Cannot be opened: no such directory.
  EXPECT_EQ(ErrorOf([&] { host::OpenPrinter(platform::print::DestinationOf(t.path() + "/missing/dir/lpt")); }), 68);
  // A device that refuses the bytes.
  EXPECT_EQ(ErrorOf([&] {
              // /dev/full can be opened but refuses every write. Finish is not called here, so
              // Write itself has to report the error and may not keep the byte in a buffer.
              auto run = host::OpenPrinter(platform::print::DestinationOf("/dev/full"));
              run->Write("x");
            }),
            57);
  // A command that fails is reported when the run is finished.
  EXPECT_EQ(ErrorOf([&] {
              // cat takes all the input first, so the write succeeds and only the exit status 3
              // tells of the failure.
              auto run = host::OpenPrinter(platform::print::DestinationOf("|cat >/dev/null; exit 3"));
              run->Write("x");
              run->Finish();
            }),
            25);
  // A command that stops reading: the write fails (EPIPE), the editor lives on.
  EXPECT_EQ(ErrorOf([&] {
              // By default SIGPIPE would end the test process before the write could return EPIPE.
              // The setting stays for the tests that follow.
              signal(SIGPIPE, SIG_IGN);
              auto run = host::OpenPrinter(platform::print::DestinationOf("|exit 0"));
              usleep(100000);
              // 1 MiB is more than a pipe holds by default, so the write cannot succeed just by
              // filling the buffer.
              const std::string page(1 << 20, 'x');
              run->Write(page);
            }),
            57);
  // A command of blanks only is refused on opening, before anything is written.
  EXPECT_EQ(ErrorOf([&] { host::OpenPrinter(platform::print::DestinationOf("|  ")); }), 25);
}

}  // namespace

namespace {

// QUARLO_ROWS: digits only; below 24 counts as 24, beyond the tallest
// screen as the tallest; anything else is the whole terminal (0).
TEST(ScreenRowsSetting, ANumberOfRowsOrTheWholeTerminal) {
  struct Case {
    const char* value;
    int rows;
  };
  // "0" is a number and rises to 24, while "-30" fails on its sign and gives 0. The twenty nines
  // exceed 64 bits, so the conversion must stop at the maximum instead of wrapping round.
  const Case cases[] = {
      {nullptr, 0}, {"", 0}, {"25", 25}, {"24", 24}, {"60", 60}, {"10", 24}, {"0", 24},
      {"99999999999999999999", platform::kMaxScreenRows}, {"25x", 0}, {" 25", 0}, {"-30", 0}, {"abc", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(host::ScreenRowsSetting(c.value), c.rows) << (c.value ? c.value : "unset");
}

}  // namespace
