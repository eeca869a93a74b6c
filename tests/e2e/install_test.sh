# Installing into a prefix: the programs in bin/, the shipped data in
# share/quarlo/, the manual pages in share/man/man1/, the documents in
# share/doc/quarlo/, the desktop entry and its icon; the installed quarlo, started from an unrelated
# directory, finds its help file there.
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BUILD_DIR=$(dirname "$QUARLO")
PREFIX="$E2E_DIR/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >install.log 2>&1 ||
  e2e_fail "cmake --install failed: $(cat install.log)"

for f in bin/quarlo bin/klosbend bin/recmgr share/quarlo/QUARLO.DOC \
  share/man/man1/quarlo.1.gz share/man/man1/klosbend.1.gz share/man/man1/recmgr.1.gz \
  share/doc/quarlo/copyright share/doc/quarlo/README.md share/applications/quarlo.desktop \
  share/icons/hicolor/scalable/apps/quarlo.svg; do
  [ -e "$PREFIX/$f" ] || e2e_fail "$f was not installed"
done
for f in bin/quarlo bin/klosbend bin/recmgr; do
  [ -x "$PREFIX/$f" ] || e2e_fail "$f is not executable"
done
if [ -e "$SOURCE_DIR/data/QUARLO.WIN" ]; then
  [ -e "$PREFIX/share/quarlo/QUARLO.WIN" ] || e2e_fail "QUARLO.WIN was not installed"
fi

# The installed help file gets a first page of its own, so the page shown
# proves which copy was read.
MARK="Installed help, page zero"
{
  printf '%-63s' "$MARK"
  tail -c +64 "$SOURCE_DIR/data/QUARLO.DOC" || e2e_fail "no data/QUARLO.DOC in $SOURCE_DIR"
} >"$PREFIX/share/quarlo/QUARLO.DOC.new"
mv "$PREFIX/share/quarlo/QUARLO.DOC.new" "$PREFIX/share/quarlo/QUARLO.DOC"

mkdir elsewhere
cd elsewhere || exit 2
e2e_start tmux-256color "$PREFIX/bin/quarlo"
e2e_leave_start_menu
e2e_keys F1
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_keys h
e2e_wait_row 25 "Press <+> for next page"
e2e_wait_row 13 "$MARK"
e2e_keys Escape
e2e_leave_start_menu
e2e_leave_quarlo
[ -e QUARLO.DOC ] && e2e_fail "an empty help file was made in the current directory"
echo "install works"
