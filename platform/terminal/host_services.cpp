#include "platform/terminal/host_services.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/print/pdf_printer.h"

extern char** environ;

namespace platform::host {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Canonical(const std::string& path) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return path;
  return buffer;
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// One print run: a file descriptor, and the command reading it when the
// printer is a pipe.
class PrinterFile : public File {
 public:
  PrinterFile(int fd, pid_t child) : fd_(fd), child_(child) {}
  ~PrinterFile() override {
    try {
      Close(false);
    } catch (const HostError&) {
    }
  }
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }
  void Write(const void* data, std::size_t n) override {
    if (fd_ < 0) throw HostError{dos_error::kBadFileNumber};
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      const ssize_t done = ::write(fd_, p, n);
      if (done < 0) {
        if (errno == EINTR) continue;
        throw HostError{errno == EAGAIN ? dos_error::kDeviceTimeout : dos_error::kDeviceIoError};
      }
      p += done;
      n -= static_cast<std::size_t>(done);
    }
  }
  void Commit() override { Close(true); }

 private:
  void Close(bool check) {
    if (fd_ < 0) return;
    const int closed = ::close(fd_);
    const int closeErrno = errno;
    fd_ = -1;
    int status = 0;
    bool commandFailed = false;
    if (child_ > 0) {
      while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
      commandFailed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      child_ = -1;
    }
    if (!check) return;
    if (closed < 0 && closeErrno != EINTR) throw HostError{dos_error::kDeviceIoError};
    if (commandFailed) throw HostError{dos_error::kDeviceFault};
  }

  int fd_;
  pid_t child_;
};

std::unique_ptr<File> OpenPrinterCommand(const std::string& command) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw HostError{dos_error::kDeviceFault};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // The command's own output would scribble over the editor's screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);  // SIGPIPE is ignored here, not there
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child = -1;
  const int failed =
      posix_spawn(&child, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (failed != 0) {
    close(fds[1]);
    throw HostError{dos_error::kDeviceFault};
  }
  return std::make_unique<PrinterFile>(fds[1], child);
}

}  // namespace

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  std::string path(buffer, static_cast<std::size_t>(n));
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DataDirectory(const std::string& executableDir, const std::string& installedBinDir,
                          const std::string& installedDataDir, const std::string& sourceDataDir) {
  if (!executableDir.empty()) {
    if (Canonical(executableDir) == Canonical(installedBinDir)) return WithSlash(installedDataDir);
    const std::string beside = executableDir + "/../share/quarlo";
    if (IsDirectory(beside)) return WithSlash(Canonical(beside));
  }
  return WithSlash(sourceDataDir);
}

std::string ConfigDirectory(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/quarlo";
  if (home && *home) return std::string(home) + "/.config/quarlo";
  return "";
}

std::string FindProgram(const std::string& name, const std::vector<std::string>& directories) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& dir : directories) {
    for (const std::string& candidate : {name, lower}) {
      const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + candidate;
      struct stat st;
      if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0)
        return path;
    }
  }
  return "";
}

std::vector<std::string> SplitPath(const char* path) {
  std::vector<std::string> dirs;
  if (path == nullptr) return dirs;
  std::string all = path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = all.find(':', start);
    std::string dir = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    dirs.push_back(dir.empty() ? "." : dir);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return dirs;
}

std::unique_ptr<File> OpenPrinter(const std::string& destination, const std::string& title,
                                  print::PaperSize paper) {
  const print::Destination where = print::DestinationOf(destination);
  const std::string jobTitle = title.empty() ? std::string("QUARLO") : title;
  switch (where.kind) {
    case print::Destination::Kind::kCommand:
      if (where.target.find_first_not_of(" \t") == std::string::npos)
        throw HostError{dos_error::kDeviceFault};
      return OpenPrinterCommand(where.target);
    case print::Destination::Kind::kPdfFile:
      return print::OpenPdfFilePrinter(where.target, jobTitle, paper);
    case print::Destination::Kind::kCups:
      return print::OpenCupsPrinter(where.target, jobTitle, paper);
    case print::Destination::Kind::kRaw:
      break;
  }
  const std::string path = where.target.empty() ? std::string("LPT1.PRN") : where.target;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw HostError{dos_error::kDeviceUnavailable};
  return std::make_unique<PrinterFile>(fd, -1);
}

}  // namespace platform::host
