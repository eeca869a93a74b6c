# Closing the terminal under a letter with text keeps the letter: a hang-up
# (the pane or the whole tmux server killed) or SIGTERM writes it to
# QUARLO.SAV in the letter directory, then QUARLO.SV1, ..., never over an
# older one; a second signal while it is written does not spoil it; a blank
# letter leaves no file.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# start_with_text TEXT...: a fresh editor with one letter line per argument.
start_with_text() {
  e2e_start tmux-256color "$QUARLO"
  e2e_leave_start_menu
  local line=0
  for text in "$@"; do
    e2e_text "$text"
    e2e_keys Enter
    line=$((line + 1))
    e2e_wait_row 25 "Line#=$((line + 1)) "
  done
  E2E_PID=$(e2e_pid)
}

wait_gone() {
  e2e_until eval "! kill -0 $1" || e2e_fail "the editor outlived its terminal"
}

# expect_file NAME CONTENT: the file holds the lines of CONTENT, CR LF each.
expect_file() {
  [ -f "$1" ] || e2e_fail "no $1 was written (the directory holds: $(ls -A | tr '\n' ' '))"
  e2e_assert_equal "$(od -An -c "$1" | tr -s ' \n' ' ')" "$(printf '%s' "$2" | od -An -c | tr -s ' \n' ' ')" "$1"
}

# The pane closed: the terminal is gone and the editor gets a hang-up.
# Trailing blanks go; the line still being typed on is part of the letter.
start_with_text "Dear Sir,   " "  yours"
e2e_text "unfinished"
e2e_wait_cursor 3 11
e2e_tmux kill-pane -t "$E2E_SESSION"
wait_gone "$E2E_PID"
expect_file QUARLO.SAV $'Dear Sir,\r\n  yours\r\nunfinished\r\n'

# The whole tmux server killed: the next file, the first one untouched.
start_with_text "second"
e2e_tmux kill-server
wait_gone "$E2E_PID"
expect_file QUARLO.SV1 $'second\r\n'
expect_file QUARLO.SAV $'Dear Sir,\r\n  yours\r\nunfinished\r\n'

# SIGTERM twice and a hang-up hard on its heels: the letter is written
# whole and the terminal restored.
start_with_text "third" "with two lines"
kill -TERM "$E2E_PID"
kill -TERM "$E2E_PID"
kill -HUP "$E2E_PID"
e2e_assert_equal "$(e2e_wait_exit)" 1 "exit status after SIGTERM"
e2e_assert_terminal_restored
expect_file QUARLO.SV2 $'third\r\nwith two lines\r\n'
ls -A | grep -v '^\.' | grep -vqxE 'QUARLO\.(SAV|SV1|SV2)' && e2e_fail "stray files: $(ls -A)"

# A blank letter leaves nothing behind.
start_with_text
kill -TERM "$E2E_PID"
e2e_assert_equal "$(e2e_wait_exit)" 1 "exit status after SIGTERM"
[ -e QUARLO.SV3 ] && e2e_fail "a blank letter was written to QUARLO.SV3"
echo "recovery file works"
