// quarlo-addresses: reads one address list and writes it as a record stream
// (address_stream.h) on its standard output. QUARLO starts it for a mail
// merge, so that the database libraries are loaded only then and never by
// the editor itself.
//
//   quarlo-addresses [--charset NAME] [SOURCE]
//
// Without SOURCE, the source is the first line of the standard input (the
// editor hands it over so, since a command line is visible to every user
// and a connection URI may hold a password). --charset names what a file
// that is not UTF-8 is read in (default windows-1252).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/addresses/address_source.h"
#include "platform/addresses/address_stream.h"
#include "platform/addresses/charset.h"
#include "platform/addresses/csv_reader.h"
#include "platform/addresses/database_reader.h"
#include "platform/addresses/vcard_reader.h"
#include "platform/unique_fd.h"

namespace {

using namespace platform::addresses;

void Put(const std::string& line) {
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) std::exit(3);
}

// A regular file's bytes, at most kMaxListBytes.
std::optional<ListError> ReadFile(const std::string& path, std::string& bytes) {
  platform::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return ListError{0, path + ": " + std::strerror(errno)};
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ListError{0, path + " is no regular file"};
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ListError{0, path + ": " + std::strerror(errno)};
    if (n == 0) return std::nullopt;
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxListBytes)
      return ListError{0, path + " is larger than 64 MB"};
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool HasVcardName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "vcf" || ext == "vcard";
}

std::optional<ListError> ReadList(const Source& source, const std::string& charset, const RowSink& sink) {
  switch (source.kind) {
    case Source::Kind::kSqlite:
      return ReadSqlite(source, sink);
    case Source::Kind::kPostgresql:
      return ReadPostgresql(source, sink);
    case Source::Kind::kFile:
      break;
  }
  std::string bytes;
  if (std::optional<ListError> error = ReadFile(source.location, bytes)) return error;
  if (HasVcardName(source.location) || LooksLikeVcard(bytes)) return ReadVcards(bytes, charset, sink);
  Decoded text = FileTextAsUtf8(bytes, charset);
  if (text.error) return text.error;
  return ReadSeparatedValues(text.text, sink);
}

}  // namespace

int main(int argc, char** argv) {
  std::string charset = kDefaultListCharset;
  std::string sourceText;
  bool haveSource = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--charset" && i + 1 < argc) {
      charset = argv[++i];
    } else if (!haveSource) {
      sourceText = arg;
      haveSource = true;
    } else {
      std::fputs("usage: quarlo-addresses [--charset NAME] [SOURCE]\n", stderr);
      return 2;
    }
  }
  if (!haveSource) std::getline(std::cin, sourceText);
  if (!sourceText.empty() && sourceText.back() == '\r') sourceText.pop_back();
  // A server that does not answer must not keep the editor waiting long.
  setenv("PGCONNECT_TIMEOUT", "10", 0);

  Put(std::string(kStreamMagic) + "\n");
  const char* home = std::getenv("HOME");
  const std::variant<Source, std::string> source = ParseSource(sourceText, home ? home : "");
  std::optional<ListError> error;
  long records = -1;  // the header comes first
  if (const std::string* message = std::get_if<std::string>(&source)) {
    error = ListError{0, *message};
  } else {
    error = ReadList(std::get<Source>(source), charset, [&](const std::vector<std::string>& row) {
      Put(StreamLine(records < 0 ? 'F' : 'R', row));
      ++records;
    });
  }
  if (error) {
    Put(StreamLine('E', {std::to_string(error->where), error->what}));
    std::fflush(stdout);
    return 1;
  }
  Put(StreamLine('.', {std::to_string(records)}));
  return std::fflush(stdout) == 0 ? 0 : 3;
}
