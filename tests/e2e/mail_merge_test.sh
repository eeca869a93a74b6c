# Mail merge in a real terminal: a 3-address CSV in windows-1252 and a
# vCard export merged into a PDF (a letter per page, each customer's block
# and salutation, the sender file's block and closing, a merge field), a
# range into a PDF per address named by %n and %{Field}, and a broken list
# reported on row 25 with nothing printed.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null ||
  { echo "mail_merge_test: poppler-utils is not installed" >&2; exit 77; }

printf '%s\r\n' "Title;First Name;Last Name;Company;Street;Postcode;City;Customer No" \
  "Ms;Ann;Miller;Miller Ltd;1 High St;AB1 2CD;Leeds;K-1" \
  "Herr;Jürgen;Müller;;Hauptstraße 5;10115;Berlin;K-2" \
  "Dr;Eve;Stone;Stone Lab;5 Rue X;75001;Paris;K-3" | iconv -f UTF-8 -t WINDOWS-1252 >list.csv
printf '%s\r\n' BEGIN:VCARD VERSION:3.0 "N:Lee;Bob;;Mr;" "FN:Bob Lee" "ORG:Lee & Co" \
  "ADR;TYPE=home:;;9 Home Rd;Hometown;;99999;" "ADR;TYPE=work:;;22 Elm Road;Springfield;IL;62704;USA" \
  END:VCARD BEGIN:VCARD VERSION:2.1 "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:B=F6hm;Eva;;Frau" \
  "ADR;WORK:;;Ring 3;Wien;;1010;" END:VCARD >book.vcf
mkdir -p cfg/quarlo
printf '%s\n' "Anna Schmidt" "1 Sender Way" "London W1" "Signature: Anna Schmidt, Director" \
  "Enclosures: Price list" >cfg/quarlo/sender
printf '%s\r\n' "Your order <<Customer No>> goes out today." "" "Kind regards," >ORDER.LET
printf '%s\r\n' "We write to you at <<Street>> today." >NOTE.LET

# merge LIST: menu 2 M with LIST, Enter at the count line and at the options.
merge() {
  e2e_leave_start_menu
  e2e_keys F4
  e2e_wait_text "M  Merge with an address list"
  e2e_keys m
  e2e_wait_row 25 "Address list (file or database)-->"
  e2e_text "$1"
  e2e_keys Enter
}

e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/csv.pdf" XDG_CONFIG_HOME="$PWD/cfg" LANG=C.UTF-8 \
  QUARLO_DATE=%d.%m.%Y QUARLO_LAYOUT=grid "$QUARLO" ORDER.LET
merge list.csv
e2e_wait_row 25 "3 addresses: [Enter]=Print all  [V]iew  [R]ange  [Esc]=Abort"
e2e_keys v
e2e_wait_row 25 "Address 1 of 3"
e2e_wait_text "Ms Ann Miller"
e2e_keys PageDown
e2e_wait_row 25 "Address 2 of 3"
e2e_wait_text "Jürgen Müller"
e2e_keys Escape
e2e_wait_row 25 "3 addresses:"
e2e_keys Enter
e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
e2e_keys Enter
e2e_wait_row 25 "3 letters printed to $PWD/csv.pdf"
e2e_assert_equal "$(pdfinfo csv.pdf | sed -n 's/^Pages: *//p')" 3 "pages"
page() { pdftotext -f "$2" -l "$2" -layout "$1" - | sed 's/^ *//; s/ *$//' | grep -v '^$'; }
today=$(date +%d.%m.%Y)
e2e_assert_equal "$(page csv.pdf 2 | head -12)" "$today
Anna Schmidt
1 Sender Way
London W1
Herr Jürgen Müller
Hauptstraße 5
10115 Berlin
Dear Herr Müller
Your order K-2 goes out today.
Kind regards,
Anna Schmidt, Director
Enclosures: Price list" "page 2"
page csv.pdf 1 | grep -qx "Miller Ltd" || e2e_fail "no company on page 1"
page csv.pdf 3 | grep -qx "Dear Dr Stone" || e2e_fail "no salutation on page 3: $(page csv.pdf 3)"
e2e_leave_quarlo

# A vCard export; a range into a PDF per address.
e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/card-%n-%{Last Name}.pdf" LANG=C.UTF-8 QUARLO_LAYOUT=grid \
  "$QUARLO" NOTE.LET
merge book.vcf
e2e_wait_row 25 "2 addresses:"
e2e_keys r
e2e_wait_row 25 "First address-->"
e2e_text 2
e2e_keys Enter
e2e_wait_row 25 "Last address-->"
e2e_text 2
e2e_keys Enter
e2e_wait_row 25 "[Enter]=Print  [Esc]=Abort"
e2e_keys Enter
e2e_wait_row 25 "1 letter printed to"
[ -f card-2-Böhm.pdf ] || e2e_fail "no card-2-Böhm.pdf (the directory holds: $(ls | tr '\n' ' '))"
[ ! -e card-1-Lee.pdf ] || e2e_fail "address 1 was printed"
page card-2-Böhm.pdf 1 | grep -qx "Frau Eva Böhm" || e2e_fail "no name: $(page card-2-Böhm.pdf 1)"
page card-2-Böhm.pdf 1 | grep -qx "We write to you at Ring 3 today." || e2e_fail "no merge field"
e2e_leave_quarlo

# A broken list: its line and fault on row 25, nothing printed.
printf 'Name,City\nAnn,Kiel\n"Bob,Bonn\n' >bad.csv
e2e_start tmux-256color env QUARLO_PRINTER="pdf:$PWD/bad.pdf" "$QUARLO" NOTE.LET
merge bad.csv
e2e_wait_row 25 "line 3: a quoted field is not closed"
[ ! -e bad.pdf ] || e2e_fail "a PDF was written for a broken list"
e2e_leave_quarlo
echo "mail merge works"
