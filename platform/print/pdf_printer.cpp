#include "platform/print/pdf_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dos_files.h"
#include "platform/printer_pipe.h"
#include "platform/unique_fd.h"

namespace platform::print {
namespace {

// A letter's run is a few kilobytes; this only stops a runaway one.
constexpr std::size_t kLongestRun = 16u << 20;
constexpr std::size_t kLongestAnswer = 4096;
constexpr int kMostRunNumbers = 100000;

// The first line of a program's complaint, without the line end.
std::string FirstLine(const std::string& said) {
  std::string line = said.substr(0, said.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

bool EndsWithPdf(const std::string& value) {
  return value.size() >= 4 && strcasecmp(value.c_str() + value.size() - 4, ".pdf") == 0;
}

// What a filter program made of its input.
struct FilterResult {
  int startError;  // 0, or the errno of the start
  int status;      // as waitpid gives it
  std::string output;
  std::string errors;  // the first kLongestAnswer bytes
};

// Runs program with `input` on its standard input. Its output and standard
// error are read while the input is written, so neither side can wait for
// the other; a program that stops reading early (EPIPE) gets no more, and
// what it said is the answer.
FilterResult RunFilter(const std::string& program, const std::vector<std::string>& argv,
                       const std::string& input) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0) return {errno, 0, "", ""};
  UniqueFd inRead(in[0]), inWrite(in[1]);
  if (pipe2(out, O_CLOEXEC) != 0) return {errno, 0, "", ""};
  UniqueFd outRead(out[0]), outWrite(out[1]);
  if (pipe2(err, O_CLOEXEC) != 0) return {errno, 0, "", ""};
  UniqueFd errRead(err[0]), errWrite(err[1]);
  const printer::Spawned child =
      printer::SpawnFilter(program, argv, inRead.get(), outWrite.get(), errWrite.get(), false);
  inRead.Close();
  outWrite.Close();
  errWrite.Close();
  if (child.error != 0) return {child.error, 0, "", ""};

  FilterResult result{0, 0, "", ""};
  fcntl(inWrite.get(), F_SETFL, fcntl(inWrite.get(), F_GETFL) | O_NONBLOCK);
  std::size_t written = 0;
  if (input.empty()) inWrite.Close();
  auto drain = [](UniqueFd& fd, std::string& into, std::size_t most) {
    char buffer[65536];
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      fd.Close();
      return;
    }
    into.append(buffer, std::min(static_cast<std::size_t>(n), most - std::min(most, into.size())));
  };
  while (inWrite || outRead || errRead) {
    pollfd fds[3] = {{inWrite.get(), POLLOUT, 0}, {outRead.get(), POLLIN, 0}, {errRead.get(), POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) {
      const ssize_t n = ::write(inWrite.get(), input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) inWrite.Close();
    }
    if (fds[1].revents != 0) drain(outRead, result.output, std::string::npos);
    if (fds[2].revents != 0) drain(errRead, result.errors, kLongestAnswer);
  }
  result.status = printer::WaitForChild(child.pid);
  return result;
}

// The bytes of a run, put on pages by the renderer program at Commit and
// handed to Deliver.
class PdfRun : public File {
 public:
  PdfRun(std::string title, PaperSize paper, std::string renderer)
      : title_(std::move(title)), paper_(paper), renderer_(std::move(renderer)) {}
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }
  void Write(const void* data, std::size_t n) override {
    if (bytes_.size() + n > kLongestRun) throw HostError{dos_error::kOutOfPaper};
    bytes_.append(static_cast<const char*>(data), n);
  }
  void Commit() override {
    if (committed_) return;
    committed_ = true;
    const FilterResult made = RunFilter(renderer_, {renderer_, NameOf(paper_), title_}, bytes_);
    if (made.startError != 0)
      throw HostError{dos_error::kDeviceUnavailable,
                      "cannot run " + renderer_ + ": " + std::strerror(made.startError)};
    if (!WIFEXITED(made.status) || WEXITSTATUS(made.status) != 0) {
      const int code = WIFEXITED(made.status) && WEXITSTATUS(made.status) == dos_error::kDeviceUnavailable
                           ? dos_error::kDeviceUnavailable
                           : dos_error::kDeviceIoError;
      std::string why = FirstLine(made.errors);
      throw HostError{code, why.empty() ? "the PDF could not be made" : why};
    }
    Deliver(made.output);
  }

 protected:
  virtual void Deliver(const std::string& pdf) = 0;
  const std::string& title() const { return title_; }

 private:
  std::string bytes_;
  std::string title_;
  PaperSize paper_;
  std::string renderer_;
  bool committed_ = false;
};

// Where a PDF lands, chosen when the run starts so a bad path fails at once:
// with "%n" a new numbered file; else the file at the path, replaced by the
// writer of QUARLO's own files (so a failed run leaves the last good PDF),
// or a FIFO or character device that gets the PDF as a stream, watched as a
// raw printer is. Anything else there is refused with the reason.
class PdfFileRun : public PdfRun {
 public:
  PdfFileRun(const std::string& pattern, std::string title, PaperSize paper, std::string renderer,
             StopAsked stopAsked)
      : PdfRun(std::move(title), paper, std::move(renderer)) {
    if (pattern.empty()) throw HostError{dos_error::kDeviceUnavailable, "no file name"};
    if (pattern.find("%n") != std::string::npos) {
      // Each run a number of its own: the first whose file is not there yet.
      for (int run = 1; run <= kMostRunNumbers && fd_.get() < 0; ++run) {
        numbered_ = RunPath(pattern, run);
        fd_ = UniqueFd(Create(numbered_));
      }
      if (fd_.get() < 0) throw HostError{dos_error::kDeviceUnavailable, std::strerror(errno)};
      return;
    }
    try {
      using Kind = dos_files::HostTarget::Kind;
      const dos_files::HostTarget target = dos_files::FindHostTarget(pattern);
      out_ = target.kind == Kind::kFifo || target.kind == Kind::kCharacterDevice
                 ? printer::OpenDevice(target.path, std::move(stopAsked))
                 : dos_files::ReplaceHostFile(pattern);
    } catch (const HostError& error) {
      // The printer's own failure, with the file's reason where it has one.
      throw HostError{dos_error::kDeviceUnavailable,
                      error.message.empty() ? "cannot write " + pattern : error.message};
    }
  }
  ~PdfFileRun() override {
    if (!kept_ && !numbered_.empty()) unlink(numbered_.c_str());
  }

 protected:
  void Deliver(const std::string& pdf) override {
    if (out_) {
      out_->Write(pdf.data(), pdf.size());
      out_->Commit();
      return;
    }
    if (const int err = WriteAll(fd_.get(), pdf); err != 0)
      throw HostError{dos_error::kDeviceIoError, std::strerror(err)};
    if (const int err = fd_.Close(); err != 0 && err != EINTR)
      throw HostError{dos_error::kDeviceIoError, std::strerror(err)};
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

  std::unique_ptr<File> out_;  // without "%n"
  UniqueFd fd_;                // with "%n": the numbered file
  std::string numbered_;
  bool kept_ = false;
};

class CupsRun : public PdfRun {
 public:
  CupsRun(std::string queue, std::string title, PaperSize paper, std::string renderer, std::string lp)
      : PdfRun(std::move(title), paper, std::move(renderer)), queue_(std::move(queue)), lp_(std::move(lp)) {}

 protected:
  void Deliver(const std::string& pdf) override {
    std::vector<std::string> arguments;
    if (!queue_.empty()) arguments.insert(arguments.end(), {"-d", queue_});
    arguments.insert(arguments.end(), {"-t", title()});
    std::vector<std::string> argv{lp_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The PDF goes through a pipe, so no temporary file is left behind.
    const FilterResult result = RunFilter(lp_, argv, pdf);
    if (result.startError != 0)
      throw HostError{dos_error::kDeviceUnavailable,
                      "cannot run " + lp_ + ": " + std::strerror(result.startError)};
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
  std::string line = FirstLine(lpErrors);
  for (const char* prefix : {"lp: ", "Error - "})
    if (line.rfind(prefix, 0) == 0) line.erase(0, std::strlen(prefix));
  return line;
}

std::unique_ptr<File> OpenPdfFilePrinter(const std::string& pattern, const std::string& title,
                                         PaperSize paper, const std::string& renderer, StopAsked stopAsked) {
  return std::make_unique<PdfFileRun>(pattern, title, paper, renderer, std::move(stopAsked));
}

std::unique_ptr<File> OpenCupsPrinter(const std::string& queue, const std::string& title,
                                      PaperSize paper, const std::string& renderer, const std::string& lp) {
  return std::make_unique<CupsRun>(queue, title, paper, renderer, lp);
}

}  // namespace platform::print
