# QUARLO in a real xterm (Debian's, default settings) under Xvfb, driven by
# xdotool through the focused window as a user would: an Alt key leaves
# through the exit dialogue, a Shift-middle-click pastes the PRIMARY
# selection (set with xclip) as text, its typographic quotes as plain ones,
# and a left click puts the cursor on the cell clicked.
# xterm shows nothing that can be read back, so the letter is saved and the
# file checked. Skipped (77) where xterm, Xvfb, xdotool or xclip are missing.
set -u
source "$(dirname "$0")/lib.sh"
QUARLO=${1:?usage: $0 path/to/quarlo}
case "$QUARLO" in /*) ;; *) QUARLO="$PWD/$QUARLO" ;; esac
x11_init xterm_test xterm

printf 'one \xe2\x80\x9ctwo\xe2\x80\x9d' | xclip -selection primary
cat >"$X11_DIR/run.sh" <<RUN
cd $(printf '%q' "$X11_DIR") && $(printf '%q' "$QUARLO"); echo \$? > status
RUN
xterm -geometry 80x25 -e bash "$X11_DIR/run.sh" &
wid=$(xdotool search --sync --class xterm | head -1)
[ -n "$wid" ] || x11_fail "no xterm window"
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
for _ in $(seq 100); do [ -s "$X11_DIR/status" ] && break; sleep 0.1; done
[ -s "$X11_DIR/status" ] || x11_fail "QUARLO did not leave on Alt-E, Y, 3"
[ "$(cat "$X11_DIR/status")" = 0 ] || x11_fail "exit status $(cat "$X11_DIR/status")"
[ -f "$X11_DIR/PASTE.TXT" ] || x11_fail "the letter was not saved"
[ "$(head -1 "$X11_DIR/PASTE.TXT" | tr -d '\r')" = 'one "two"' ] ||
  x11_fail "the pasted line is \"$(head -1 "$X11_DIR/PASTE.TXT" | od -c)\""
[ "$(sed -n 3p "$X11_DIR/PASTE.TXT" | tr -d '\r')" = '    x' ] ||
  x11_fail "the click did not put the cursor on row 3, column 5: $(od -c "$X11_DIR/PASTE.TXT")"
echo "QUARLO in a real xterm works"
