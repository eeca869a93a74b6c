#!/bin/bash
# Checks the Debian package that `make deb` built in the build tree $1: its
# name, its control fields (Depends as dpkg-shlibdeps found them), the exact
# list of its files with their owners and modes, stripped programs that answer
# --version and --help without a terminal, and lintian (when installed): no
# errors.
set -u
BUILD_DIR=${1:?usage: $0 build-deb}
fail() { echo "check_deb: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] || fail "no project version in $BUILD_DIR/CMakeCache.txt"
deb="$BUILD_DIR/quarlo_${version}_${arch}.deb"
[ -f "$deb" ] || fail "$deb was not built"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quarlo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
# dpkg-shlibdeps names each library's package with the lowest version that
# has the symbols used; a hand-written list would hardly carry them all.
depends=$(field Depends)
for library in libc6 libstdc++6 libtinfo6 libcairo2 libpango-1.0-0 libsqlite3-0 libpq5; do
  [[ ", $depends" == *", $library (>= "* ]] || fail "Depends lacks a versioned $library: $depends"
done
[[ ", $depends," == *", libhunspell-"*"-0,"* ]] || fail "Depends lacks libhunspell: $depends"

# Every file, with its owner and mode; the directories are implied.
expected="-rwxr-xr-x root/root ./usr/bin/klosbend
-rwxr-xr-x root/root ./usr/bin/quarlo
-rwxr-xr-x root/root ./usr/bin/recmgr
-rwxr-xr-x root/root ./usr/libexec/quarlo/quarlo-addresses
-rwxr-xr-x root/root ./usr/libexec/quarlo/quarlo-pdf
-rw-r--r-- root/root ./usr/share/applications/quarlo.desktop
-rw-r--r-- root/root ./usr/share/doc/quarlo/README.md
-rw-r--r-- root/root ./usr/share/doc/quarlo/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/quarlo/copyright
-rw-r--r-- root/root ./usr/share/doc/quarlo/examples/quarlo.conf
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/quarlo.svg
-rw-r--r-- root/root ./usr/share/man/man1/klosbend.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/quarlo.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/recmgr.1.gz
-rw-r--r-- root/root ./usr/share/man/man5/quarlo.conf.5.gz
-rw-r--r-- root/root ./usr/share/quarlo/QUARLO.DOC
-rw-r--r-- root/root ./usr/share/quarlo/QUARLO.WIN"
by_path() { LC_ALL=C sort -k3; }
expected=$(by_path <<<"$expected")
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | by_path)
[ "$files" = "$expected" ] || fail "the files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$files"))"
directories=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")')
[ -z "$directories" ] || fail "directories of another mode or owner: $directories"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/root"
for program in quarlo klosbend recmgr; do
  binary="$work/root/usr/bin/$program"
  file -b "$binary" | grep -q ', stripped' || fail "$program is not stripped: $(file -b "$binary")"
  out=$("$binary" --version </dev/null 2>&1)
  [ "$out" = "$program $version" ] || fail "$program --version says '$out'"
done
renderer="$work/root/usr/libexec/quarlo/quarlo-pdf"
file -b "$renderer" | grep -q ', stripped' || fail "quarlo-pdf is not stripped: $(file -b "$renderer")"
if fc-list | grep -q "DejaVu Sans Mono"; then
  printf 'Dear Sir\r\n\f' | "$renderer" a4 check >"$work/check.pdf" || fail "quarlo-pdf failed"
  [ "$(head -c 5 "$work/check.pdf")" = "%PDF-" ] || fail "quarlo-pdf did not write a PDF"
fi
"$work/root/usr/bin/quarlo" --help </dev/null >"$work/help" 2>&1 || fail "quarlo --help failed"
grep -q "/usr/share/quarlo" "$work/help" || fail "quarlo --help does not name /usr/share/quarlo"
cmp -s "$work/root/usr/share/quarlo/QUARLO.DOC" "$(dirname "$0")/../data/QUARLO.DOC" ||
  fail "the packaged QUARLO.DOC is not data/QUARLO.DOC"

# The desktop entry opens QUARLO in a terminal, from the Office menu.
entry="$work/root/usr/share/applications/quarlo.desktop"
grep -qx 'Terminal=true' "$entry" || fail "the desktop entry does not ask for a terminal"
grep -q '^Categories=Office;' "$entry" || fail "the desktop entry is not in the Office category"
grep -qx 'Exec=quarlo %f' "$entry" || fail "the desktop entry does not start quarlo"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi

if command -v lintian >/dev/null; then
  # Run as root lintian still checks; it only says it prefers not to be.
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"
else
  echo "check_deb: lintian is not installed; not run"
fi
echo "check_deb: $(basename "$deb") is complete (Depends: $depends)"
