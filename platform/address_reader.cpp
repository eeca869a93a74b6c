/*
 * Runs a helper program over two pipes and presents its output as a File that can be read in
 * sequence but not written or read at a position. OpenAddressReader starts the child, gives the
 * reading end to a ReaderProcess and then sends the source name; the ReaderProcess polls for
 * output and ends the child's group when destroyed. Failures leave as a HostError.
 */
#include "platform/address_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/printer_pipe.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

[[noreturn]] void Fail(int code) { throw HostError{code}; }

class ReaderProcess final : public File {
 public:
  ReaderProcess(UniqueFd out, pid_t child, StopAsked stopAsked)
      : out_(std::move(out)), child_(child), stopAsked_(std::move(stopAsked)) {}
  ~ReaderProcess() override {
    // The pipe is closed before EndGroup, so a child still writing gets a broken pipe and does not
    // block on a full one.
    out_ = UniqueFd();
    if (child_ > 0) printer::EndGroup(child_);
  }

  std::size_t Read(void* buffer, std::size_t n) override {
    for (;;) {
      pollfd p{out_.get(), POLLIN, 0};
      // The 200 ms limit lets stopAsked be called about five times a second while no data comes. A
      // hang-up also counts as ready, and read then returns 0 for the end of the data.
      const int ready = poll(&p, 1, 200);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        if (stopAsked_ && stopAsked_()) Fail(dos_error::kDeviceFault);
        continue;
      }
      const ssize_t got = read(out_.get(), buffer, n);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got < 0) Fail(dos_error::kDeviceIoError);
      return static_cast<std::size_t>(got);
    }
  }
  void Write(const void*, std::size_t) override { Fail(dos_error::kBadFileMode); }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { Fail(dos_error::kBadFileMode); }

 private:
  UniqueFd out_;
  pid_t child_;
  StopAsked stopAsked_;
};

UniqueFd Opened(const char* path, int flags) { return UniqueFd(open(path, flags | O_CLOEXEC)); }

}  // namespace

std::unique_ptr<File> OpenAddressReader(const std::string& program, const std::string& source,
                                        const std::string& charset, StopAsked stopAsked) {
  std::optional<Pipe> in = OpenPipe(), out = OpenPipe();
  if (!in || !out) Fail(dos_error::kDeviceFault);
  UniqueFd errors = Opened("/dev/null", O_WRONLY);
  if (!errors) Fail(dos_error::kDeviceFault);
  const printer::Spawned child = printer::SpawnFilter(
      program, {program, "--charset", charset.empty() ? std::string("WINDOWS-1252") : charset},
      in->readEnd.get(), out->writeEnd.get(), errors.get(), true);
  if (child.error != 0) Fail(dos_error::kDeviceFault);
  in->readEnd = UniqueFd();
  // If this process kept its copy of the write end, the reader would never see the end of the data
  // after the child exits.
  out->writeEnd = UniqueFd();
  // The reader owns the child from here on, so a failed write below also ends the child as the
  // exception unwinds.
  auto reader = std::make_unique<ReaderProcess>(std::move(out->readEnd), child.pid, std::move(stopAsked));
  // One line, far less than a pipe holds: the write cannot wait.
  const std::string line = source.substr(0, source.find('\n')) + "\n";
  if (WriteAll(in->writeEnd.get(), line) != 0) Fail(dos_error::kDeviceFault);
  // Leaving the function closes the write end of `in`, which gives the child the end of its input
  // after the one line.
  return reader;
}

}  // namespace platform
