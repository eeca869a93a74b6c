// Address lists in SQLite, read through quarlo-addresses as the editor
// reads them: a table and a query, NULLs, the read-only open, statements
// that would write or hide a second statement, and bad names.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "editor/files/address_list.h"
#include "platform/addresses/database_reader.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/unit/editor_fixture.h"

namespace quarlo::testing {
namespace {

// Fills a small SQLite file with plain SQL and then reads it back through the editor's
// address-list path. SetUp builds the database anew for each test, in that test's own temporary
// directory. Pass drains one whole source into a vector whose last element is the closing End or
// Bad, and Problem runs Pass on a source that has to fail and returns its message. The expected
// cells are in the editor's single-byte text, though SQLite holds UTF-8.
void Execute(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // A fatal assertion returns from this function alone, so after a failed open the calling test
  // still goes on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // sqlite3_exec allocates the message with SQLite's own allocator, so sqlite3_free has to release
  // it; it accepts the null left by a successful run.
  sqlite3_free(error);
  sqlite3_close(db);
}

class SqliteAddressesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.addressReader = QUARLO_ADDRESS_READER;
    // The NULL company and the doubled quotes matter to the tests: SQL reads "odd""name" as the
    // table name odd"name.
    Execute(db(), "CREATE TABLE customers (Company TEXT, \"First Name\" TEXT, \"Last Name\" TEXT, City TEXT);"
                  "INSERT INTO customers VALUES ('ACME', 'Ann', 'M\xC3\xBCller', 'Kiel'), (NULL, 'Bob', 'Lee', 'Bonn');"
                  "CREATE TABLE \"odd\"\"name\" (Name TEXT); INSERT INTO \"odd\"\"name\" VALUES ('quoted');");
  }
  std::string db() const { return (dir.path() / "crm.db").string(); }

  // Every piece of one pass over the list.
  std::vector<AddressRead> Pass(const std::string& source) {
    std::unique_ptr<platform::File> stream = host.OpenAddressList(source, "", nullptr);
    AddressStream addresses(*stream);
    std::vector<AddressRead> reads;
    // Reading comes before the test, so back() is valid even when the first answer is Bad, and the
    // closing element counts in every expected size.
    do reads.push_back(addresses.Next());
    while (reads.back().kind != AddressRead::Kind::End && reads.back().kind != AddressRead::Kind::Bad);
    return reads;
  }
  std::string Problem(const std::string& source) {
    const std::vector<AddressRead> reads = Pass(source);
    EXPECT_EQ(reads.back().kind, AddressRead::Kind::Bad) << source;
    return reads.back().problem;
  }

  TempDir dir;
  platform::ScriptedPlatform host;
};

TEST_F(SqliteAddressesTest, ATableAndAQueryGiveTheirColumnsAndRows) {
  const std::vector<AddressRead> table = Pass("sqlite:" + db() + "?table=customers");
  // Four reads are the header, two records and End.
  ASSERT_EQ(table.size(), 4u) << table.back().problem;
  EXPECT_EQ(table[0].values, (std::vector<std::string>{"Company", "First Name", "Last Name", "City"}));
  // The stored bytes C3 BC, UTF-8 for ü, arrive as the one byte 81, which is ü in code page 437.
  EXPECT_EQ(table[1].values, (std::vector<std::string>{"ACME", "Ann", "M\x81ller", "Kiel"}));
  EXPECT_EQ(table[2].values, (std::vector<std::string>{"", "Bob", "Lee", "Bonn"}));
  EXPECT_EQ(table[3].kind, AddressRead::Kind::End);

  const std::vector<AddressRead> query =
      Pass("sqlite:" + db() + "?query=SELECT \"Last Name\" AS Name FROM customers WHERE City = 'Bonn' AND 1=1;");
  // Neither the equals signs inside the query nor its closing semicolon cuts it short or makes it
  // a second statement.
  ASSERT_EQ(query.size(), 3u) << query.back().problem;
  EXPECT_EQ(query[0].values, std::vector<std::string>{"Name"});
  EXPECT_EQ(query[1].values, std::vector<std::string>{"Lee"});

  // A quote in a table name is part of the name, never SQL.
  const std::vector<AddressRead> odd = Pass("sqlite:" + db() + "?table=odd%22name");
  ASSERT_EQ(odd.size(), 3u) << odd.back().problem;
  EXPECT_EQ(odd[1].values, std::vector<std::string>{"quoted"});
}

TEST_F(SqliteAddressesTest, NothingIsWrittenAndBadSourcesSayWhy) {
  EXPECT_EQ(Problem("sqlite:" + db() + "?query=DELETE FROM customers"),
            "SQLite: the query would change the database");
  EXPECT_EQ(Problem("sqlite:" + db() + "?query=SELECT 1; DELETE FROM customers"), "SQLite: one statement only, please");
  // The whole text after table= comes back in the message as one missing table, which shows that
  // its DROP was never taken as SQL.
  EXPECT_EQ(Problem("sqlite:" + db() + "?table=customers\"; DROP TABLE customers; --"),
            "SQLite: the query: no such table: customers\"; DROP TABLE customers; --");
  EXPECT_EQ(Problem("sqlite:" + db() + "?query=SELEKT"), "SQLite: the query: near \"SELEKT\": syntax error");
  EXPECT_EQ(Problem("sqlite:" + (dir.path() / "none.db").string() + "?table=a"),
            "SQLite: no database " + (dir.path() / "none.db").string());
  // Opening a missing database must not create an empty file, which SQLite does by default.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.db"));
  EXPECT_EQ(Problem("sqlite:" + db()), "a database needs ?query=SELECT ... or ?table=NAME");
  // The header, both customers and End are still there after the DELETE and DROP attempts above.
  EXPECT_EQ(Pass("sqlite:" + db() + "?table=customers").size(), 4u);
}

TEST_F(SqliteAddressesTest, FilesComeThroughTheSameReader) {
  dir.Write("list.csv", "Name;City\r\n\"M\xFCller\";Kiel\r\n");
  const std::vector<AddressRead> csv = Pass("list.csv");
  ASSERT_EQ(csv.size(), 3u) << csv.back().problem;
  EXPECT_EQ(csv[1].values, (std::vector<std::string>{"M\x81ller", "Kiel"}));
  dir.Write("bad.csv", "Name\n\"open\n");
  EXPECT_EQ(Problem("bad.csv"), "line 2: a quoted field is not closed");
  EXPECT_EQ(Problem("missing.csv"), "missing.csv: No such file or directory");
}

}  // namespace
}  // namespace quarlo::testing
