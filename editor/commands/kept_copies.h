#pragma once
// What was kept of a letter when the editor last ended without saving it,
// offered back when that letter comes in: at start-up and at each load. The
// recovery files are offered here; anything else kept for a letter is
// offered from here too, in the same turn.

#include <string>
#include <vector>

#include "editor/files/letter_files.h"
#include "editor/screen/screen.h"

namespace quarlo {

// When the offer is made.
enum class LetterArrival {
  StartUp,  // the first letter of the run (blank or the one named)
  Load,     // a letter loaded from the menu
};

// What has been offered in this run and declined: not offered again.
struct KeptCopies {
  std::vector<std::string> declined;  // host paths
};

// Offers the newest recovery copy kept for the letter in the editor and
// newer than its file (at start-up without a letter: any copy). Y takes the
// copy's text in as a changed letter under the copy's name and format; N or
// Esc leaves the copy alone for the rest of the run.
void OfferKeptCopies(Screen& screen, platform::Input& input, platform::Files& files, platform::UserFiles& userFiles,
                     Letter& letter, View& view, FileFacts& file, Charset charset, const SuiteConfig& suite,
                     KeptCopies& kept, LetterArrival arrival);

}  // namespace quarlo
