#pragma once
// The personal word list: a plain UTF-8 file, one word a line, in the user's
// configuration directory. Read at start; an added word is appended, so every
// line the user wrote stays as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace quarlo {

inline const std::string kWordListName = "words";
constexpr std::size_t kWordListMaxBytes = 1u << 20;
// Hunspell takes no longer words.
constexpr std::size_t kWordMaxBytes = 100;

// The words of the file's bytes: lines ending in LF or CR LF, blanks around
// a word dropped; empty lines, lines that are not UTF-8 or hold a control
// character, over-long ones and repeats are left out.
std::vector<std::string> ParseWordList(const std::string& bytes);
// One word a line, each ended by LF.
std::string WordListBytes(const std::vector<std::string>& words);

// The user's word list as it is on disk (none: empty); of a list over
// kWordListMaxBytes, the words of its first kWordListMaxBytes.
std::vector<std::string> ReadWordList(platform::UserFiles& files);
// Adds a word to the list on disk unless it holds it already (another QUARLO
// may have added words since this one started): one line appended. Returns
// the list's size after it, 0 when nothing was added. Throws HostError.
std::uint64_t AddToWordList(platform::UserFiles& files, const std::string& word);
// For row 25: how much of a list of that size is in use, "" when all of it.
std::string WordListInUseNote(std::uint64_t listBytes);

}  // namespace quarlo
