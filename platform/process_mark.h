#pragma once
// A process mark and a lock record as text: "key=value" lines, the same
// lines in a lock record and in a journal's header. Reading is strict and
// bounded: the keys in their order, numbers in range, no control characters.

#include <optional>
#include <string>
#include <string_view>

#include "platform/journal_store.h"

namespace platform {

// The lines of a mark: user=, host=, pid=, boot=, start=, since=.
std::string ProcessMarkLines(const ProcessMark& mark);
// Takes a mark's lines from the front of `text`; nothing when they are not
// all there and sound (`text` is then left as it was).
std::optional<ProcessMark> TakeProcessMarkLines(std::string_view& text);

// A lock record: a first line, then the holder's mark.
std::string LockRecordBytes(const ProcessMark& holder);
std::optional<ProcessMark> ReadLockRecord(std::string_view bytes);

// Takes "key=value\n" from the front of `text`: the value, or nothing.
std::optional<std::string_view> TakeField(std::string_view& text, std::string_view key);
// A decimal number of at most 18 digits without leading zeros, or nothing.
std::optional<std::int64_t> ReadNumber(std::string_view digits);

}  // namespace platform
