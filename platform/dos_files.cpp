#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "platform/file_names.h"
#include "platform/unique_fd.h"

namespace platform {

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR: return dos_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return dos_error::kPermissionDenied;
    case EISDIR:
    case EEXIST:
    case ELOOP:
    case EBUSY: return dos_error::kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return dos_error::kDiskFull;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyFiles;
    case ENXIO:
    case ENODEV: return dos_error::kDeviceUnavailable;
    case EAGAIN: return dos_error::kDeviceTimeout;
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
[[noreturn]] void FailWith(int err) { Fail(DosErrorFromErrno(err)); }

// A directory listing, closed when it goes.
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using Listing = std::unique_ptr<DIR, DirCloser>;

// "dir/" of a path ("" for a bare name).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
std::string OpenableDirectory(const std::string& dir) { return dir.empty() ? "." : dir; }

// Finds the entry of a directory that a name typed in code page 437 means:
// the name as UTF-8 when it exists, else the entry shown as that name, an
// exact match before one that differs in case. "" when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  const std::string disk = file_names::ToDisk(name);
  if (lstat((dir + disk).c_str(), &st) == 0) return disk;
  Listing d(opendir(OpenableDirectory(dir).c_str()));
  if (!d) return "";
  std::string differentCase;
  while (dirent* e = readdir(d.get())) {
    const std::string shown = file_names::FromDisk(e->d_name);
    if (shown == name) return e->d_name;
    if (differentCase.empty() && file_names::SameIgnoringCase(shown, name)) differentCase = e->d_name;
  }
  return differentCase;
}

std::string DriveDirectory(char drive) {
  const std::string var = std::string("QUARLO_DRIVE_") + static_cast<char>(std::toupper(drive));
  const char* value = std::getenv(var.c_str());
  if (!value || !*value) return "";
  std::string dir = value;
  if (dir.back() != '/') dir += '/';
  return dir;
}

// fsync, where the file can be flushed at all (a device cannot); 0 or errno.
int Flush(int fd) { return fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0; }

// Makes a directory's new or renamed entries durable.
void FlushDirectory(const std::string& dir) {
  UniqueFd d(open(OpenableDirectory(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.get() >= 0) fsync(d.get());
}

// Copies all of `from` over the start of `to` and cuts `to` to that length,
// then flushes it; 0 or errno.
int CopyOver(int from, int to) {
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t got = pread(from, buffer, sizeof buffer, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = pwrite(to, buffer + done, static_cast<std::size_t>(got - done), at + done);
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += put;
    }
    at += got;
  }
  if (ftruncate(to, at) != 0) return errno;
  return Flush(to);
}

mode_t CurrentUmask() {
  const mode_t m = umask(0);
  umask(m);
  return m;
}

// A file that must already be a regular one, opened without waiting: a FIFO
// without a writer, a terminal or a device would block or never end.
UniqueFd OpenRegular(const std::string& path, int flags) {
  UniqueFd fd(open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (fd.get() < 0) FailErrno();
  struct stat st;
  if (fstat(fd.get(), &st) != 0) FailErrno();
  // A directory is no file at all; a FIFO or a device is one that cannot be read.
  if (S_ISDIR(st.st_mode)) Fail(dos_error::kFileNotFound);
  if (!S_ISREG(st.st_mode)) Fail(dos_error::kPathFileAccessError);
  return fd;
}

class PosixFile : public File {
 public:
  explicit PosixFile(UniqueFd fd) : fd_(std::move(fd)) {}
  std::size_t Read(void* buffer, std::size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_.get(), buffer, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) FailErrno();
    }
  }
  void Write(const void* data, std::size_t n) override {
    if (const int err = WriteAll(fd_.get(), std::string_view(static_cast<const char*>(data), n))) FailWith(err);
  }
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    std::size_t total = 0;
    while (total < n) {
      ssize_t got = ::pread(fd_.get(), static_cast<char*>(buffer) + total, n - total,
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
  UniqueFd fd_;
};

// Gives an unnamed file (O_TMPFILE) a name; 0 or errno (EEXIST when the name
// is taken: a link never replaces anything).
int LinkUnnamed(int fd, const std::string& path) {
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;  // EMPTY_PATH needs a capability; /proc does not
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[8];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    for (auto& b : bytes) b = static_cast<unsigned char>(std::rand());
  std::string out;
  for (unsigned char b : bytes) out += kLetters[b % (sizeof kLetters - 1)];
  return out;
}

// The new content of a save, apart from the target until Commit. It is an
// unnamed file in the target's directory, which nothing can leave behind; on
// a file system without unnamed files, a named ".quarlo-save-*" that the
// destructor removes.
class StagedFile : public PosixFile {
 public:
  explicit StagedFile(const std::string& dir) : PosixFile(UniqueFd()), dir_(dir) {
    fd_ = UniqueFd(open(OpenableDirectory(dir).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (fd_.get() >= 0) return;
    // The file itself is made here, so a missing entry is its directory.
    if (errno == ENOENT) Fail(dos_error::kPathNotFound);
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) FailErrno();
    std::string temp = dir + ".quarlo-save-XXXXXX";
    fd_ = UniqueFd(mkostemp(temp.data(), O_CLOEXEC));
    if (fd_.get() < 0) FailErrno();
    tempName_ = temp;
    fchmod(fd_.get(), 0666 & ~CurrentUmask());
  }
  ~StagedFile() override {
    if (!tempName_.empty()) unlink(tempName_.c_str());
  }

 protected:
  // Puts the staged file in place of the target (absent or not) in one step.
  void ReplaceTarget(const std::string& target, bool targetExists) {
    if (tempName_.empty()) {
      if (!targetExists) {
        const int err = LinkUnnamed(fd_.get(), target);
        if (err == 0) return FlushDirectory(dir_);
        if (err != EEXIST) FailWith(err);  // the name came meanwhile: replace it as below
      }
      // A name of its own beside the target first; rename then replaces.
      for (int tries = 0; tempName_.empty(); ++tries) {
        const std::string name = dir_ + ".quarlo-save-" + RandomSuffix();
        const int err = LinkUnnamed(fd_.get(), name);
        if (err == 0) tempName_ = name;
        else if (err != EEXIST || tries == 100) FailWith(err);
      }
    }
    if (rename(tempName_.c_str(), target.c_str()) != 0) FailErrno();
    tempName_.clear();
    FlushDirectory(dir_);
  }
  void FlushStaged() {
    if (const int err = Flush(fd_.get())) FailWith(err);
  }

  std::string dir_;

 private:
  std::string tempName_;
};

// A save that replaces the target (or creates it) on Commit, keeping the old
// file's mode and, where permitted, its owner and group. Without a Commit the
// old file stays as it was.
class ReplacingFile : public StagedFile {
 public:
  ReplacingFile(const std::string& target, std::optional<struct stat> old)
      : StagedFile(DirectoryOf(target)), target_(target), old_(old) {}
  void Commit() override {
    if (old_) {
      // The owner first: a change of owner clears the set-id bits of the mode.
      [[maybe_unused]] int ignored = fchown(fd_.get(), old_->st_uid, old_->st_gid);
      fchmod(fd_.get(), old_->st_mode & 07777);
    }
    FlushStaged();
    ReplaceTarget(target_, old_.has_value());
  }

 private:
  std::string target_;
  std::optional<struct stat> old_;
};

// A save over a file that must stay the file it is: one with several hard
// links (they must stay one file), or one owned by someone this process
// cannot give a new file to. It is rewritten in place. The new content waits
// in memory; at Commit the old content is first copied to a backup beside it
// (where the directory lets us), which goes once the new content is flushed;
// a failure puts the old content back.
class InPlaceFile : public File {
 public:
  explicit InPlaceFile(const std::string& target) : target_(target) {}
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t ReadAt(std::uint64_t, void*, std::size_t) override { return 0; }
  void Write(const void* data, std::size_t n) override { bytes_.append(static_cast<const char*>(data), n); }
  void Commit() override {
    UniqueFd target = OpenRegular(target_, O_RDWR | O_NOFOLLOW);
    std::string backupName = target_ + ".quarlo-backup-XXXXXX";
    UniqueFd backup(mkostemp(backupName.data(), O_CLOEXEC));
    if (backup.get() >= 0) {
      if (const int err = CopyOver(target.get(), backup.get())) {
        unlink(backupName.c_str());
        FailWith(err);
      }
      FlushDirectory(DirectoryOf(target_));
    } else if (errno != EACCES && errno != EPERM && errno != EROFS) {
      FailErrno();
    } else {
      backupName.clear();  // the old content is kept in memory only
    }
    std::string old;
    if (!backup) old = ReadWhole(target.get());
    if (const int err = WriteOver(target.get(), bytes_)) {
      const int restored = backup ? CopyOver(backup.get(), target.get()) : WriteOver(target.get(), old);
      // The backup stays when even the old content cannot be written back.
      if (restored == 0 && !backupName.empty()) unlink(backupName.c_str());
      FailWith(err);
    }
    if (!backupName.empty()) unlink(backupName.c_str());
  }

 private:
  static std::string ReadWhole(int fd) {
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t got = pread(fd, buffer, sizeof buffer, at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) FailErrno();
      if (got == 0) return bytes;
      bytes.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
  }
  // The bytes over the start of the file, which is cut to their length and
  // flushed; 0 or errno.
  static int WriteOver(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += static_cast<std::size_t>(put);
    }
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    return Flush(fd);
  }

  std::string target_;
  std::string bytes_;
};

// The file a save writes: through a symlink (also one whose target does not
// exist yet) the final target.
std::string FinalTarget(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0) FailErrno();
    if (n == 0 || n == static_cast<ssize_t>(sizeof buffer)) Fail(dos_error::kBadFileName);
    const std::string link(buffer, static_cast<std::size_t>(n));
    path = link[0] == '/' ? link : DirectoryOf(path) + link;
  }
  Fail(dos_error::kPathFileAccessError);  // a loop of links
}

// ---- Recovery files.

constexpr int kMostRecoveryNumbers = 99999;

std::string RecoveryName(int n) { return n == 0 ? "QUARLO.SAV" : "QUARLO.SV" + std::to_string(n); }

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

// Writes and flushes a file this program has just created; 0 or errno. A
// file that could not be written whole is removed.
int FillNewFile(UniqueFd fd, const std::string& path, const std::string& bytes) {
  int err = WriteAll(fd.get(), bytes);
  if (err == 0) err = Flush(fd.get());
  if (const int closeErr = fd.Close(); err == 0) err = closeErr;
  if (err != 0) unlink(path.c_str());
  return err;
}

// The first free recovery name in a directory: names that exist in any form
// (a file, a symlink, a FIFO, a directory) are passed over, never opened.
RecoveryOutcome WriteUnderFreeName(const std::string& dir, const std::string& bytes) {
  for (int n = 0; n <= kMostRecoveryNumbers; ++n) {
    const std::string path = dir + RecoveryName(n);
    UniqueFd fd(open(path.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return {"", std::strerror(errno)};
    }
    if (const int err = FillNewFile(std::move(fd), path, bytes)) return {"", std::strerror(err)};
    FlushDirectory(dir);
    return {Absolute(path), ""};
  }
  return {"", "every name from QUARLO.SAV to " + RecoveryName(kMostRecoveryNumbers) + " is taken"};
}

std::string TemporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir;
}

RecoveryOutcome WriteUnderTemporaryName(const std::string& bytes) {
  const std::string dir = TemporaryDirectory();
  std::string path = dir + "QUARLO-XXXXXX.SAV";
  UniqueFd fd(mkostemps(path.data(), 4, O_CLOEXEC));
  if (fd.get() < 0) return {"", std::strerror(errno)};
  if (const int err = FillNewFile(std::move(fd), path, bytes)) return {"", std::strerror(err)};
  FlushDirectory(dir);
  return {Absolute(path), ""};
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The directory's identity, to try each place once.
std::optional<std::pair<dev_t, ino_t>> Identity(const std::string& dir) {
  struct stat st;
  if (stat(OpenableDirectory(dir).c_str(), &st) != 0) return std::nullopt;
  return std::make_pair(st.st_dev, st.st_ino);
}

}  // namespace

void IgnoreFileSizeSignal() {
  static const bool ignored = [] {
    signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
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
  // Walk the components, matching existing ones by their shown names.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      std::string found = (part == "." || part == "..") ? part : FindEntry(dir, part);
      dir += found.empty() ? file_names::ToDisk(part) : found;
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

bool MayWrite(const std::string& dosName) {
  std::string path;
  try {
    path = FinalTarget(ResolvePath(dosName));
  } catch (const HostError&) {
    return true;  // the save reports what is wrong with the name
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  // Root may write anything: a file without any write permission is still
  // read-only to it, as to an editor.
  return (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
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
  return std::make_unique<PosixFile>(OpenRegular(ResolvePath(dosName), O_RDONLY));
}

// The writer for an existing regular file: replaced in one step, unless the
// file must stay the one it is (several hard links, or an owner this process
// cannot give the new file to) and may be written. A file the user may not
// write (saved over after the question) is replaced as the directory allows.
std::unique_ptr<File> WriterOver(const std::string& target, const struct stat& st) {
  const uid_t self = geteuid();
  const bool keepFile = st.st_nlink > 1 || (self != 0 && st.st_uid != self);
  if (keepFile && access(target.c_str(), W_OK) == 0) return std::make_unique<InPlaceFile>(target);
  return std::make_unique<ReplacingFile>(target, st);
}

std::unique_ptr<File> OpenForWriting(const std::string& dosName) {
  IgnoreFileSizeSignal();
  const std::string target = FinalTarget(ResolvePath(dosName));
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) FailErrno();
    // Only a new file must have a name DOS takes; one that is there (a name
    // with control characters, say) is saved under the name it has.
    if (HasIllegalCharacter(dosName)) Fail(dos_error::kBadFileName);
    return std::make_unique<ReplacingFile>(target, std::nullopt);
  }
  if (S_ISCHR(st.st_mode)) {
    // A device (for example /dev/null): written directly.
    UniqueFd fd(open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) FailErrno();
    return std::make_unique<PosixFile>(std::move(fd));
  }
  if (!S_ISREG(st.st_mode)) Fail(dos_error::kPathFileAccessError);
  return WriterOver(target, st);
}

// Makes the directories leading to `path` that are missing, private to the
// user as configuration directories should be.
static void MakeParentDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) FailErrno();
  }
}

std::optional<std::string> ReadHostFile(const std::string& path, std::size_t maxBytes) {
  try {
    PosixFile file(OpenRegular(path, O_RDONLY));
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < maxBytes) {
      const std::size_t got = file.Read(buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
      if (got == 0) break;
      bytes.append(buffer, got);
    }
    return bytes;
  } catch (const HostError&) {
    return std::nullopt;
  }
}

HostTarget FindHostTarget(const std::string& path) {
  if (path.empty()) Fail(dos_error::kPathNotFound);
  HostTarget found{FinalTarget(path), HostTarget::Kind::kMissing};
  struct stat st;
  if (lstat(found.path.c_str(), &st) != 0) {
    if (errno != ENOENT) FailErrno();
    return found;
  }
  using Kind = HostTarget::Kind;
  found.kind = S_ISREG(st.st_mode)    ? Kind::kRegular
               : S_ISFIFO(st.st_mode) ? Kind::kFifo
               : S_ISCHR(st.st_mode)  ? Kind::kCharacterDevice
               : S_ISDIR(st.st_mode)  ? Kind::kDirectory
                                      : Kind::kOther;
  return found;
}

std::string HostTarget::Refusal() const {
  switch (kind) {
    case Kind::kMissing:
    case Kind::kRegular: return "";
    case Kind::kFifo: return path + " is a FIFO, not a file";
    case Kind::kCharacterDevice: return path + " is a device, not a file";
    case Kind::kDirectory: return path + " is a directory";
    case Kind::kOther: break;
  }
  return path + " is not a regular file";
}

std::unique_ptr<File> ReplaceHostFile(const std::string& path) {
  const HostTarget target = FindHostTarget(path);
  if (const std::string why = target.Refusal(); !why.empty()) throw HostError{dos_error::kPathFileAccessError, why};
  IgnoreFileSizeSignal();
  struct stat st;
  if (lstat(target.path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return WriterOver(target.path, st);
  return std::make_unique<ReplacingFile>(target.path, std::nullopt);
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) Fail(dos_error::kPathNotFound);
  MakeParentDirectories(path);
  const std::unique_ptr<File> file = ReplaceHostFile(path);
  file->Write(bytes.data(), bytes.size());
  file->Commit();
}

std::uint64_t AppendLineToHostFile(const std::string& path, const std::string& line) {
  if (path.empty()) Fail(dos_error::kPathNotFound);
  MakeParentDirectories(path);
  const HostTarget target = FindHostTarget(path);
  if (const std::string why = target.Refusal(); !why.empty()) throw HostError{dos_error::kPathFileAccessError, why};
  IgnoreFileSizeSignal();
  UniqueFd fd(open(target.path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                   0666));
  if (fd.get() < 0) FailErrno();
  struct stat st;
  if (fstat(fd.get(), &st) != 0) FailErrno();
  // Put there since it was looked at: still never written to.
  if (!S_ISREG(st.st_mode)) throw HostError{dos_error::kPathFileAccessError, path + " is not a regular file"};
  // A last line without its line end gets one first, so it stays the line it was.
  char last = '\n';
  if (st.st_size > 0 && pread(fd.get(), &last, 1, st.st_size - 1) != 1) FailErrno();
  const std::string bytes = (last == '\n' ? "" : "\n") + line + "\n";
  if (const int err = WriteAll(fd.get(), bytes)) FailWith(err);
  if (const int err = Flush(fd.get())) FailWith(err);
  if (fstat(fd.get(), &st) != 0) FailErrno();
  return static_cast<std::uint64_t>(st.st_size);
}

std::unique_ptr<File> OpenRecordFile(const std::string& dosName) {
  return std::make_unique<PosixFile>(OpenRegular(ResolvePath(dosName), O_RDONLY | O_CREAT));
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // DOS wildcards: "*" any run, "?" one character; case does not matter.
  // A pattern without a dot matches names without an extension, as "*.*"
  // matches every name; one ending in a dot ("*.") takes names without one.
  if (pattern.size() > 1 && pattern.back() == '.' && pattern[pattern.size() - 2] != '.')
    return name.find('.') == std::string::npos && MatchesPattern(name, pattern.substr(0, pattern.size() - 1));
  std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  auto up = [](char c) { return file_names::UpperCase(static_cast<unsigned char>(c)); };
  while (n < name.size()) {
    // A "*" in the pattern is a wildcard even against a "*" in a Linux name.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || up(pattern[p]) == up(name[n]))) {
      ++n, ++p;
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
  Listing d(opendir(dir.c_str()));
  if (!d) Fail(dos_error::kPathNotFound);
  std::vector<std::string> names;
  while (dirent* e = readdir(d.get())) {
    if (e->d_name[0] == '.') continue;
    std::string shown = file_names::FromDisk(e->d_name);
    if (MatchesPattern(shown, namePart)) names.push_back(std::move(shown));
  }
  if (names.empty()) Fail(dos_error::kFileNotFound);
  auto folded = [](std::string s) {
    for (char& c : s) c = static_cast<char>(file_names::UpperCase(static_cast<unsigned char>(c)));
    return s;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const std::string fa = folded(a), fb = folded(b);
    return fa != fb ? fa < fb : a < b;
  });
  return names;
}

RecoveryOutcome KeepRecoveryFile(const std::string& letterDirectory, const std::string& bytes) {
  IgnoreFileSizeSignal();
  struct Place {
    std::string label;
    std::string dir;
  };
  std::vector<Place> places = {{"letter directory", DirectoryOf(ResolvePath(letterDirectory + "QUARLO.SAV"))},
                               {"current directory", ""}};
  if (const char* home = std::getenv("HOME"); home && *home) places.push_back({"$HOME", WithSlash(home)});

  std::string failures;
  std::vector<std::pair<dev_t, ino_t>> tried;
  for (const Place& place : places) {
    const std::string where = place.label + " " + OpenableDirectory(place.dir) + ": ";
    const auto identity = Identity(place.dir);
    if (!identity) {
      failures += where + std::strerror(errno) + "; ";
      continue;
    }
    if (std::find(tried.begin(), tried.end(), *identity) != tried.end()) continue;
    tried.push_back(*identity);
    const RecoveryOutcome outcome = WriteUnderFreeName(place.dir, bytes);
    if (!outcome.path.empty()) return outcome;
    failures += where + outcome.failure + "; ";
  }
  RecoveryOutcome outcome = WriteUnderTemporaryName(bytes);
  if (!outcome.path.empty()) return outcome;
  return {"", failures + "temporary directory: " + outcome.failure};
}

namespace {

// "QUARLO.SAV", "QUARLO.SV1" .. "QUARLO.SV99999" in the places tried first;
// "QUARLO-XXXXXX.SAV" under the temporary directory.
bool IsRecoveryName(const std::string& name, bool temporary) {
  if (temporary) return name.size() == 17 && name.starts_with("QUARLO-") && name.ends_with(".SAV");
  if (name == "QUARLO.SAV") return true;
  return name.starts_with("QUARLO.SV") && name.size() > 9 && name.size() <= 14 &&
         std::all_of(name.begin() + 9, name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The directories recovery files are written to, each once.
std::vector<std::pair<std::string, bool>> RecoveryPlaces(const std::string& letterDirectory) {
  std::vector<std::pair<std::string, bool>> places;
  try {
    places.push_back({DirectoryOf(ResolvePath(letterDirectory + "QUARLO.SAV")), false});
  } catch (const HostError&) {
  }
  places.push_back({"", false});
  if (const char* home = std::getenv("HOME"); home && *home) places.push_back({WithSlash(home), false});
  places.push_back({TemporaryDirectory(), true});
  std::vector<std::pair<std::string, bool>> distinct;
  std::vector<std::pair<dev_t, ino_t>> seen;
  for (const auto& place : places) {
    const auto identity = Identity(place.first);
    if (!identity || std::find(seen.begin(), seen.end(), *identity) != seen.end()) continue;
    seen.push_back(*identity);
    distinct.push_back(place);
  }
  return distinct;
}

}  // namespace

std::vector<KeptFile> FindRecoveryFiles(const std::string& letterDirectory) {
  std::vector<KeptFile> found;
  for (const auto& [dir, temporary] : RecoveryPlaces(letterDirectory)) {
    Listing d(opendir(OpenableDirectory(dir).c_str()));
    if (!d) continue;
    while (dirent* e = readdir(d.get())) {
      if (!IsRecoveryName(e->d_name, temporary)) continue;
      const std::string path = dir + e->d_name;
      struct stat st;
      if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      KeptFile kept;
      kept.path = Absolute(path);
      kept.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      struct tm local {};
      localtime_r(&st.st_mtim.tv_sec, &local);
      kept.day = local.tm_mday;
      kept.month = local.tm_mon + 1;
      kept.hour = local.tm_hour;
      kept.minute = local.tm_min;
      found.push_back(kept);
    }
  }
  std::sort(found.begin(), found.end(), [](const KeptFile& a, const KeptFile& b) { return a.modifiedNs > b.modifiedNs; });
  return found;
}

void DiscardRecoveryFile(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  struct stat st;
  if (!(IsRecoveryName(name, false) || IsRecoveryName(name, true)) || lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  unlink(path.c_str());
}

}  // namespace dos_files
}  // namespace platform
