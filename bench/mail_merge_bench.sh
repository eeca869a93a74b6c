#!/bin/bash
# Mail merge at scale: 10,000 addresses from a CSV into one PDF, beside one
# plain print run (menu 2 S) of a stored letter that gives the same pages.
# Prints the seconds of each run (from Enter in the options dialog until
# the editor is back), their ratio, the pages and the editor's peak RSS.
#
#   mail_merge_bench.sh QUARLO [ADDRESSES]
set -u
QUARLO=$(realpath "$1")
COUNT=${2:-10000}
DIR=$(mktemp -d /tmp/quarlo-merge-bench-XXXXXX)
SOCKET=quarlo-merge-bench-$$
trap 'tmux -L $SOCKET kill-server 2>/dev/null; rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1

awk -v n="$COUNT" 'BEGIN {
  split("Ann Bob Eve Jan Kim Lea Max Noa Ole Pia", first, " ")
  split("Miller Lee Stone Brown Smith Meyer Weber Klein Wolf Hart", last, " ")
  split("Leeds York Bath Derby Hull Ely Wells Ripon", city, " ")
  print "Title,First Name,Last Name,Company,Street,Postcode,City,Customer No"
  for (i = 0; i < n; i++)
    printf "%s,%s,%s,Firm %d,%d High Street,AB%d %dCD,%s,K-%d\n", (i % 3 ? "Ms" : "Mr"), first[i % 10 + 1],
           last[int(i / 10) % 10 + 1], i, i, i % 100, i % 10, city[i % 8 + 1], i
}' >list.csv
printf '%s\r\n' "Thank you for your order <<Customer No>> of last week, which we have sent" \
  "to your office in <<City>> today. The invoice follows by post." "" \
  "We hope the goods arrive in good order and look forward to your next" "order." "" "Kind regards," >LETTER.TXT

tm() { tmux -L "$SOCKET" "$@"; }
last_row() { tm capture-pane -p | tail -1; }
# start PRINTER: QUARLO in a fresh 80x25 tmux
start() {
  tm kill-server 2>/dev/null
  tm -f /dev/null new-session -d -x 80 -y 25 \
    "cd $DIR && QUARLO_PRINTER=$1 LANG=C.UTF-8 TERM=xterm exec $(printf '%q' "$QUARLO") LETTER.TXT"
  tm set -g escape-time 10 >/dev/null
  tm set -g status off >/dev/null
  sleep 1
}
# wait_for TEXT [KEY]: until the last row holds TEXT (a key sent on the way
# when it asks for the form feed); fails after 600 s.
wait_for() {
  for _ in $(seq 1 6000); do
    case "$(last_row)" in
      *"$1"*) return 0 ;;
      *FormFeed*) tm send-keys x ;;
    esac
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  exit 1
}
now() { date +%s.%N; }
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$(tm display -p '#{pane_pid}')/status"; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# The merge, raw, once: its letters become the stored letter of the plain
# run, each padded to a page of its own (57 lines, then 58 after a break).
start "$DIR/merge.prn"
tm send-keys F4 M list.csv Enter
wait_for "addresses:"
tm send-keys Enter Enter
wait_for "letters printed"
awk 'BEGIN { RS = "\f"; ORS = "" } {
  n = split($0, lines, "\r\n"); if (lines[n] == "") n--
  want = NR == 1 ? 57 : 58
  for (i = 1; i <= want; i++) print (i <= n ? lines[i] : "") "\r\n"
}' <(tail -c +3 merge.prn) >PLAIN.TXT

start "pdf:$DIR/merge.pdf"
tm send-keys F4 M list.csv Enter
wait_for "addresses:"
tm send-keys Enter
sleep 0.3
t0=$(now)
tm send-keys Enter
wait_for "letters printed"
merge_s=$(seconds "$t0" "$(now)")
merge_kb=$(peak_kb)

start "pdf:$DIR/plain.pdf"
tm send-keys F4 S PLAIN.TXT Enter
sleep 0.3
t0=$(now)
tm send-keys Enter
wait_for "Printed"
plain_s=$(seconds "$t0" "$(now)")
plain_kb=$(peak_kb)

pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
echo "mail merge: $COUNT addresses, $(pages merge.pdf) pages in ${merge_s} s, peak RSS ${merge_kb} kB"
echo "plain print: $(pages plain.pdf) pages in ${plain_s} s, peak RSS ${plain_kb} kB"
awk -v m="$merge_s" -v p="$plain_s" 'BEGIN { printf "merge / plain: %.2f\n", m / p }'
