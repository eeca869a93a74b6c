/*
 * Keeps the user's word list, one word a line, by reading the file whole, filtering it into unique
 * words and appending additions. ReadWordList caps the bytes and ParseWordList filters them.
 * AddToWordList rereads the disk before it appends, so its check sees the words there now.
 */
#include "editor/files/word_list.h"

#include <algorithm>
#include <unordered_set>

#include "editor/text/words.h"

namespace quarlo {
namespace {

bool IsWord(const std::string& word) {
  return !word.empty() && word.size() <= kWordMaxBytes && IsUtf8(word) &&
         std::none_of(word.begin(), word.end(), [](unsigned char c) { return c < 32 || c == 127; });
}

}  // namespace

std::vector<std::string> ParseWordList(const std::string& bytes) {
  std::vector<std::string> words;
  std::unordered_set<std::string> seen;
  for (std::string_view line : SplitLines(bytes)) {
    const std::string word(TrimBlanks(line, " \t\r"));
    // IsWord comes first, so rejected lines never enter seen. The insert succeeds only the first
    // time, which keeps the words in file order.
    if (IsWord(word) && seen.insert(word).second) words.push_back(word);
  }
  return words;
}

std::string WordListBytes(const std::vector<std::string>& words) {
  std::string bytes;
  for (const std::string& word : words) bytes += word + "\n";
  return bytes;
}

std::vector<std::string> ReadWordList(platform::UserFiles& files) {
  const std::string path = files.UserFilePath(kWordListName);
  if (path.empty()) return {};
  // One byte over the limit is asked for, so a larger size shows that the list goes on. If no LF
  // lies within the limit, rfind gives npos, npos + 1 is 0 and everything is erased.
  std::string bytes = files.ReadHostFile(path, kWordListMaxBytes + 1).value_or("");
  // Of a list too large to read whole, the line cut at the limit is left out too.
  if (bytes.size() > kWordListMaxBytes) bytes.erase(bytes.rfind('\n', kWordListMaxBytes - 1) + 1);
  return ParseWordList(bytes);
}

std::uint64_t AddToWordList(platform::UserFiles& files, const std::string& word) {
  const std::vector<std::string> words = ReadWordList(files);
  if (std::find(words.begin(), words.end(), word) != words.end()) return 0;
  return files.AppendLineToHostFile(files.UserFilePath(kWordListName), word);
}

std::string WordListInUseNote(std::uint64_t listBytes) {
  if (listBytes <= kWordListMaxBytes) return "";
  // Rounds up: 1048577 bytes give 1025, so the note reads "first 1024 of 1025 KB".
  return "word list: first " + std::to_string(kWordListMaxBytes >> 10) + " of " +
         std::to_string((listBytes + 1023) >> 10) + " KB in use";
}

}  // namespace quarlo
