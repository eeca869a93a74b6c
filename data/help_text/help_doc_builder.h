/*
 * One pass over the source appends each row to a single string: a "=== N" heading pads out the
 * record before it and opens the next. Numbering, row count and row length are checked on the way,
 * so a returned string has exactly 12 * 504 = 6048 bytes.
 */
#pragma once
// Builds QUARLO.DOC from its readable source (quarlo_doc.txt): twelve
// records of 504 bytes, 8 rows of 63 characters each, blank-padded.

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quarlo::help_doc {

constexpr std::size_t kRows = 8;
constexpr std::size_t kRowLength = 63;
constexpr int kRecords = 12;

// Throws std::runtime_error naming the source line that does not fit.
inline std::string BuildHelpDoc(const std::string& source) {
  std::istringstream in(source);
  std::string line, out;
  int record = 0, lineNumber = 0;
  std::size_t rows = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + why);
  };
  // Needs rows to stay at or below kRows, since the unsigned subtraction would wrap; a record with
  // three rows gets (8 - 3) * 63 = 315 blanks.
  auto finishRecord = [&] { out.append((kRows - rows) * kRowLength, ' '); };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("=== ", 0) == 0) {
      if (record > 0) finishRecord();
      if (std::stoi(line.substr(4)) != ++record) fail("records must be numbered 1, 2, ... in order");
      rows = 0;
      continue;
    }
    if (record == 0) {
      if (line.empty() || line[0] == '#') continue;
      fail("text before the first record");
    }
    if (rows == kRows) fail("more than 8 rows in record " + std::to_string(record));
    // Counted in bytes, once a CR at the end is gone.
    if (line.size() > kRowLength) fail("row longer than 63 characters");
    line.resize(kRowLength, ' ');
    out += line;
    ++rows;
  }
  if (record > 0) finishRecord();
  if (record != kRecords) fail("expected 12 records, found " + std::to_string(record));
  return out;
}

}  // namespace quarlo::help_doc
