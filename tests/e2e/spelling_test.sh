# Spelling with the system's en_US dictionary, as a user does it: "Thsi
# lettr is fine." and Alt-S; the digit shown beside "This" replaces the first
# word, the one beside "letter" the second; A adds "Quarlo" to the word list
# in $XDG_CONFIG_HOME/quarlo; then the end message, the screen and the saved
# file.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
[ -f /usr/share/hunspell/en_US.aff ] || e2e_fail "the en_US dictionary (hunspell-en-us) is not installed"

# The digit row 25 shows beside a suggestion.
choice_for() {
  e2e_row 25 | grep -o "[1-6]=$1 " | cut -c1
}

e2e_start tmux-256color env QUARLO_DICT=en_US XDG_CONFIG_HOME="$PWD/config" "$QUARLO"
e2e_leave_start_menu
e2e_text "Thsi lettr is fine."
e2e_keys Enter
e2e_text "Quarlo"
e2e_keys C-Home M-s

e2e_wait_row 25 "Not in dictionary: Thsi "
e2e_assert_row_contains 25 " [A]dd [I]gnore [Esc]"
e2e_assert_cursor 1 1
e2e_assert_equal "$(e2e_colours_at 1 "Thsi")" "94 -" "the colours of Thsi (the highlight)"
e2e_assert_equal "$(e2e_colours_at 1 " lettr")" "37 -" "the colours after it (the text)"
digit=$(choice_for This)
[ -n "$digit" ] || e2e_fail "no suggestion This: $(e2e_row 25)"
e2e_text "$digit"

e2e_wait_row 25 "Not in dictionary: lettr "
e2e_assert_cursor 1 6
e2e_assert_row_contains 1 "This lettr is fine."
digit=$(choice_for letter)
[ -n "$digit" ] || e2e_fail "no suggestion letter: $(e2e_row 25)"
e2e_text "$digit"

e2e_wait_row 25 "Not in dictionary: Quarlo "
e2e_assert_cursor 2 1
e2e_keys a
e2e_wait_row 25 "Spelling checked: 2 changed"
e2e_assert_row_contains 1 "This letter is fine."
e2e_assert_equal "$(cat config/quarlo/words)" "Quarlo" "the word list"

e2e_save_letter "NOTE.LTR"
e2e_assert_equal "$(cat NOTE.LTR)" $'This letter is fine.\r\nQuarlo\r' "NOTE.LTR"
echo "spelling works in the terminal"
