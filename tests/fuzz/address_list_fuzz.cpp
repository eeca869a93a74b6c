// The address readers of quarlo-addresses over any bytes: the first byte
// picks CSV or vCard (and the charset of a file that is not UTF-8); what
// they read is written as the record stream and read back by the editor's
// stream reader, which must give the same rows. The stream reader also
// reads the raw bytes as a stream of its own.
#include <cstdlib>

#include "editor/files/address_list.h"
#include "platform/addresses/address_stream.h"
#include "platform/addresses/charset.h"
#include "platform/addresses/csv_reader.h"
#include "platform/addresses/vcard_reader.h"
#include "platform/cp437.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<quarlo::AddressRead> ReadStream(const std::string& bytes) {
  platform::MemoryFile file(bytes);
  quarlo::AddressStream stream(file);
  std::vector<quarlo::AddressRead> reads;
  for (int i = 0; i < 100000; ++i) {
    reads.push_back(stream.Next());
    const auto kind = reads.back().kind;
    if (kind == quarlo::AddressRead::Kind::End || kind == quarlo::AddressRead::Kind::Bad) return reads;
  }
  std::abort();  // a stream that never ends
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::addresses;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool vcard = data[0] & 1;
  const std::string charset = data[0] & 2 ? "CP437" : kDefaultListCharset;

  std::vector<std::vector<std::string>> rows;
  std::string stream = std::string(kStreamMagic) + "\n";
  const RowSink sink = [&](const std::vector<std::string>& row) {
    if (row.empty() || row.size() > kMaxFields || (!rows.empty() && row.size() != rows[0].size())) std::abort();
    for (const std::string& value : row)
      if (!IsUtf8(value)) std::abort();
    rows.push_back(row);
    stream += StreamLine(rows.size() == 1 ? 'F' : 'R', row);
  };
  std::optional<ListError> error;
  if (vcard) {
    error = ReadVcards(text, charset, sink);
  } else {
    Decoded decoded = FileTextAsUtf8(text, charset);
    error = decoded.error ? decoded.error : ReadSeparatedValues(decoded.text, sink);
  }
  if (error && error->what.empty()) std::abort();
  stream += error ? StreamLine('E', {std::to_string(error->where), error->what})
                  : StreamLine('.', {std::to_string(rows.size() - 1)});

  const std::vector<quarlo::AddressRead> reads = ReadStream(stream);
  if (error) {
    if (reads.back().kind != quarlo::AddressRead::Kind::Bad || reads.back().problem.empty()) std::abort();
  } else {
    if (reads.size() != rows.size() + 1 || reads.back().kind != quarlo::AddressRead::Kind::End) std::abort();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::vector<std::string> expected;
      for (const std::string& value : rows[i]) {
        std::string plain;
        // Control characters other than tab and line breaks travel as blanks.
        for (char c : value) plain += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' ? ' ' : c;
        expected.push_back(platform::cp437::Utf8ToCp437(plain).text);
      }
      if (reads[i].values != expected) std::abort();
    }
  }
  ReadStream(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
