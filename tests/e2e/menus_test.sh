# The menu system in a real terminal: start-up ends in the menu with menu 1,
# item 1 highlighted; F6 opens menu 4; Up there wraps to item 7, whose bar is
# black on light grey (attribute 70h) while item 1 goes back to bright white
# on black (0Fh); Esc returns to the letter; Esc in the letter shows the menu
# again where it was left. Started in a directory without any suite file.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The highlight attribute 70h: black on light grey.
assert_highlighted() {
  e2e_assert_equal "$(e2e_colours_at "$1" "$2")" "30 47" "colours of \"$2\" on row $1"
}
# Attribute 0Fh: bright white on black.
assert_plain_item() {
  e2e_assert_equal "$(e2e_colours_at "$1" "$2")" "97 -" "colours of \"$2\" on row $1"
}

e2e_start tmux-256color "$QUARLO"
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_wait_row 7 "S  Save letter"
assert_highlighted 7 " S  Save letter"
assert_plain_item 8 " L  Load letter"
e2e_assert_cursor 25 1

e2e_keys F6
e2e_wait_row 7 "M  Move lines"
assert_highlighted 7 " M  Move lines"
e2e_assert_row_lacks 7 "Save letter"

e2e_keys Up
e2e_wait_row 13 "E  End of letter"
e2e_until eval '[ "$(e2e_colours_at 13 " E  End of letter")" = "30 47" ]' || true
assert_highlighted 13 " E  End of letter"
assert_plain_item 7 " M  Move lines"

# Esc: the letter, blank, with the status line and the cursor at 1,1.
e2e_keys Escape
e2e_wait_row 25 "${E2E_STATUS}1  (1-24)"
e2e_assert_equal "$(e2e_screen | sed -n '1,24p' | tr -d ' \n')" "" "the letter area"
e2e_assert_cursor 1 1

# Esc again: menu 4 at item 7, as it was left.
e2e_keys Escape
e2e_wait_row 13 "E  End of letter"
assert_highlighted 13 " E  End of letter"
e2e_keys Escape
e2e_wait_row 25 "$E2E_STATUS"

e2e_leave_quarlo
echo "menus work"
