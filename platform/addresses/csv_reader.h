#pragma once
// Spreadsheet exports: comma-, semicolon- or tab-separated values with
// quoting as RFC 4180 has it (a field in double quotes may hold the
// separator, line breaks and doubled quotes). The first row names the fields.

#include <optional>
#include <string_view>

#include "platform/addresses/address_table.h"

namespace platform::addresses {

// The separator the header row uses most, outside quotes: tab, semicolon or
// comma (comma when it has none of them).
char DetectSeparator(std::string_view text);

// Reads UTF-8 text (a byte order mark is skipped). Empty lines are passed
// over; a record with fewer values than the header gets empty ones (as
// spreadsheets leave trailing cells out), one with more non-empty values is
// an error. Lines are counted from 1 where the record starts.
std::optional<ListError> ReadSeparatedValues(std::string_view text, const RowSink& sink);

}  // namespace platform::addresses
