# Printing to PDF in a real terminal. On the dot-matrix grid
# (QUARLO_LAYOUT=grid) a 70-line letter with accents and box drawing, printed
# with a Tab Right of 5 to pdf:...%n.pdf, becomes a two-page A4 PDF (57
# lines, the page break, 13 lines) whose text comes back with pdftotext,
# indent and all; QUARLO_PAPER=letter gives the next run number on US Letter.
# No form-feed question is asked; row 25 says where the pages went. The
# letter layout starts the text at the margins and numbers page 2; window
# puts a form letter's address in the envelope's window. Without
# QUARLO_PRINTER a run goes to CUPS' default queue (a stand-in lpstat and lp
# here), or without one to BRIEF.pdf beside the letter. Without the font, or
# with a CUPS queue that does not exist, the run is a printer failure.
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

# print_letter [ITEM [KEYS...]]: F4 ITEM (P), the keys at the options (4:
# Tab Right 5), Enter.
print_letter() {
  local item=${1:-p}
  shift || true
  e2e_leave_start_menu
  e2e_keys F4
  e2e_wait_text "P  Print this letter"
  e2e_keys "$item"
  e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
  [ $# -gt 0 ] && e2e_keys "$@"
  e2e_keys Enter
}

# where_it_went TEXT: row 25 after the run; a key goes back to the letter.
where_it_went() {
  e2e_wait_row 25 "$1"
  e2e_keys Home
  e2e_wait_edit_loop
}

# words_at PDF PAGE WORD: "left top" of the word's first box, in millimetres.
words_at() {
  pdftotext -bbox -f "$2" -l "$2" "$1" - |
    awk -v w="$3" -F'"' '$0 ~ ">" w "</word>" { printf "%.1f %.1f\n", $2 * 25.4 / 72, $4 * 25.4 / 72; exit }'
}

e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/run-%n.pdf" QUARLO_LAYOUT=grid "$QUARLO" BRIEF.LET
print_letter p 4
where_it_went "Printed 2 pages to $PWD/run-1.pdf"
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
print_letter p 4
where_it_went "Printed 2 pages to $PWD/run-2.pdf"
e2e_assert_equal "$(pdfinfo run-2.pdf | sed -n 's/^Page size: *//p')" "612 x 792 pts (letter)" "page size"
e2e_assert_equal "$(pdftotext -layout -fixed 7.2 run-1.pdf - | head -1)" "     Müller & Söhne GmbH" "run 1 kept"

# The letter layout: the text from 25 mm left and 20 mm top of A4, "- 2 -" on page 2.
e2e_start tmux-256color env QUARLO_PRINTER="$PWD/letter.pdf" "$QUARLO" BRIEF.LET
print_letter
where_it_went "Printed 2 pages to $PWD/letter.pdf"
e2e_assert_equal "$(words_at letter.pdf 1 'Müller')" "25.0 20.0" "the first word on page 1"
e2e_assert_equal "$(pdftotext -f 2 -l 2 -layout letter.pdf - | head -1 | tr -s ' ')" " - 2 -" "page 2's number"
e2e_assert_equal "$(words_at letter.pdf 2 'Zeile')" "25.0 20.0" "the first word on page 2"

# window, as a form letter on A4: the address in DIN 5008 form B's field,
# 20..105 mm from the left, 45..90 mm from the top.
e2e_start tmux-256color env QUARLO_PRINTER="$PWD/window.pdf" QUARLO_LAYOUT=window "$QUARLO" BRIEF.LET
print_letter f
where_it_went "Printed 2 pages to $PWD/window.pdf"
read -r left top < <(words_at window.pdf 1 'CUSTOMER&apos;S')
awk -v l="$left" -v t="$top" 'BEGIN { exit !(l >= 20 && l <= 105 && t >= 45 && t <= 85) }' ||
  e2e_fail "the address is at $left $top mm, not in the window"
e2e_assert_equal "$left $top" "25.0 62.7" "the address's first line"
read -r left top < <(words_at window.pdf 1 'DATE')
awk -v t="$top" 'BEGIN { exit !(t > 90) }' || e2e_fail "the date is at $top mm, in the window"

# No QUARLO_PRINTER: CUPS' default queue when lpstat names one, as a PDF job.
mkdir -p bin
printf '#!/bin/sh\n[ "$1" = -d ] && echo "system default destination: front-desk"\n' >bin/lpstat
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/lp-arguments"\ncat > "%s/job.pdf"\n' "$PWD" "$PWD" >bin/lp
chmod +x bin/lpstat bin/lp
e2e_start tmux-256color env -u QUARLO_PRINTER PATH="$PWD/bin:$PATH" "$QUARLO" BRIEF.LET
print_letter
where_it_went "Printed 2 pages to CUPS queue front-desk"
e2e_assert_equal "$(tr '\n' ' ' <lp-arguments)" "-d front-desk -t BRIEF.LET " "lp's arguments"
e2e_assert_equal "$(pdfinfo job.pdf | sed -n 's/^Pages: *//p')" 2 "the job's pages"
[ ! -e BRIEF.pdf ] || e2e_fail "a PDF was written beside the letter"

# Without a default queue: BRIEF.pdf beside the letter, then BRIEF-1.pdf.
printf '#!/bin/sh\necho "no system default destination"\n' >bin/lpstat
for pdf in BRIEF.pdf BRIEF-1.pdf; do
  e2e_start tmux-256color env -u QUARLO_PRINTER PATH="$PWD/bin:$PATH" "$QUARLO" BRIEF.LET
  print_letter
  where_it_went "Printed 2 pages to $PWD/$pdf"
  e2e_assert_equal "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" 2 "the pages of $pdf"
done

# Without DejaVu Sans Mono the printer is unavailable, and no PDF is left.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >no-fonts.conf
e2e_start tmux-256color env FONTCONFIG_FILE="$PWD/no-fonts.conf" QUARLO_PRINTER="$PWD/no-font.pdf" "$QUARLO" BRIEF.LET
print_letter p 4
e2e_wait_row 25 "ERROR NUMBER  68"
[ ! -e no-font.pdf ] || e2e_fail "a PDF was written without the font"
[ -z "$(ls | grep -F '.part')" ] || e2e_fail "pieces were left: $(ls | tr '\n' ' ')"

# No such CUPS queue: the run ends with the printer-failure report.
e2e_start tmux-256color env QUARLO_PRINTER=cups:quarlo-no-such-queue "$QUARLO" BRIEF.LET
print_letter p 4
e2e_wait_row 25 "ERROR NUMBER  25"
e2e_keys Enter
# Then CUPS' own words, the first line of what lp said.
e2e_wait_row 25 "does not exist"
e2e_keys Enter
e2e_wait_edit_loop
e2e_leave_quarlo
echo "printing to PDF works"
