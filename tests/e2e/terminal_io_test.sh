# The terminal modes and input of the terminal front end: mouse reports and
# bracketed paste on while QUARLO runs and off after it, QUARLO_MOUSE=off, a
# paste with typographic quotes arriving as plain quotes, Shift-Tab under
# TERM=linux (whose terminfo spells it otherwise than tmux sends it), the
# enlarge notice of a window one row short, and the notice about tmux's
# escape-time, also for an editor started in a pane too small.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

mouse_flags() { e2e_format '#{mouse_standard_flag} #{mouse_sgr_flag}'; }

# ---- Modes on while editing, off after the exit.
e2e_start tmux-256color "$QUARLO"
e2e_leave_start_menu
e2e_assert_equal "$(mouse_flags)" "1 1" "mouse reports while editing"
e2e_tmux set-buffer -- 'one “two” three…'
e2e_tmux paste-buffer -p -t "$E2E_SESSION"
e2e_wait_row 1 'one "two" three...'
e2e_leave_quarlo
e2e_assert_terminal_restored
e2e_assert_equal "$(mouse_flags)" "0 0" "mouse reports after the exit"

# ---- QUARLO_MOUSE=off leaves the mouse to the terminal.
e2e_start tmux-256color env QUARLO_MOUSE=off "$QUARLO"
e2e_leave_start_menu
e2e_assert_equal "$(mouse_flags)" "0 0" "mouse reports with QUARLO_MOUSE=off"

# ---- Shift-Tab under TERM=linux goes back one tab stop.
e2e_start linux "$QUARLO"
e2e_leave_start_menu
e2e_keys Tab Tab
e2e_wait_cursor 1 22
e2e_keys BTab
e2e_wait_cursor 1 12

# ---- One row short (tmux's status line): the notice says what to do.
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 23
e2e_wait_row 1 "please enlarge the terminal to 80x24 (it is 80x23)"
e2e_wait_row 2 "One more row is needed"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_row 25 "$E2E_STATUS"
e2e_wait_cursor 1 12

# ---- tmux's own escape-time of 500 ms: said on row 25 after the first
# screen, which shows the start-up menu; gone at the next status line.
E2E_ESCAPE_TIME=500 e2e_start tmux-256color "$QUARLO"
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_wait_row 25 "tmux escape-time is 500 ms: Esc+key may act as Alt (set -sg escape-time 10)"
e2e_keys Escape
e2e_keys Down
e2e_wait_row 25 "${E2E_STATUS}2"

# ---- Started in a pane too small for the screen: the notice waits until
# the pane has grown to 80x24.
E2E_ESCAPE_TIME=500 e2e_start tmux-256color sh -c "sleep 1; exec $(printf '%q' "$QUARLO")"
e2e_tmux resize-window -t "$E2E_SESSION" -x 70 -y 20
e2e_wait_row 1 "please enlarge the terminal to 80x24 (it is 70x20)"
sleep 0.5
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_row 25 "tmux escape-time is 500 ms: Esc+key may act as Alt (set -sg escape-time 10)"

echo "terminal modes and input work"
