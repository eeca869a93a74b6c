# Outside files that would hang an editor, in a real terminal: a FIFO named
# as the letter takes the retry row at once, a FIFO in the place of
# QUARLO.SAV is passed over when the terminal goes away (the letter lands in
# QUARLO.SV1 and stderr says so), and a printer command that does not end is
# stopped with Esc and Y, while one that fails shows its error line.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

wait_gone() {
  e2e_until eval "! kill -0 $1" || e2e_fail "the editor outlived its terminal"
}

# The FIFO as the letter of the command line: nothing writes to it.
mkfifo PIPE.LTR QUARLO.SAV
e2e_start tmux-256color sh -c "exec $(printf '%q' "$QUARLO") PIPE.LTR 2>err.txt"
e2e_wait_row 25 "PIPE.LTR cannot be read--Press <ENTER> to retry or <Esc> to abort"
E2E_PID=$(e2e_pid)
e2e_keys Enter  # the retry meets the same FIFO
e2e_wait_row 25 "PIPE.LTR cannot be read--Press <ENTER> to retry or <Esc> to abort"
e2e_keys Escape  # gives up the load: editing an empty letter
e2e_wait_edit_loop
e2e_text "Dear FIFO"
e2e_wait_cursor 1 10

# The terminal goes away: QUARLO.SAV is a FIFO, so the next name is taken.
e2e_tmux kill-pane -t "$E2E_SESSION"
wait_gone "$E2E_PID"
[ -p QUARLO.SAV ] || e2e_fail "QUARLO.SAV is no longer the FIFO"
[ -p PIPE.LTR ] || e2e_fail "PIPE.LTR is no longer the FIFO"
# The letter's lines, up to the Ctrl-Z before the note.
e2e_assert_equal "$(sed -z 's/\x1a.*//' QUARLO.SV1 | od -An -c | tr -s ' \n' ' ')" \
  "$(printf 'Dear FIFO\r\n' | od -An -c | tr -s ' \n' ' ')" "QUARLO.SV1"
e2e_assert_equal "$(cat err.txt)" "quarlo: the letter was saved in $PWD/QUARLO.SV1" "stderr"

# print_to DESTINATION: a letter line, F4 P Enter, and any key at the
# form-feed question; the run then waits for the command.
print_to() {
  e2e_start tmux-256color env QUARLO_PRINTER="$1" "$QUARLO"
  e2e_leave_start_menu
  e2e_text "Hello"
  e2e_print_up_to_form_feed
  e2e_keys x
}

# A command that never ends: Esc asks, Y stops it with the printer error.
print_to "|sleep 47"
e2e_keys Escape
e2e_wait_row 25 "Stop printing (Y/N)?"
started=$SECONDS
e2e_keys y
e2e_wait_row 25 "ERROR IN LINE  32  ERROR NUMBER  25"
[ $((SECONDS - started)) -le 5 ] || e2e_fail "stopping the printer command took $((SECONDS - started)) s"
ps -eo stat=,args= | awk '$1 !~ /^Z/ && $2 == "sleep" && $3 == "47" { found = 1 } END { exit !found }' &&
  e2e_fail "the printer command still runs"
e2e_keys Enter
e2e_wait_edit_loop
e2e_leave_quarlo

# A command that fails: the report, then its first error line.
print_to '|cat >/dev/null; echo "lp: no default destination" >&2; exit 1'
e2e_wait_row 25 "ERROR IN LINE  32  ERROR NUMBER  25"
e2e_keys Enter
e2e_wait_row 25 "lp: no default destination"
e2e_keys Enter
e2e_wait_edit_loop
e2e_leave_quarlo
echo "hostile files work"
