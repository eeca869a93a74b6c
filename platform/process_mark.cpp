/*
 * Turns a process mark into text lines and parses them back, alone or behind a lock record's first
 * line. The writer replaces control characters and cuts long values, so that the reader, which
 * refuses both, accepts its strings. Parsing consumes a view from the front, field by field, so
 * the order of keys in writer and reader must stay the same.
 */
#include "platform/process_mark.h"

namespace platform {
namespace {

constexpr std::string_view kLockFirstLine = "QUARLO LOCK 1\n";
constexpr std::size_t kLongestValue = 255;

// A value as a record line holds it: control characters become "?", and it
// is cut to a bounded length.
std::string LineValue(std::string_view value) {
  std::string shown(value.substr(0, kLongestValue));
  // A newline left in a value would end its line early and shift every later field. The cast keeps
  // bytes from 128 up from counting as negative, hence below 32.
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

}  // namespace

// With key "pid", "pid=42\nboot=x\n" gives "42" and leaves "boot=x\n"; an empty value is accepted.
// The result points into the caller's buffer, and a refusal leaves text unmoved.
std::optional<std::string_view> TakeField(std::string_view& text, std::string_view key) {
  if (text.size() <= key.size() || text.substr(0, key.size()) != key || text[key.size()] != '=') return std::nullopt;
  const std::size_t end = text.find('\n', key.size() + 1);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view value = text.substr(key.size() + 1, end - key.size() - 1);
  if (value.size() > kLongestValue) return std::nullopt;
  for (char c : value)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return std::nullopt;
  text.remove_prefix(end + 1);
  return value;
}

std::optional<std::int64_t> ReadNumber(std::string_view digits) {
  // One way to write each number: no leading zeros.
  if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  // Eighteen digits stay below 10^18, which fits 64 bits, so the sum needs no overflow check.
  std::int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string ProcessMarkLines(const ProcessMark& mark) {
  return "user=" + LineValue(mark.user) + "\nhost=" + LineValue(mark.host) + "\npid=" + std::to_string(mark.pid) +
         "\nboot=" + LineValue(mark.boot) + "\nstart=" + std::to_string(mark.start) +
         "\nsince=" + std::to_string(mark.since) + "\n";
}

std::optional<ProcessMark> TakeProcessMarkLines(std::string_view& text) {
  // Work on a copy, so a failure at a later field doesn't leave text half consumed.
  std::string_view rest = text;
  const auto user = TakeField(rest, "user");
  const auto host = user ? TakeField(rest, "host") : std::nullopt;
  const auto pid = host ? TakeField(rest, "pid") : std::nullopt;
  const auto boot = pid ? TakeField(rest, "boot") : std::nullopt;
  const auto start = boot ? TakeField(rest, "start") : std::nullopt;
  const auto since = start ? TakeField(rest, "since") : std::nullopt;
  if (!since) return std::nullopt;
  const auto pidNumber = ReadNumber(*pid), startNumber = ReadNumber(*start), sinceNumber = ReadNumber(*since);
  if (!pidNumber || !startNumber || !sinceNumber) return std::nullopt;
  text = rest;
  return ProcessMark{std::string(*user), std::string(*host), *pidNumber, std::string(*boot), *startNumber,
                     *sinceNumber};
}

std::string LockRecordBytes(const ProcessMark& holder) {
  return std::string(kLockFirstLine) + ProcessMarkLines(holder);
}

std::optional<ProcessMark> ReadLockRecord(std::string_view bytes) {
  if (bytes.substr(0, kLockFirstLine.size()) != kLockFirstLine) return std::nullopt;
  bytes.remove_prefix(kLockFirstLine.size());
  auto mark = TakeProcessMarkLines(bytes);
  // Bytes after the last field make the whole record invalid.
  if (!mark || !bytes.empty()) return std::nullopt;
  return mark;
}

}  // namespace platform
