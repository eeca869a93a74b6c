# The terminal front end around the editor: refusing a non-terminal, colours
# on 16- and 8-colour terminals, UTF-8 input and code page 437 output,
# resizing (in the edit loop, a prompt, a menu and the help pager), Esc seen
# during a print run, an idle editor that does not spin, the terminal
# restored after hang-up, SIGTERM and a crash, stopped and continued under
# a job-control shell, and switching to the suite's programs.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
export QUARLO_PRINTER=LPT1.PRN  # raw print runs to LPT1.PRN here

STATUS=$E2E_STATUS

start_editing() {
  e2e_start "$1" "$QUARLO"
  e2e_leave_start_menu
}

# shrink_and_restore WIDTH HEIGHT ROW TEXT WHAT: at WIDTHxHEIGHT (fewer than
# 24 rows) the notice shows; back at 80x25 (ROW showing TEXT again) the
# screen is what it was.
shrink_and_restore() {
  local before
  before=$(e2e_screen)
  e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
  e2e_wait_row 1 "please enlarge the terminal to 80x24 (it is $1x$2)"
  e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
  e2e_wait_row "$3" "$4"
  e2e_assert_equal "$(e2e_screen)" "$before" "$5 after the resize"
}

# ---- Not a terminal: one line on stderr, exit status 1, nothing on stdout.
"$QUARLO" </dev/null >out.txt 2>err.txt
e2e_assert_equal "$?" 1 "exit status with standard input redirected"
e2e_assert_equal "$(wc -l <err.txt)" 1 "lines on stderr"
e2e_assert_equal "$(wc -c <out.txt)" 0 "bytes on stdout"
e2e_start tmux-256color sh -c '"$0" >out2.txt 2>err2.txt' "$QUARLO"
e2e_assert_equal "$(e2e_wait_exit)" 1 "exit status with standard output redirected"
e2e_assert_equal "$(cat err2.txt)" "$(cat err.txt)" "the message"
e2e_assert_equal "$(wc -c <out2.txt)" 0 "bytes on stdout"

# ---- Colours: the status line is bright white (15) on black. A 256-colour
# terminal shows the DOS colour itself (#FFFFFF is colour 231); with
# QUARLO_COLOURS=terminal its own bright white, colour 15; screen (8
# colours) shows bright as bold.
start_editing tmux-256color
e2e_screen_colours | sed -n 25p | grep -qF $'\e[38;5;231m<Esc>' ||
  e2e_fail "status line not in the DOS bright white: $(e2e_screen_colours | sed -n 25p | cat -v)"
e2e_start tmux-256color env QUARLO_COLOURS=terminal "$QUARLO"
e2e_leave_start_menu
e2e_screen_colours | sed -n 25p | grep -qF $'\e[97m<Esc>' ||
  e2e_fail "status line not in the terminal's bright white: $(e2e_screen_colours | sed -n 25p | cat -v)"
start_editing screen
e2e_screen_colours | sed -n 25p | grep -qF $'\e[1m' ||
  e2e_fail "status line not bold: $(e2e_screen_colours | sed -n 25p | cat -v)"
e2e_screen_colours | sed -n 25p | grep -qF $'\e[9' &&
  e2e_fail "bright colours on an 8-colour terminal: $(e2e_screen_colours | sed -n 25p | cat -v)"

# ---- UTF-8 input: a character of code page 437 is typed as its byte and
# shown back; one outside it types its plain look-alike, and what has none a
# "?"; a C1 control code is an illegal key, which the field ignores.
start_editing tmux-256color
e2e_keys M-g
e2e_wait_row 25 "Go to what line number?"
e2e_text $'é€\u0085½漢'
e2e_wait_row_columns 25 25 "éEUR½?"
e2e_assert_cursor 25 31
e2e_keys Escape
e2e_wait_row 25 "${STATUS}1  (1-24)"

# ---- Resizing keeps everything: too small shows a notice, back to size
# shows the same screen; a larger terminal shows more of the letter, the 80
# columns at the left and blanks right of them.
e2e_keys Down Down Down
e2e_wait_row 25 "Line#=4  (1-24)"
e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_row 1 "please enlarge the terminal to 80x24 (it is 60x20)"
e2e_tmux resize-window -t "$E2E_SESSION" -x 100 -y 30
e2e_wait_row_columns 30 1 "${STATUS}4  (1-29)"
e2e_wait_cursor 4 1
e2e_assert_equal "$(e2e_screen | cut -c81- | tr -d ' \n')" "" "columns right of the screen"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_keys Down
e2e_wait_row 25 "Line#=5  (1-24)"
e2e_wait_cursor 5 1

# ---- Too small inside a prompt: the field keeps what was typed and the
# cursor, and reads on when the size is back.
e2e_keys M-g
e2e_wait_row 25 "Go to what line number?"
e2e_text "12"
e2e_wait_cursor 25 27
e2e_tmux resize-window -t "$E2E_SESSION" -x 79 -y 25
e2e_wait_row 1 "please enlarge the terminal to 80x25 (it is 79x25)"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_row_columns 25 1 "Go to what line number? 12"
e2e_wait_cursor 25 27
e2e_text "3"
e2e_keys Enter
e2e_wait_row 25 "Line#=123  (123-146)"
e2e_keys C-Home
e2e_wait_row 25 "Line#=1  (1-24)"
e2e_keys Down Down Down Down
e2e_wait_row 25 "Line#=5  (1-24)"

# ---- Too small inside the help menu and the pager (F1, then H): the same
# screen when the size is back, and the keys go on where they were.
e2e_keys F1
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_wait_cursor 25 1
shrink_and_restore 100 20 1 "$E2E_MENU_BAR" "the menu"
e2e_keys h
e2e_wait_row 25 "Press <+> for next page"
e2e_keys +
e2e_wait_row 22 "Page 1"
shrink_and_restore 80 23 22 "Page 1" "the help pager"
e2e_keys +
e2e_wait_row 22 "Page 2"
e2e_keys Escape
e2e_leave_start_menu
e2e_wait_row 25 "Line#=5  (1-24)"
e2e_wait_cursor 5 1

# ---- Esc during a print run is seen between two lines, typed ahead or not:
# the run stops after its first line.
e2e_keys C-Home
for line in one two three; do
  e2e_text "line $line"
  e2e_keys Enter
done
e2e_wait_row 25 "Line#=4  (1-24)"
e2e_keys F4
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_keys p
e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
e2e_keys Enter Escape
e2e_wait_row_columns 25 1 "Stop printing (Y/N)?"
e2e_keys y
e2e_wait_row 25 "Sent 12 bytes to LPT1.PRN"
e2e_keys Home
e2e_wait_row 25 "Line#=4  (1-24)"
e2e_wait_cursor 4 1
e2e_assert_equal "$(od -An -c LPT1.PRN | tr -s ' \n' ' ')" " 033 @ l i n e o n e \r \n " "what was printed"

# ---- Idle, the editor sleeps in its key read: no CPU time goes by.
pid=$(e2e_pid)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 1
after=$(ticks)
[ $((after - before)) -le 2 ] || e2e_fail "an idle editor used $((after - before)) clock ticks in one second"

# ---- A hang-up or SIGTERM ends the editor (status 1) with the terminal
# restored; a crash too, by its signal.
kill -HUP "$pid"
e2e_assert_equal "$(e2e_wait_exit)" 1 "exit status after a hang-up"
e2e_assert_terminal_restored
for signal in TERM SEGV; do
  start_editing screen
  kill -"$signal" "$(e2e_pid)"
  status=$(e2e_wait_exit)
  case $signal in
    TERM) e2e_assert_equal "$status" 1 "exit status after SIGTERM" ;;
    SEGV) e2e_assert_equal "$status" 139 "exit status after SIGSEGV" ;;
  esac
  e2e_assert_terminal_restored
done

# ---- Stopped by SIGTSTP under a job-control shell, the editor gives the
# shell its screen and modes back; fg brings the letter back and typing goes
# on. After a SIGSTOP (which cannot be caught) fg takes the terminal back
# the same way, redrawn over what the shell wrote meanwhile.
e2e_start tmux-256color env PS1='shell> ' bash --norc --noprofile -i
e2e_wait_text "shell>"
e2e_text "$QUARLO"
e2e_keys Enter
e2e_leave_start_menu
e2e_text "kept"
editor=$(pgrep -P "$(e2e_pid)")
kill -TSTP "$editor"
e2e_wait_text "Stopped"
e2e_assert_equal "$(e2e_format '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')" "0 1 0" \
  "alternate screen, cursor visible, mouse reports while stopped"
e2e_text "fg"
e2e_keys Enter
e2e_wait_row_columns 1 1 "kept"
e2e_wait_row 25 "${STATUS}1  (1-24)"
e2e_text "X"
e2e_wait_row_columns 1 1 "keptX"
kill -STOP "$editor"
e2e_wait_text "Stopped"
e2e_text "fg"
e2e_keys Enter
e2e_until eval '! e2e_screen_has Stopped' || e2e_fail "the shell's lines stayed on the letter's screen"
e2e_text "Y"
e2e_wait_row_columns 1 1 "keptXY"
e2e_wait_row 25 "${STATUS}1  (1-24)"

# ---- The terminal going away (the pane closed) ends the program.
start_editing tmux-256color
pid=$(e2e_pid)
e2e_tmux kill-pane -t "$E2E_SESSION"
e2e_until eval "! kill -0 $pid" || e2e_fail "the editor outlived its terminal"
# ---- Program switching: ORDE from the program's own directory, ORDEVILL
# (in lower case) from PATH, each in QUARLO's place with the terminal
# restored; with neither there, the message, and editing goes on.
mkdir -p progdir pathdir
cp "$QUARLO" progdir/quarlo
for f in progdir/ORDE pathdir/ordevill; do
  printf '#!/bin/sh\necho "%s started with $# arguments"; stty -a > %s; exit 5\n' \
    "$(basename "$f")" "$PWD/$(basename "$f").stty" >"$f"
  chmod +x "$f"
done
for choice in 1 2; do
  e2e_start screen env PATH="$PWD/pathdir:$PATH" progdir/quarlo
  e2e_leave_start_menu
  e2e_keys M-e
  e2e_wait_row 25 "Are you SURE you want to Exit (Y/N)"
  e2e_keys y
  e2e_wait_row 1 "Exit to:"
  e2e_keys $choice
  program=$([ $choice = 1 ] && echo ORDE || echo ordevill)
  e2e_wait_text "$program started with 0 arguments"
  e2e_assert_equal "$(e2e_wait_exit)" 5 "exit status of $program"
  E2E_STTY_FILE="$PWD/$program.stty" e2e_assert_terminal_restored
done
rm progdir/ORDE
e2e_start tmux-256color env PATH="/usr/bin:/bin" progdir/quarlo
e2e_leave_start_menu
e2e_text "kept"
e2e_keys M-e y 1
e2e_wait_row_columns 25 1 "Ordeville or System Menu not found...Press any key"
e2e_keys x
e2e_wait_row_columns 1 1 "kept"
e2e_wait_row 25 "${STATUS}1  (1-24)"
e2e_wait_cursor 1 5

echo "terminal front end works"
