#pragma once
// What a form letter's places are filled with from the sender file and the
// date, for a print run and a merge alike.

#include <string>

#include "editor/text/print_layout.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/programs.h"

namespace quarlo {

// The date in words (QUARLO_DATE's strftime format, else the long form of
// the LC_TIME locale) and, when the sender file exists, the sender block,
// the signature and the enclosures. problem: what is wrong with the file.
struct SenderFill {
  FormLetterFill fill;
  std::string senderCountry;
  std::string problem;
};
SenderFill FillFromSender(platform::Programs& programs, platform::Clock& clock, platform::UserFiles& userFiles);

// Today in the long form of the LC_TIME locale: the date a merge prints
// when the sender file gives none.
std::string LongDateToday(platform::Programs& programs, platform::Clock& clock);

}  // namespace quarlo
