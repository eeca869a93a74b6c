/*
 * Derives a new letter's file format and resets widths and page length from the session.
 */
#include "editor/commands/session.h"

namespace quarlo {

FileFormat NewLetterFormat(const Session& session) {
  FileFormat format = NewLetterFormat(session.charset);
  // Three states: unset keeps the character set's line ends, while false forces CrLf.
  if (session.preferences.lfLineEnds) format.lineEnds = *session.preferences.lfLineEnds ? LineEnds::Lf : LineEnds::CrLf;
  return format;
}

void ResetForNewLetter(Session& session) {
  session.modes.wrapWidth = session.preferences.wrapWidth;
  session.modes.formatWidth = session.preferences.formatWidth;
  session.print.pageLength = 66;
}

}  // namespace quarlo
