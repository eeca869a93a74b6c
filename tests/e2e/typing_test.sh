# Typing in a real terminal: a paragraph wrapped at the wrap width, insert
# switched on with Ins, a code page 437 character typed as UTF-8, a word
# deleted with Ctrl-Backspace (Ctrl-H), and colour set 5 chosen with Alt-C.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start tmux-256color "$QUARLO"
e2e_leave_start_menu

# Wrap width 70: "far" ends at column 66, "away" goes to the next line.
e2e_text "The quick brown fox jumps over the lazy dog and keeps running far away from home"
e2e_wait_row 2 "away from home"
e2e_assert_equal "$(e2e_row 1 | sed 's/ *$//')" \
  "The quick brown fox jumps over the lazy dog and keeps running far" "the wrapped first line"
e2e_assert_cursor 2 15

e2e_keys IC
e2e_wait_row_columns 25 73 "INS "
e2e_keys Home
e2e_text "é"
e2e_wait_row 2 "éaway from home"
e2e_assert_cursor 2 2

# Ctrl-H: the rest of the word under the cursor and one blank.
e2e_keys C-h
e2e_wait_row 2 "éfrom home"
e2e_assert_cursor 2 2

e2e_keys M-c
e2e_wait_row 25 "Type the number of your color choice or <ENTER> to keep the present colors-->"
e2e_wait_row 22 " 6  Main Text "
e2e_text 5
e2e_wait_row 25 "$E2E_STATUS"
# Set 5: bright white on blue text, yellow on blue messages.
e2e_assert_equal "$(e2e_colours_at 1 "The quick")" "97 44" "colours of the text"
e2e_assert_equal "$(e2e_colours_at 25 "<Esc>=Main Menu")" "93 44" "colours of the status line"
e2e_assert_row_lacks 22 "Main Text"
e2e_assert_cursor 2 2

e2e_leave_quarlo
echo "typing works"
