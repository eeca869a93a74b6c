#include "editor/commands/help_viewer.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

Next ShowHelp(EditorState& s) {
  s.showSinglePage = s.showStatusPage = false;
  return NotYetBuilt(Next::RunMenu);
}
void CountLetterCharacters(EditorState&) {}
}  // namespace quarlo
