/*
 * Turns the field values of one address into the texts of a merged letter. Field names are reduced
 * by FieldKey, and the address parts are then tied to field indexes, through which the customer
 * block and the salutation read their values. MergeFields keeps the same indexes to replace the
 * marks inside a line, and BreakFilledLine cuts a line that has grown too long. Values are read by
 * position, so they must stand in the order of the names the indexes were built from.
 */
#include "editor/text/merge_fill.h"

#include <algorithm>

#include "editor/text/letter.h"
#include "editor/text/replace.h"
#include "editor/text/words.h"
#include "platform/cp437.h"

namespace quarlo {
namespace {

// The names each part goes by, as FieldKey writes them, in the order they
// are looked for.
struct PartNames {
  AddressPart part;
  // Compared as they stand with FieldKey results, so a new key must already be in that form:
  // "address1", not "Address 1".
  std::vector<std::string_view> keys;
};
// Built once, on the first call. The keys are views of string literals, which live as long as the
// program.
const std::vector<PartNames>& PartTable() {
  static const std::vector<PartNames> kTable = {
      {AddressPart::Company, {"company", "companyname", "firma", "firmenname", "organization", "organisation", "org",
                              "unternehmen"}},
      {AddressPart::Title, {"title", "titel", "honorific", "prefix", "nameprefix"}},
      {AddressPart::FirstName, {"firstname", "givenname", "forename", "vorname", "first"}},
      {AddressPart::LastName, {"lastname", "surname", "familyname", "nachname", "last"}},
      {AddressPart::Name, {"name", "fullname", "displayname", "fn", "contactname"}},
      {AddressPart::Street, {"street", "strasse", "address", "address1", "addressline1", "streetaddress", "street1",
                             "adresse", "anschrift"}},
      {AddressPart::Address2, {"address2", "addressline2", "street2", "adresszusatz", "zusatz", "extendedaddress"}},
      {AddressPart::Postcode, {"postcode", "postalcode", "zip", "zipcode", "plz", "postleitzahl"}},
      {AddressPart::City, {"city", "town", "ort", "stadt", "wohnort", "locality"}},
      {AddressPart::State, {"state", "province", "region", "county", "bundesland", "stateprovince"}},
      {AddressPart::Country, {"country", "land", "nation", "countryregion"}},
      {AddressPart::Salutation, {"salutation", "greeting", "anrede", "briefanrede", "lettersalutation"}},
  };
  return kTable;
}

// The part's value on one line, or "" when no field holds the part or the address has fewer values
// than the list has names.
std::string Value(const AddressFields& fields, const std::vector<std::string>& values, AddressPart part) {
  const int i = fields[part];
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return "";
  return OneLine(values[static_cast<std::size_t>(i)]);
}

// Empty parts are skipped together with their separator, so {"", "Ann", "Lee"} gives "Ann Lee"
// without a leading blank.
std::string Joined(std::initializer_list<std::string> parts, const char* separator = " ") {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Going through FieldKey lets "U.S.A." and "United States" match as "usa" and "unitedstates".
bool IsUnitedStates(const std::string& country) {
  const std::string key = FieldKey(country);
  return key == "us" || key == "usa" || key == "unitedstates" || key == "unitedstatesofamerica";
}

// How a language writes a date; the month names in UTF-8.
struct DateStyle {
  std::string_view language;
  std::array<std::string_view, 12> months;
  // "{d}", "{m}" and "{y}" stand for the day, the month and the year.
  std::string_view pattern;
  std::string_view firstDay;  // the day 1 when it is written differently ("1er")
};
// English must stay the first row: LongDate falls back on it and recognises it by its address when
// it picks the en_US pattern.
const std::vector<DateStyle>& DateStyles() {
  static const std::vector<DateStyle> kStyles = {
      {"en", {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
              "November", "December"}, "{d} {m} {y}", ""},
      {"de", {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
              "November", "Dezember"}, "{d}. {m} {y}", ""},
      {"fr", {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
              "novembre", "décembre"}, "{d} {m} {y}", "1er"},
      {"es", {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
              "noviembre", "diciembre"}, "{d} de {m} de {y}", ""},
      {"it", {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
              "ottobre", "novembre", "dicembre"}, "{d} {m} {y}", ""},
      {"nl", {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober",
              "november", "december"}, "{d} {m} {y}", ""},
      {"pt", {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro",
              "novembro", "dezembro"}, "{d} de {m} de {y}", ""},
      {"sv", {"januari", "februari", "mars", "april", "maj", "juni", "juli", "augusti", "september", "oktober",
              "november", "december"}, "{d} {m} {y}", ""},
      {"da", {"januar", "februar", "marts", "april", "maj", "juni", "juli", "august", "september", "oktober",
              "november", "december"}, "{d}. {m} {y}", ""},
      {"nb", {"januar", "februar", "mars", "april", "mai", "juni", "juli", "august", "september", "oktober",
              "november", "desember"}, "{d}. {m} {y}", ""},
      {"fi", {"tammikuuta", "helmikuuta", "maaliskuuta", "huhtikuuta", "toukokuuta", "kesäkuuta", "heinäkuuta",
              "elokuuta", "syyskuuta", "lokakuuta", "marraskuuta", "joulukuuta"}, "{d}. {m} {y}", ""},
  };
  return kStyles;
}

}  // namespace

std::string FieldKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    // Plain char may be signed, and a byte such as 0x8E would then be negative and match none of
    // the cases below.
    const auto b = static_cast<unsigned char>(c);
    // Inside the switch, continue goes on to the next byte of the name, while break leads to the
    // lower-casing below. "Straße" becomes "strasse", which is a key in the part table.
    switch (b) {
      case ' ': case '_': case '-': case '.': case '\t': continue;
      case 0x8E: key += '\x84'; continue;  // Ä
      case 0x99: key += '\x94'; continue;  // Ö
      case 0x9A: key += '\x81'; continue;  // Ü
      case 0xE1: key += "ss"; continue;    // ß
      default: break;
    }
    key += static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  }
  return key;
}

AddressFields FindAddressFields(const std::vector<std::string>& names) {
  AddressFields fields;
  // Zero is a valid field index, so the parts without a field have to be set to -1 explicitly.
  fields.field.fill(-1);
  std::vector<std::string> keys;
  // One key is kept for each name, even an empty one, so that a position in keys is also the
  // field's index.
  for (const std::string& name : names) keys.push_back(FieldKey(name));
  for (const PartNames& row : PartTable()) {
    // The order of the keys decides before the order of the fields: a list with "Address" followed
    // by "Street" gives the second field, because "street" is looked for first. Among fields with
    // the same key, the first one is taken.
    for (std::string_view wanted : row.keys) {
      const auto found = std::find(keys.begin(), keys.end(), wanted);
      if (found == keys.end()) continue;
      fields.field[static_cast<int>(row.part)] = static_cast<int>(found - keys.begin());
      break;
    }
  }
  return fields;
}

std::string OneLine(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      // CR LF is one line break, so its second byte is skipped here.
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      while (!out.empty() && out.back() == ' ') out.pop_back();
      // No separator is written before the first text or for a break that ends the value: "a
      // \r\nb" becomes "a, b" and "a\n" becomes "a".
      if (!out.empty() && i + 1 < value.size()) out += ", ";
      continue;
    }
    out += c == '\t' ? ' ' : c;
  }
  return std::string(TrimBlanks(out));
}

std::vector<std::string> CustomerBlock(const AddressFields& fields, const std::vector<std::string>& values,
                                       const std::string& senderCountry) {
  const auto value = [&](AddressPart part) { return Value(fields, values, part); };
  const std::string first = value(AddressPart::FirstName), last = value(AddressPart::LastName);
  // The name field is used only when first and last name are both empty. A title without any name
  // gives no person line.
  const std::string person = !first.empty() || !last.empty()
                                 ? Joined({value(AddressPart::Title), first, last})
                                 : (value(AddressPart::Name).empty() ? "" : Joined({value(AddressPart::Title), value(AddressPart::Name)}));
  const std::string company = value(AddressPart::Company);
  const std::string country = value(AddressPart::Country);
  // Without a country, a filled state field is taken as the sign of a US address.
  const bool unitedStates = IsUnitedStates(country) || (country.empty() && !value(AddressPart::State).empty());
  // The inner join puts the comma only between a city and a state that are both there: "Austin, TX
  // 78701". Elsewhere the state is left out, as in "10115 Berlin".
  const std::string cityLine =
      unitedStates ? Joined({Joined({value(AddressPart::City), value(AddressPart::State)}, ", "), value(AddressPart::Postcode)})
                   : Joined({value(AddressPart::Postcode), value(AddressPart::City)});
  // The second test is needed because "USA" and "United States" have different keys though they
  // are one country.
  const bool sameCountry = FieldKey(country) == FieldKey(senderCountry) ||
                           (IsUnitedStates(country) && IsUnitedStates(senderCountry));

  // The street may hold several lines of its own; they go before the extra line.
  std::vector<std::string> middle;
  // The raw value is read here instead of using Value, which would already have turned the line
  // breaks into commas.
  const int street = fields[AddressPart::Street];
  if (street >= 0 && static_cast<std::size_t>(street) < values.size()) {
    std::string_view rest = values[static_cast<std::size_t>(street)];
    while (!rest.empty()) {
      // Cutting at each CR or LF makes an empty piece between the two bytes of a CR LF; the erase
      // below removes it, along with an empty extra line.
      const std::size_t end = rest.find_first_of("\r\n");
      middle.push_back(OneLine(rest.substr(0, end)));
      rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    }
  }
  middle.push_back(value(AddressPart::Address2));
  middle.erase(std::remove(middle.begin(), middle.end(), std::string()), middle.end());

  std::vector<std::string> block;
  if (!company.empty()) block.push_back(company);
  // Lists often repeat the company as the contact; comparing keys drops the second line even when
  // case or blanks differ.
  if (!person.empty() && FieldKey(person) != FieldKey(company)) block.push_back(person);
  // The lines still to come below the street. With company, person, city and country present, one
  // line is left for the street, so "A", "B" and "C" are merged from the end: first "B, C", then
  // "A, B, C".
  const std::size_t tail = (cityLine.empty() ? 0 : 1) + (!country.empty() && !sameCountry ? 1 : 0);
  // Too many lines: the street's further lines join the one above.
  while (middle.size() > 1 && block.size() + middle.size() + tail > static_cast<std::size_t>(kBlockLines)) {
    middle[middle.size() - 2] += ", " + middle.back();
    middle.pop_back();
  }
  block.insert(block.end(), middle.begin(), middle.end());
  if (!cityLine.empty()) block.push_back(cityLine);
  if (!country.empty() && !sameCountry) block.push_back(country);
  if (block.size() > static_cast<std::size_t>(kBlockLines)) block.resize(kBlockLines);
  return block;
}

std::string SalutationName(const AddressFields& fields, const std::vector<std::string>& values) {
  const std::string salutation = Value(fields, values, AddressPart::Salutation);
  const std::string last = Value(fields, values, AddressPart::LastName);
  if (!salutation.empty()) {
    // "Herr", "Ms": the form of address alone, the name comes after it.
    if (salutation.find(' ') == std::string::npos && !last.empty()) return salutation + " " + last;
    return salutation;
  }
  // A title needs a last name to be used, and the general name field is not consulted here.
  const std::string title = Value(fields, values, AddressPart::Title);
  if (!title.empty() && !last.empty()) return title + " " + last;
  return "Sir or Madam";
}

std::string LongDate(const CivilDate& date, std::string_view localeName) {
  // When none of the marks is present, find_first_of returns npos and the whole name is taken as
  // the language.
  const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
  const std::string_view territory =
      localeName.find('_') == std::string_view::npos ? "" : localeName.substr(localeName.find('_') + 1, 2);
  const std::vector<DateStyle>& styles = DateStyles();
  // An unknown or empty language keeps this row, so the date comes out in English.
  const DateStyle* style = &styles[0];
  for (const DateStyle& s : styles) {
    // "nn" and "no" share the month names of the "nb" row.
    if (s.language == language || (s.language == "nb" && (language == "nn" || language == "no"))) style = &s;
  }
  std::string_view pattern = style->pattern;
  // Tied to the English row, so "es_US" keeps the Spanish pattern.
  if (style == &styles[0] && territory == "US") pattern = "{m} {d}, {y}";
  // Keeps the index into months valid: month 0 prints as January and 13 as December.
  const int month = std::clamp(date.month, 1, 12);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.substr(i, 3) == "{d}") {
      out += date.day == 1 && !style->firstDay.empty() ? std::string(style->firstDay) : std::to_string(date.day);
    } else if (pattern.substr(i, 3) == "{m}") {
      // The table is UTF-8 but the letter holds one byte per character, so "März" must be
      // converted to take four bytes.
      out += platform::cp437::Utf8ToCp437(style->months[static_cast<std::size_t>(month - 1)]).text;
    } else if (pattern.substr(i, 3) == "{y}") {
      out += std::to_string(date.year);
    } else {
      out += pattern[i];
      continue;
    }
    // With the loop's own step this passes the three characters of a placeholder; an ordinary
    // character has already continued above.
    i += 2;
  }
  return out;
}

MergeFields::MergeFields(const std::vector<std::string>& names) : parts_(FindAddressFields(names)) {
  for (const std::string& name : names) keys_.push_back(FieldKey(name));
}

// A field's own name goes before its meaning. With a list that has "Zip" but no "PLZ", a mark
// named PLZ is found through the postcode row. The result is -1 when the row fits but no field
// holds that part.
int MergeFields::FieldOf(std::string_view name) const {
  const std::string key = FieldKey(name);
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  if (found != keys_.end()) return static_cast<int>(found - keys_.begin());
  for (const PartNames& row : PartTable()) {
    if (std::find(row.keys.begin(), row.keys.end(), key) != row.keys.end()) return parts_[row.part];
  }
  return -1;
}

namespace {

// A merge field found in a line: where it starts, how long it is, its name.
struct FieldMark {
  // npos here means that no mark was found. The name is a view into the searched line and is valid
  // only as long as that line is.
  std::size_t at = std::string_view::npos;
  std::size_t length = 0;
  std::string_view name;
};
// An opening bracket whose closing one lies further off than this counts as ordinary text.
constexpr std::size_t kLongestFieldName = 64;

// Tries both bracket kinds at each position from `from` on. A rejected opening only moves the
// search one character further, so a real mark behind a stray bracket is still found.
FieldMark NextMark(std::string_view line, std::size_t from) {
  struct Brackets {
    std::string_view open, close;
  };
  static constexpr Brackets kBrackets[] = {{"\xAE", "\xAF"}, {"<<", ">>"}};
  for (std::size_t at = from; at < line.size(); ++at) {
    for (const Brackets& b : kBrackets) {
      if (line.substr(at, b.open.size()) != b.open) continue;
      const std::size_t start = at + b.open.size();
      const std::size_t end = line.find(b.close, start);
      if (end == std::string_view::npos || end == start || end - start > kLongestFieldName) continue;
      const std::string_view name = line.substr(start, end - start);
      // An opening inside the name means the outer one was stray: in "<<a <<Name>>" the mark found
      // is the inner one, at index 4.
      if (name.find_first_of("\xAE<") != std::string_view::npos) continue;
      // The length covers both brackets: for "<<Name>>" at 0, end is 6 and the length 8.
      return {at, end + b.close.size() - at, name};
    }
  }
  return {};
}

}  // namespace

std::string MergeFields::Fill(std::string_view line, const std::vector<std::string>& values) const {
  std::string out;
  std::size_t from = 0;
  // The search goes on in the original line, not in the output, so a value that itself contains a
  // mark is put in as plain text.
  for (FieldMark mark = NextMark(line, 0); mark.at != std::string_view::npos; mark = NextMark(line, from)) {
    out.append(line.substr(from, mark.at - from));
    const int field = FieldOf(mark.name);
    // A known field for which this address has no value keeps its mark too, just like an unknown
    // name.
    if (field >= 0 && static_cast<std::size_t>(field) < values.size()) {
      out += OneLine(values[static_cast<std::size_t>(field)]);
    } else {
      out.append(line.substr(mark.at, mark.length));
    }
    from = mark.at + mark.length;
  }
  out.append(line.substr(from));
  return out;
}

std::string MergeFields::FirstUnknown(const std::vector<std::string_view>& lines) const {
  for (std::string_view line : lines) {
    for (FieldMark mark = NextMark(line, 0); mark.at != std::string_view::npos;
         mark = NextMark(line, mark.at + mark.length)) {
      // A name that stands for a part counts as unknown as well when no field holds that part. It
      // is returned as written in the letter, not as its key.
      if (FieldOf(mark.name) < 0) return std::string(mark.name);
    }
  }
  return "";
}

std::vector<std::string> BreakFilledLine(std::string line, int wrapWidth) {
  std::vector<std::string> lines;
  const std::size_t width = static_cast<std::size_t>(std::clamp(wrapWidth, 2, kLineWidth));
  // The wrap width matters only once the line is over 79: at width 60, a line of 70 characters
  // stays whole, while one of 80 is cut until at most 60 are left.
  if (line.size() > static_cast<std::size_t>(kLineWidth)) {
    while (line.size() > width) {
      // The break position must be at least 1, or the line would not get shorter and the loop
      // would not end.
      const std::size_t b = BreakPosition(line, width);
      lines.push_back(line.substr(0, b));
      line.erase(0, b);
    }
  }
  // What is left is added even when empty, so an empty line still yields one printed line.
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace quarlo
