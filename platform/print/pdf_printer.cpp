#include "platform/print/pdf_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/print/escp_reader.h"
#include "platform/printer_pipe.h"
#include "platform/unique_fd.h"

namespace platform::print {
namespace {

// A letter's run is a few kilobytes; this only stops a runaway one.
constexpr std::size_t kLongestRun = 16u << 20;
constexpr std::size_t kLongestLpAnswer = 4096;
constexpr int kMostRunNumbers = 100000;

bool EndsWithPdf(const std::string& value) {
  return value.size() >= 4 && strcasecmp(value.c_str() + value.size() - 4, ".pdf") == 0;
}

// The bytes of a run, turned into a PDF by Commit and handed to Deliver.
class PdfRun : public File {
 public:
  PdfRun(std::string title, PaperSize paper) : title_(std::move(title)), paper_(paper) {}
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }
  void Write(const void* data, std::size_t n) override {
    if (bytes_.size() + n > kLongestRun) throw HostError{dos_error::kOutOfPaper};
    bytes_.append(static_cast<const char*>(data), n);
  }
  void Commit() override {
    if (committed_) return;
    committed_ = true;
    Deliver(RenderPdf(ReadEscP(bytes_), paper_, title_));
  }

 protected:
  virtual void Deliver(const std::string& pdf) = 0;
  const std::string& title() const { return title_; }

 private:
  std::string bytes_;
  std::string title_;
  PaperSize paper_;
  bool committed_ = false;
};

// The file a PDF lands in: created when the run starts, so a bad path fails
// at once; filled and moved into place at the end; removed when the run is
// abandoned.
class PdfFileRun : public PdfRun {
 public:
  PdfFileRun(const std::string& pattern, std::string title, PaperSize paper)
      : PdfRun(std::move(title), paper) {
    if (pattern.empty()) throw HostError{dos_error::kDeviceUnavailable, "no file name"};
    if (pattern.find("%n") != std::string::npos) {
      // Each run a number of its own: the first whose file is not there yet.
      for (int run = 1; run <= kMostRunNumbers && fd_.get() < 0; ++run) {
        final_ = RunPath(pattern, run);
        fd_ = UniqueFd(Create(final_));
      }
      written_ = final_;
    } else {
      // Written beside the old file and moved over it at the end, so a run
      // that fails leaves the last good PDF.
      final_ = pattern;
      for (int attempt = 0; attempt < kMostRunNumbers && fd_.get() < 0; ++attempt) {
        written_ = pattern + ".part" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        fd_ = UniqueFd(Create(written_));
      }
    }
    if (fd_.get() < 0) throw HostError{dos_error::kDeviceUnavailable, std::strerror(errno)};
  }
  ~PdfFileRun() override {
    if (!kept_) unlink(written_.c_str());
  }

 protected:
  void Deliver(const std::string& pdf) override {
    if (const int err = WriteAll(fd_.get(), pdf); err != 0)
      throw HostError{dos_error::kDeviceIoError, std::strerror(err)};
    if (const int err = fd_.Close(); err != 0 && err != EINTR)
      throw HostError{dos_error::kDeviceIoError, std::strerror(err)};
    if (written_ != final_ && rename(written_.c_str(), final_.c_str()) != 0)
      throw HostError{dos_error::kDeviceIoError, std::strerror(errno)};
    kept_ = true;
  }

 private:
  // A new file; -1 with errno EEXIST when the name is taken (then the next
  // one is tried), -1 with errno otherwise and no more tries.
  static int Create(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST)
      throw HostError{dos_error::kDeviceUnavailable, std::strerror(errno)};
    return fd;
  }

  UniqueFd fd_;
  std::string final_;
  std::string written_;
  bool kept_ = false;
};

// Runs lp with the PDF on its standard input; its standard error is the
// answer. The PDF goes through a pipe, so no temporary file is left behind.
struct LpResult {
  bool started;
  int status;
  std::string errors;
};

LpResult RunLp(const std::string& lp, const std::vector<std::string>& arguments,
               const std::string& pdf) {
  int input[2], errors[2];
  if (pipe2(input, O_CLOEXEC) != 0) return LpResult{false, errno, ""};
  UniqueFd inputRead(input[0]), inputWrite(input[1]);
  if (pipe2(errors, O_CLOEXEC) != 0) return LpResult{false, errno, ""};
  UniqueFd errorsRead(errors[0]), errorsWrite(errors[1]);

  std::vector<std::string> argv{lp};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const printer::Spawned child = printer::SpawnFilter(lp, argv, inputRead.get(), errorsWrite.get(), false);
  inputRead.Close();
  errorsWrite.Close();
  if (child.error != 0) return LpResult{false, child.error, ""};

  // An lp that gives up early stops reading (the write fails with EPIPE);
  // what it says then is the answer.
  WriteAll(inputWrite.get(), pdf);
  inputWrite.Close();
  std::string said;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(errorsRead.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (said.size() < kLongestLpAnswer) said.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return LpResult{true, status, said};
}

class CupsRun : public PdfRun {
 public:
  CupsRun(std::string queue, std::string title, PaperSize paper, std::string lp)
      : PdfRun(std::move(title), paper), queue_(std::move(queue)), lp_(std::move(lp)) {}

 protected:
  void Deliver(const std::string& pdf) override {
    std::vector<std::string> arguments;
    if (!queue_.empty()) arguments.insert(arguments.end(), {"-d", queue_});
    arguments.insert(arguments.end(), {"-t", title()});
    const LpResult result = RunLp(lp_, arguments, pdf);
    if (!result.started)
      throw HostError{dos_error::kDeviceUnavailable,
                      "cannot run " + lp_ + ": " + std::strerror(result.status)};
    if (WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) return;
    std::string message = CupsMessage(result.errors);
    if (message.empty()) message = lp_ + " failed";
    throw HostError{dos_error::kDeviceFault, message};
  }

 private:
  std::string queue_;
  std::string lp_;
};

}  // namespace

Destination DestinationOf(const std::string& value) {
  using Kind = Destination::Kind;
  if (!value.empty() && value[0] == '|') return {Kind::kCommand, value.substr(1)};
  if (value == "cups") return {Kind::kCups, ""};
  if (value.rfind("cups:", 0) == 0) return {Kind::kCups, value.substr(5)};
  if (value.rfind("pdf:", 0) == 0) return {Kind::kPdfFile, value.substr(4)};
  if (EndsWithPdf(value)) return {Kind::kPdfFile, value};
  return {Kind::kRaw, value};
}

std::string RunPath(const std::string& pattern, int run) {
  std::string path;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%n") == 0) {
      path += std::to_string(run);
      ++i;
    } else {
      path += pattern[i];
    }
  }
  return path;
}

std::string CupsMessage(const std::string& lpErrors) {
  std::string line = lpErrors.substr(0, lpErrors.find('\n'));
  for (const char* prefix : {"lp: ", "Error - "})
    if (line.rfind(prefix, 0) == 0) line.erase(0, std::strlen(prefix));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

std::unique_ptr<File> OpenPdfFilePrinter(const std::string& pattern, const std::string& title,
                                         PaperSize paper) {
  return std::make_unique<PdfFileRun>(pattern, title, paper);
}

std::unique_ptr<File> OpenCupsPrinter(const std::string& queue, const std::string& title,
                                      PaperSize paper, const std::string& lp) {
  return std::make_unique<CupsRun>(queue, title, paper, lp);
}

}  // namespace platform::print
