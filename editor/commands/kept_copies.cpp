#include "editor/commands/kept_copies.h"

#include <algorithm>
#include <optional>

#include "editor/dialogs/line_input.h"
#include "editor/files/recovery.h"
#include "editor/text/numbers.h"
#include "editor/text/shorten.h"

namespace quarlo {
namespace {

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// "DD.MM. HH:MM", local time.
std::string WrittenAt(const platform::KeptFile& copy) {
  return TwoDigits(copy.day) + "." + TwoDigits(copy.month) + ". " + TwoDigits(copy.hour) + ":" + TwoDigits(copy.minute);
}

// True when the note says the copy was kept of the letter now in the editor:
// of its file, or of a letter of its name (DOS names, in any case).
bool KeptOf(const RecoveryNote& note, const FileFacts& file) {
  if (file.identity && !note.letterPath.empty() && note.letterPath == file.identity->path) return true;
  return !file.name.empty() && UpperCase(note.name) == UpperCase(file.name);
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void OfferKeptCopies(Screen& screen, platform::Input& input, platform::Files& files, platform::UserFiles& userFiles,
                     Letter& letter, View& view, FileFacts& file, Charset charset, const SuiteConfig& suite,
                     KeptCopies& kept, LetterArrival arrival) {
  // At start-up without a letter, any copy is the user's last work.
  const bool anyCopy = arrival == LetterArrival::StartUp && file.name.empty() && !file.identity;
  for (const platform::KeptFile& copy : files.FindRecoveryFiles(suite.letterDirectory)) {
    if (std::find(kept.declined.begin(), kept.declined.end(), copy.path) != kept.declined.end()) continue;
    if (file.identity && copy.modifiedNs <= file.identity->modifiedNs) continue;  // older than the letter
    const std::optional<std::string> bytes = userFiles.ReadHostFile(copy.path, kMostRecoveryFileBytes);
    if (!bytes) continue;
    const KeptLetter copied = ReadKeptLetter(*bytes, charset);
    if (!anyCopy && !(ReadRecoveryNote(*bytes) && KeptOf(copied.note, file))) continue;
    const std::string name = copied.note.name.empty() ? FileNameOf(copy.path) : copied.note.name;
    const bool take =
        AskYesNo(screen, input,
                 "Recovery copy of " + ShortenMiddle(name, 22) + " from " + WrittenAt(copy) + " found! Load it (Y/N)?");
    kept.declined.push_back(copy.path);  // taken in or declined: not offered again
    ClearMessageLine(screen);
    if (!take) return;
    // The copy comes back as a changed letter: the file it was kept of
    // stays what a save compares with and goes to.
    letter = copied.text;
    if (!copied.note.name.empty()) file.name = copied.note.name;
    file.format = copied.note.format;
    file.recoveryPath = copy.path;
    view.editLine = letter[view.currentLine];
    RedrawTextArea(screen, letter, view);
    return;
  }
}

}  // namespace quarlo
