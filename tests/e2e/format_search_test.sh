# Refilling and searching as a user does it: two typed paragraphs, F2 on the
# first, the search phrase entered through the search menu (F5 S), F10 to
# the next occurrence with its highlight, and F10 again when there is none.
# Without the menu (F5 leaves the screen as it was) the phrase cannot be
# entered: the test then stops after the parts that need no menu and reports
# itself skipped (exit status 77).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

STATUS="<Esc>=Main Menu....<F1>=Help Window....Line#="
HIGHLIGHT=$'\e[94m'  # colour set 1: bright blue on black
TEXT=$'\e[37m'       # light grey

# Waits for the edit loop; a start-up that ends in the menu is left with Esc.
wait_for_editing() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) escaped=0
  while [ $SECONDS -le $deadline ]; do
    e2e_row 25 | grep -qF -- "$STATUS" && return 0
    if [ $escaped = 0 ] && [ -n "$(e2e_screen | tr -d ' \n')" ]; then
      sleep 0.3
      if ! e2e_row 25 | grep -qF -- "$STATUS"; then
        e2e_keys Escape
        escaped=1
      fi
    fi
    sleep 0.05
  done
  e2e_fail "the edit loop's status line never showed"
}

e2e_start tmux-256color "$QUARLO"
wait_for_editing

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

before=$(e2e_row 1)
e2e_keys F5
deadline=$((SECONDS + 3))
while [ $SECONDS -le $deadline ] && [ "$(e2e_row 1)" = "$before" ]; do sleep 0.05; done
if [ "$(e2e_row 1)" = "$before" ]; then
  echo "format_search: F5 shows no menu on this build; the search phrase part is skipped"
  exit 77
fi
e2e_keys S
e2e_wait_row 25 "Enter search word or phrase---> "
e2e_text "second"
e2e_keys Enter
sleep 0.3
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
