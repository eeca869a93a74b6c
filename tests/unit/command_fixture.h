#pragma once
// Runs one command the way the driver does (a failure goes to
// RecoverFromFailure) and goes on where it ends, with the keys queued before.

#include <string>
#include <vector>

#include "tests/unit/editor_fixture.h"

namespace quarlo::testing {

class CommandTest : public EditorTest {
 protected:
  void SetUp() override { StartEditing(); }

  // Runs the command and goes on where it ends.
  template <class Command>
  void Run(Command&& command) {
    try {
      Continue(EditorTest::Run(command));
    } catch (const platform::InputClosed&) {
    }
  }
  // Lines from line 1 on; the rest of the letter stays blank.
  void SetLetter(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) SetLine(static_cast<int>(i) + 1, lines[i]);
  }
  std::vector<std::string> LetterText(int count) const {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(LineText(i));
    return out;
  }
  Letter Snapshot() const { return s.doc().letter; }
};

}  // namespace quarlo::testing
