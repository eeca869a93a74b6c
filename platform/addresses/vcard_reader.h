#pragma once
// Address book exports: vCard 2.1, 3.0 and 4.0 (.vcf). Each card becomes one
// record of fixed fields, named as a spreadsheet header would name them.

#include <optional>
#include <string>
#include <string_view>

#include "platform/addresses/address_table.h"

namespace platform::addresses {

// The field names every vCard record has, in order.
const std::vector<std::string>& VcardFieldNames();

// Whether the text looks like vCards (its first line is BEGIN:VCARD).
bool LooksLikeVcard(std::string_view text);

// Reads the cards. Folded lines are unfolded, escapes (\n \, \; \\) taken,
// quoted-printable values decoded and their CHARSET honoured; a value
// without one that is not UTF-8 is read in otherCharset. From each card: FN,
// N, ORG, TITLE, the first EMAIL and TEL, and one ADR (a work address before
// any other). Lines are counted from 1.
std::optional<ListError> ReadVcards(std::string_view text, const std::string& otherCharset, const RowSink& sink);

}  // namespace platform::addresses
