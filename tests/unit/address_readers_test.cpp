// The address readers of quarlo-addresses: CSV and TSV dialects and
// encodings, vCard versions, how a source is named, and broken inputs with
// their messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/addresses/address_source.h"
#include "platform/addresses/charset.h"
#include "platform/addresses/csv_reader.h"
#include "platform/addresses/vcard_reader.h"

namespace platform::addresses {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Feeds literal texts to the address readers and compares what comes out with complete expected
// rows or with an exact line number and message. Csv and Vcards turn the readers' callback
// interface into one Read value: the rows in the order they were delivered, the header first, and
// the error returned at the end. The remaining tests call the character set, source, table name
// and password functions directly, without any file or database. Text stays UTF-8 at this level.
struct Read {
  Rows rows;
  std::optional<ListError> error;
};

// The callback appends while the reader runs and the error is stored after it returns, so rows
// delivered before a fault remain in the result.
Read Csv(std::string_view text) {
  Read read;
  read.error = ReadSeparatedValues(text, [&](const std::vector<std::string>& row) { read.rows.push_back(row); });
  return read;
}

Read Vcards(std::string_view text, const std::string& charset = kDefaultListCharset) {
  Read read;
  read.error = ReadVcards(text, charset, [&](const std::vector<std::string>& row) { read.rows.push_back(row); });
  return read;
}

// The expected rows begin with the header, so a text with two records has three rows.
struct CsvCase {
  const char* name;
  std::string text;
  Rows rows;
};

TEST(CsvReaderTest, DialectsGiveTheHeaderAndTheRecords) {
  // Rows are fitted to the width of the header. Under A,B,C the record "1" gains two empty cells,
  // and "2,,,," loses its two surplus ones because they are empty; a surplus cell with text is an
  // error instead, as BrokenInputNamesTheLineAndTheFault shows. An empty header cell is named by
  // its position, so the second becomes "Column 2".
  const CsvCase cases[] = {
      {"comma", "Name,City\nAnn,Bonn\nBob,Kiel\n", {{"Name", "City"}, {"Ann", "Bonn"}, {"Bob", "Kiel"}}},
      {"semicolon, CR LF, no end", "Name;City\r\nAnn;Bonn", {{"Name", "City"}, {"Ann", "Bonn"}}},
      {"tab", "Name\tCity, State\nAnn\tBonn, NRW\n", {{"Name", "City, State"}, {"Ann", "Bonn, NRW"}}},
      {"quotes, separators and line breaks inside",
       "Name,Street\n\"Miller, Ann\",\"Main St 1\r\nSuite 5\"\n\"Say \"\"hi\"\"\",\n",
       {{"Name", "Street"}, {"Miller, Ann", "Main St 1\r\nSuite 5"}, {"Say \"hi\"", ""}}},
      {"byte order mark", "\xEF\xBB\xBFName\nAnn\n", {{"Name"}, {"Ann"}}},
      {"blank lines passed over", "Name,City\n\nAnn,Bonn\n\n", {{"Name", "City"}, {"Ann", "Bonn"}}},
      {"short record padded, trailing empty cells dropped", "A,B,C\n1\n2,,,,\n",
       {{"A", "B", "C"}, {"1", "", ""}, {"2", "", ""}}},
      {"empty header names numbered", "Name,,\nAnn,x,y\n", {{"Name", "Column 2", "Column 3"}, {"Ann", "x", "y"}}},
      {"lone CR line ends", "Name\rAnn\rBob", {{"Name"}, {"Ann"}, {"Bob"}}},
      {"a quote inside an unquoted field stays", "Name\n5\" disk\n", {{"Name"}, {"5\" disk"}}},
  };
  for (const CsvCase& c : cases) {
    const Read read = Csv(c.text);
    // The streamed message is evaluated only when the check fails, so the empty optional is not
    // dereferenced on success.
    EXPECT_FALSE(read.error) << c.name << ": " << read.error->what;
    EXPECT_EQ(read.rows, c.rows) << c.name;
  }
}

TEST(CsvReaderTest, SeparatorIsTheOneTheHeaderUsesMost) {
  // Only the header line counts: it has two semicolons against one comma, and the five commas of
  // the next line change nothing.
  EXPECT_EQ(DetectSeparator("a;b;c,d\n1,2,3,4,5,6"), ';');
  // Separators inside quotes are not counted, which leaves the single comma.
  EXPECT_EQ(DetectSeparator("\"a;b;c\",d\n"), ',');
  EXPECT_EQ(DetectSeparator("a\tb;c\td\n"), '\t');
  // Without any separator the answer is a comma, so a list of one column still reads.
  EXPECT_EQ(DetectSeparator("Name\n"), ',');
}

// Shared by the CSV and vCard tests; the number in the error is a line counted from 1.
struct BrokenCase {
  std::string text;
  ListError error;
};

TEST(CsvReaderTest, BrokenInputNamesTheLineAndTheFault) {
  const BrokenCase cases[] = {
      {"", {1, "no header row: the list is empty"}},
      {"Name,City\nAnn,Bonn\n\"Bob,Kiel\n", {3, "a quoted field is not closed"}},
      {"Name,City\n\"Ann\"x,Bonn\n", {2, "text after the closing quote of a field"}},
      {"Name,City\nAnn,\"Bonn\nBeuel\"\nBob,Kiel,Extra\n", {4, "3 fields, the header has 2"}},
      {std::string("Name\nAnn\n\0\n", 11), {3, "a NUL byte: this is no text file"}},
      {"Name\n" + std::string(70000, 'x') + "\n", {2, "a field longer than 65536 bytes"}},
  };
  for (const BrokenCase& c : cases) {
    const Read read = Csv(c.text);
    // Fatal, because the next line dereferences the error. Cutting the text to 40 bytes keeps the
    // 70000-byte case out of the output.
    ASSERT_TRUE(read.error) << c.text.substr(0, 40);
    EXPECT_EQ(*read.error, c.error) << c.text.substr(0, 40);
  }
}

TEST(CharsetTest, Utf8StaysOtherBytesAreReadInTheListCharset) {
  // Valid UTF-8 wins over the named character set, although windows-1252 could also read these two
  // bytes, as two characters.
  EXPECT_EQ(FileTextAsUtf8("M\xC3\xBCller", "WINDOWS-1252").text, "M\xC3\xBCller");
  // FC alone is not valid UTF-8, so the whole text is read as windows-1252, where 80 is the euro
  // sign.
  EXPECT_EQ(FileTextAsUtf8("M\xFCller \x80", "WINDOWS-1252").text, "M\xC3\xBCller \xE2\x82\xAC");
  EXPECT_EQ(FileTextAsUtf8("M\x81ller", "CP437").text, "M\xC3\xBCller");
  // FF never occurs in UTF-8, so the named set is really needed and its unknown name comes to
  // light.
  const Decoded unknown = FileTextAsUtf8("\xFF", "NO-SUCH-CHARSET");
  ASSERT_TRUE(unknown.error);
  EXPECT_EQ(unknown.error->what, "iconv knows no character set \"NO-SUCH-CHARSET\"");
  // 0x81 is no character of windows-1252.
  const Decoded undefined = FileTextAsUtf8("Name\nA\x81\n", "WINDOWS-1252");
  ASSERT_TRUE(undefined.error);
  EXPECT_EQ(undefined.error->where, 2);
}

// The fields of a vCard record by name.
std::string Field(const std::vector<std::string>& row, const std::string& name) {
  // A card's row has its values in the order of VcardFieldNames, so the index of the name is the
  // index of the value; at() throws if the row is shorter.
  const std::vector<std::string>& names = VcardFieldNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return row.at(i);
  // Records the failure without leaving the function, since the fatal macros cannot be used where
  // a value is returned.
  ADD_FAILURE() << "no field " << name;
  return "";
}

// Fields not listed in expected are not checked, so a case names just those it is about.
struct VcardCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, std::string>> expected;  // of the first card
};

TEST(VcardReaderTest, VersionsFoldingEscapesAndEncodings) {
  // Unfolding drops the line break and the one blank after it, so "Head of Sal" and "es" join as
  // "Head of Sales". A work address is taken even when a home one comes first, and an escaped line
  // break in a street becomes a comma and a blank. In quoted-printable an equals sign at the line
  // end joins the lines, so "K=" and "=C3=B6ln" give Köln. The literal is split before "e 1"
  // because the compiler would otherwise read the e as another hex digit of \x9F.
  const VcardCase cases[] = {
      {"3.0 with folding, escapes and a work address after a home one",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Miller;Ann;;Ms;\r\nFN:Ann Miller\r\nORG:Miller\\, Smith & Co;Sales\r\n"
       "TITLE:Head of Sal\r\n es\r\nADR;TYPE=home:;;1 Home Rd;Hometown;;11111;USA\r\n"
       "item1.ADR;TYPE=work,pref:;Suite 5;12 Main St\\nBuilding B;Springfield;IL;62704;USA\r\nEND:VCARD\r\n",
       {{"Last Name", "Miller"}, {"First Name", "Ann"}, {"Title", "Ms"}, {"Name", "Ann Miller"},
        {"Company", "Miller, Smith & Co"}, {"Department", "Sales"}, {"Job Title", "Head of Sales"},
        {"Street", "12 Main St, Building B"}, {"Address 2", "Suite 5"}, {"City", "Springfield"}, {"State", "IL"},
        {"Postcode", "62704"}, {"Country", "USA"}}},
      {"2.1 with quoted-printable, CHARSET and a soft line break, bare WORK",
       "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCrgen\n"
       "ADR;WORK;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;Hauptstra=C3=9Fe 1;K=\n=C3=B6ln;;50667;Germany\n"
       "ADR;HOME:;;Elsewhere 2;Bonn;;53111;\nEND:VCARD\n",
       {{"Last Name", "M\xC3\xBCller"}, {"First Name", "J\xC3\xBCrgen"}, {"Street", "Hauptstra\xC3\x9F" "e 1"},
        {"City", "K\xC3\xB6ln"}, {"Postcode", "50667"}}},
      {"4.0, the first address when none is work, PO box as the extra line",
       "BEGIN:VCARD\nVERSION:4.0\nFN:Bo\nADR;TYPE=home:PO Box 7;;;Oslo;;0150;Norway\nEMAIL:bo@example.org\n"
       "EMAIL:other@example.org\nEND:VCARD\n",
       {{"Name", "Bo"}, {"Street", "PO Box 7"}, {"Address 2", ""}, {"City", "Oslo"}, {"Email", "bo@example.org"}}},
      {"a value that is not UTF-8 read in the list charset",
       "BEGIN:VCARD\nVERSION:2.1\nN:M\xFCller;Ann\nEND:VCARD\n", {{"Last Name", "M\xC3\xBCller"}}},
  };
  for (const VcardCase& c : cases) {
    const Read read = Vcards(c.text);
    ASSERT_FALSE(read.error) << c.name << ": line " << read.error->where << " " << read.error->what;
    // The field names and the one card.
    ASSERT_EQ(read.rows.size(), 2u) << c.name;
    EXPECT_EQ(read.rows[0], VcardFieldNames());
    for (const auto& [name, value] : c.expected) EXPECT_EQ(Field(read.rows[1], name), value) << c.name << ": " << name;
  }
}

TEST(VcardReaderTest, EveryCardIsOneRecord) {
  const Read read = Vcards("BEGIN:VCARD\nFN:A\nEND:VCARD\n\nbegin:vcard\nFN:B\nend:vcard\n");
  ASSERT_FALSE(read.error);
  // Field names plus two cards: the blank line between them is passed over, and begin and end
  // count in small letters too.
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(Field(read.rows[2], "Name"), "B");
}

TEST(VcardReaderTest, BrokenCardsNameTheLineAndTheFault) {
  const BrokenCase cases[] = {
      {"BEGIN:VCARD\nFN:A\n", {1, "a card that is not ended (END:VCARD missing)"}},
      {"FN:A\n", {1, "text outside a card (BEGIN:VCARD missing)"}},
      {"BEGIN:VCARD\nFN:A\nBEGIN:VCARD\n", {3, "BEGIN:VCARD inside a card"}},
      {"BEGIN:VCARD\nFN A\nEND:VCARD\n", {2, "a line without a colon"}},
      {"BEGIN:VCARD\nN;CHARSET=NOPE:x\nEND:VCARD\n", {2, "iconv knows no character set \"NOPE\""}},
      {"\n\n", {2, "no card in the file"}},
  };
  for (const BrokenCase& c : cases) {
    const Read read = Vcards(c.text);
    ASSERT_TRUE(read.error) << c.text;
    EXPECT_EQ(*read.error, c.error) << c.text;
  }
}

TEST(AddressSourceTest, FilesAndDatabasesWithTheirQueries) {
  struct Case {
    std::string text;
    Source source;
  };
  // An SQLite query runs to the end of the text, so the & in 'x&y' stays in it. In a PostgreSQL
  // address & separates parameters: query and table are taken out, while others such as sslmode
  // and host stay in the address for the connection. Percent escapes in the query are decoded, and
  // ~ becomes the home directory passed in.
  const Case cases[] = {
      {"list.csv", {Source::Kind::kFile, "list.csv", "", ""}},
      {"~/a.vcf", {Source::Kind::kFile, "/home/ann/a.vcf", "", ""}},
      {"sqlite:db.sqlite?table=customers", {Source::Kind::kSqlite, "db.sqlite", "", "customers"}},
      {"sqlite:~/x.db?query=SELECT * FROM a WHERE b='x&y'",
       {Source::Kind::kSqlite, "/home/ann/x.db", "SELECT * FROM a WHERE b='x&y'", ""}},
      {"postgresql://ann@db.example/crm?sslmode=require&query=SELECT%20name%20FROM%20c",
       {Source::Kind::kPostgresql, "postgresql://ann@db.example/crm?sslmode=require", "SELECT name FROM c", ""}},
      {"postgres:///crm?table=public.customers&host=/tmp",
       {Source::Kind::kPostgresql, "postgres:///crm?host=/tmp", "", "public.customers"}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseSource(c.text, "/home/ann");
    // ParseSource returns either a Source or a message; std::get for the message would throw on
    // success, but it is evaluated only on failure.
    ASSERT_TRUE(std::holds_alternative<Source>(parsed)) << c.text << ": " << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<Source>(parsed), c.source) << c.text;
  }
  // Refused in turn: an empty source, SQLite without a table or query, SQLite without a path,
  // PostgreSQL without a table or query, both at once, and a NUL in the table name.
  for (const char* bad : {"", "sqlite:db", "sqlite:?table=a", "postgresql://h/db",
                          "postgresql://h/db?table=a&query=SELECT 1", "sqlite:x?table=a%00b"}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(ParseSource(bad, ""))) << bad;
  }
}

TEST(AddressSourceTest, TableNamesAreQuotedIdentifiers) {
  EXPECT_EQ(QuotedTableName("customers"), "\"customers\"");
  // Doubling the inner quote keeps the whole text one identifier, so it cannot end early and start
  // a second statement.
  EXPECT_EQ(QuotedTableName("x\"; DROP TABLE y; --"), "\"x\"\"; DROP TABLE y; --\"");
  // A dot separates schema and table, and each part is quoted by itself.
  EXPECT_EQ(QuotedTableName("crm.customers"), "\"crm\".\"customers\"");
}

TEST(AddressSourceTest, PasswordsAreLeftOutOfWhatIsShownOrKept) {
  EXPECT_EQ(WithoutPassword("postgresql://ann:s3cret@db/crm?table=c"), "postgresql://ann@db/crm?table=c");
  EXPECT_EQ(WithoutPassword("postgresql://db/crm?password=s3cret&table=c"), "postgresql://db/crm?table=c");
  // The words password= inside the query's own text are not a parameter and must survive.
  EXPECT_EQ(WithoutPassword("postgresql://db/crm?query=SELECT 'password=x'"),
            "postgresql://db/crm?query=SELECT 'password=x'");
  // The colons of an IPv6 host and of the port must not be mistaken for the one before a password.
  EXPECT_EQ(WithoutPassword("postgresql://ann@[::1]:5432/crm"), "postgresql://ann@[::1]:5432/crm");
  EXPECT_EQ(WithoutPassword("list.csv"), "list.csv");
}

}  // namespace
}  // namespace platform::addresses
