# Printing to PDF in a real terminal, on the dot-matrix grid (QUARLO_LAYOUT=grid): a 70-line letter with accents and box
# drawing, printed with a Tab Right of 5 to pdf:...%n.pdf, becomes a
# two-page A4 PDF (57 lines, the page break, 13 lines) whose text comes back
# with pdftotext, indent and all; QUARLO_PAPER=letter gives the next run
# number on US Letter; without the font, or with a CUPS queue that does not
# exist, the run is a printer failure.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null ||
  { echo "pdf_print_test: poppler-utils is not installed" >&2; exit 77; }

# The letter in UTF-8, one line a line; BRIEF.LET holds it in code page 437.
{
  echo "Müller & Söhne GmbH"
  echo ""
  echo "   Sehr geehrte Frau Müller,"
  echo ""
  echo "   ╔═════════════════════════╗"
  echo "   ║ Café au lait   £ 3,50   ║"
  echo "   ╚═════════════════════════╝"
  for i in $(seq 8 69); do printf 'Zeile %2d: naïve façade, señor, déjà vu ─┼─ ½ °\n' "$i"; done
  echo "Mit freundlichen Grüßen"
} >letter.txt
sed 's/$/\r/' letter.txt | iconv -f UTF-8 -t IBM437 >BRIEF.LET

# print_letter: F4 P, Tab Right 1 + 4, Enter; F at the form-feed question.
print_letter() {
  e2e_leave_start_menu
  e2e_keys F4
  e2e_wait_text "P  Print this letter"
  e2e_keys p
  e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
  e2e_keys 4
  e2e_wait_row 24 "Space to Tab Right:  5 "
  e2e_keys Enter
}

e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/run-%n.pdf" QUARLO_LAYOUT=grid "$QUARLO" BRIEF.LET
print_letter
e2e_wait_row 25 "Press [F] for FormFeed or any key to continue"
e2e_keys f
e2e_wait_edit_loop
[ -f run-1.pdf ] || e2e_fail "no run-1.pdf (the directory holds: $(ls | tr '\n' ' '))"
e2e_assert_equal "$(pdfinfo run-1.pdf | sed -n 's/^Pages: *//p')" 2 "pages"
e2e_assert_equal "$(pdfinfo run-1.pdf | sed -n 's/^Page size: *//p')" "595.276 x 841.89 pts (A4)" "page size"
e2e_assert_equal "$(pdfinfo run-1.pdf | sed -n 's/^Title: *//p')" "BRIEF.LET" "title"
# At 7.2 points a character the first column of the paper's margin and the
# four blanks of Tab Right stand before each printed line.
indented() { sed -n "$1p" letter.txt | sed 's/^\(.\)/     \1/'; }
expected=$(indented 1,57; printf '\f'; indented 58,70; printf '\f')
e2e_assert_equal "$(pdftotext -layout -fixed 7.2 run-1.pdf -)" "$expected" "the text of the PDF"

# The next run takes the next number; US Letter paper.
e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/run-%n.pdf" QUARLO_PAPER=letter QUARLO_LAYOUT=grid "$QUARLO" BRIEF.LET
print_letter
e2e_wait_row 25 "Press [F] for FormFeed or any key to continue"
e2e_keys x
e2e_wait_edit_loop
e2e_assert_equal "$(pdfinfo run-2.pdf | sed -n 's/^Page size: *//p')" "612 x 792 pts (letter)" "page size"
e2e_assert_equal "$(pdftotext -layout -fixed 7.2 run-1.pdf - | head -1)" "     Müller & Söhne GmbH" "run 1 kept"

# Without DejaVu Sans Mono the printer is unavailable, and no PDF is left.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >no-fonts.conf
e2e_start tmux-256color env FONTCONFIG_FILE="$PWD/no-fonts.conf" QUARLO_PRINTER="$PWD/no-font.pdf" "$QUARLO" BRIEF.LET
print_letter
e2e_wait_row 25 "Press [F] for FormFeed or any key to continue"
e2e_keys x
e2e_wait_row 25 "ERROR NUMBER  68"
[ ! -e no-font.pdf ] || e2e_fail "a PDF was written without the font"
[ -z "$(ls | grep -F '.part')" ] || e2e_fail "pieces were left: $(ls | tr '\n' ' ')"

# No such CUPS queue: the run ends with the printer-failure report.
e2e_start tmux-256color env QUARLO_PRINTER=cups:quarlo-no-such-queue "$QUARLO" BRIEF.LET
print_letter
e2e_wait_row 25 "Press [F] for FormFeed or any key to continue"
e2e_keys x
e2e_wait_row 25 "ERROR NUMBER  25"
e2e_keys Enter
# Then CUPS' own words, the first line of what lp said.
e2e_wait_row 25 "does not exist"
e2e_keys Enter
e2e_wait_edit_loop
e2e_leave_quarlo
echo "printing to PDF works"
