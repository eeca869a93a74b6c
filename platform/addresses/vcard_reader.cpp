/*
 * Reads vCards and gives one row of fixed fields per card. ReadVcards joins physical lines into
 * logical ones, Parse splits each into name, parameters and raw value, and CardReader gathers the
 * values until END sends the row to the sink. A logical line is handled only once the next line
 * proves not to continue it, so the last one is handled after the loop. The version CardReader has
 * seen decides in turn how ReadVcards unfolds later lines.
 */
#include "platform/addresses/vcard_reader.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/addresses/address_source.h"
#include "platform/addresses/charset.h"

namespace platform::addresses {
namespace {

// These are positions in the row, so their order must match the names in VcardFieldNames;
// kFieldCount stays last because it gives the row's size.
enum Field { kName, kTitle, kFirstName, kLastName, kCompany, kDepartment, kJobTitle, kStreet, kAddress2,
             kCity, kState, kPostcode, kCountry, kEmail, kPhone, kFieldCount };

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Only the text is put in upper case, so the prefix has to be given that way already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Upper(text.substr(0, prefix.size())) == prefix;
}

// A content line: NAME;PARAM=...:value, with the group before the name dropped.
struct ContentLine {
  std::string name;                 // upper case
  std::vector<std::string> params;  // upper case, as written ("WORK", "TYPE=WORK,PREF")
  std::string value;                // raw
  long line = 0;
};

// Finds a parameter that begins with the prefix, such as the bare QUOTED-PRINTABLE that has no
// ENCODING= before it.
bool HasParam(const ContentLine& content, std::string_view prefix) {
  return std::any_of(content.params.begin(), content.params.end(),
                     [&](const std::string& p) { return p.compare(0, prefix.size(), prefix) == 0; });
}

// The first match wins, and a missing parameter gives "". Parse has put parameters in upper case,
// so CHARSET=iso-8859-1 yields ISO-8859-1.
std::string ParamValue(const ContentLine& content, std::string_view name) {
  for (const std::string& p : content.params) {
    if (p.size() > name.size() && p.compare(0, name.size(), name) == 0 && p[name.size()] == '=')
      return p.substr(name.size() + 1);
  }
  return "";
}

// Whether a parameter list names a type: TYPE=work, TYPE="home,work" or a
// bare WORK (2.1).
bool HasType(const ContentLine& content, std::string_view type) {
  for (const std::string& p : content.params) {
    std::string_view v = p;
    if (v.substr(0, 5) == "TYPE=") v.remove_prefix(5);
    std::string cleaned;
    for (char c : v)
      if (c != '"') cleaned += c;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = cleaned.find(',', start);
      // Whole entries are compared, so HOMEWORK is not WORK. At the last entry comma is npos and
      // the huge length is clipped to the rest of the text. "HOME,WORK" is tested as HOME, then as
      // WORK.
      if (cleaned.substr(start, comma - start) == type) return true;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return false;
}

std::optional<ContentLine> Parse(std::string_view line, long number) {
  // The name and parameters end at the first colon outside quotes.
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  // In ADR;LABEL="a:b":;;Main St the colon inside the quotes is passed over, and the value starts
  // after the second one.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == ':') {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return std::nullopt;
  ContentLine content;
  content.line = number;
  content.value = std::string(line.substr(colon + 1));
  std::string_view head = line.substr(0, colon);
  std::vector<std::string> parts;
  std::string part;
  quoted = false;
  for (char c : head) {
    if (c == '"') quoted = !quoted;
    if (c == ';' && !quoted) {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The last part has no semicolon behind it; adding it here also means parts[0] exists, even for
  // an empty head.
  parts.push_back(part);
  std::string name = Upper(parts[0]);
  // item1.TEL;TYPE=work:555 becomes the name TEL, the parameter TYPE=WORK and the value 555.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  content.name = name;
  for (std::size_t i = 1; i < parts.size(); ++i) content.params.push_back(Upper(parts[i]));
  return content;
}

// A structured value's components, split at unescaped semicolons, each
// with its escapes taken; line breaks in a component become ", ".
std::vector<std::string> Components(std::string_view value) {
  // Starts with one empty component, so back() is valid at once and an empty value gives one
  // component, not none.
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // An escaped semicolon does not split: Smith\;Co;Sales gives "Smith;Co" and "Sales". A
    // backslash at the very end has nothing to escape and is kept.
    if (c == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      if (next == 'n' || next == 'N') {
        out.back() += ", ";
      } else {
        out.back() += next;
      }
    } else if (c == ';') {
      out.emplace_back();
    } else if (c == '\n') {
      out.back() += ", ";
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  // Trailing commas go along with the blanks, since a line break at the end has just been turned
  // into ", ".
  for (std::string& component : out) {
    while (!component.empty() && (component.back() == ' ' || component.back() == ',')) component.pop_back();
    const std::size_t first = component.find_first_not_of(' ');
    component.erase(0, first == std::string::npos ? component.size() : first);
  }
  return out;
}

// Empty parts are left out, so no separator stands at either end or twice in a row.
std::string Join(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Cards may leave out trailing components; those read as empty.
std::string Component(const std::vector<std::string>& parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

// Holds the state of the card being read: whether one is open, its fields so far and which address
// it has. Take gets the logical lines in file order, and Finish comes once after the last of them.
class CardReader {
 public:
  CardReader(const std::string& otherCharset, const RowSink& sink) : otherCharset_(otherCharset), sink_(sink) {}

  std::optional<ListError> Take(const ContentLine& content) {
    if (content.name == "BEGIN") {
      if (Upper(content.value) != "VCARD") return ListError{content.line, "BEGIN:" + content.value + " is no vCard"};
      if (open_) return ListError{content.line, "BEGIN:VCARD inside a card"};
      open_ = true;
      opened_ = content.line;
      // Every card starts from empty fields, so nothing of the card before it shows through.
      fields_.assign(kFieldCount, "");
      haveWorkAddress_ = haveAddress_ = false;
      return std::nullopt;
    }
    if (!open_) return ListError{content.line, "text outside a card (BEGIN:VCARD missing)"};
    if (content.name == "VERSION") {
      version21_ = content.value == "2.1";
      return std::nullopt;
    }
    if (content.name == "END") {
      // The card is counted before it is sent, so the one over the limit never reaches the sink.
      if (++records_ > kMaxRecords) return ListError{content.line, "more than a million cards"};
      open_ = false;
      sink_(fields_);
      return std::nullopt;
    }
    std::string value;
    if (std::optional<ListError> error = Value(content, value)) return error;
    const std::vector<std::string> parts = Components(value);
    if (content.name == "FN") {
      // FN is plain text, not a list, so semicolons that Components split at are put back as "; ".
      fields_[kName] = Join(parts, "; ");
    } else if (content.name == "N") {
      // The order is last name, first name, further names, prefix, suffix: Doe;Ann;;Dr. gives Doe,
      // Ann and the title Dr. The third and fifth are not used.
      fields_[kLastName] = Component(parts, 0);
      fields_[kFirstName] = Component(parts, 1);
      fields_[kTitle] = Component(parts, 3);
    } else if (content.name == "ORG") {
      fields_[kCompany] = Component(parts, 0);
      // Everything after the first component is the department: Acme;Sales;North gives Acme and
      // "Sales, North".
      fields_[kDepartment] = Join(std::vector<std::string>(parts.begin() + std::min<std::size_t>(1, parts.size()), parts.end()), ", ");
    } else if (content.name == "TITLE") {
      fields_[kJobTitle] = Join(parts, "; ");
    } else if (content.name == "EMAIL" && fields_[kEmail].empty()) {
      // The first address that is not empty stays; later EMAIL lines fall through and change
      // nothing. TEL works the same way.
      fields_[kEmail] = Join(parts, "; ");
    } else if (content.name == "TEL" && fields_[kPhone].empty()) {
      fields_[kPhone] = Join(parts, "; ");
    } else if (content.name == "ADR") {
      const bool work = HasType(content, "WORK");
      // The first address is kept until a work address replaces it, and the first work address is
      // final: of home, work, home the second is used.
      if (haveWorkAddress_ || (haveAddress_ && !work)) return std::nullopt;
      haveAddress_ = true;
      haveWorkAddress_ = work;
      // PO box; extended; street; locality; region; postal code; country.
      fields_[kStreet] = Component(parts, 2);
      // Extended address first, then the PO box: "Floor 2" and "Box 7" give "Floor 2, Box 7", and
      // either one alone stands by itself.
      fields_[kAddress2] = Component(parts, 1).empty() ? Component(parts, 0) : Component(parts, 1);
      if (!Component(parts, 1).empty() && !Component(parts, 0).empty())
        fields_[kAddress2] += ", " + Component(parts, 0);
      // With no street, the second address line moves up and leaves its own field empty.
      if (fields_[kStreet].empty()) fields_[kStreet].swap(fields_[kAddress2]);
      fields_[kCity] = Component(parts, 3);
      fields_[kState] = Component(parts, 4);
      fields_[kPostcode] = Component(parts, 5);
      fields_[kCountry] = Component(parts, 6);
    }
    return std::nullopt;
  }

  // vCard 2.1 keeps the blank that starts a folded line; later versions drop it.
  bool version21() const { return version21_; }

  std::optional<ListError> Finish(long lastLine) const {
    // An open card is reported before the missing count, and at its BEGIN line, since the end of
    // the file would not show which card it is.
    if (open_) return ListError{opened_, "a card that is not ended (END:VCARD missing)"};
    if (records_ == 0) return ListError{lastLine, "no card in the file"};
    return std::nullopt;
  }

 private:
  // The value's bytes decoded (quoted-printable, CHARSET) into UTF-8.
  std::optional<ListError> Value(const ContentLine& content, std::string& value) const {
    value = content.value;
    // The escapes must be taken before the character set is looked at, because the bytes they
    // stand for are in that set: =C3=A9 is two bytes and one UTF-8 character.
    if (HasParam(content, "QUOTED-PRINTABLE") || ParamValue(content, "ENCODING") == "QUOTED-PRINTABLE")
      value = HexEscapesTaken(value, '=');
    std::string charset = ParamValue(content, "CHARSET");
    // A CHARSET in the card comes first; the caller's charset is used only for a value that names
    // none and is not UTF-8.
    if (charset.empty() && !IsUtf8(value)) charset = otherCharset_.empty() ? kDefaultListCharset : otherCharset_;
    if (charset.empty() || charset == "UTF-8") {
      if (!IsUtf8(value)) return ListError{content.line, "a value that is not UTF-8"};
      return std::nullopt;
    }
    Decoded decoded = DecodeToUtf8(value, charset);
    // The decoder counts lines within this value alone, so its number is replaced by the line in
    // the file.
    if (decoded.error) return ListError{content.line, decoded.error->what};
    value = std::move(decoded.text);
    return std::nullopt;
  }

  // Both are references: the charset and the sink must outlive the reader.
  const std::string& otherCharset_;
  const RowSink& sink_;
  std::vector<std::string> fields_;
  bool open_ = false;
  long opened_ = 0;
  long records_ = 0;
  bool haveAddress_ = false;
  bool haveWorkAddress_ = false;
  bool version21_ = false;
};

}  // namespace

const std::vector<std::string>& VcardFieldNames() {
  // In the order of enum Field; a name added or moved here needs the same change there.
  static const std::vector<std::string> kNames = {
      "Name", "Title", "First Name", "Last Name", "Company", "Department", "Job Title", "Street",
      "Address 2", "City", "State", "Postcode", "Country", "Email", "Phone"};
  return kNames;
}

bool LooksLikeVcard(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Blank lines and spaces before the first card do not hide it.
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && StartsWithNoCase(text.substr(start), "BEGIN:VCARD");
}

std::optional<ListError> ReadVcards(std::string_view text, const std::string& otherCharset, const RowSink& sink) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The names are fixed, so they go out before any card is read, and also when the text then
  // proves to be bad.
  sink(VcardFieldNames());
  CardReader cards(otherCharset, sink);
  std::string logical;
  long logicalLine = 0;
  bool softBreak = false;  // quoted-printable "=" at the end: the value goes on
  long number = 0;
  // Parses and takes the gathered line, if there is one, and empties the buffer for the next.
  const auto finishLogical = [&]() -> std::optional<ListError> {
    if (logical.empty()) return std::nullopt;
    std::optional<ContentLine> content = Parse(logical, logicalLine);
    logical.clear();
    if (!content) return ListError{logicalLine, "a line without a colon"};
    return cards.Take(*content);
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a line feed runs to the end of the text; at then lies past the end and
    // stops the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) return ListError{number, "a NUL byte: this is no text file"};
    // Asked before the test for folding: after a soft break a leading blank belongs to the value
    // and must stay.
    if (softBreak) {
      logical += line;
    } else if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !logical.empty()) {
      logical += line.substr(cards.version21() ? 0 : 1);  // a folded line
    } else {
      if (std::optional<ListError> error = finishLogical()) return error;
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      logical = std::string(line);
      // Errors name the line where the logical line began, not the one where it was completed.
      logicalLine = number;
    }
    if (logical.size() > kMaxFieldBytes) return ListError{logicalLine, "a line longer than 65536 bytes"};
    // Only the part before the first colon is searched, so an encoded picture ending in "=" does
    // not swallow the line after it. With the parameter there, a value "ab=" followed by "cd" is
    // joined to "abcd".
    const std::string upperStart = Upper(std::string_view(logical).substr(0, logical.find(':')));
    softBreak = !logical.empty() && logical.back() == '=' && upperStart.find("QUOTED-PRINTABLE") != std::string::npos;
    if (softBreak) logical.pop_back();
  }
  // No further line comes to push out the last one, so it is taken here, before Finish asks
  // whether the card was ended.
  if (std::optional<ListError> error = finishLogical()) return error;
  return cards.Finish(number);
}

}  // namespace platform::addresses
