# Printing and help in a real terminal: menu 2 P prints the letter to the
# file named by QUARLO_PRINTER, byte for byte, and to a spooler command
# ("|cat > file"), and row 25 says how many bytes went where; F1 H opens the
# help pages and "+" turns to page 1.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# print_letter DESTINATION: start, type two lines, print with F4 P Enter,
# answer the form-feed question with F, see where the bytes went, leave.
print_letter() {
  e2e_start tmux-256color env QUARLO_PRINTER="$1" "$QUARLO"
  e2e_leave_start_menu
  e2e_text "Hello"
  e2e_keys Enter Enter
  e2e_text "World"
  e2e_wait_row 3 "World"
  e2e_print_up_to_form_feed
  e2e_keys f
  e2e_wait_row 25 "Sent 19 bytes to ${1:0:20}"
  e2e_keys Home
  e2e_wait_edit_loop
}

EXPECTED=$(printf '\033@Hello\r\n\r\nWorld\r\n\014' | od -An -tx1)

print_letter "$PWD/printed.prn"
e2e_assert_equal "$(od -An -tx1 printed.prn)" "$EXPECTED" "bytes sent to the printer file"
# A second run is appended to the file.
e2e_keys F4
e2e_wait_text "P  Print this letter"
e2e_keys p Enter
e2e_wait_row 25 "Press [F] for FormFeed or any key to continue"
e2e_keys f
e2e_wait_row 25 "Sent 19 bytes to ${PWD:0:20}"
e2e_keys Home
e2e_wait_edit_loop
e2e_assert_equal "$(od -An -tx1 printed.prn)" "$(printf '\033@Hello\r\n\r\nWorld\r\n\014\033@Hello\r\n\r\nWorld\r\n\014' | od -An -tx1)" \
  "two runs appended"

print_letter "|cat > $PWD/spooled.prn"
e2e_until eval '[ "$(od -An -tx1 spooled.prn)" = "$EXPECTED" ]' || true
e2e_assert_equal "$(od -An -tx1 spooled.prn)" "$EXPECTED" "bytes the spooler command received"

# Help: F1 H shows page 0, "+" page 1.
e2e_keys F1
e2e_wait_text "H  Help pages"
e2e_keys h
e2e_wait_text "Page 0"
e2e_wait_row 25 "Press <+> for next page <-> for previous page or <ESC> to exit Help"
e2e_keys +
e2e_wait_text "Page 1"
e2e_keys Escape
e2e_leave_start_menu

e2e_leave_quarlo
echo "printing and help work"
