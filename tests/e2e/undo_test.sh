# Nothing typed is lost: Ctrl-Z takes back typing, a clear of the letter and
# a whole-letter refill, Ctrl-Y does the refill again; the changed mark on
# row 25 follows; and leaving a changed letter is asked differently.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start tmux-256color "$QUARLO"
e2e_leave_start_menu
e2e_wait_row_columns 25 61 " "

e2e_text "Dear   Sir,   thank you"
e2e_wait_row 1 "Dear   Sir,   thank you"
e2e_wait_row_columns 25 61 "*"
e2e_keys C-z
e2e_wait_edit_loop
e2e_assert_row_lacks 1 "Dear"
e2e_wait_row_columns 25 61 " "
e2e_assert_cursor 1 1

e2e_text "Dear   Sir,   thank you"
e2e_wait_row 1 "thank you"
e2e_keys F3
e2e_wait_row 7 "S  Save letter"
e2e_keys c
e2e_wait_text "Clear ENTIRE Letter! Are you sure (Y/N)?"
e2e_keys y
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_row_lacks 1 "Dear"
e2e_keys C-z
e2e_wait_row 1 "Dear   Sir,   thank you"

# The whole-letter refill shrinks the runs of blanks; undone and done again.
e2e_keys F7
e2e_wait_text "Format width = 70"
e2e_keys e
e2e_wait_row 1 "Dear Sir, thank you"
e2e_keys C-z
e2e_wait_row 1 "Dear   Sir,   thank you"
e2e_keys C-y
e2e_wait_row 1 "Dear Sir, thank you"
e2e_wait_row_columns 25 61 "*"

e2e_keys M-e
e2e_wait_row 25 "Letter not saved! Are you SURE you want to Exit (Y/N)"
e2e_keys n
e2e_wait_edit_loop
e2e_assert_row_contains 1 "Dear Sir, thank you"
e2e_leave_quarlo
echo "undo and the changed mark work"
