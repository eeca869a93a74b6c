#pragma once
// One letter as the editor holds it: its text, the place it is seen and
// typed at, what is known of its file, and its undo history.

#include "editor/screen/view.h"
#include "editor/text/file_facts.h"
#include "editor/text/history.h"
#include "editor/text/letter.h"

namespace quarlo {

struct Document {
  Letter letter;
  View view;  // its place: the window's top line, the cursor, the line typed on
  FileFacts file;
  History history;
};

// The document holds a new blank letter: no name, nothing saved, written in
// format, seen from line 1 with the cursor at its start. The history goes
// on, so that a clear is a step that can be undone.
void NewLetter(Document& doc, const FileFormat& format);

}  // namespace quarlo
