/*
 * Reads one query's rows from a PostgreSQL server through libpq. The connection is opened, a
 * read-only transaction begun, and the statement sent in single-row mode; the first result that
 * has columns gives the header, and the rows follow as they arrive. Once the statement is sent, a
 * failure is only noted, and the loop runs on until libpq has no more results, because the closing
 * ROLLBACK needs a free connection.
 */
#include <libpq-fe.h>

#include <memory>
#include <vector>

#include "platform/addresses/database_reader.h"

namespace platform::addresses {
namespace {

// libpq wants PQfinish even for a connection that failed, so the pointer is owned from the moment
// PQconnectdb returns.
struct Finish {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct Clear {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, Clear>;

// The first line of libpq's message, without its "ERROR:  ".
std::string FirstLine(const char* message) {
  std::string text = message ? message : "";
  text = text.substr(0, text.find('\n'));
  for (const char* prefix : {"ERROR:  ", "FATAL:  "})
    if (text.rfind(prefix, 0) == 0) text.erase(0, std::string(prefix).size());
  return text;
}

ListError Failed(long where, const std::string& message) { return ListError{where, "PostgreSQL: " + message}; }

std::vector<std::string> Names(const PGresult* result) {
  std::vector<std::string> names;
  for (int i = 0; i < PQnfields(result); ++i) names.emplace_back(PQfname(result, i));
  return names;
}

}  // namespace

std::optional<ListError> ReadPostgresql(const Source& source, const RowSink& sink) {
  std::unique_ptr<PGconn, Finish> connection(PQconnectdb(source.location.c_str()));
  // A null connection means libpq could not even allocate the object, so there is no message to
  // ask it for.
  if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
    return Failed(0, FirstLine(connection ? PQerrorMessage(connection.get()) : "out of memory"));
  PQsetClientEncoding(connection.get(), "UTF8");
  // In a read-only transaction it is the server that refuses a write to an ordinary table,
  // whatever the query text says.
  Result begun(PQexec(connection.get(), "BEGIN TRANSACTION READ ONLY"));
  if (PQresultStatus(begun.get()) != PGRES_COMMAND_OK) return Failed(0, FirstLine(PQerrorMessage(connection.get())));
  std::string sql = source.query;
  if (!source.table.empty()) {
    // Each part of schema.table quoted by libpq itself.
    const std::size_t dot = source.table.find('.');
    // Only the first dot splits: sales.people becomes "sales"."people", while a.b.c becomes
    // "a"."b.c". Quoting needs the open connection, since libpq goes by its encoding.
    std::string quoted;
    for (const std::string& part : dot == std::string::npos
                                       ? std::vector<std::string>{source.table}
                                       : std::vector<std::string>{source.table.substr(0, dot), source.table.substr(dot + 1)}) {
      std::unique_ptr<char, decltype(&PQfreemem)> q(PQescapeIdentifier(connection.get(), part.c_str(), part.size()),
                                                     &PQfreemem);
      if (!q) return Failed(0, FirstLine(PQerrorMessage(connection.get())));
      quoted += (quoted.empty() ? "" : ".") + std::string(q.get());
    }
    sql = "SELECT * FROM " + quoted;
  }
  // The extended protocol runs one statement only; rows come one at a time.
  if (!PQsendQueryParams(connection.get(), sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
    return Failed(0, FirstLine(PQerrorMessage(connection.get())));
  // This has to come after the send and before the first PQgetResult. Without it libpq would
  // gather the whole result in memory before handing over a row.
  PQsetSingleRowMode(connection.get());
  bool named = false;
  long records = 0;
  std::optional<ListError> failure;
  std::vector<std::string> row;
  // PQgetResult must be called until it gives null before another command can run, so errors in
  // here set failure and go on instead of returning.
  while (Result result{PQgetResult(connection.get())}) {
    if (failure) continue;  // the rest of the results are read and dropped
    const ExecStatusType status = PQresultStatus(result.get());
    // In single-row mode each row comes as its own PGRES_SINGLE_TUPLE, and a PGRES_TUPLES_OK
    // without rows closes the set. That last one still has the columns, so an empty table gives
    // its field names too.
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
      if (!named) {
        if (PQnfields(result.get()) == 0) {
          failure = Failed(0, "the query gives no columns");
          continue;
        }
        if (static_cast<std::size_t>(PQnfields(result.get())) > kMaxFields) {
          failure = Failed(0, "more than 256 columns");
          continue;
        }
        sink(Names(result.get()));
        named = true;
      }
      for (int r = 0; r < PQntuples(result.get()); ++r) {
        if (++records > kMaxRecords) {
          failure = ListError{records, "more than a million addresses"};
          break;
        }
        // The row is emptied first, so a NULL, which is not copied below, stays an empty value.
        row.assign(static_cast<std::size_t>(PQnfields(result.get())), "");
        for (int i = 0; i < PQnfields(result.get()); ++i) {
          if (!PQgetisnull(result.get(), r, i))
            row[static_cast<std::size_t>(i)].assign(PQgetvalue(result.get(), r, i),
                                                    std::min<std::size_t>(static_cast<std::size_t>(PQgetlength(result.get(), r, i)), kMaxFieldBytes));
        }
        sink(row);
      }
    } else if (status == PGRES_COMMAND_OK) {
      failure = Failed(0, "the query gives no rows (it is no SELECT)");
    } else {
      // The error belongs to the row after the last one counted: after two rows it is reported at
      // record 3. Before the header there is no record to name, hence 0.
      failure = Failed(named ? records + 1 : 0, FirstLine(PQresultErrorMessage(result.get())));
    }
  }
  Result ended(PQexec(connection.get(), "ROLLBACK"));
  if (!failure && !named) failure = Failed(0, "the query gives no rows");
  return failure;
}

}  // namespace platform::addresses
