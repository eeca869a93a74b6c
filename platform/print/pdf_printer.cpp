#include "platform/print/pdf_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_names.h"
#include "platform/printer_pipe.h"
#include "platform/unique_fd.h"

namespace platform::print {
namespace {

// A letter's run is a few kilobytes; this only stops a runaway one.
constexpr std::size_t kLongestRun = 16u << 20;
constexpr std::size_t kLongestAnswer = 4096;
// A PDF of the longest run is a few megabytes; a renderer that says far more
// is not making one.
constexpr std::size_t kLongestPdf = 256u << 20;
// How often a filter's run asks whether to stop; how long lpstat may take.
constexpr int kAskEveryMs = 100;
constexpr auto kLpstatDeadline = std::chrono::seconds(5);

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
  bool stopped = false;  // ended by stopAsked, or for saying too much
  std::optional<RenderProgress> progress = std::nullopt;  // the last it said, with progressShown
};

// Runs program, in a process group of its own, with `input` on its standard
// input. Its output and standard error are read while the input is written,
// so neither side can wait for the other; a program that stops reading early
// (EPIPE) gets no more, and what it said is the answer. stopAsked is asked
// every tenth of a second while it works; when it says yes, or the output
// passes kLongestPdf, the program and what it started are killed. With
// progressShown the program's descriptor 3 is a pipe of progress lines, the
// latest of which progressShown is told before each ask when it changed.
FilterResult RunFilter(const std::string& program, const std::vector<std::string>& argv,
                       const std::string& input, const StopAsked& stopAsked,
                       const ProgressShown& progressShown = nullptr) {
  std::optional<Pipe> in = OpenPipe();
  if (!in) return {errno, 0, "", ""};
  std::optional<Pipe> out = OpenPipe();
  if (!out) return {errno, 0, "", ""};
  std::optional<Pipe> err = OpenPipe();
  if (!err) return {errno, 0, "", ""};
  std::optional<Pipe> said = progressShown ? OpenPipe() : std::optional<Pipe>(std::in_place);
  if (!said) return {errno, 0, "", ""};
  UniqueFd inRead = std::move(in->readEnd), inWrite = std::move(in->writeEnd);
  UniqueFd outRead = std::move(out->readEnd), outWrite = std::move(out->writeEnd);
  UniqueFd errRead = std::move(err->readEnd), errWrite = std::move(err->writeEnd);
  UniqueFd progressRead = std::move(said->readEnd), progressWrite = std::move(said->writeEnd);
  const printer::Spawned child = printer::SpawnFilter(program, argv, inRead.get(), outWrite.get(), errWrite.get(),
                                                      true, progressWrite.get());
  inRead.Close();
  outWrite.Close();
  errWrite.Close();
  progressWrite.Close();
  if (child.error != 0) return {child.error, 0, "", ""};

  FilterResult result{0, 0, "", "", false};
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
  ProgressReader progressReader;
  std::optional<RenderProgress> progress, shown;
  const bool ticking = stopAsked || progressShown;
  auto lastAsked = std::chrono::steady_clock::now();
  while (inWrite || outRead || errRead || progressRead) {
    if (ticking && std::chrono::steady_clock::now() - lastAsked >= std::chrono::milliseconds(kAskEveryMs)) {
      lastAsked = std::chrono::steady_clock::now();
      if (progress && progress != shown) progressShown(*(shown = progress));
      if (stopAsked) result.stopped = stopAsked();
    }
    if (result.stopped || result.output.size() > kLongestPdf) {
      result.stopped = true;
      kill(-child.pid, SIGKILL);
      break;
    }
    pollfd fds[4] = {{inWrite.get(), POLLOUT, 0},
                     {outRead.get(), POLLIN, 0},
                     {errRead.get(), POLLIN, 0},
                     {progressRead.get(), POLLIN, 0}};
    if (poll(fds, 4, ticking ? kAskEveryMs : -1) < 0) {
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
    if (fds[3].revents != 0) {
      // All that came, so that the reader sees each line whole; it keeps
      // little of it.
      std::string lines;
      drain(progressRead, lines, std::string::npos);
      if (const std::optional<RenderProgress> read = progressReader.Read(lines)) progress = read;
    }
  }
  // Once progress is shown, its last count too, however soon after a tick it
  // came; a render done before the first tick shows none.
  if (shown && progress != shown && !result.stopped) progressShown(*progress);
  result.status = printer::WaitForChild(child.pid);
  result.progress = progress;
  return result;
}

// The bytes of a run, laid out and put on pages by the renderer program at
// Finish and handed to Deliver.
class PdfRun : public PrintRun {
 public:
  PdfRun(std::string title, const LayoutOptions& layout, std::string renderer, StopAsked stopAsked,
         ProgressShown progressShown)
      : title_(std::move(title)),
        layout_(layout),
        renderer_(std::move(renderer)),
        stopAsked_(std::move(stopAsked)),
        progressShown_(std::move(progressShown)) {}
  void Write(const std::string& bytes) override {
    if (bytes_.size() + bytes.size() > kLongestRun)
      throw HostError{dos_error::kDeviceFault, "too large for a PDF run (over 16 MiB)"};
    bytes_ += bytes;
  }
  void WritePart(LinePart part, const std::string& bytes) override {
    const std::size_t begin = bytes_.size();
    Write(bytes);
    if (part == LinePart::kText) return;
    if (!marks_.empty() && marks_.back().part == part && marks_.back().end == begin)
      marks_.back().end = bytes_.size();
    else
      marks_.push_back({part, begin, bytes_.size()});
  }
  PrintReport Finish() override {
    std::vector<std::string> argv{renderer_};
    if (progressShown_) argv.push_back("--progress");
    for (const std::string& option : RendererArguments(layout_, marks_)) argv.push_back(option);
    argv.insert(argv.end(), {NameOf(layout_.paper), title_});
    const FilterResult made = RunFilter(renderer_, argv, bytes_, stopAsked_, progressShown_);
    if (made.stopped) throw HostError{dos_error::kDeviceFault, "the PDF run was stopped"};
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
    PrintReport report = Deliver(made.output);
    // The renderer's count, when it said it, saves laying the run out again.
    report.pages = made.progress ? made.progress->pages
                                 : static_cast<int>(LayOut(ReadEscP(bytes_, marks_), layout_).pages.size());
    return report;
  }

 protected:
  virtual PrintReport Deliver(const std::string& pdf) = 0;
  const std::string& title() const { return title_; }
  const StopAsked& stopAsked() const { return stopAsked_; }

 private:
  std::string bytes_;
  std::vector<PartMark> marks_;
  std::string title_;
  LayoutOptions layout_;
  std::string renderer_;
  StopAsked stopAsked_;
  ProgressShown progressShown_;
};

// The path from the root: the current directory in front of a relative one.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  if (error) return path;
  return here + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

// Where a PDF lands, chosen when the run starts so a bad path fails at once:
// with "%n" a new numbered file; else the file at the path, replaced by the
// writer of QUARLO's own files (so a failed run leaves the last good PDF),
// or a FIFO or character device that gets the PDF as a stream, watched as a
// raw printer is. Anything else there is refused with the reason.
class PdfFileRun : public PdfRun {
 public:
  PdfFileRun(const std::string& pattern, std::string title, const LayoutOptions& layout, std::string renderer,
             StopAsked stopAsked, ProgressShown progressShown)
      : PdfRun(std::move(title), layout, std::move(renderer), stopAsked, std::move(progressShown)), path_(pattern) {
    if (pattern.empty()) throw HostError{dos_error::kDeviceUnavailable, "no file name"};
    if (pattern.find("%n") != std::string::npos) {
      // Each run a number of its own: the first whose file is not there yet.
      for (int run = 1; run <= kMostRunNumbers && fd_.get() < 0; ++run) {
        numbered_ = RunPath(pattern, run);
        fd_ = UniqueFd(Create(numbered_));
      }
      if (fd_.get() < 0) throw HostError{dos_error::kDeviceUnavailable, std::strerror(errno)};
      path_ = numbered_;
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
  PrintReport Deliver(const std::string& pdf) override {
    const PrintReport delivered{PrintReport::Where::kPdfFile, file_names::FromDisk(Absolute(path_))};
    if (out_) {
      out_->Write(pdf.data(), pdf.size());
      out_->Commit();
      return delivered;
    }
    if (const int err = WriteAll(fd_.get(), pdf); err != 0)
      throw HostError{dos_error::kDeviceIoError, std::strerror(err)};
    if (const int err = fd_.Close(); err != 0 && err != EINTR)
      throw HostError{dos_error::kDeviceIoError, std::strerror(err)};
    kept_ = true;
    return delivered;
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

  std::string path_;           // where the PDF goes
  std::unique_ptr<File> out_;  // without "%n"
  UniqueFd fd_;                // with "%n": the numbered file
  std::string numbered_;
  bool kept_ = false;
};

class CupsRun : public PdfRun {
 public:
  CupsRun(std::string queue, std::string title, const LayoutOptions& layout, std::string renderer, std::string lp,
          StopAsked stopAsked, ProgressShown progressShown)
      : PdfRun(std::move(title), layout, std::move(renderer), std::move(stopAsked), std::move(progressShown)),
        queue_(std::move(queue)),
        lp_(std::move(lp)) {}

 protected:
  PrintReport Deliver(const std::string& pdf) override {
    std::vector<std::string> arguments;
    if (!queue_.empty()) arguments.insert(arguments.end(), {"-d", queue_});
    arguments.insert(arguments.end(), {"-t", title()});
    std::vector<std::string> argv{lp_};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The PDF goes through a pipe, so no temporary file is left behind.
    const FilterResult result = RunFilter(lp_, argv, pdf, stopAsked());
    if (result.stopped) throw HostError{dos_error::kDeviceFault, lp_ + " was stopped"};
    if (result.startError != 0)
      throw HostError{dos_error::kDeviceUnavailable,
                      "cannot run " + lp_ + ": " + std::strerror(result.startError)};
    if (WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) return {PrintReport::Where::kCups, queue_};
    std::string message = CupsMessage(result.errors);
    if (message.empty()) message = lp_ + " failed";
    throw HostError{dos_error::kDeviceFault, message};
  }

 private:
  std::string queue_;
  std::string lp_;
};

// Raw bytes, counted.
class RawRun : public PrintRun {
 public:
  RawRun(std::unique_ptr<File> printer, PrintReport::Where where, std::string target)
      : printer_(std::move(printer)), where_(where), target_(std::move(target)) {}
  void Write(const std::string& bytes) override {
    printer_->Write(bytes.data(), bytes.size());
    sent_ += bytes.size();
  }
  void WritePart(LinePart, const std::string& bytes) override { Write(bytes); }
  PrintReport Finish() override {
    printer_->Commit();
    return {where_, file_names::FromDisk(target_), 0, sent_};
  }

 private:
  std::unique_ptr<File> printer_;
  PrintReport::Where where_;
  std::string target_;
  std::uint64_t sent_ = 0;
};

constexpr const char* kPartNames[] = {"text", "date", "sender", "customer"};

}  // namespace

std::unique_ptr<PrintRun> RawPrintRun(std::unique_ptr<File> printer, PrintReport::Where where,
                                      const std::string& target) {
  return std::make_unique<RawRun>(std::move(printer), where, target);
}

std::vector<std::string> RendererArguments(const LayoutOptions& layout, const std::vector<PartMark>& marks) {
  std::vector<std::string> options{"--layout=" + NameOf(layout.layout)};
  if (layout.letterhead) options.push_back("--letterhead");
  for (const PartMark& mark : marks)
    options.push_back("--part=" + std::string(kPartNames[static_cast<int>(mark.part)]) + ":" +
                      std::to_string(mark.begin) + ":" + std::to_string(mark.end));
  return options;
}

std::optional<RendererCall> ReadRendererArguments(const std::vector<std::string>& options, LayoutOptions layout) {
  RendererCall call{layout, {}};
  for (const std::string& option : options) {
    if (option.rfind("--layout=", 0) == 0) {
      call.layout.layout = LayoutNamed(option.substr(9));
    } else if (option == "--letterhead") {
      call.layout.letterhead = true;
    } else if (option == "--progress") {
      call.progress = true;
    } else if (option.rfind("--part=", 0) == 0) {
      const std::string rest = option.substr(7);
      const std::size_t colon = rest.find(':'), second = rest.find(':', colon + 1);
      if (colon == std::string::npos || second == std::string::npos) return std::nullopt;
      const std::string kind = rest.substr(0, colon);
      const auto* name = std::find(std::begin(kPartNames) + 1, std::end(kPartNames), kind);
      if (name == std::end(kPartNames)) return std::nullopt;
      const auto number = [](const std::string& digits) -> std::optional<std::size_t> {
        if (digits.empty() || digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos)
          return std::nullopt;
        return static_cast<std::size_t>(std::stoull(digits));
      };
      const auto begin = number(rest.substr(colon + 1, second - colon - 1)), end = number(rest.substr(second + 1));
      if (!begin || !end || *end < *begin) return std::nullopt;
      // The reader takes the marks in the order of the bytes.
      if (!call.marks.empty() && *begin < call.marks.back().end) return std::nullopt;
      call.marks.push_back({static_cast<LinePart>(name - std::begin(kPartNames)), *begin, *end});
    } else {
      return std::nullopt;
    }
  }
  return call;
}

std::string ProgressLine(const RenderProgress& progress) {
  return std::to_string(progress.pagesDone) + "/" + std::to_string(progress.pages) + "\n";
}

std::optional<RenderProgress> ProgressReader::Read(std::string_view bytes) {
  // "DONE/PAGES": at most nine digits each, DONE no more than PAGES.
  constexpr std::size_t kLongestLine = 19;
  std::optional<RenderProgress> last;
  for (const char c : bytes) {
    if (c != '\n') {
      if (line_.size() < kLongestLine)
        line_ += c;
      else
        skipping_ = true;
      continue;
    }
    const std::size_t slash = line_.find('/');
    const auto digits = [](std::string_view text) {
      return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!skipping_ && slash != std::string::npos && digits(std::string_view(line_).substr(0, slash)) &&
        digits(std::string_view(line_).substr(slash + 1))) {
      const RenderProgress read{std::stoi(line_.substr(0, slash)), std::stoi(line_.substr(slash + 1))};
      if (read.pagesDone <= read.pages) last = read;
    }
    line_.clear();
    skipping_ = false;
  }
  return last;
}

std::optional<std::string> DefaultQueueIn(const std::string& lpstatOutput) {
  static const std::string kSaid = "system default destination: ";
  const std::size_t at = lpstatOutput.find(kSaid);
  if (at == std::string::npos) return std::nullopt;
  std::string queue = FirstLine(lpstatOutput.substr(at + kSaid.size()));
  if (queue.empty()) return std::nullopt;
  return queue;
}

std::optional<std::string> DefaultCupsQueue(const std::string& lpstat) {
  // lpstat's words in the C locale, whatever the user's language.
  const auto deadline = std::chrono::steady_clock::now() + kLpstatDeadline;
  const FilterResult asked = RunFilter("/usr/bin/env", {"/usr/bin/env", "LC_ALL=C", lpstat, "-d"}, "",
                                       [deadline] { return std::chrono::steady_clock::now() >= deadline; });
  if (asked.startError != 0 || !WIFEXITED(asked.status) || WEXITSTATUS(asked.status) != 0) return std::nullopt;
  return DefaultQueueIn(asked.output);
}

Destination DestinationOf(const std::string& value) {
  using Kind = Destination::Kind;
  if (!value.empty() && value[0] == '|') return {Kind::kCommand, value.substr(1)};
  if (value == "cups") return {Kind::kCups, ""};
  if (value.rfind("cups:", 0) == 0) return {Kind::kCups, value.substr(5)};
  if (value.rfind("pdf:", 0) == 0) return {Kind::kPdfFile, value.substr(4)};
  if (EndsWithPdf(value)) return {Kind::kPdfFile, value};
  return {Kind::kRaw, value};
}

std::string RunPath(const std::string& pattern, int run) { return LetterPath(pattern, run, {}); }

bool NamesEachLetter(const std::string& pattern) {
  return pattern.find("%n") != std::string::npos || pattern.find("%{") != std::string::npos;
}

std::string SafeFileNamePart(const std::string& value) {
  std::string out;
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    // No directories, no hidden files, no characters that shells or other
    // systems trip over; the rest (UTF-8 included) as it is.
    if (b < 0x20 || b == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr) {
      out += '_';
    } else {
      out += c;
    }
  }
  while (!out.empty() && (out.front() == '.' || out.front() == ' ' || out.front() == '-')) out.erase(0, 1);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  if (out.size() > 80) out.resize(80);
  return out.empty() ? "_" : out;
}

std::string LetterPath(const std::string& pattern, int number,
                       const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string path;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%n") == 0) {
      path += std::to_string(number);
      ++i;
      continue;
    }
    const std::size_t close = pattern.compare(i, 2, "%{") == 0 ? pattern.find('}', i + 2) : std::string::npos;
    if (close == std::string::npos) {
      path += pattern[i];
      continue;
    }
    const std::string name = pattern.substr(i + 2, close - i - 2);
    std::string value;
    for (const auto& [field, fieldValue] : fields) {
      if (strcasecmp(field.c_str(), name.c_str()) == 0) {
        value = fieldValue;
        break;
      }
    }
    path += SafeFileNamePart(value);
    i = close;
  }
  return path;
}

std::string CupsMessage(const std::string& lpErrors) {
  std::string line = FirstLine(lpErrors);
  for (const char* prefix : {"lp: ", "Error - "})
    if (line.rfind(prefix, 0) == 0) line.erase(0, std::strlen(prefix));
  return line;
}

std::unique_ptr<PrintRun> OpenPdfFilePrinter(const std::string& pattern, const std::string& title,
                                             const LayoutOptions& layout, const std::string& renderer,
                                             StopAsked stopAsked, ProgressShown progressShown) {
  return std::make_unique<PdfFileRun>(pattern, title, layout, renderer, std::move(stopAsked),
                                      std::move(progressShown));
}

std::unique_ptr<PrintRun> OpenCupsPrinter(const std::string& queue, const std::string& title,
                                          const LayoutOptions& layout, const std::string& renderer,
                                          const std::string& lp, StopAsked stopAsked, ProgressShown progressShown) {
  return std::make_unique<CupsRun>(queue, title, layout, renderer, lp, std::move(stopAsked),
                                   std::move(progressShown));
}

}  // namespace platform::print
