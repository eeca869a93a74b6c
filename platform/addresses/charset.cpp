/*
 * Brings bytes in another character set to UTF-8 through iconv. FileTextAsUtf8 tests the whole
 * text first and converts only when that test fails, so for a file in UTF-8 the charset setting
 * plays no part. DecodeToUtf8 works through a fixed buffer and turns the offset where iconv
 * stopped into a line number.
 */
#include "platform/addresses/charset.h"

#include <iconv.h>

#include <cerrno>

#include "platform/cp437.h"

namespace platform::addresses {
namespace {

long LineOf(std::string_view bytes, std::size_t offset) {
  long line = 1;
  for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) line += bytes[i] == '\n';
  return line;
}

// One iconv conversion, closed when it goes out of scope.
class Conversion {
 public:
  explicit Conversion(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
  ~Conversion() {
    if (ok()) iconv_close(cd_);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  // iconv_open reports failure as -1, not as null, so the destructor has to ask here before it
  // closes.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const cp437::Utf8Character c = cp437::FirstUtf8Character(bytes.substr(i));
    if (c.length <= 0) return false;
    i += static_cast<std::size_t>(c.length);
  }
  return true;
}

Decoded DecodeToUtf8(std::string_view bytes, const std::string& charset) {
  Conversion conversion(charset);
  if (!conversion.ok()) return {"", ListError{0, "iconv knows no character set \"" + charset + "\""}};
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* put = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = iconv(conversion.get(), &in, &inLeft, &put, &room);
    out.append(buffer, static_cast<std::size_t>(put - buffer));
    if (done != static_cast<std::size_t>(-1)) continue;
    // E2BIG only means the buffer is full: in and inLeft have already moved on, so the next round
    // carries on with an empty buffer.
    if (errno == E2BIG) continue;
    const std::size_t at = static_cast<std::size_t>(in - bytes.data());
    return {"", ListError{LineOf(bytes, at), "a byte that is not " + charset + " (set QUARLO_ADDRESS_CHARSET)"}};
  }
  // A call without input makes iconv put out anything it still holds back from the last bytes.
  char* put = buffer;
  std::size_t room = sizeof buffer;
  iconv(conversion.get(), nullptr, nullptr, &put, &room);
  out.append(buffer, static_cast<std::size_t>(put - buffer));
  return {out, std::nullopt};
}

Decoded FileTextAsUtf8(std::string_view bytes, const std::string& otherCharset) {
  if (IsUtf8(bytes)) return {std::string(bytes), std::nullopt};
  return DecodeToUtf8(bytes, otherCharset.empty() ? kDefaultListCharset : otherCharset);
}

}  // namespace platform::addresses
