#pragma once
// What a mail merge puts into a form letter for one address: the customer
// block, the name in the salutation, the date in words, and the merge fields
// («Field» or <<Field>>) in the letter's own lines. Plain functions of the
// list's field names and one address's values (code page 437).

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quarlo {

// The parts of an address the blocks are made of, each found by the field's
// name in English or German headers, or vCard's.
enum class AddressPart {
  Company, Title, FirstName, LastName, Name, Street, Address2, Postcode, City, State, Country, Salutation,
};
constexpr int kAddressPartCount = 12;

// A field name as names are compared: lower case (ASCII and the code
// page's umlauts), without blanks, "_", "-" and ".", with "ß" as "ss".
std::string FieldKey(std::string_view name);

// Which field holds each part (-1: none), from the list's field names; the
// first field whose name fits wins.
struct AddressFields {
  std::array<int, kAddressPartCount> field{};
  int operator[](AddressPart part) const { return field[static_cast<int>(part)]; }
};
AddressFields FindAddressFields(const std::vector<std::string>& names);

// The customer block, at most five lines, empty ones left out: company,
// name (title, first and last name, else the name field), street, the extra
// line, postcode and city ("City, ST ZIP" for a US address), and the country
// unless it is the sender's.
constexpr int kBlockLines = 5;
std::vector<std::string> CustomerBlock(const AddressFields& fields, const std::vector<std::string>& values,
                                       const std::string& senderCountry);

// Who the letter greets: the salutation field (one word such as "Herr" gets
// the last name after it), else the title and the last name, else "Sir or
// Madam".
std::string SalutationName(const AddressFields& fields, const std::vector<std::string>& values);

// A date in words as a locale writes it ("1 January 2027", "January 1,
// 2027" for en_US, "1. Januar 2027"): the language and territory of a
// locale name such as "de_DE.UTF-8"; English otherwise.
struct CivilDate {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
};
std::string LongDate(const CivilDate& date, std::string_view localeName);

// The merge fields of a letter's lines, «Name» (code page 174 and 175) or
// <<Name>>, looked up among the list's field names (as FieldKey compares
// them, else by the part the name stands for).
class MergeFields {
 public:
  explicit MergeFields(const std::vector<std::string>& names);
  // The line with each known field's value put in; an unknown name stays.
  std::string Fill(std::string_view line, const std::vector<std::string>& values) const;
  // The first name in the lines that no field has; "" when every one is known.
  std::string FirstUnknown(const std::vector<std::string_view>& lines) const;

 private:
  int FieldOf(std::string_view name) const;
  std::vector<std::string> keys_;
  AddressFields parts_;
};

// A filled line as printed lines: longer than 79 characters, it breaks as
// replace breaks a line, at the wrap width, onto as many lines as it needs.
std::vector<std::string> BreakFilledLine(std::string line, int wrapWidth);

// A value for one printed line: line breaks become ", ", blanks at the ends go.
std::string OneLine(std::string_view value);

}  // namespace quarlo
