#pragma once
// Printing the letter in the editor or a stored letter, optionally as a form
// letter: the options dialogue on the row above the last, then one print run.

#include <string>

#include "editor/files/suite_files.h"
#include "editor/screen/screen.h"
#include "editor/text/flow.h"
#include "editor/text/print_layout.h"

namespace quarlo {

struct PrintSettings {
  int pageLength = 66;  // shown on the status page only
};

enum class PrintSource {
  Letter,      // menu 2 P: the letter in the editor
  Stored,      // menu 2 S: a letter file, asked for
  FormLetter,  // menu 2 F: the letter between the form-letter blocks
};

// letterName: the letter's file name, the run's title.
Next Print(Screen& screen, const Letter& letter, const View& view, const SuiteConfig& suite,
           const std::string& letterName, PrintSource source);
Next AskPageLength(Screen& screen, PrintSettings& print);  // menu 2 L

}  // namespace quarlo
