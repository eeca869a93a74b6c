# QUARLO in a real Konsole (Debian's, default profile) under Xvfb, driven by
# xdotool through the focused window as a user would: a Ctrl+Shift+V paste of
# two lines after typed text goes in as one bracketed paste (undone by one
# Ctrl-Z), a left click puts the cursor on the cell clicked, and Alt-E leaves
# through the exit dialogue. Konsole drops a DECSET holding a mode it does
# not know, so these see each mode set on its own.
# Konsole shows nothing that can be read back, so the letter is saved and the
# file checked. Skipped (77) where konsole, Xvfb, xdotool or xclip are missing.
set -u
source "$(dirname "$0")/lib.sh"
QUARLO=${1:?usage: $0 path/to/quarlo}
case "$QUARLO" in /*) ;; *) QUARLO="$PWD/$QUARLO" ;; esac
x11_init konsole_test konsole

# Konsole's settings and state of its own, not the user's.
export XDG_CONFIG_HOME="$X11_DIR/config" XDG_DATA_HOME="$X11_DIR/data" XDG_CACHE_HOME="$X11_DIR/cache"
export XDG_RUNTIME_DIR="$X11_DIR/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

printf 'line one\nline two' | xclip -selection clipboard 2>/dev/null
cat >"$X11_DIR/run.sh" <<RUN
cd $(printf '%q' "$X11_DIR") && $(printf '%q' "$QUARLO"); echo \$? > status
RUN
konsole --nofork --hide-menubar --hide-tabbar -e bash "$X11_DIR/run.sh" >"$X11_DIR/konsole.log" 2>&1 &
KONSOLE_PID=$!
x11_track "$KONSOLE_PID"
wid=""
for _ in $(seq 200); do
  wid=$(xdotool search --onlyvisible --pid "$KONSOLE_PID" 2>/dev/null | tail -1)
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || x11_fail "no Konsole window: $(tail -5 "$X11_DIR/konsole.log")"
xdotool windowfocus --sync "$wid"
step() { sleep "${2:-0.5}"; xdotool $1; }
sleep 2
step "key Escape"                                   # the start-up menu
step "type abc"
step "key ctrl+shift+v"                             # line one, line two after abc
step "key ctrl+z"                                   # the paste is one undo step ...
step "key ctrl+y"                                   # ... and comes back in one
# A click on row 4, column 6: the text starts below Konsole's tool bar; its
# default font (DejaVu Sans Mono) has cells of 8 x 18 pixels.
origin=32
step "mousemove --window $wid $((4 + 5 * 8 + 4)) $((origin + 3 * 18 + 9)) click 1"
step "type x"
step "key F3"
step "key s"                                        # save the letter
step "type KONSOLE.TXT"
step "key Return"
step "key Escape" 1
step "key alt+e"                                    # Alt-E: the exit question
step "key y"
step "key 3"
for _ in $(seq 100); do [ -s "$X11_DIR/status" ] && break; sleep 0.1; done
[ -s "$X11_DIR/status" ] || x11_fail "QUARLO did not leave on Alt-E, Y, 3"
[ "$(cat "$X11_DIR/status")" = 0 ] || x11_fail "exit status $(cat "$X11_DIR/status")"
[ -f "$X11_DIR/KONSOLE.TXT" ] || x11_fail "the letter was not saved"
got=$(tr -d '\r' <"$X11_DIR/KONSOLE.TXT")
expected=$(printf 'abcline one\nline two\n\n     x')
[ "$got" = "$expected" ] || x11_fail "the letter is \"$got\", not \"$expected\""
echo "QUARLO in a real Konsole works"
