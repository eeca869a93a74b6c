/*
 * Gathers the date and sender details that fill a form letter. A date format set in QUARLO_DATE
 * applies even without a sender file; the long date is only the fallback once that file has been
 * read without a problem.
 */
#include "editor/commands/sender_fill.h"

#include <optional>

#include "editor/files/sender_file.h"
#include "editor/text/merge_fill.h"
#include "platform/cp437.h"

namespace quarlo {
namespace {

// The locale whose dates the letters use, as the C library picks it.
std::string TimeLocale(platform::Programs& programs) {
  // The first name with a non-empty value wins, so LC_ALL overrides LANG; an empty value counts as
  // unset.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const std::optional<std::string> value = programs.Setting(name);
    if (value && !value->empty()) return *value;
  }
  return "";
}

}  // namespace

std::string LongDateToday(platform::Programs& programs, platform::Clock& clock) {
  const platform::LocalDate today = clock.Today();
  return LongDate({today.year, today.month, today.day}, TimeLocale(programs));
}

SenderFill FillFromSender(platform::Programs& programs, platform::Clock& clock, platform::UserFiles& userFiles) {
  SenderFill out;
  const std::optional<std::string> format = programs.Setting("QUARLO_DATE");
  const std::string locale = TimeLocale(programs);
  if (format && !format->empty()) {
    out.fill.date = platform::cp437::Utf8ToCp437(clock.FormatToday(*format, locale)).text;
  }
  const std::optional<Sender> sender = ReadSender(userFiles);
  if (!sender) return out;
  // The caller gets the problem and perhaps the QUARLO_DATE date, but none of the sender's fields.
  if (!sender->problem.empty()) {
    out.problem = sender->problem;
    return out;
  }
  if (!out.fill.date) out.fill.date = LongDateToday(programs, clock);
  out.fill.sender = sender->lines;
  out.fill.signature = sender->signature;
  out.fill.enclosures = sender->enclosures;
  out.senderCountry = sender->country;
  return out;
}

}  // namespace quarlo
