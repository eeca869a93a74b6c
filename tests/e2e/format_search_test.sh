# Refilling and searching as a user does it: two typed paragraphs, F2 on the
# first, the search phrase entered through the search menu (F5 S), F10 to
# the next occurrence with its highlight, and F10 again when there is none.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

STATUS=$E2E_STATUS
HIGHLIGHT=$'\e[38;5;63m'  # colour set 1: bright blue (#5555FF) on black
TEXT=$'\e[38;5;248m'      # light grey (#AAAAAA)

e2e_start tmux-256color "$QUARLO"
e2e_leave_start_menu

# The first paragraph wraps at the word-wrap width of 70.
e2e_text "This is the first paragraph of the letter, and it has quite a few words in it."
e2e_keys Enter
e2e_text "More words"
e2e_keys Enter Enter
e2e_text "Second paragraph, short."
e2e_keys Enter
e2e_text "And its second line."
e2e_wait_row 6 "And its second line."
e2e_assert_row_contains 2 "words in it."

# F2 joins the first paragraph's lines; the cursor goes to the first line of
# the next paragraph, column 1.
e2e_keys C-Home F2
e2e_wait_row 25 "${STATUS}4  (1-24)"
e2e_wait_row_columns 2 1 "words in it. More words"
e2e_assert_row_contains 1 "This is the first paragraph of the letter, and it has quite a few"
e2e_assert_equal "$(e2e_row 3)" "" "row 3 (the blank line moved up)"
e2e_assert_row_contains 4 "Second paragraph, short."
e2e_assert_cursor 4 1

# No phrase yet: F10 says so and waits for a key.
e2e_keys F10
e2e_wait_row 25 "No Search word or phrase!! Press <ENTER> to Continue!"
e2e_keys Enter
e2e_wait_row 25 "${STATUS}4  (1-24)"

e2e_keys F5
e2e_wait_row 7 "S  Search word or phrase"
e2e_keys S
e2e_wait_row 25 "Enter search word or phrase--->"
e2e_text "second"
e2e_keys Enter
# The search menu comes back; Esc leaves it.
e2e_wait_row 7 "S  Search word or phrase"
e2e_keys Escape
e2e_wait_row 25 "$STATUS"

# "Second" on line 4 does not match (capitals count): the next occurrence
# after the cursor is on line 5, column 9, shown in the highlight colour.
e2e_keys F10
e2e_wait_row 25 "${STATUS}5  (1-24)"
e2e_wait_cursor 5 9
e2e_screen_colours | sed -n 5p | grep -qF -- "${HIGHLIGHT}second${TEXT} line." ||
  e2e_fail "the occurrence is not highlighted: $(e2e_screen_colours | sed -n 5p | cat -v)"
e2e_screen_colours | sed -n 4p | grep -qF -- "$HIGHLIGHT" &&
  e2e_fail "row 4 shows a highlight: $(e2e_screen_colours | sed -n 4p | cat -v)"

# Nothing after it: the message stays, the cursor does not move.
e2e_keys F10
e2e_wait_row 25 "Search word not found"
e2e_assert_cursor 5 9
echo "formatting and search work in the terminal"
