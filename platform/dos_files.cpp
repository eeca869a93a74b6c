#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace platform {

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR: return dos_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return dos_error::kPermissionDenied;
    case EISDIR: return dos_error::kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos_error::kDiskFull;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyFiles;
    case ENXIO:
    case ENODEV: return dos_error::kDeviceUnavailable;
    case ENAMETOOLONG:
    case EINVAL: return dos_error::kBadFileName;
    case EIO:
    default: return dos_error::kDeviceIoError;
  }
}

namespace dos_files {
namespace {

[[noreturn]] void Fail(int code) { throw HostError{code}; }
[[noreturn]] void FailErrno() { Fail(DosErrorFromErrno(errno)); }

// Finds an entry of a directory whose name equals `name` without regard to
// case; an exact match wins. Returns "" when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  const std::string exact = dir + name;
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::string DriveDirectory(char drive) {
  const std::string var = std::string("QUARLO_DRIVE_") + static_cast<char>(std::toupper(drive));
  const char* value = std::getenv(var.c_str());
  if (!value || !*value) return "";
  std::string dir = value;
  if (dir.back() != '/') dir += '/';
  return dir;
}

class PosixFile : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) close(fd_);
  }
  std::size_t Read(void* buffer, std::size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) FailErrno();
    }
  }
  void Write(const void* data, std::size_t n) override {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
      ssize_t put = ::write(fd_, p, n);
      if (put < 0) {
        if (errno == EINTR) continue;
        FailErrno();
      }
      p += put;
      n -= static_cast<std::size_t>(put);
    }
  }
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    std::size_t total = 0;
    while (total < n) {
      ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + total, n - total,
                            static_cast<off_t>(offset + total));
      if (got < 0) {
        if (errno == EINTR) continue;
        FailErrno();
      }
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
    }
    return total;
  }

 protected:
  int fd_;
};

// A save: the bytes go to a new file beside the target, which replaces the
// target only when everything was written and flushed. A failure or a missing
// Commit removes the new file and leaves the old one as it was.
class ReplacingFile : public PosixFile {
 public:
  ReplacingFile(int fd, std::string temp, std::string target)
      : PosixFile(fd), temp_(std::move(temp)), target_(std::move(target)) {}
  ~ReplacingFile() override {
    if (!committed_) unlink(temp_.c_str());
  }
  void Commit() override {
    struct stat st;
    if (stat(target_.c_str(), &st) == 0) fchmod(fd_, st.st_mode & 07777);
    if (fsync(fd_) != 0 && errno != EINVAL) FailErrno();
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) FailErrno();
    if (rename(temp_.c_str(), target_.c_str()) != 0) FailErrno();
    committed_ = true;
  }

 private:
  std::string temp_;
  std::string target_;
  bool committed_ = false;
};

// A new file beside `path` that replaces it on Commit.
std::unique_ptr<File> OpenReplacing(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string temp = dir + ".quarlo-save-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) FailErrno();
  fchmod(fd, 0666 & ~[] { mode_t m = umask(0); umask(m); return m; }());
  return std::make_unique<ReplacingFile>(fd, temp, path);
}

// Makes the directories leading to `path` that are missing, private to the
// user as configuration directories should be.
void MakeParentDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) FailErrno();
  }
}

}  // namespace

std::optional<std::string> ReadHostFile(const std::string& path, std::size_t maxBytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  PosixFile file(fd);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  try {
    while (bytes.size() < maxBytes) {
      const std::size_t got = file.Read(buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
      if (got == 0) break;
      bytes.append(buffer, got);
    }
  } catch (const HostError&) {
    return std::nullopt;
  }
  return bytes;
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) Fail(dos_error::kPathNotFound);
  MakeParentDirectories(path);
  const std::unique_ptr<File> file = OpenReplacing(path);
  file->Write(bytes.data(), bytes.size());
  file->Commit();
}

bool HasIllegalCharacter(const std::string& dosName) {
  static const char kRefused[] = "\"*+,;<=>?[]|";
  for (unsigned char c : dosName) {
    if (c < 32 || std::strchr(kRefused, c)) return true;
  }
  return false;
}

std::string ResolvePath(const std::string& dosName) {
  if (dosName.empty()) Fail(dos_error::kBadFileName);
  std::string name = dosName;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string dir;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    dir = DriveDirectory(name[0]);
    name = name.substr(2);
    if (!name.empty() && name[0] == '/') name = name.substr(1);  // root of the drive
  } else if (!name.empty() && name[0] == '/') {
    dir = "/";
    name = name.substr(1);
  }
  // Walk the components, matching existing ones without regard to case.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      std::string found = (part == "." || part == "..") ? part : FindEntry(dir, part);
      dir += found.empty() ? part : found;
    }
    if (slash == std::string::npos) break;
    if (!part.empty()) dir += '/';
    start = slash + 1;
  }
  return dir.empty() ? std::string(".") : dir;
}

std::optional<FileIdentity> Identify(const std::string& dosName) {
  std::string path;
  try {
    path = ResolvePath(dosName);
  } catch (const HostError&) {
    return std::nullopt;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileIdentity id;
  id.path = path;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

bool Exists(const std::string& dosName) {
  try {
    struct stat st;
    return stat(ResolvePath(dosName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  } catch (const HostError&) {
    return false;
  }
}

std::unique_ptr<File> OpenForReading(const std::string& dosName) {
  const std::string path = ResolvePath(dosName);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailErrno();
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    Fail(dos_error::kFileNotFound);
  }
  return std::make_unique<PosixFile>(fd);
}

std::unique_ptr<File> OpenForWriting(const std::string& dosName) {
  if (HasIllegalCharacter(dosName)) Fail(dos_error::kBadFileName);
  const std::string path = ResolvePath(dosName);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Fail(dos_error::kPathFileAccessError);
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device (for example /dev/null): write to it directly.
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) FailErrno();
    return std::make_unique<PosixFile>(fd);
  }
  return OpenReplacing(path);
}

std::unique_ptr<File> OpenRecordFile(const std::string& dosName) {
  const std::string path = ResolvePath(dosName);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  }
  if (fd < 0) FailErrno();
  return std::make_unique<PosixFile>(fd);
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // DOS wildcards: "*" any run, "?" one character; case does not matter.
  // A pattern without a dot matches names without an extension, as "*.*"
  // matches every name.
  std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || up(pattern[p]) == up(name[n]))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& dosPattern) {
  std::string pattern = dosPattern;
  std::replace(pattern.begin(), pattern.end(), '\\', '/');
  std::string dirPart, namePart = pattern;
  const std::size_t slash = pattern.rfind('/');
  if (slash != std::string::npos) {
    dirPart = pattern.substr(0, slash + 1);
    namePart = pattern.substr(slash + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    dirPart = pattern.substr(0, 2);
    namePart = pattern.substr(2);
  }
  if (namePart.empty()) namePart = "*.*";
  const std::string dir = dirPart.empty() ? "." : ResolvePath(dirPart);
  DIR* d = opendir(dir.c_str());
  if (!d) Fail(dos_error::kPathNotFound);
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n[0] == '.') continue;
    if (MatchesPattern(n, namePart)) names.push_back(n);
  }
  closedir(d);
  if (names.empty()) Fail(dos_error::kFileNotFound);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

}  // namespace dos_files
}  // namespace platform
