# Letter files in a real terminal: a letter typed, saved with F3 S, cleared
# with C Y and loaded again with L; the file's bytes are code page 437 with
# CR LF. A letter written by a Linux editor (LF only) loads too, over the
# lines it fills, and a UTF-8 one is saved back in UTF-8.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start tmux-256color "$QUARLO"
e2e_leave_start_menu

e2e_text "Dear Mr Müller,"
e2e_keys Enter Enter
e2e_text "Yours   "
e2e_wait_row 3 "Yours"

e2e_save_letter "NOTE.LTR"
e2e_assert_equal "$(od -An -c NOTE.LTR | tr -s ' ' | tr -d '\n')" \
  " D e a r M r M 201 l l e r , \r \n \r \n Y o u r s \r \n" "bytes of NOTE.LTR"

e2e_keys c
e2e_wait_text "Clear ENTIRE Letter! Are you sure (Y/N)?"
e2e_keys y
e2e_wait_row 7 "S  Save letter"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_equal "$(e2e_screen | sed -n '1,24p' | tr -d ' \n')" "" "the cleared letter"

e2e_keys F3
e2e_wait_row 7 "S  Save letter"
e2e_keys l
e2e_wait_text "Name of letter to load->"
e2e_text "note.ltr"
e2e_keys Enter
e2e_wait_row 7 "S  Save letter"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_row_contains 1 "Dear Mr Müller,"
e2e_assert_row_contains 3 "Yours"

# A letter from a Linux editor: LF line ends, no CR.
printf 'From Linux\nsecond line\n' >LINUX.LTR
e2e_keys F3
e2e_wait_row 7 "S  Save letter"
e2e_keys l
e2e_wait_text "Name of letter to load->"
e2e_text "LINUX.LTR"
e2e_keys Enter
e2e_wait_row 7 "S  Save letter"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_row_contains 1 "From Linux"
e2e_assert_row_contains 2 "second line"
# The load replaces the letter: nothing of the longer one is left below.
e2e_assert_row_lacks 3 "Yours"

# A UTF-8 letter from a Linux tool: its characters in the code page, the euro
# sign as EUR; edited and saved over the file after the question, it is still
# UTF-8 with LF line ends.
printf 'Caf\303\251 M\303\274ller, 5 \342\202\254\n\342\225\224\342\225\220\342\225\227\n' >UTF8.LTR
e2e_keys F3
e2e_wait_row 7 "S  Save letter"
e2e_keys l
e2e_wait_text "Name of letter to load->"
e2e_text "UTF8.LTR"
e2e_keys Enter
e2e_wait_row 7 "S  Save letter"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_row_contains 1 "Café Müller, 5 EUR"
e2e_assert_row_contains 2 "╔═╗"
e2e_keys Down End
e2e_text " Grüße"
e2e_wait_row 2 "╔═╗ Grüße"
e2e_keys F3
e2e_wait_row 7 "S  Save letter"
e2e_keys s
e2e_wait_text "Save Letter! Use what name"
e2e_keys Enter
e2e_wait_text "Letter had characters CP437 cannot hold! Save anyway (Y/N)?"
e2e_keys y
e2e_wait_row 7 "S  Save letter"
e2e_assert_equal "$(od -An -tx1 UTF8.LTR | tr -d ' \n')" \
  "$(printf 'Café Müller, 5 EUR\n╔═╗ Grüße\n' | od -An -tx1 | tr -d ' \n')" "bytes of UTF8.LTR"
iconv -f UTF-8 -t UTF-8 UTF8.LTR >/dev/null || e2e_fail "UTF8.LTR is no longer UTF-8"
e2e_keys Escape
e2e_wait_edit_loop

e2e_leave_quarlo
echo "letter files work"
