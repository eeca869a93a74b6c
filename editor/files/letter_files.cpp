#include "editor/files/letter_files.h"

#include "editor/core/not_yet_built.h"

namespace quarlo {

Next SaveWholeLetter(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next LoadLetter(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next SaveLineRange(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next InsertLetterFile(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next ClearLetter(EditorState&) { return NotYetBuilt(Next::RunMenu); }
Next ListFiles(EditorState&) { return NotYetBuilt(Next::RunMenu); }
void ReadLetterFile(EditorState&, const std::string&) {}
std::string ResolveLetterPath(const EditorState& s, const std::string& name) {
  if (name.find('\\') != std::string::npos || name.find(':') != std::string::npos) return name;
  return s.suitePaths[11] + name;
}
}  // namespace quarlo
