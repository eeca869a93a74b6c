// What a mail merge fills in: the customer block from English, German and
// vCard headers, the salutation's fallbacks, the date in words, the merge
// fields and a filled line that grows; the sender file; the address stream.

#include <gtest/gtest.h>

#include "editor/files/address_list.h"
#include "editor/files/sender_file.h"
#include "editor/text/merge_fill.h"
#include "platform/addresses/address_stream.h"
#include "platform/scripted/scripted_platform.h"

namespace quarlo {
namespace {

// `names` and `values` run in parallel: value i belongs to header i. `block` holds the expected
// lines from top to bottom, and `senderCountry` decides whether the customer's own country gets a
// line there.
struct BlockCase {
  const char* name;
  std::vector<std::string> names, values;
  std::string senderCountry;
  std::vector<std::string> block;
  std::string salutation;
};

// Empty values leave no line behind: the German row has an empty Firma, so its block starts with
// the person. There the Anrede appears only in the salutation, while the English "Ms" appears in
// both. The texts are code page 437, where \x81 is a u umlaut and \xE1 a sharp s.
TEST(MergeFillTest, CustomerBlockAndSalutationFromTheHeaders) {
  const BlockCase cases[] = {
      {"English spreadsheet, UK, same country as the sender",
       {"Title", "First Name", "Last Name", "Company", "Address", "Address 2", "Postcode", "City", "Country"},
       {"Ms", "Ann", "Miller", "Miller Ltd", "1 High St", "", "AB1 2CD", "Leeds", "United Kingdom"},
       "United Kingdom",
       {"Miller Ltd", "Ms Ann Miller", "1 High St", "AB1 2CD Leeds"},
       "Ms Miller"},
      {"German header, the country printed for another country, Anrede with the last name",
       {"Anrede", "Vorname", "Nachname", "Firma", "Stra\xE1" "e", "PLZ", "Ort", "Land"},
       {"Herr", "J\x81rgen", "M\x81ller", "", "Hauptstr. 1", "10115", "Berlin", "Deutschland"},
       "Austria",
       {"J\x81rgen M\x81ller", "Hauptstr. 1", "10115 Berlin", "Deutschland"},
       "Herr M\x81ller"},
      {"US address: City, ST ZIP; a whole salutation field as it is",
       {"name", "street_address", "city", "STATE", "zip", "greeting"},
       {"Bob Jones", "12 Main St", "Springfield", "IL", "62704", "Mr and Mrs Jones"},
       "",
       {"Bob Jones", "12 Main St", "Springfield, IL 62704"},
       "Mr and Mrs Jones"},
      {"no title: Sir or Madam; company only",
       {"Company", "Last Name", "ZIP", "Town"},
       {"ACME", "", "12345", "Bonn"},
       "",
       {"ACME", "12345 Bonn"},
       "Sir or Madam"},
      {"vCard fields; six lines: the street's second line joins the one above",
       {"Name", "Title", "First Name", "Last Name", "Company", "Street", "Address 2", "City", "Postcode", "Country"},
       {"Dr Eve Lee", "Dr", "Eve", "Lee", "Lab Inc", "5 Rue X\nB\x83timent 2", "Floor 3", "Paris", "75001", "France"},
       "Germany",
       {"Lab Inc", "Dr Eve Lee", "5 Rue X, B\x83timent 2, Floor 3", "75001 Paris", "France"},
       "Dr Lee"},
      {"values with line breaks and blanks made one line",
       {"Name", "City"}, {"  Ann\r\nMiller ", "Kiel"}, "", {"Ann, Miller", "Kiel"}, "Sir or Madam"},
  };
  for (const BlockCase& c : cases) {
    // The columns are found from the header alone, so one result serves both calls below and would
    // serve any record with the same column order.
    const AddressFields fields = FindAddressFields(c.names);
    EXPECT_EQ(CustomerBlock(fields, c.values, c.senderCountry), c.block) << c.name;
    // The last name needs a column of its own: the row with only Name and City falls back to "Sir
    // or Madam", although the name has two parts.
    EXPECT_EQ(SalutationName(fields, c.values), c.salutation) << c.name;
  }
}

// Language and region both count: en_US puts the month first, en_GB the day. The encoding suffix
// may be absent, as in de_AT, and "C" and the empty locale give the British order. Month names
// come out in code page 437, so the a umlaut in the German March is \x84.
TEST(MergeFillTest, DateInWordsAsTheLocaleWritesIt) {
  struct Case {
    const char* locale;
    // The braces give year, month, day: {2027, 8, 1} is 1 August.
    CivilDate date;
    std::string text;
  };
  const Case cases[] = {
      {"en_GB.UTF-8", {2027, 1, 1}, "1 January 2027"},
      {"en_US.UTF-8", {2027, 1, 1}, "January 1, 2027"},
      {"de_DE.UTF-8", {2027, 3, 1}, "1. M\x84rz 2027"},
      {"de_AT", {2027, 12, 24}, "24. Dezember 2027"},
      {"fr_FR.UTF-8", {2027, 8, 1}, "1er ao\x96t 2027"},
      {"es_ES", {2027, 5, 2}, "2 de mayo de 2027"},
      {"nn_NO.UTF-8", {2027, 12, 3}, "3. desember 2027"},
      {"C", {2027, 1, 1}, "1 January 2027"},
      {"", {2027, 7, 14}, "14 July 2027"},
  };
  for (const Case& c : cases) EXPECT_EQ(LongDate(c.date, c.locale), c.text) << c.locale;
}

// \xAE and \xAF are the code page 437 angle quotes, and << >> is the same pair of marks in plain
// ASCII. The header is read once, then `Fill` takes the values of one record. Case does not
// matter: "customer no" finds "Customer No".
TEST(MergeFillTest, MergeFieldsTakeTheValueAndLeaveUnknownNames) {
  const std::vector<std::string> names = {"First Name", "Nachname", "Customer No", "Ort"};
  const std::vector<std::string> values = {"Ann", "Miller", "K-17", "Kiel"};
  const MergeFields fields(names);
  // The literal is split after \xAE because F is a hexadecimal digit and would otherwise become
  // part of the escape. Before "Ort" no split is needed, as O is not one.
  EXPECT_EQ(fields.Fill("Dear \xAE" "First Name\xAF, your number is <<customer no>>.", values),
            "Dear Ann, your number is K-17.");
  // By the part a name stands for: Last Name is the Nachname field, City the Ort.
  EXPECT_EQ(fields.Fill("<<Last Name>> in \xAE" "City\xAF", values), "Miller in Kiel");
  // Three things stay as typed: a name with no field, an opening mark that is never closed, and a
  // pair of marks with nothing between.
  EXPECT_EQ(fields.Fill("<<Phone>> and \xAEOrt and <<>> stay", values), "<<Phone>> and \xAEOrt and <<>> stay");
  // The search goes line by line and from left to right: Ort is known, so Fax is reported before
  // Phone, without its marks. An empty result means that every name was found.
  EXPECT_EQ(fields.FirstUnknown({"no fields", "<<Ort>> then \xAE" "Fax\xAF and <<Phone>>"}), "Fax");
  EXPECT_EQ(fields.FirstUnknown({"<<Ort>>", ""}), "");
}

TEST(MergeFillTest, AFilledLinePast79BreaksAtTheWrapWidth) {
  // 12 + 20 + 17 + 40 + 7 makes 96 characters. The y run would end at 89, past the width of 60, so
  // the break falls at the blank before it: 49 characters, then 47.
  const std::string line = "We write to " + std::string(20, 'x') + " about the order " + std::string(40, 'y') + " today.";
  ASSERT_GT(line.size(), 79u);
  const std::vector<std::string> lines = BreakFilledLine(line, 60);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "We write to " + std::string(20, 'x') + " about the order ");
  EXPECT_EQ(lines[1], std::string(40, 'y') + " today.");
  // The blank at a break stays at the end of its line, so a line may be one longer than the width.
  for (const std::string& l : lines) EXPECT_LE(l.size(), 61u);
  // At most 79 characters it stays one line, even past the wrap width.
  EXPECT_EQ(BreakFilledLine(std::string(79, 'a'), 60).size(), 1u);
  // No blank: cut at the width.
  EXPECT_EQ(BreakFilledLine(std::string(100, 'a'), 70), (std::vector<std::string>{std::string(70, 'a'), std::string(30, 'a')}));
}

// The input mixes a byte order mark, a comment, an empty line and both kinds of line end, and none
// of them may reach the address lines. The file is UTF-8 but the result is code page 437: \xC3\x9F
// becomes \xE1.
TEST(SenderFileTest, BlockSignatureEnclosuresAndCountry) {
  const Sender sender = ParseSender(
      "\xEF\xBB\xBF# who writes\nAnna Schmidt\nSchmidt & Partner\n\nHauptstra\xC3\x9F" "e 1\r\n10115 Berlin\n"
      "signature: Anna Schmidt, Director\nEnclosures: Price list\nCountry: Germany\n");
  EXPECT_EQ(sender.problem, "");
  EXPECT_EQ(sender.lines, (std::vector<std::string>{"Anna Schmidt", "Schmidt & Partner", "Hauptstra\xE1" "e 1", "10115 Berlin"}));
  EXPECT_EQ(sender.signature, "Anna Schmidt, Director");
  EXPECT_EQ(sender.enclosures, "Price list");
  EXPECT_EQ(sender.country, "Germany");
  EXPECT_EQ(ParseSender("1\n2\n3\n4\n5\n# note\n6\n").problem, "sender file line 7: more than five address lines");
}

// The End or Bad that stops the loop is kept as the last element, so `back()` is valid for every
// caller. The loop relies on a stream that breaks off giving Bad.
std::vector<AddressRead> ReadAll(const std::string& stream) {
  platform::MemoryFile file(stream);
  AddressStream addresses(file);
  std::vector<AddressRead> reads;
  for (;;) {
    reads.push_back(addresses.Next());
    if (reads.back().kind == AddressRead::Kind::End || reads.back().kind == AddressRead::Kind::Bad) return reads;
  }
}

TEST(AddressStreamTest, RecordsComeInCodePage437AndTheEndIsChecked) {
  using platform::addresses::StreamLine;
  // The magic line comes first, then an F line with the field names. Each R line must have as many
  // values as the F line has names, here two.
  const std::string head = std::string(platform::addresses::kStreamMagic) + "\n" + StreamLine('F', {"Name", "Street"});
  // Tab, backslash and line break inside a value must come back unchanged, although a record is
  // itself one line with tabs between its fields. The closing "." line carries the number of
  // records, here 1.
  const std::vector<AddressRead> good =
      ReadAll(head + StreamLine('R', {"M\xC3\xBCller\tx", "a\\b\nc"}) + StreamLine('.', {"1"}));
  ASSERT_EQ(good.size(), 3u);
  EXPECT_EQ(good[0].values, (std::vector<std::string>{"Name", "Street"}));
  EXPECT_EQ(good[1].values, (std::vector<std::string>{"M\x81ller\tx", "a\\b\nc"}));
  EXPECT_EQ(good[2].kind, AddressRead::Kind::End);

  struct Case {
    std::string stream;
    std::string problem;
  };
  const Case bad[] = {
      {"", "the address reader stopped before the end of the list"},
      {"garbage\n", "the address reader gave no address list"},
      {head + StreamLine('R', {"Ann"}), "the address reader's record 1 has the wrong number of fields"},
      {head + StreamLine('R', {"Ann", "x"}), "the address reader stopped before the end of the list"},
      {head + StreamLine('.', {"5"}), "the address reader's record 1 is garbled"},
      {head + "R\tbad\\q\tx\n", "the address reader's record 1 is garbled"},
      {head + StreamLine('E', {"12", "a quoted field is not closed"}), "line 12: a quoted field is not closed"},
      {std::string(platform::addresses::kStreamMagic) + "\n" + StreamLine('E', {"0", "SQLite: no database x"}),
       "SQLite: no database x"},
  };
  for (const Case& c : bad) {
    const std::vector<AddressRead> reads = ReadAll(c.stream);
    // Only the last read is compared, since good ones may precede it: a stream without its end
    // line first gives the header and Ann's record.
    EXPECT_EQ(reads.back().kind, AddressRead::Kind::Bad) << c.stream;
    EXPECT_EQ(reads.back().problem, c.problem) << c.stream;
  }
}

}  // namespace
}  // namespace quarlo
