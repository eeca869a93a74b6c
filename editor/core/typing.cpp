#include "editor/core/typing.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

Next TypeCharacter(EditorState&, unsigned char) { return NotYetBuilt(Next::EditLoop); }
Next DeleteLeft(EditorState&) { return NotYetBuilt(Next::EditLoop); }
Next DeleteUnder(EditorState&) { return NotYetBuilt(Next::EditLoop); }
Next DeleteWord(EditorState&) { return NotYetBuilt(Next::EditLoop); }
Next BreakLine(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next TabRight(EditorState&) { return NotYetBuilt(Next::EditLoop); }
Next TabLeft(EditorState&) { return NotYetBuilt(Next::EditLoop); }
Next EditRuler(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next ToggleWrap(EditorState&) { return NotYetBuilt(Next::EditLoop); }
void SplitLine(EditorState&) {}
void ScrollTextUp(EditorState&) {}
void WrapWord(EditorState&) {}
}  // namespace quarlo
