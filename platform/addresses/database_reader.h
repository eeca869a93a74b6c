#pragma once
// Address lists kept in a database: a SQLite file, opened read-only, or a
// PostgreSQL server, read in a read-only transaction that is rolled back.
// The query text is the user's and goes to the database as it is, one
// statement only; a table name is quoted as an identifier. Values come as
// text (NULL as empty); the query's column names are the fields.

#include <optional>

#include "platform/addresses/address_source.h"
#include "platform/addresses/address_table.h"

namespace platform::addresses {

std::optional<ListError> ReadSqlite(const Source& source, const RowSink& sink);

// libpq reads ~/.pgpass, PGSERVICE, PGPASSWORD and the TLS settings as
// usual; a message never holds the password.
std::optional<ListError> ReadPostgresql(const Source& source, const RowSink& sink);

}  // namespace platform::addresses
