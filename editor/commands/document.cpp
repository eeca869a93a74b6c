/*
 * Starts a blank letter in place, with the saved text set equal to it.
 */
#include "editor/commands/document.h"

namespace quarlo {

void NewLetter(Document& doc, const FileFormat& format) {
  doc.letter = Letter{};
  doc.view = View{};
  doc.view.editLine = doc.letter[1];
  doc.file = FileFacts{};
  doc.file.format = format;
  doc.file.savedText = doc.letter;
}

}  // namespace quarlo
