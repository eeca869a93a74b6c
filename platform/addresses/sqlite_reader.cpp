/*
 * Reads one query's rows from a SQLite file. The path is checked, the database opened read-only,
 * and the statement prepared and examined before anything reaches the sink: it must be single,
 * must not write and must have columns. Then the column names go out, followed by one row per
 * step, all through the same reused vector.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/addresses/database_reader.h"

namespace platform::addresses {
namespace {

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinishStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// db is null when SQLite could not allocate a handle; then there is no message to add.
ListError Failed(sqlite3* db, const std::string& what) {
  return ListError{0, "SQLite: " + what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string())};
}

}  // namespace

std::optional<ListError> ReadSqlite(const Source& source, const RowSink& sink) {
  struct stat st;
  if (stat(source.location.c_str(), &st) != 0) return ListError{0, "SQLite: no database " + source.location};
  if (!S_ISREG(st.st_mode)) return ListError{0, "SQLite: " + source.location + " is no regular file"};
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(source.location.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // SQLite usually gives a handle even when opening fails, and it must be closed as well, so it is
  // owned before the result is looked at.
  std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  if (opened != SQLITE_OK) return Failed(db.get(), "cannot open " + source.location);
  // A database locked by another program is tried again for up to five seconds before the step
  // fails.
  sqlite3_busy_timeout(db.get(), 5000);
  sqlite3_exec(db.get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
  const std::string sql = source.table.empty() ? source.query : "SELECT * FROM " + QuotedTableName(source.table);
  sqlite3_stmt* rawStatement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), static_cast<int>(sql.size()), &rawStatement, &tail) != SQLITE_OK)
    return Failed(db.get(), "the query");
  std::unique_ptr<sqlite3_stmt, FinishStatement> statement(rawStatement);
  // Blank text or a mere comment prepares without an error but gives no statement.
  if (!statement) return ListError{0, "SQLite: the query is empty"};
  // tail points behind the first statement. "SELECT 1; ;" passes, "SELECT 1; SELECT 2" does not,
  // and neither does a comment after the semicolon.
  const std::string rest = tail ? std::string(tail) : std::string();
  if (rest.find_first_not_of(" \t\r\n;") != std::string::npos)
    return ListError{0, "SQLite: one statement only, please"};
  if (!sqlite3_stmt_readonly(statement.get())) return ListError{0, "SQLite: the query would change the database"};
  const int columns = sqlite3_column_count(statement.get());
  if (columns == 0) return ListError{0, "SQLite: the query gives no columns"};
  if (static_cast<std::size_t>(columns) > kMaxFields) return ListError{0, "SQLite: more than 256 columns"};
  std::vector<std::string> row;
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(statement.get(), i);
    row.emplace_back(name ? name : "");
  }
  // Sent before the first step, so a table without rows still gives its field names.
  sink(row);
  long records = 0;
  for (;;) {
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) return ListError{records + 1, "SQLite: " + std::string(sqlite3_errmsg(db.get()))};
    if (++records > kMaxRecords) return ListError{records, "more than a million addresses"};
    for (int i = 0; i < columns; ++i) {
      // The text is fetched before its length, because fetching may convert the value and the
      // length must be that of the converted text. A NULL gives a null pointer and becomes an
      // empty value.
      const unsigned char* text = sqlite3_column_text(statement.get(), i);
      const int bytes = sqlite3_column_bytes(statement.get(), i);
      row[static_cast<std::size_t>(i)].assign(text ? reinterpret_cast<const char*>(text) : "",
                                              text ? std::min<std::size_t>(static_cast<std::size_t>(bytes), kMaxFieldBytes) : 0);
    }
    sink(row);
  }
}

}  // namespace platform::addresses
