// A recovery file read back: its note after the letter, and the letter read
// in the note's format. A note read is one line of text per value, and
// written out again it reads back the same.
#include <cstdlib>
#include <string>

#include "editor/files/recovery.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<RecoveryNote> note = ReadRecoveryNote(bytes);
  const KeptLetter kept = ReadKeptLetter(bytes, Charset::Auto);
  if (note) {
    if (!(kept.note == *note)) std::abort();
    for (const std::string* text : {&note->name, &note->letterPath})
      if (text->find_first_of("\r\n") != std::string::npos) std::abort();
    if (!(ReadRecoveryNote(RecoveryFileBytes(kept.text, *note)) == note)) std::abort();
  }
  return 0;
}
