# Closing the terminal under a letter with text keeps the letter: a hang-up
# (the pane or the whole tmux server killed) or SIGTERM writes it to
# QUARLO.SAV in the letter directory, then QUARLO.SV1, ..., never over an
# older one; a second signal while it is written does not spoil it; a blank
# letter leaves no file. The next start offers the newest copy back: Y
# takes it in as a changed letter, and a save of it removes the copy.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
E2E_KEEP_RECOVERY_FILES=1

# start_with_text TEXT...: a fresh editor with one letter line per argument;
# a recovery copy it offers is declined.
start_with_text() {
  e2e_start tmux-256color "$QUARLO"
  if ls QUARLO.S* >/dev/null 2>&1; then
    e2e_wait_row 25 "Recovery copy of QUARLO."
    e2e_keys n
  fi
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

# expect_file NAME CONTENT: the file holds the lines of CONTENT, CR LF each,
# then a Ctrl-Z and the note of a letter without a name in code page 437.
expect_file() {
  [ -f "$1" ] || e2e_fail "no $1 was written (the directory holds: $(ls -A | tr '\n' ' '))"
  local note=$'\x1aQUARLO recovery copy\r\nname=\r\nfile=\r\nencoding=cp437\r\nline-ends=crlf\r\nbyte-order-mark=no\r\n'
  e2e_assert_equal "$(od -An -c "$1" | tr -s ' \n' ' ')" "$(printf '%s' "$2$note" | od -An -c | tr -s ' \n' ' ')" "$1"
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

# The window closed under a letter; the next start offers it back, Y takes
# it in with the changed mark, and saving it removes the copy.
mkdir offer && cd offer || e2e_fail "no directory for the offer"
start_with_text "Dear Madam," "the work of an hour"
e2e_text "and more"
e2e_wait_cursor 3 9
e2e_tmux kill-window -t "$E2E_SESSION"
wait_gone "$E2E_PID"
[ -f QUARLO.SAV ] || e2e_fail "closing the window wrote no QUARLO.SAV"
e2e_start tmux-256color "$QUARLO"
e2e_wait_row 25 "Recovery copy of QUARLO.SAV from $(date -r QUARLO.SAV '+%d.%m. %H:%M') found! Load it (Y/N)?"
e2e_keys y
e2e_leave_start_menu
e2e_assert_row_contains 1 "Dear Madam,"
e2e_assert_row_contains 2 "the work of an hour"
e2e_assert_row_contains 3 "and more"
e2e_wait_row_columns 25 61 "*"
e2e_save_letter MADAM.LTR
[ -e QUARLO.SAV ] && e2e_fail "the copy stayed after the letter was saved"
e2e_assert_equal "$(od -An -c MADAM.LTR | tr -s ' \n' ' ')" \
  "$(printf 'Dear Madam,\r\nthe work of an hour\r\nand more\r\n' | od -An -c | tr -s ' \n' ' ')" "MADAM.LTR"
cd ..
echo "recovery file works"
