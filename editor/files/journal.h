#pragma once
// The journal of a changed letter, as bytes: who wrote it, the letter's
// name, format and cursor, and all its 312 lines, closed by a checksum of
// everything before it. A journal is taken only when every part is there
// and sound and the checksum matches: a part of one, or one with a byte
// changed, is never a letter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/files/letter_files.h"
#include "editor/text/letter.h"
#include "platform/journal_store.h"

namespace quarlo {

struct JournalRecord {
  platform::ProcessMark owner;
  std::string name;  // the letter's name as typed; "" for a new letter
  FileFormat format;
  int line = 1;    // the cursor's line, 1..312
  int column = 0;  // and column, 0..79
  int top = 1;     // the line shown at the top, not below the cursor's
  Letter text;
};

std::string JournalBytes(const JournalRecord& record);
std::optional<JournalRecord> ReadJournalBytes(std::string_view bytes);

// The CRC-32 (as zlib computes it) of some bytes.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace quarlo
