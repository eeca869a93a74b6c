#!/bin/bash
# quarlo-addresses against a real PostgreSQL server that this test starts
# itself: initdb and pg_ctl in a temporary directory, a Unix socket only, as
# a user who is not root (nobody, when the test runs as root), stopped at
# the end. A table and a query, NULLs and UTF-8, a query error, a query that
# would write, two statements, an odd table name, a refused connection, and
# that a password in the URI is in no message.
#
#   postgresql_test.sh QUARLO-ADDRESSES
set -u
reader=$1
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bin" ] && [ -x "$bin/initdb" ] || { echo "no PostgreSQL server installed: skipped"; exit 77; }

dir=$(mktemp -d /tmp/quarlo-pg-XXXXXX)
chmod 755 "$dir"
as_server() { "$@"; }
if [ "$(id -u)" = 0 ]; then
  chown nobody "$dir"
  as_server() { runuser -u nobody -- "$@"; }
fi
sock=$dir/sock
stop() {
  as_server "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$dir"
}
trap stop EXIT
as_server mkdir "$sock"
as_server "$bin/initdb" -D "$dir/data" -U quarlo --auth=trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log"; exit 1; }
as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
  -o "-k $sock -c listen_addresses= -c fsync=off" start >/dev/null || { cat "$dir/server.log"; exit 1; }

psql() { "$bin/psql" -X -q -v ON_ERROR_STOP=1 "host=$sock user=quarlo dbname=postgres" "$@"; }
psql -c "CREATE TABLE customers (\"Company\" text, \"First Name\" text, \"Last Name\" text, city text, id int);
         INSERT INTO customers VALUES ('ACME', 'Ann', 'Müller', 'Kiel', 1), (NULL, 'Bob', 'Lee', 'Bonn', 2);
         CREATE TABLE \"odd\"\"name\" (x text); INSERT INTO \"odd\"\"name\" VALUES ('quoted');" || exit 1

uri="postgresql:///postgres?host=$sock&user=quarlo"
failures=0
# expect SOURCE EXPECTED: the reader's stream must equal EXPECTED.
expect() {
  local got
  got=$(printf '%s\n' "$1" | "$reader")
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1"; echo "  expected: $2"; echo "  got:      $got"; failures=$((failures + 1))
  fi
}
# expect_error SOURCE TEXT: the stream must end in an error holding TEXT.
expect_error() {
  local got
  got=$(printf '%s\n' "$1" | "$reader" | tail -1)
  case "$got" in
    E*"$2"*) ;;
    *) echo "FAIL: $1"; echo "  expected an error with: $2"; echo "  got: $got"; failures=$((failures + 1)) ;;
  esac
}
T=$'\t'
expect "$uri&table=customers" "#QUARLO-ADDRESSES 1
F${T}Company${T}First Name${T}Last Name${T}city${T}id
R${T}ACME${T}Ann${T}Müller${T}Kiel${T}1
R${T}${T}Bob${T}Lee${T}Bonn${T}2
.${T}2"
expect "$uri&query=SELECT \"Last Name\" AS name FROM customers WHERE id = 2" "#QUARLO-ADDRESSES 1
F${T}name
R${T}Lee
.${T}1"
expect "$uri&table=odd%22name" "#QUARLO-ADDRESSES 1
F${T}x
R${T}quoted
.${T}1"
expect_error "$uri&query=SELECT nosuchcolumn FROM customers" 'PostgreSQL: column "nosuchcolumn" does not exist'
expect_error "$uri&query=DELETE FROM customers" "PostgreSQL: cannot execute DELETE in a read-only transaction"
expect_error "$uri&query=SELECT 1; DELETE FROM customers" "PostgreSQL: cannot insert multiple commands into a prepared statement"
expect_error "$uri&table=customers\"; DROP TABLE customers; --" 'does not exist'
[ "$(psql -At -c 'SELECT count(*) FROM customers')" = 2 ] || { echo "FAIL: the table was changed"; failures=$((failures + 1)); }
expect_error "postgresql://quarlo:s3cret@/postgres?host=$dir/nowhere&table=customers" "PostgreSQL: connection to server on socket"
if printf '%s\n' "postgresql://quarlo:s3cret@/postgres?host=$dir/nowhere&table=customers" | "$reader" | grep -q s3cret; then
  echo "FAIL: the password is in the message"; failures=$((failures + 1))
fi

[ $failures = 0 ] && echo "postgresql: all passed"
exit $((failures > 0))
