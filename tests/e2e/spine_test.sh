# The editor's spine in a real terminal, under tmux's two usual TERM values
# (tmux-256color knows the modified keys, screen does not): start-up, the
# status line, cursor and page keys, Ctrl-PgDn, go to line, Ins, and leaving
# through the exit dialogue with the terminal restored.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

STATUS=$E2E_STATUS

for term in tmux-256color screen; do
  e2e_start "$term" "$QUARLO"
  e2e_leave_start_menu
  e2e_wait_row_columns 25 1 "${STATUS}1  (1-24)"
  e2e_assert_cursor 1 1

  e2e_keys Down Down Down
  e2e_wait_row 25 "Line#=4  (1-24)"
  e2e_wait_cursor 4 1

  # Page down moves the window 24 lines on from the current line.
  e2e_keys NPage
  e2e_wait_row 25 "Line#=28  (28-51)"
  e2e_wait_cursor 1 1

  e2e_keys C-Home
  e2e_wait_row 25 "Line#=1  (1-24)"
  e2e_wait_cursor 1 1

  # Ctrl-PgDn opens a blank line at the cursor: the cursor stays on line 1.
  # The Down after it shows it was taken as one key and nothing broke.
  e2e_keys C-NPage Down
  e2e_wait_row 25 "Line#=2  (1-24)"
  e2e_wait_cursor 2 1

  e2e_keys M-g
  e2e_wait_row 25 "Go to what line number?"
  e2e_text "300"
  e2e_keys Enter
  e2e_wait_row 25 "Line#=300  (289-312)"
  e2e_wait_cursor 12 1

  e2e_assert_row_lacks 25 "INS"
  e2e_keys IC
  e2e_wait_row_columns 25 73 "INS "

  e2e_leave_quarlo
  e2e_assert_terminal_restored
done
echo "spine works under tmux-256color and screen"
