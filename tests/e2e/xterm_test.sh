# QUARLO in a real xterm (Debian's, default settings) under Xvfb, driven by
# xdotool through the focused window as a user would: an Alt key leaves
# through the exit dialogue, a Shift-middle-click pastes the PRIMARY
# selection (set with xclip) as text, its typographic quotes as plain ones,
# and a left click puts the cursor on the cell clicked.
# xterm shows nothing that can be read back, so the letter is saved and the
# file checked. Skipped (77) where xterm, Xvfb, xdotool or xclip are missing.
set -u
QUARLO=${1:?usage: $0 path/to/quarlo}
case "$QUARLO" in /*) ;; *) QUARLO="$PWD/$QUARLO" ;; esac
for tool in xterm Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "xterm_test: $tool is not installed: skipped"; exit 77; }
done

DIR=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-xterm.XXXXXX")
XVFB_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$DIR"
}
trap cleanup EXIT
fail() { echo "FAIL [xterm_test]: $*" >&2; exit 1; }

# A display of its own: Xvfb names the free one it took.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$DIR/display" 2>"$DIR/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$DIR/display" ] && break; sleep 0.05; done
[ -s "$DIR/display" ] || fail "Xvfb did not start: $(cat "$DIR/xvfb.log")"
export DISPLAY=":$(cat "$DIR/display")"

printf 'one \xe2\x80\x9ctwo\xe2\x80\x9d' | xclip -selection primary
cat >"$DIR/run.sh" <<RUN
cd $(printf '%q' "$DIR") && $(printf '%q' "$QUARLO"); echo \$? > status
RUN
xterm -geometry 80x25 -e bash "$DIR/run.sh" &
wid=$(xdotool search --sync --class xterm | head -1)
[ -n "$wid" ] || fail "no xterm window"
# xterm ignores synthetic events sent to a window that is not focused.
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
step() { sleep "${2:-0.5}"; xdotool $1; }
sleep 1
step "key Escape"                                   # the start-up menu
step "mousemove --window $wid 100 100 keydown shift click 2 keyup shift"
# A click on row 3, column 5 (xterm's default font is 6 x 13 pixels inside a
# 2-pixel border), then a letter typed there.
step "mousemove --window $wid $((2 + 4 * 6 + 3)) $((2 + 2 * 13 + 6)) click 1"
step "type x"
step "key F3"
step "key s"                                        # save the letter
step "type PASTE.TXT"
step "key Return"
step "key Escape" 1
step "key alt+e"                                    # Alt-E: the exit question
step "key y"
step "key 3"
for _ in $(seq 100); do [ -s "$DIR/status" ] && break; sleep 0.1; done
[ -s "$DIR/status" ] || fail "QUARLO did not leave on Alt-E, Y, 3"
[ "$(cat "$DIR/status")" = 0 ] || fail "exit status $(cat "$DIR/status")"
[ -f "$DIR/PASTE.TXT" ] || fail "the letter was not saved"
[ "$(head -1 "$DIR/PASTE.TXT" | tr -d '\r')" = 'one "two"' ] ||
  fail "the pasted line is \"$(head -1 "$DIR/PASTE.TXT" | od -c)\""
[ "$(sed -n 3p "$DIR/PASTE.TXT" | tr -d '\r')" = '    x' ] ||
  fail "the click did not put the cursor on row 3, column 5: $(od -c "$DIR/PASTE.TXT")"
echo "QUARLO in a real xterm works"
