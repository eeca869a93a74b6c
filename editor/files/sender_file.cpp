/*
 * Parses the sender file into address lines and three keyed values. The text is converted to code
 * page 437 before it is split, so what reaches Sender is already in that form. A keyed line never
 * counts as an address line, and a repeated key replaces the earlier value.
 */
#include "editor/files/sender_file.h"

#include "editor/text/merge_fill.h"
#include "editor/text/words.h"
#include "platform/cp437.h"

namespace quarlo {
namespace {

// The value after "Key:" when the line starts so (any case).
std::optional<std::string> KeyValue(const std::string& line, std::string_view key) {
  // The key passed in must be lower case, since only the line's side is lowered. The colon must
  // follow at once, so "Country : X" becomes an address line.
  if (line.size() <= key.size() || line[key.size()] != ':' || Lowercase(line.substr(0, key.size())) != key)
    return std::nullopt;
  return OneLine(std::string_view(line).substr(key.size() + 1));
}

}  // namespace

Sender ParseSender(std::string_view text) {
  Sender sender;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string cp437 = platform::cp437::Utf8ToCp437(text).text;
  int number = 0;
  for (std::string_view raw : SplitLines(cp437)) {
    // Counted before blank and comment lines are skipped, so a problem names the line's place in
    // the file.
    ++number;
    std::string line = OneLine(raw);
    if (line.empty() || line[0] == '#') continue;
    if (auto v = KeyValue(line, "signature")) {
      sender.signature = *v;
    } else if (auto e = KeyValue(line, "enclosures")) {
      sender.enclosures = *e;
    } else if (auto c = KeyValue(line, "country")) {
      sender.country = *c;
    } else if (sender.lines.size() == static_cast<std::size_t>(kBlockLines)) {
      // Parsing stops here; the lines and values read so far stay in the result beside the
      // problem.
      sender.problem = "sender file line " + std::to_string(number) + ": more than five address lines";
      return sender;
    } else {
      sender.lines.push_back(line);
    }
  }
  return sender;
}

std::optional<Sender> ReadSender(platform::UserFiles& files) {
  const std::string path = files.UserFilePath("sender");
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> bytes = files.ReadHostFile(path, kSenderFileByteLimit);
  if (!bytes) return std::nullopt;
  return ParseSender(*bytes);
}

}  // namespace quarlo
