#pragma once
// Start-up: the screen, the suite files, the windows and the first letter.

#include <optional>
#include <string>

#include "editor/app/editor.h"

namespace quarlo {

struct Started {
  Next next;                       // where the editor goes on: the menu
  std::optional<Outcome> stopped;  // set when the editor cannot run at all
};

// Brings the screen, keyboard and parts into their first condition and
// loads the command-line letter, if any.
Started StartUp(Editor& e, const std::string& letterName);

}  // namespace quarlo
