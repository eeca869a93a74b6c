// The personal word list: any bytes as the file, read as at start; what is
// read must survive being written and read again, and each word's trip to
// code page 437 and back.
#include <cstdlib>

#include "editor/files/word_list.h"
#include "editor/text/words.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarlo;
  std::filesystem::create_directories(fuzz::WorkDirectory() / "quarlo");
  fuzz::WriteFile("quarlo/words", data, size);
  platform::ScriptedPlatform host;
  host.configDirectory = (fuzz::WorkDirectory() / "quarlo").string();
  const std::vector<std::string> words = ReadWordList(host);
  if (ParseWordList(WordListBytes(words)) != words) std::abort();
  for (const std::string& word : words) {
    if (!IsUtf8(word) || word.empty() || word.size() > kWordMaxBytes) std::abort();
    // Look-alikes (Greek beta as the sharp s) come back as the code page's
    // own character, which then stays as it is.
    if (const std::optional<std::string> cp437 = Utf8ToCp437(word); cp437 && Utf8ToCp437(Cp437ToUtf8(*cp437)) != cp437)
      std::abort();
  }
  return 0;
}
