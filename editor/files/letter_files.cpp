#include "editor/files/letter_files.h"

#include <algorithm>

#include "editor/files/host_steps.h"
#include "editor/files/record_reader.h"

namespace quarlo {
namespace {

constexpr int kListColumnWidth = 16;

}  // namespace

std::string ResolveLetterPath(const SuiteConfig& suite, const std::string& name) {
  if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return name;
  return suite.letterDirectory + name;
}

void ReadLetterRecords(platform::File& file, Letter& letter, const RecordProgress& progress) {
  WithStep(FailureStep::ReadLetterFile, [&] {
    RecordReader reader(file, kTextFileByteLimit);
    std::string piece;
    int k = 1;
    while (k <= kLoadLimit && reader.Next(piece, kLineWidth)) {
      letter[k] = FixedWidth(piece);
      ++k;
      if (!reader.continued()) progress(k);
    }
  });
}

std::vector<std::string> ReadInsertRecords(platform::File& file, const RecordProgress& progress) {
  std::vector<std::string> records;
  WithStep(FailureStep::InsertLetterFile, [&] {
    // Each record is cut to a line's width; the rest of it is skipped (a
    // record without an end ends at the reader's byte limit).
    RecordReader reader(file, kTextFileByteLimit);
    std::string record;
    while (static_cast<int>(records.size()) < kLineCapacity && reader.Next(record, kLineWidth)) {
      reader.SkipRest();
      records.push_back(record);
      progress(static_cast<int>(records.size()));
    }
  });
  return records;
}

void WriteLetterFile(platform::Platform& host, const std::string& path, const Letter& letter, int first,
                     int last, const RecordProgress& progress) {
  WithStep(FailureStep::WriteLetterFile, [&] {
    // The host writes a new file beside the old one and puts it in place on
    // Commit; a failure before that leaves the old letter as it was.
    auto file = host.OpenForWriting(path);
    for (int i = first; i <= last; ++i) {
      const std::string record = LetterFileBytes(letter, i, i);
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
