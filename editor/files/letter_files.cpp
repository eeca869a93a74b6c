#include "editor/files/letter_files.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "editor/files/host_steps.h"
#include "editor/files/record_reader.h"
#include "editor/text/words.h"
#include "platform/cp437.h"

namespace quarlo {
namespace {

namespace cp437 = platform::cp437;

constexpr int kListColumnWidth = 16;
// A UTF-8 character takes at most four bytes: a line's 79 characters, this many.
constexpr std::size_t kLongestLineBytes = 4 * kLineWidth;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

constexpr struct {
  const char* value;
  Charset charset;
} kCharsetSettings[] = {
    {"auto", Charset::Auto}, {"utf-8", Charset::Utf8}, {"utf8", Charset::Utf8}, {"cp437", Charset::Cp437}};

// A record's bytes as read; cut when the reading stopped inside it.
struct RawRecord {
  std::string bytes;
  bool cut = false;
  bool cr = false;  // what ended it in the file
  bool lf = false;
};

// A record as the reader gave it last.
RawRecord TakeRecord(const RecordReader& reader, std::string bytes) {
  return {std::move(bytes), reader.continued(), reader.endedByCr(), reader.endedByLf()};
}

// The fewest characters bytes can be: every byte one in code page 437, and
// in UTF-8 every byte that starts a character, of at most four bytes.
struct CharacterCount {
  std::size_t bytes = 0;
  std::size_t starts = 0;
  void Add(std::string_view piece) {
    bytes += piece.size();
    for (const char c : piece) starts += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  std::size_t Fewest() const { return std::max(starts, (bytes + 3) / 4); }
};

// A cut record's bytes without the character the cut went through.
std::string_view WithoutUnfinishedCharacter(std::string_view bytes) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, bytes.size()); ++back) {
    const std::size_t at = bytes.size() - back;
    if ((static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80) continue;
    return cp437::FirstUtf8Character(bytes.substr(at)).length < 0 ? bytes.substr(0, at) : bytes;
  }
  return bytes;
}

// The format of a letter file, as the records taken from it tell it: a
// UTF-8 byte-order mark, whether every byte is UTF-8 and one character took
// more than a byte, the line ends. What the reader did not take is no part
// of it.
FileFormat FormatOfRecords(const std::vector<RawRecord>& records, Charset charset) {
  if (charset == Charset::Cp437) return {};
  const bool bom = !records.empty() && records.front().bytes.starts_with(kByteOrderMark);
  bool valid = true, multiByte = false, cr = false, lf = false;
  for (const RawRecord& record : records) {
    cr = cr || record.cr;
    lf = lf || record.lf;
    // A record cut by the reader may end inside a character.
    const cp437::Utf8Scan scan =
        cp437::ScanUtf8(record.cut ? WithoutUnfinishedCharacter(record.bytes) : std::string_view(record.bytes));
    valid = valid && scan.valid;
    multiByte = multiByte || scan.multiByte;
  }
  const bool utf8 = bom || (valid && (multiByte || charset == Charset::Utf8));
  FileFormat format;
  format.encoding = utf8 ? Encoding::Utf8 : Encoding::Cp437;
  format.byteOrderMark = bom;
  if (cr) format.lineEnds = LineEnds::CrLf;
  else if (lf) format.lineEnds = LineEnds::Lf;
  else format.lineEnds = utf8 ? NewLetterFormat(charset).lineEnds : LineEnds::CrLf;
  return format;
}

// A record's characters in code page 437, and whether the conversion from
// UTF-8 changed one.
cp437::Converted RecordText(const RawRecord& record, const FileFormat& format, bool firstRecord) {
  if (format.encoding == Encoding::Cp437) return {record.bytes};
  std::string_view bytes = record.bytes;
  if (firstRecord && format.byteOrderMark && bytes.starts_with(kByteOrderMark))
    bytes.remove_prefix(kByteOrderMark.size());
  if (record.cut) bytes = WithoutUnfinishedCharacter(bytes);
  return cp437::Utf8ToCp437(bytes);
}

bool HasText(std::string_view bytes) { return bytes.find_first_not_of(' ') != std::string_view::npos; }

// True when what the reader has not given yet holds more than blanks: text
// that a load leaves out, and a save over the file would lose.
bool TextFollows(RecordReader& reader) {
  while (const std::optional<std::string> piece = reader.Next(kLongestLineBytes))
    if (HasText(*piece)) return true;
  return false;
}

// The records a load takes: enough to fill lines 1..311 in whichever code
// page the file turns out to be, and no more.
std::vector<RawRecord> ReadLoadRecords(RecordReader& reader) {
  std::vector<RawRecord> records;
  int lines = 0;  // the fewest the records so far fill
  while (lines < kLoadLimit) {
    std::optional<std::string> piece = reader.Next(kLongestLineBytes);
    if (!piece) break;
    const std::size_t room = static_cast<std::size_t>(kLoadLimit - lines) * kLineWidth;
    std::string bytes = std::move(*piece);
    CharacterCount count;
    count.Add(bytes);
    while (reader.continued() && count.Fewest() <= room) {
      const std::string more = reader.Next(kLongestLineBytes).value_or("");
      bytes += more;
      count.Add(more);
    }
    RawRecord record = TakeRecord(reader, std::move(bytes));
    lines += std::max<int>(1, static_cast<int>((count.Fewest() + kLineWidth - 1) / kLineWidth));
    records.push_back(std::move(record));
  }
  return records;
}

// A line's bytes in the file: trailing blanks removed, then the line end.
std::string LineBytes(std::string_view line, const FileFormat& format) {
  const std::string text = TrimTrailingBlanks(line);
  return (format.encoding == Encoding::Utf8 ? cp437::Cp437ToUtf8(text) : text) +
         (format.lineEnds == LineEnds::Lf ? "\n" : "\r\n");
}

std::string StartBytes(const FileFormat& format) {
  return format.encoding == Encoding::Utf8 && format.byteOrderMark ? kByteOrderMark : "";
}

}  // namespace

Charset CharsetNamed(std::string value) {
  const std::string lower = Lowercase(value);
  for (const auto& row : kCharsetSettings)
    if (lower == row.value) return row.charset;
  return Charset::Auto;
}

Charset ReadCharsetSetting(platform::Programs& programs) {
  return CharsetNamed(programs.Setting("QUARLO_CHARSET").value_or(""));
}

FileFormat NewLetterFormat(Charset charset) {
  if (charset == Charset::Utf8) return {Encoding::Utf8, LineEnds::Lf, false};
  return {};
}

std::string ResolveLetterPath(const SuiteConfig& suite, const std::string& name) {
  // A "/" names a directory on this host, as a backslash does.
  if (name.find_first_of("\\/:") != std::string::npos) return name;
  return suite.letterDirectory + name;
}

LoadedLetter ReadLetterRecords(platform::File& file, Charset charset, const RecordProgress& progress) {
  std::vector<RawRecord> records;
  bool cut = false, endMark = false;
  WithStep(FailureStep::ReadLetterFile, [&] {
    RecordReader reader(file, kTextFileByteLimit);
    records = ReadLoadRecords(reader);
    cut = TextFollows(reader);
    endMark = reader.bytesAfterEndMark();
  });
  LoadedLetter loaded;
  loaded.endMark = endMark;
  loaded.format = FormatOfRecords(records, charset);
  loaded.cut = cut;
  int k = 1;
  for (std::size_t r = 0; r < records.size(); ++r) {
    // The records were taken by their fewest characters: some may not fit.
    if (k > kLoadLimit) {
      loaded.cut = loaded.cut || HasText(records[r].bytes);
      continue;
    }
    const cp437::Converted record = RecordText(records[r], loaded.format, r == 0);
    loaded.lost |= record.lost;
    const std::string& text = record.text;
    std::size_t at = 0;
    do {
      loaded.text.SetLine(k++, std::string_view(text).substr(at, kLineWidth));
      at += kLineWidth;
    } while (at < text.size() && k <= kLoadLimit);
    loaded.split = loaded.split || text.size() > kLineWidth;
    if (at < text.size()) loaded.cut = loaded.cut || HasText(std::string_view(text).substr(at));
    progress(k);
  }
  return loaded;
}

std::vector<std::string> ReadInsertRecords(platform::File& file, Charset charset, const RecordProgress& progress) {
  std::vector<RawRecord> records;
  WithStep(FailureStep::InsertLetterFile, [&] {
    // Each record is cut to a line's width; the rest of it is skipped (a
    // record without an end ends at the reader's byte limit).
    RecordReader reader(file, kTextFileByteLimit);
    while (static_cast<int>(records.size()) < kLineCapacity) {
      std::optional<std::string> record = reader.Next(kLongestLineBytes);
      if (!record) break;
      const bool cut = reader.continued();
      reader.SkipRest();
      records.push_back(TakeRecord(reader, std::move(*record)));
      records.back().cut = cut;
      progress(static_cast<int>(records.size()));
    }
  });
  const FileFormat format = FormatOfRecords(records, charset);
  // An insert leaves its file alone: a lost character is nothing to ask about.
  std::vector<std::string> lines;
  for (std::size_t r = 0; r < records.size(); ++r)
    lines.push_back(RecordText(records[r], format, r == 0).text.substr(0, kLineWidth));
  return lines;
}

std::string LetterFileBytes(const Letter& letter, int first, int last, const FileFormat& format) {
  std::string bytes = StartBytes(format);
  for (int i = first; i <= last; ++i) bytes += LineBytes(letter[i], format);
  return bytes;
}

void WriteLetterFile(platform::Files& files, const std::string& path, const Letter& letter, int first, int last,
                     const FileFormat& format, const RecordProgress& progress) {
  WithStep(FailureStep::WriteLetterFile, [&] {
    // The host writes a new file beside the old one and puts it in place on
    // Commit; a failure before that leaves the old letter as it was.
    auto file = files.OpenForWriting(path);
    const std::string start = StartBytes(format);
    if (!start.empty()) file->Write(start.data(), start.size());
    for (int i = first; i <= last; ++i) {
      const std::string record = LineBytes(letter[i], format);
      file->Write(record.data(), record.size());
      progress(i);
    }
    file->Commit();
  });
}

std::vector<std::string> ListingRows(const std::vector<std::string>& names) {
  std::vector<std::string> rows;
  std::string row;
  for (const std::string& name : names) {
    std::string cell = name.substr(0, 79);
    const std::size_t columns = cell.size() / kListColumnWidth + 1;  // at least one blank after it
    cell.resize(std::min<std::size_t>(columns * kListColumnWidth, 80), ' ');
    if (row.size() + cell.size() > 80) {
      rows.push_back(TrimTrailingBlanks(row));
      row.clear();
    }
    row += cell;
  }
  if (!row.empty()) rows.push_back(TrimTrailingBlanks(row));
  return rows;
}

}  // namespace quarlo
