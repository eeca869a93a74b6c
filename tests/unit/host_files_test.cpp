// The writer of QUARLO's own files (word list, PDFs, settings): what it does
// with each kind of thing it may find at the path. Devices and FIFOs are made
// by the test in its own directory.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/dos_files.h"
#include "tests/unit/host_error_of.h"

namespace files = platform::dos_files;
namespace fs = std::filesystem;
using platform::HostError;
using platform::testing::ErrorOf;

namespace {

class Dir {
 public:
  Dir() {
    char pattern[] = "/tmp/quarlo-own-files.XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~Dir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    std::ofstream(*this / name, std::ios::binary) << bytes;
    chmod((*this / name).c_str(), mode);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
  }

 private:
  std::string path_;
};

mode_t TypeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & S_IFMT;
}

// Something that is not a regular file, made at a path by the test.
struct NotAFile {
  const char* name;
  std::function<bool(const std::string&)> make;  // false: cannot be made here (not root)
  const char* reason;
};

const NotAFile kNotFiles[] = {
    {"Fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, "is a FIFO"},
    {"CharacterDevice",
     [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; },  // a zero device
     "is a device"},
    {"Directory", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }, "is a directory"},
    {"Socket",
     [](const std::string& p) {
       const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       p.copy(address.sun_path, sizeof address.sun_path - 1);
       const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
       close(fd);
       return made;
     },
     "not a regular file"},
};

TEST(OwnFileWriter, NeverReplacesNorWritesWhatIsNotARegularFileDirectlyOrThroughASymlink) {
  for (const NotAFile& kind : kNotFiles) {
    for (const bool throughLink : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (throughLink ? " through a symlink" : ""));
      Dir d;
      if (!kind.make(d / "thing")) GTEST_SKIP() << "cannot make a " << kind.name << " here";
      const mode_t type = TypeOf(d / "thing");
      const std::string path = throughLink ? d / "link" : d / "thing";
      if (throughLink) fs::create_symlink(d / "thing", path);

      for (const auto& write : std::vector<std::function<void()>>{
               [&] { files::WriteHostFile(path, "word\n"); },
               [&] { files::AppendLineToHostFile(path, "word"); },
               [&] { files::ReplaceHostFile(path); }}) {
        const HostError e = ErrorOf(write);
        EXPECT_EQ(e.code, 75);
        EXPECT_NE(e.message.find(kind.reason), std::string::npos) << e.message;
      }
      EXPECT_EQ(TypeOf(d / "thing"), type);
      if (throughLink) {
        EXPECT_EQ(TypeOf(path), S_IFLNK);
      }
      EXPECT_EQ(d.Entries(), throughLink ? 2u : 1u);  // nothing left beside it
    }
  }
}

TEST(OwnFileWriter, ReplacesARegularFileKeepingItsModeItsSymlinkAndItsHardLinks) {
  Dir d;
  d.Write("words", "old\n", 0640);
  files::WriteHostFile(d / "words", "new\n");
  EXPECT_EQ(d.Read("words"), "new\n");
  EXPECT_EQ(fs::status(d / "words").permissions(), fs::perms(0640));

  // Through a symlink, the file it names; the link stays a link.
  fs::create_symlink("words", d / "link");
  files::WriteHostFile(d / "link", "linked\n");
  EXPECT_EQ(TypeOf(d / "link"), S_IFLNK);
  EXPECT_EQ(d.Read("words"), "linked\n");

  // A symlink to a file that is not there yet makes that file.
  fs::create_symlink("later", d / "dangling");
  files::WriteHostFile(d / "dangling", "made\n");
  EXPECT_EQ(d.Read("later"), "made\n");

  // A file with two names stays one file: written in place.
  fs::create_hard_link(d / "words", d / "other");
  files::WriteHostFile(d / "other", "both\n");
  EXPECT_EQ(d.Read("words"), "both\n");
  EXPECT_EQ(fs::hard_link_count(d / "words"), 2u);
  EXPECT_EQ(d.Entries(), 5u);  // words, link, dangling, later, other: no pieces

  // A replacement that is not committed leaves the file as it was.
  {
    const auto replacement = files::ReplaceHostFile(d / "later");
    replacement->Write("lost", 4);
  }
  EXPECT_EQ(d.Read("later"), "made\n");
  EXPECT_EQ(d.Entries(), 5u);
}

TEST(OwnFileWriter, AppendsALineLeavingEveryByteBeforeItAsItWas) {
  Dir d;
  // A hand-edited list: blank, Latin-1, indented, over-long and CR LF lines,
  // and a last line without its line end.
  const std::string handEdited = "Quarlo\n\n   indented\nM\xFCller\r\n" + std::string(300, 'x') + "\nlast";
  d.Write("words", handEdited, 0600);
  EXPECT_EQ(files::AppendLineToHostFile(d / "words", "added"), handEdited.size() + 7);
  EXPECT_EQ(d.Read("words"), handEdited + "\nadded\n");
  files::AppendLineToHostFile(d / "words", "again");
  EXPECT_EQ(d.Read("words"), handEdited + "\nadded\nagain\n");
  EXPECT_EQ(fs::status(d / "words").permissions(), fs::perms(0600));

  // A missing file is made, and so are its directories.
  EXPECT_EQ(files::AppendLineToHostFile(d / "config/quarlo/words", "first"), 6u);
  EXPECT_EQ(d.Read("config/quarlo/words"), "first\n");
  EXPECT_EQ(fs::status(d / "config").permissions(), fs::perms(0700));
}

}  // namespace

namespace {

TEST(LetterNames, AnExistingFileWithControlCharactersIsSavedUnderItsNameAndANewOneIsRefused) {
  Dir d;
  d.Write("ctl\x01name.ltr", "old\r\n");
  const std::string existing = d / "ctl\x01name.ltr";
  const auto save = files::OpenForWriting(existing);
  save->Write("new\r\n", 5);
  save->Commit();
  EXPECT_EQ(d.Read("ctl\x01name.ltr"), "new\r\n");
  EXPECT_EQ(ErrorOf([&] { files::OpenForWriting(d / "new\x01name.ltr"); }).code, 64);
  EXPECT_EQ(d.Entries(), 1u);
}

}  // namespace
