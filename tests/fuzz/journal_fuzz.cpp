// A journal and a lock record: any bytes, read as at a load. What is taken
// must come out byte for byte when written again; a lock record likewise.
#include <cstdlib>
#include <string_view>

#include "editor/files/journal.h"
#include "platform/process_mark.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<JournalRecord> record = ReadJournalBytes(bytes)) {
    if (JournalBytes(*record) != bytes) std::abort();
    if (record->line < record->top) std::abort();
  }
  if (const std::optional<platform::ProcessMark> holder = platform::ReadLockRecord(bytes))
    if (platform::LockRecordBytes(*holder) != bytes) std::abort();
  return 0;
}
