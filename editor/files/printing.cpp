#include "editor/files/printing.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

Next PrintEditorLetter(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next PrintStoredLetter(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next AskPageLength(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next PrintFormLetter(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
Next PrintOptions(EditorState&) { return NotYetBuilt(Next::ResumeEditing); }
}  // namespace quarlo
