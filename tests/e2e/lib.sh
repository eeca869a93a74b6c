# End-to-end test helpers: run a program in a detached tmux session of
# exactly 80x25 (E2E_COLUMNS x E2E_ROWS when set) on a private tmux server,
# type at it and read its screen.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"                      # $1 = the quarlo binary; cd to a temp dir
#   e2e_start tmux-256color "$QUARLO"  # TERM inside the pane, then the command
#   e2e_leave_start_menu               # Esc from the start-up menu into the letter
#   e2e_wait_row 25 "Line#=1"          # poll until row 25 shows the text
#   e2e_keys Down Down C-Home          # tmux key names (Up, PgDn, C-Home, M-g, IC ...)
#   e2e_text "300"                     # literal text
#   e2e_assert_cursor 1 1              # 1-based row and column
#
# Every wait polls with a time-out (E2E_TIMEOUT seconds, 10 by default); a
# failed wait or assertion prints what was expected and the screen, and
# exits non-zero. The tmux server is killed on exit.

set -u

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_SESSION=quarlo
E2E_SOCKET_BASE="quarlo-e2e-$$-$RANDOM"
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_DIR=""
E2E_RUNS=0
E2E_EXIT_FILE=""
E2E_STTY_FILE=""
E2E_NAME=$(basename "${0%.sh}")
QUARLO=""

# tmux on the private server, with no user configuration, in UTF-8.
e2e_tmux() {
  LC_ALL=C.UTF-8 tmux -u -L "$E2E_SOCKET" -f /dev/null "$@"
}

# Kills the tmux server and waits (a few seconds at most) until the programs
# in its panes have ended: an editor with text answers the hang-up by writing
# its recovery file, which must not land in the next run or a removed directory.
# The next start would offer that file back: it is removed, unless the test
# looks at recovery files itself (E2E_KEEP_RECOVERY_FILES=1).
e2e_stop_server() {
  local pids="" p deadline=$((SECONDS + 5))
  for p in $(e2e_tmux list-panes -a -F '#{pane_pid}' 2>/dev/null); do
    pids="$pids $p $(pgrep -P "$p" | tr '\n' ' ')"
  done
  e2e_tmux kill-server >/dev/null 2>&1 || true
  for p in $pids; do
    while kill -0 "$p" 2>/dev/null && [ $SECONDS -le $deadline ]; do sleep 0.05; done
  done
  if [ -z "${E2E_KEEP_RECOVERY_FILES:-}" ] && [ -n "$E2E_DIR" ]; then
    for p in "$E2E_DIR"/QUARLO.SAV "$E2E_DIR"/QUARLO.SV[0-9]*; do
      [ -f "$p" ] && [ ! -L "$p" ] && rm -f "$p"
    done
  fi
  return 0
}

e2e_cleanup() {
  e2e_stop_server
  if [ -n "$E2E_DIR" ]; then
    cd / && rm -rf "$E2E_DIR"
  fi
}

e2e_init() {
  QUARLO=${1:?usage: $0 path/to/quarlo}
  case "$QUARLO" in /*) ;; *) QUARLO="$PWD/$QUARLO" ;; esac
  [ -x "$QUARLO" ] || { echo "$E2E_NAME: $QUARLO is not an executable" >&2; exit 2; }
  command -v tmux >/dev/null || { echo "$E2E_NAME: tmux is not installed" >&2; exit 2; }
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  cd "$E2E_DIR" || exit 2
  # The tests' screens are those of a user who has seen the first-start line.
  mkdir -p .state/quarlo && echo 5 > .state/quarlo/first-start
}

e2e_fail() {
  echo "FAIL [$E2E_NAME${E2E_TERM:+ TERM=$E2E_TERM}]: $*" >&2
  if e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null; then
    echo "---- screen ----" >&2
    e2e_tmux capture-pane -p -t "$E2E_SESSION" >&2 || true
    echo "---- cursor (x y, 0-based): $(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}' 2>/dev/null)" >&2
  fi
  exit 1
}

# e2e_start TERM command...: a fresh 80x25 session (E2E_COLUMNS x E2E_ROWS
# when set) whose pane has TERM set
# (tmux's default-terminal too, so tmux describes the pane the same way).
# A shell in the pane runs the command, notes its exit status and the tty
# modes it left, and stays, so the terminal's state after the program can be
# checked (tmux's own record of a dead pane's status is not reliable).
e2e_start() {
  E2E_TERM=$1
  shift
  e2e_stop_server
  E2E_RUNS=$((E2E_RUNS + 1))
  # A server of its own for each run: a new server on the socket of one
  # just killed may find it still going away.
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_RUNS"
  E2E_EXIT_FILE="$E2E_DIR/.exit-status-$E2E_RUNS"
  E2E_STTY_FILE="$E2E_DIR/.stty-$E2E_RUNS"
  local cmd
  # Journals of new letters go to a state directory of the test's own.
  cmd="cd $(printf '%q' "$PWD") && env TERM=$E2E_TERM XDG_STATE_HOME=$(printf '%q' "$E2E_DIR/.state") $(printf '%q ' "$@")"
  cmd="$cmd; status=\$?; stty -a > $(printf '%q' "$E2E_STTY_FILE") 2>&1"
  cmd="$cmd; echo \$status > $(printf '%q' "$E2E_EXIT_FILE"); exec sleep 600"
  # tmux set up as the README asks (escape-time 10), so that QUARLO's notice
  # about a long one does not come in among a test's screens;
  # E2E_ESCAPE_TIME=500 keeps tmux's own default.
  e2e_tmux start-server \; \
    set -g default-terminal "$E2E_TERM" \; \
    set -g status off \; \
    set -sg escape-time "${E2E_ESCAPE_TIME:-10}" \; \
    new-session -d -x "${E2E_COLUMNS:-80}" -y "${E2E_ROWS:-25}" -s "$E2E_SESSION" -e "TERM=$E2E_TERM" "$cmd" ||
    e2e_fail "tmux could not start the session"
}

# The process id of the program started by e2e_start.
e2e_pid() { pgrep -P "$(e2e_format '#{pane_pid}')" | head -1; }

# Keys by tmux name: Up Down Left Right Home End PPage NPage IC DC Escape
# Enter Tab BTab F1..F12, C-x, M-x, C-Home, S-F1 ...
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# Literal text, byte for byte as typed.
e2e_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
# Raw bytes in hex: e2e_hex 1b 5b 41
e2e_hex() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
# The screen with colours and attributes as escape sequences.
e2e_screen_colours() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
# One row (1-based) of the screen.
e2e_row() { e2e_screen | sed -n "${1}p"; }
# "row column", 1-based.
e2e_cursor() {
  e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_y} #{cursor_x}' | awk '{ print $1 + 1, $2 + 1 }'
}
e2e_format() { e2e_tmux display -p -t "$E2E_SESSION" "$1"; }

# e2e_until COMMAND...: runs COMMAND every 50 ms until it succeeds; fails
# (status 1) when E2E_TIMEOUT seconds pass first.
e2e_until() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@" 2>/dev/null; do
    [ $SECONDS -le $deadline ] || return 1
    sleep 0.05
  done
}

e2e_screen_has() { e2e_screen | grep -qF -- "$1"; }
e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
e2e_row_has_at() {
  local got
  got=$(e2e_row "$1")
  [ "${got:$(($2 - 1)):${#3}}" = "$3" ]
}
e2e_cursor_at() { [ "$(e2e_cursor)" = "$1 $2" ]; }

# e2e_wait_text TEXT: until the screen shows TEXT anywhere.
e2e_wait_text() {
  e2e_until e2e_screen_has "$1" || e2e_fail "the screen never showed \"$1\""
}

# e2e_wait_row ROW TEXT: until row ROW contains TEXT.
e2e_wait_row() {
  e2e_until e2e_row_has "$1" "$2" ||
    e2e_fail "row $1 never showed \"$2\" (it shows \"$(e2e_row "$1")\")"
}

# e2e_wait_row_columns ROW COLUMN TEXT: until the text stands at that column.
e2e_wait_row_columns() {
  e2e_until e2e_row_has_at "$1" "$2" "$3" ||
    e2e_fail "row $1 never showed \"$3\" at column $2 (the row is \"$(e2e_row "$1")\")"
}

# e2e_wait_cursor ROW COLUMN: until the cursor stands there.
e2e_wait_cursor() {
  e2e_until e2e_cursor_at "$1" "$2" ||
    e2e_fail "the cursor never reached row $1, column $2 (it is at $(e2e_cursor))"
}

# The editor starts in its menu: e2e_leave_start_menu waits for the menu bar,
# leaves the menu with Esc and waits for the edit loop (also to leave the
# menu that a command such as the help pager returns to).
E2E_MENU_BAR="QUARLO  Ordeville letter editor"
E2E_STATUS="<Esc>=Main Menu....<F1>=Help Window....Line#="
e2e_leave_start_menu() {
  e2e_wait_row 1 "$E2E_MENU_BAR"
  e2e_keys Escape
  e2e_wait_edit_loop
}

# e2e_save_letter NAME: from the edit loop, menu 1 S under NAME; ends back
# in menu 1.
e2e_save_letter() {
  e2e_keys F3
  e2e_wait_row 7 "S  Save letter"
  e2e_keys s
  e2e_wait_text "Save Letter! Use what name"
  e2e_text "$1"
  e2e_keys Enter
  e2e_wait_row 7 "S  Save letter"
}

# e2e_print_up_to_form_feed: from the edit loop, menu 2 P with the options
# as they are, up to the form-feed question at the end of the run.
e2e_print_up_to_form_feed() {
  e2e_keys F4
  e2e_wait_text "P  Print this letter"
  e2e_keys p
  e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
  e2e_keys Enter
  e2e_wait_row 25 "Press [F] for FormFeed or any key to continue"
}

# e2e_leave_quarlo: from the edit loop, Alt-E, Y and "[3]=DOS"; the editor
# must end with exit status 0.
e2e_leave_quarlo() {
  e2e_keys M-e
  e2e_wait_row 25 "Are you SURE you want to Exit (Y/N)"
  e2e_keys y
  e2e_wait_row 1 "Exit to: [1]=System Menu  [2]=Ordeville  [3]=DOS"
  e2e_keys 3
  e2e_assert_equal "$(e2e_wait_exit)" 0 "exit status"
}

# e2e_wait_exit: until the program has ended; prints its exit status
# (128 + N for signal N).
e2e_wait_exit() {
  e2e_until test -s "$E2E_EXIT_FILE" || e2e_fail "the program did not end"
  cat "$E2E_EXIT_FILE"
}

# e2e_wait_edit_loop: until the edit loop runs: the status line on the
# last row (row 25 on the 25-row pane) and the cursor in the text area (in
# the menu it waits on the last row).
e2e_in_edit_loop() {
  local last
  last=$(e2e_format '#{pane_height}')
  e2e_row_has "$last" "$E2E_STATUS" && ! e2e_row_has 1 "$E2E_MENU_BAR" &&
    [ "$(e2e_cursor | cut -d' ' -f1)" != "$last" ]
}
e2e_wait_edit_loop() {
  e2e_until e2e_in_edit_loop ||
    e2e_fail "the edit loop never took over (last row: \"$(e2e_row "$(e2e_format '#{pane_height}')")\", cursor at $(e2e_cursor))"
}

# After the program ended: the terminal is as a shell wants it: normal
# screen, visible cursor, normal cursor keys, line editing and echo on.
e2e_assert_terminal_restored() {
  e2e_assert_equal "$(e2e_format '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')" "0 1 0" \
    "alternate screen, cursor visible, application cursor keys"
  grep -qw -- '-icanon' "$E2E_STTY_FILE" && e2e_fail "the tty was left without line editing (-icanon)"
  grep -qw -- '-echo' "$E2E_STTY_FILE" && e2e_fail "the tty was left without echo (-echo)"
  grep -qw -- 'icanon' "$E2E_STTY_FILE" || e2e_fail "no tty modes were recorded: $(cat "$E2E_STTY_FILE")"
}

e2e_assert_row_contains() {
  e2e_row "$1" | grep -qF -- "$2" || e2e_fail "row $1 should contain \"$2\" but is \"$(e2e_row "$1")\""
}

e2e_assert_row_lacks() {
  ! e2e_row "$1" | grep -qF -- "$2" || e2e_fail "row $1 should not contain \"$2\" but is \"$(e2e_row "$1")\""
}

e2e_assert_cursor() {
  [ "$(e2e_cursor)" = "$1 $2" ] || e2e_fail "the cursor should be at row $1, column $2 but is at $(e2e_cursor)"
}

e2e_assert_equal() {
  [ "$1" = "$2" ] || e2e_fail "${3:-values differ}: expected \"$2\", got \"$1\""
}

# "FG BG" in force where TEXT starts on ROW: the SGR colour codes from the
# top of the screen (tmux carries colours from one row into the next and
# starts from the defaults, shown as "-"; black as a background is "-" too).
# The DOS colours as a 256-colour terminal gets them are named by the codes
# of the 16 colours they stand for (colour 19, #0000AA, is blue: 34 or 44).
e2e_colours_at() {
  e2e_screen_colours | ROW="$1" TEXT="$2" perl -ne '
    BEGIN {
      ($fg, $bg) = ("-", "-");
      my @dos = (16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231);
      my @ansi = (0, 4, 2, 6, 1, 5, 3, 7);
      for my $pc (0 .. 15) {
        my $a = $ansi[$pc & 7];
        $fg256{$dos[$pc]} = ($pc & 8) ? 90 + $a : 30 + $a;
        $bg256{$dos[$pc]} = ($pc & 8) ? 100 + $a : 40 + $a;
      }
    }
    sub apply {
      my ($s) = @_;
      while ($s =~ /\e\[([0-9;]*)m/g) {
        my @codes = split /;/, ($1 eq "" ? "0" : $1);
        while (@codes) {
          my $c = shift @codes;
          if (($c == 38 || $c == 48) && @codes >= 2 && $codes[0] == 5) {
            shift @codes;
            my $n = shift @codes;
            if ($c == 38) { $fg = $fg256{$n} // "38;5;$n" } else { $bg = $bg256{$n} // "48;5;$n" }
          }
          elsif ($c == 0) { ($fg, $bg) = ("-", "-") }
          elsif ($c == 39) { $fg = "-" } elsif ($c == 49) { $bg = "-" }
          elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $fg = $c }
          elsif ($c >= 40 && $c <= 47) { $bg = $c }
        }
      }
    }
    if ($. < $ENV{ROW}) { apply($_); next }
    next if $. > $ENV{ROW};
    my $at = index($_, $ENV{TEXT});
    next if $at < 0;
    apply(substr($_, 0, $at));
    $bg = "-" if $bg eq "40";
    print "$fg $bg\n";'
}

# ---- A real terminal under Xvfb (xterm_test, konsole_test), driven by
# xdotool; no tmux server.
#
#   x11_init NAME TOOL...   # skipped (77) where a tool is missing; X11_DIR, a
#                           # display of its own (DISPLAY), both gone at exit
#   x11_track PID           # a program to end at exit (the terminal)
#   x11_fail MESSAGE        # fails the test
X11_NAME=""
X11_DIR=""
X11_PIDS=""
x11_fail() { echo "FAIL [$X11_NAME]: $*" >&2; exit 1; }
x11_cleanup() {
  local p
  for p in $X11_PIDS; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  [ -n "$X11_DIR" ] && rm -rf "$X11_DIR"
}
x11_track() { X11_PIDS="$1 $X11_PIDS"; }
x11_init() {
  X11_NAME=$1
  shift
  local tool
  for tool in "$@" Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "$X11_NAME: $tool is not installed: skipped"; exit 77; }
  done
  X11_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-$X11_NAME.XXXXXX")
  trap x11_cleanup EXIT
  # A display of its own: Xvfb names the free one it took.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$X11_DIR/display" 2>"$X11_DIR/xvfb.log" &
  x11_track $!
  for _ in $(seq 100); do [ -s "$X11_DIR/display" ] && break; sleep 0.05; done
  [ -s "$X11_DIR/display" ] || x11_fail "Xvfb did not start: $(cat "$X11_DIR/xvfb.log")"
  export DISPLAY=":$(cat "$X11_DIR/display")"
}

# Run directly (CTest runs every tests/e2e/*.sh), this file checks the
# harness itself on a plain shell: the pane is 80x25 with the TERM asked
# for, typed keys arrive, the screen and cursor are read, the exit status
# is seen.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  e2e_init "$@"
  for term in tmux-256color screen; do
    e2e_start "$term" sh -c 'stty size; echo "TERM=$TERM"; printf "name? "; read answer; echo "got $answer"; exit 7'
    e2e_wait_row 1 "25 80"
    e2e_assert_row_contains 2 "TERM=$term"
    e2e_wait_cursor 3 7
    e2e_text "hello"
    e2e_keys Enter
    e2e_wait_text "got hello"
    e2e_assert_equal "$(e2e_wait_exit)" 7 "exit status"
    e2e_assert_terminal_restored
  done
  echo "e2e harness works"
fi
