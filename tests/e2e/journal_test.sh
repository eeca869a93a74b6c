# The journal and the lock, as a user meets them: QUARLO killed with -9 in
# the middle of typing, the recovery question at the next start, Y and one
# undo step back to the file; two windows on one letter; a damaged journal;
# and QUARLO_JOURNAL=off.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# journal_holds FILE TEXT: the journal has the text (the letter's lines are
# stored whole, so the text is there as typed).
journal_holds() { [ -f "$1" ] && grep -qaF -- "$2" "$1"; }

printf 'Dear Sir,\r\n' >LETTER.TXT
e2e_start tmux-256color "$QUARLO" LETTER.TXT
e2e_leave_start_menu
e2e_keys End
e2e_text " we regret to say"
e2e_wait_row 1 "Dear Sir, we regret to say"
e2e_until journal_holds .LETTER.TXT.qj "Dear Sir, we regret to say" || e2e_fail "no journal of the typing"
[ -f .LETTER.TXT.ql ] || e2e_fail "no lock while the letter is open"
[ "$(stat -c %a .LETTER.TXT.qj)" = 600 ] || e2e_fail "the journal is not mode 0600"
e2e_text " that"
kill -9 "$(e2e_pid)"

# The next start: the stale lock is taken over without a word, the journal
# offered; Y brings the letter back changed, one undo from the file.
e2e_start tmux-256color "$QUARLO" LETTER.TXT
e2e_wait_row 25 "LETTER.TXT was not saved when QUARLO ended at "
e2e_assert_row_contains 25 "! Recover it (Y/N)?"
e2e_keys y
e2e_leave_start_menu
e2e_wait_row 1 "Dear Sir, we regret to say"
e2e_wait_row_columns 25 61 "*"
e2e_keys C-z
e2e_wait_row 1 "Dear Sir,"
e2e_assert_row_lacks 1 "regret"
e2e_keys C-y
e2e_wait_row 1 "Dear Sir, we regret to say"

# A second window on the same letter is told who has it; N goes back.
e2e_tmux new-window -t "$E2E_SESSION" \
  "cd $(printf '%q' "$PWD") && env TERM=tmux-256color XDG_STATE_HOME=$(printf '%q' "$E2E_DIR/.state") $(printf '%q' "$QUARLO") LETTER.TXT; sleep 600"
e2e_wait_row 25 "LETTER.TXT is being edited by $(id -un) on "
e2e_assert_row_contains 25 "! Open it anyway (Y/N)?"
e2e_keys n
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_row_lacks 1 "Dear"
e2e_tmux kill-window -t "$E2E_SESSION:1"

# Y opens it anyway; its journal goes to the state directory, the lock stays
# the first window's, and the first window's journal is not touched.
lock=$(cat .LETTER.TXT.ql)
e2e_tmux new-window -t "$E2E_SESSION" \
  "cd $(printf '%q' "$PWD") && env TERM=tmux-256color XDG_STATE_HOME=$(printf '%q' "$E2E_DIR/.state") $(printf '%q' "$QUARLO") LETTER.TXT; sleep 600"
e2e_wait_row 25 "is being edited by"
e2e_keys y
e2e_leave_start_menu
e2e_wait_row 1 "Dear Sir,"
e2e_text "Madam"
e2e_until eval 'journal_holds "$(ls "$E2E_DIR"/.state/quarlo/*.qj 2>/dev/null | head -1)" "MadamSir,"' ||
  e2e_fail "the second window's journal is not in the state directory: $(ls -A "$E2E_DIR/.state/quarlo" 2>&1)"
e2e_assert_equal "$(cat .LETTER.TXT.ql)" "$lock" "the lock"
journal_holds .LETTER.TXT.qj "Dear Sir, we regret to say" || e2e_fail "the first window's journal changed"
e2e_tmux kill-window -t "$E2E_SESSION:1"

# The first window saves: its journal goes; leaving removes the lock.
e2e_save_letter LETTER.TXT
e2e_keys Escape
e2e_wait_edit_loop
[ -e .LETTER.TXT.qj ] && e2e_fail "the journal outlived the save"
e2e_leave_quarlo
[ -e .LETTER.TXT.ql ] && e2e_fail "the lock outlived QUARLO"
e2e_assert_equal "$(tr -d '\r' <LETTER.TXT)" "Dear Sir, we regret to say" "the saved letter"

# A damaged journal is reported, kept aside, and the letter loads as usual.
printf 'QUARLO JOURNAL 1\nuser=x\n' >.LETTER.TXT.qj
e2e_start tmux-256color "$QUARLO" LETTER.TXT
e2e_wait_row 25 "Journal of LETTER.TXT is damaged and was kept as LETTER.TXT.qj.bad"
[ -f LETTER.TXT.qj.bad ] || e2e_fail "the damaged journal was not kept aside"
e2e_leave_start_menu
e2e_wait_row 1 "Dear Sir, we regret to say"

# QUARLO_JOURNAL=off: no journal and no lock.
printf 'Other\r\n' >OTHER.TXT
e2e_start tmux-256color env QUARLO_JOURNAL=off "$QUARLO" OTHER.TXT
e2e_leave_start_menu
e2e_text "Changed "
e2e_wait_row 1 "Changed"
sleep 1.5
[ -e .OTHER.TXT.qj ] || [ -e .OTHER.TXT.ql ] && e2e_fail "QUARLO_JOURNAL=off wrote $(ls -A)"
echo "journal and lock work"
