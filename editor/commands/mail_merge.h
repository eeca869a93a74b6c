#pragma once
// Mail merge (menu 2 M): the letter in the editor printed as a form letter
// once per address of an address list (a CSV or vCard file, a SQLite or a
// PostgreSQL database), each with its customer block, salutation and merge
// fields filled; and the fill that the sender file gives every form letter.

#include <string>

#include "editor/commands/sender_fill.h"
#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/print_layout.h"
#include "platform/printers.h"

namespace quarlo {

// What a merge keeps for the run: the list used last (without a password).
struct MergeState {
  std::string lastList;
};

Next MergeWithAddressList(Screen& screen, platform::Input& input, platform::Clock& clock,
                          platform::UserFiles& userFiles, platform::Printers& printers, platform::Programs& programs,
                          const Letter& letter, View& view, TypingModes& modes, const SuiteConfig& suite,
                          MergeState& state, const std::string& letterName);

}  // namespace quarlo
