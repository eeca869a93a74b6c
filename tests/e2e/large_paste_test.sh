# Pastes of any size stay text (tmux's bracketed paste into the real
# program): 1 MiB + 1 byte and keys after it in the menu, 20 MB in the
# letter and in the save prompt, each done within a time bound with row 25
# saying how much was left out; and a paste whose end marker never comes,
# which ends a second after its last byte.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

BOUND_MS=${LARGE_PASTE_BOUND_MS:-2000}

# The time since $1 (date +%s%N), in milliseconds.
elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# paste_file FILE: tmux's bracketed paste of the file's bytes.
paste_file() {
  e2e_tmux load-buffer "$1"
  e2e_tmux paste-buffer -p -t "$E2E_SESSION"
}

within_bound() {
  local took
  took=$(elapsed_ms "$1")
  [ "$took" -le "$BOUND_MS" ] || e2e_fail "$2 took $took ms (bound $BOUND_MS ms)"
  echo "$2: $took ms"
}

# 1 MiB + 1 byte, then what would save over OTHER.LTR if it were keys.
printf 'kept\r\n' >OTHER.LTR
{
  head -c 1048577 /dev/zero | tr '\0' x
  for _ in $(seq 2000); do printf 'sOTHER.LTR\r'; done
} >over-limit.txt
# 20 MB of text lines.
yes 'Twenty megabytes of pasted words on lines of their own, again and again' |
  head -c 20000000 >twenty-mb.txt

e2e_start tmux-256color "$QUARLO"
e2e_wait_row 1 "$E2E_MENU_BAR"
start=$(date +%s%N)
paste_file over-limit.txt
e2e_wait_row 25 "Paste too large: 22001 characters left out"
within_bound "$start" "1 MiB + 1 in the menu"
e2e_assert_equal "$(cat OTHER.LTR)" $'kept\r' "OTHER.LTR after the paste"
e2e_assert_row_contains 1 "$E2E_MENU_BAR"

e2e_keys Escape
e2e_wait_edit_loop
start=$(date +%s%N)
paste_file twenty-mb.txt
e2e_wait_row 25 "Paste too large: 18951424 characters left out"
within_bound "$start" "20 MB in the letter"
e2e_assert_row_contains 1 "Twenty megabytes of pasted words"
e2e_save_letter FULL.LTR
[ "$(grep -c . FULL.LTR)" -ge 300 ] || e2e_fail "the letter did not take what fits"

# In the save prompt the paste fills the field with its first line.
e2e_keys s
e2e_wait_text "Save Letter! Use what name"
{ printf 'PASTED.LTR\n'; cat twenty-mb.txt; } >named.txt
start=$(date +%s%N)
paste_file named.txt
e2e_wait_text "FULL.LTR )-->PASTED.LTR"
within_bound "$start" "20 MB in the save prompt"
e2e_keys Enter
e2e_wait_row 7 "S  Save letter"
[ -s PASTED.LTR ] || e2e_fail "the prompt did not take the paste's first line as the name"

# No end marker, in menu 1, where C and Y as keys would clear the letter:
# the paste ends a second after its last byte and clears nothing; the keys
# typed after that are keys again.
e2e_tmux send-keys -t "$E2E_SESSION" -l $'\e[200~cy'
sleep 1.3
e2e_assert_row_contains 7 "S  Save letter"
e2e_keys Escape
e2e_wait_edit_loop
e2e_assert_row_contains 1 "Twenty megabytes of pasted words"
e2e_keys M-e
e2e_wait_row 25 "Are you SURE you want to Exit (Y/N)"
e2e_keys y
e2e_wait_row 1 "Exit to: [1]=System Menu  [2]=Ordeville  [3]=DOS"
e2e_keys 3
e2e_assert_equal "$(e2e_wait_exit)" 0 "exit status"
echo "large pastes stay text"
