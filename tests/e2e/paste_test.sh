# Pasting in a real terminal (tmux's bracketed paste): two lines with
# typographic quotes into a letter with a line below them, in overtype, one
# Ctrl-Z taking the whole paste back; and a paste into an open menu, which
# runs nothing.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

printf 'Dear Sir,\r\nYours faithfully\r\n' >NOTE.LTR
e2e_start tmux-256color "$QUARLO" NOTE.LTR
e2e_leave_start_menu
e2e_wait_row 1 "Dear Sir,"

e2e_keys End
e2e_tmux set-buffer -- $' thank you for “the order” – all of it\nIt ships today.'
e2e_tmux paste-buffer -p -t "$E2E_SESSION"
e2e_wait_row 2 "It ships today."
e2e_assert_row_contains 1 'Dear Sir, thank you for "the order" - all of it'
e2e_assert_row_contains 3 "Yours faithfully"
e2e_assert_cursor 2 16
e2e_wait_row_columns 25 61 "*"

e2e_keys C-z
e2e_wait_row 2 "Yours faithfully"
e2e_assert_row_lacks 1 "thank you"

# In a menu a paste is no choice: "Save this" saves nothing.
e2e_keys F3
e2e_wait_row 7 "S  Save letter"
e2e_tmux set-buffer -- "Save this"
e2e_tmux paste-buffer -p -t "$E2E_SESSION"
sleep 0.3
e2e_assert_row_contains 7 "S  Save letter"
[ ! -e "ave this" ] && [ ! -e "AVE THIS" ] || e2e_fail "the paste ran the menu's Save"
e2e_keys Escape
e2e_wait_edit_loop
e2e_leave_quarlo
echo "pasting works"
