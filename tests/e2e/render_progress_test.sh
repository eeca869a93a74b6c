# A long PDF run in a real terminal: a stored letter of 100,000 lines (some
# 1,900 pages) printed to pdf:PATH. While quarlo-pdf makes the pages, row 25
# says `Making the PDF: page N of PAGES (Esc stops)` with N going up and
# nothing else on the row; afterwards it says where the pages went, as ever,
# and the PDF has them all. Esc and Y in the middle stop the run and leave no
# file and no renderer; a CUPS run (a stand-in lp) shows the same progress.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v pdfinfo >/dev/null || { echo "render_progress_test: poppler-utils is not installed" >&2; exit 77; }
E2E_TIMEOUT=60

awk 'BEGIN { for (i = 1; i <= 100000; i++) printf "Line %6d of a long stored letter, printed on page after page.\r\n", i }' >LONG.LET

# print_stored: F4 S, the stored letter's name, Enter at the options.
print_stored() {
  e2e_leave_start_menu
  e2e_keys F4
  e2e_wait_text "S  Print a stored letter"
  e2e_keys s
  e2e_wait_row 25 "Enter name of stored letter-->"
  e2e_text LONG.LET
  e2e_keys Enter
  e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
  e2e_keys Enter
}

PROGRESS='^Making the PDF: page ([0-9]+) of ([0-9]+) \(Esc stops\) *$'
progress_shown() { [[ "$(e2e_row 25)" =~ $PROGRESS ]]; }
# wait_progress [AFTER]: until row 25 shows the progress past page AFTER;
# sets PAGE and PAGES.
wait_progress() {
  local after=${1:-0}
  e2e_until eval 'progress_shown && [ "${BASH_REMATCH[1]}" -gt '"$after"' ]' ||
    e2e_fail "row 25 never showed the progress past page $after (it shows \"$(e2e_row 25)\")"
  PAGE=${BASH_REMATCH[1]}
  PAGES=${BASH_REMATCH[2]}
}

e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/long.pdf" "$QUARLO"
print_stored
wait_progress
first=$PAGE
echo "row 25 mid-run: $(e2e_row 25)"
wait_progress "$first"
echo "row 25 later:   $(e2e_row 25)"
[ "$PAGES" -gt 1000 ] || e2e_fail "the run has only $PAGES pages"
e2e_wait_row 25 "Printed $PAGES pages to $PWD/long.pdf"
e2e_assert_equal "$(pdfinfo long.pdf | sed -n 's/^Pages: *//p')" "$PAGES" "the pages of the PDF"
e2e_keys Home
e2e_wait_edit_loop
e2e_leave_quarlo

# Esc in the middle, then Y: the run stops, no file, no renderer left.
e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/stopped.pdf" "$QUARLO"
print_stored
wait_progress
pid=$(e2e_pid)
e2e_keys Escape
e2e_wait_row 25 "Stop printing (Y/N)?"
e2e_keys y
e2e_wait_row 25 "ERROR IN LINE  32  ERROR NUMBER  25"
e2e_keys Enter
e2e_wait_row 25 "the PDF run was stopped"
e2e_keys Enter
e2e_wait_edit_loop
[ ! -e stopped.pdf ] || e2e_fail "the stopped run left stopped.pdf"
pgrep -P "$pid" -x quarlo-pdf >/dev/null && e2e_fail "quarlo-pdf still runs after the stop"
e2e_leave_quarlo

# CUPS: the same progress while the PDF for lp is made.
mkdir -p bin
printf '#!/bin/sh\ncat > "%s/job.pdf"\n' "$PWD" >bin/lp
chmod +x bin/lp
e2e_start tmux-256color env QUARLO_PRINTER=cups:office PATH="$PWD/bin:$PATH" "$QUARLO"
print_stored
wait_progress
echo "row 25 for CUPS: $(e2e_row 25)"
e2e_wait_row 25 "Printed $PAGES pages to CUPS queue office"
e2e_assert_equal "$(pdfinfo job.pdf | sed -n 's/^Pages: *//p')" "$PAGES" "the pages of the job"
e2e_keys Home
e2e_wait_edit_loop
e2e_leave_quarlo
echo "the progress of a long PDF run shows"
