#pragma once
// What the user names as an address list: a file (CSV, TSV, vCard), a
// SQLite database or a PostgreSQL connection URI, each database with the
// query or the table to read.

#include <string>
#include <string_view>
#include <variant>

namespace platform::addresses {

struct Source {
  enum class Kind { kFile, kSqlite, kPostgresql };
  Kind kind = Kind::kFile;
  // The file's path, the SQLite database's path, or the connection URI
  // without the query and table parameters (libpq takes the rest).
  std::string location;
  std::string query;  // ?query=SELECT ...: up to the end, percent-decoded
  std::string table;  // ?table=NAME, percent-decoded
  bool operator==(const Source&) const = default;
};

// "sqlite:PATH?query=..." or "?table=...", "postgresql://..." or
// "postgres://..." with one of them, else a file path ("~/" is the home
// directory). The query parameter takes everything after "query=", so an
// SQL text may hold "&"; it must come last. The string is an error message.
std::variant<Source, std::string> ParseSource(const std::string& text, const std::string& home);

// The connection URI with a password in it left out (for showing and
// keeping it): "postgresql://ann:secret@db/x" -> "postgresql://ann@db/x",
// and a "password=" parameter dropped. Other text comes back as it is.
std::string WithoutPassword(const std::string& text);

// The text with each `mark` and two hexadecimal digits taken as that byte
// (%XX in a URI, quoted-printable =XX); any other `mark` stays as it is.
std::string HexEscapesTaken(std::string_view text, char mark);

// A table name as an SQL identifier in double quotes (a quote in it
// doubled); "schema.table" becomes two, each quoted.
std::string QuotedTableName(const std::string& name);

}  // namespace platform::addresses
