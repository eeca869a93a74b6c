#include "editor/commands/search_replace.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

Next EnterSearchText(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next FindNext(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next HighlightMatches(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next ReplaceText(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
}  // namespace quarlo
