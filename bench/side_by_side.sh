#!/bin/bash
# QUARLO and GNU nano doing the same work in one run, each in a tmux pane of
# 80x25 whose output is counted through pipe-pane; prints the median of each
# figure over BENCH_RUNS runs and the ratio QUARLO / nano, then the CPU time
# of the heavy commands from the Google Benchmark binary.
#
#   bench/side_by_side.sh QUARLO RECORDER [HEAVY_COMMANDS_BENCH]
#
# BENCH_RUNS (5), BENCH_IDLE_SECONDS (10). BENCH_KEEP=1 keeps the work
# directory (each pane's raw output is in <program>-<run>/.out).

set -u

QUARLO=${1:?usage: $0 QUARLO RECORDER [HEAVY_COMMANDS_BENCH]}
RECORDER=${2:?usage: $0 QUARLO RECORDER [HEAVY_COMMANDS_BENCH]}
HEAVY=${3:-}
RUNS=${BENCH_RUNS:-5}
IDLE_SECONDS=${BENCH_IDLE_SECONDS:-10}
# Typed in insert mode at the start of the letter's first line, FIRST_LINE.
FIRST_LINE="of the twelfth."
TYPED_TEXT="Dear Mr Smith, thank you for your letter "
CURSOR_STEPS=20   # Left, then as many Right
SCROLLS=20
PAGES=8

abs() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
QUARLO=$(abs "$QUARLO")
RECORDER=$(abs "$RECORDER")
[ -n "$HEAVY" ] && HEAVY=$(abs "$HEAVY")
for tool in tmux "$QUARLO" "$RECORDER"; do
  command -v "$tool" >/dev/null || { echo "side_by_side: $tool is missing" >&2; exit 2; }
done

NANO=$(command -v nano || true)
if [ -z "$NANO" ] && [ "$(id -u)" = 0 ]; then
  echo "Installing GNU nano from Debian for the comparison..."
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nano >/dev/null 2>&1 ||
    { apt-get update -qq >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nano >/dev/null 2>&1; }
  NANO=$(command -v nano || true)
fi
PROGRAMS="quarlo"
if [ -n "$NANO" ]; then
  PROGRAMS="quarlo nano"
else
  echo "Note: GNU nano is not installed (and this is not root): its column is left empty."
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-bench.XXXXXX")
tm() { LC_ALL=C.UTF-8 tmux -u -L bench -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  if [ "${BENCH_KEEP:-0}" = 1 ]; then echo "Work directory kept: $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# The letter both edit: 312 lines, a short first line to type on, then
# paragraphs of seven lines of 48 to 78 characters and a closing line, the words drawn by a small
# generator so that no two lines are alike (curses would otherwise find
# "scrolls" between equal lines). heavy_commands_bench builds the same letter.
make_letter() {
  awk -v first="$FIRST_LINE" 'BEGIN {
    n = split("the letter of our customer and we thank you for order which was sent on Monday with invoice to your office in city delivery goods payment account date price terms company request meeting week report copy contract address reply questions", w, " ")
    x = 1; print first
    for (i = 2; i <= 312; i++) {
      if (i == 312) { print "Yours faithfully"; continue }
      if (i % 8 == 0) { print ""; continue }
      limit = 48 + (i * 13) % 31; line = ""
      while (1) {
        y = (x * 75 + 74) % 65537; word = w[y % n + 1]
        if (length(line) + 1 + length(word) > limit) break
        line = (line == "" ? word : line " " word); x = y
      }
      print line
    }
  }' >"$1"
}

now_ns() { date +%s%N; }
out_bytes() { stat -c %s "$DIR/.out" 2>/dev/null || echo 0; }

# Waits until the pane's output has stopped growing for QUIET_MS; when
# `changed_from` is given, first (up to 1 s) until it has grown past it.
settle() {
  local quiet_ms=$1 changed_from=${2:-} size last since deadline
  if [ -n "$changed_from" ]; then
    deadline=$(($(now_ns) + 1000000000))
    while [ "$(out_bytes)" = "$changed_from" ] && [ "$(now_ns)" -lt "$deadline" ]; do sleep 0.002; done
  fi
  last=$(out_bytes)
  since=$(now_ns)
  while :; do
    sleep 0.005
    size=$(out_bytes)
    if [ "$size" != "$last" ]; then
      last=$size
      since=$(now_ns)
    elif [ $(($(now_ns) - since)) -ge $((quiet_ms * 1000000)) ]; then
      return
    fi
  done
}

# One key at a time, each answered before the next, as a typist would.
press() {
  local before
  before=$(out_bytes)
  tm send-keys -t bench "$@"
  settle 25 "$before"
}

cursor_row() { tm display -p -t bench '#{cursor_y}'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }
cpu_ns() { awk '{ print $1 }' "/proc/$PID/schedstat" 2>/dev/null || echo 0; }

record() { echo "$3" >>"$WORK/$1.$2"; }
# "row line" for each pane row that shows a line of the letter found only
# once in it: how far a page key moved the letter is read from these.
shown_lines() {
  tm capture-pane -p -t bench | awk -v letter="$DIR/LETTER.TXT" '
    BEGIN { while ((getline l < letter) > 0) { n++; sub(/ +$/, "", l); if (l != "") { count[l]++; at[l] = n } } }
    { sub(/ +$/, ""); if ($0 != "" && count[$0] == 1) print NR, at[$0] }' | sort -k1,1
}
# per BYTES COUNT: bytes per key, to a tenth.
per() { awk -v b="$1" -v n="$2" 'BEGIN { printf "%.1f", b / n }'; }

# measure PROGRAM RUN: one session of the program, every figure recorded.
measure() {
  local program=$1 run=$2 cmd t0 t_ready before i row second
  DIR="$WORK/$program-$run"
  mkdir -p "$DIR"
  make_letter "$DIR/LETTER.TXT"
  # Line 20 is on screen in both programs and not under QUARLO's start-up
  # menu, which covers the top of the letter.
  second=$(sed -n 20p "$DIR/LETTER.TXT")
  case $program in
    quarlo) cmd="$(printf '%q' "$QUARLO") LETTER.TXT" ;;
    nano) cmd="$(printf '%q' "$NANO") --ignorercfiles LETTER.TXT" ;;
  esac
  tm kill-server >/dev/null 2>&1 || true
  # The program starts when .go appears, after the output is being recorded.
  # tmux is set up as the README asks of QUARLO's users (escape-time 10):
  # with tmux's 500 ms QUARLO adds a notice saying so after its first screen.
  tm start-server \; set -g default-terminal tmux-256color \; set -g status off \; set -sg escape-time 10 \; \
    new-session -d -x 80 -y 25 -s bench -e TERM=tmux-256color \
    "cd $(printf '%q' "$DIR") && while [ ! -e .go ]; do sleep 0.01; done; date +%s%N >.t0; exec $cmd" ||
    { echo "side_by_side: tmux could not start" >&2; exit 1; }
  tm pipe-pane -o -t bench "exec $(printf '%q' "$RECORDER") $(printf '%q' "$DIR/.out") $(printf '%q' "$DIR/.log")"
  sleep 0.3
  touch "$DIR/.go"
  # The first complete screen: the letter's line 20 is on screen and the
  # output has rested; it was complete when its last byte arrived.
  for i in $(seq 250); do
    tm capture-pane -p -t bench 2>/dev/null | grep -qF "$second" && break
    [ "$i" = 250 ] && { echo "side_by_side: $program never showed the letter" >&2; tm capture-pane -p -t bench >&2; exit 1; }
    sleep 0.02
  done
  settle 500
  PID=$(tm display -p -t bench '#{pane_pid}')
  t0=$(cat "$DIR/.t0")
  t_ready=$(tail -1 "$DIR/.log" | cut -d' ' -f1)
  record "$program" start_ms "$(awk -v a="$t0" -v b="$t_ready" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')"
  record "$program" first_bytes "$(tail -1 "$DIR/.log" | cut -d' ' -f2)"

  # Start-up may end in the menu: then its bar covers the letter's first line.
  if [ "$program" = quarlo ]; then
    if ! tm capture-pane -p -t bench | sed -n 1p | grep -q "^$FIRST_LINE"; then
      press Escape
      settle 200
    fi
  fi

  local ticks ns
  ticks=$(cpu_ticks)
  ns=$(cpu_ns)
  sleep "$IDLE_SECONDS"
  record "$program" idle_ticks $(($(cpu_ticks) - ticks))
  record "$program" idle_us $((($(cpu_ns) - ns) / 1000))

  # nano always inserts; QUARLO starts in overtype.
  [ "$program" = quarlo ] && press IC && settle 200
  before=$(out_bytes)
  for ((i = 0; i < ${#TYPED_TEXT}; i++)); do press -l "${TYPED_TEXT:i:1}"; done
  settle 200
  record "$program" typed "$(per $(($(out_bytes) - before)) ${#TYPED_TEXT})"

  before=$(out_bytes)
  for ((i = 0; i < CURSOR_STEPS; i++)); do press Left; done
  for ((i = 0; i < CURSOR_STEPS; i++)); do press Right; done
  settle 200
  record "$program" step "$(per $(($(out_bytes) - before)) $((2 * CURSOR_STEPS)))"

  # Down to the bottom row: the first Down that leaves the cursor's row as it
  # was has scrolled.
  row=$(cursor_row)
  for i in $(seq 40); do
    press Down
    [ "$(cursor_row)" = "$row" ] && break
    row=$(cursor_row)
  done
  settle 200
  before=$(out_bytes)
  for ((i = 0; i < SCROLLS; i++)); do press Down; done
  settle 200
  record "$program" scroll "$(per $(($(out_bytes) - before)) $SCROLLS)"

  before=$(out_bytes)
  local lines_before rows
  lines_before=$(shown_lines)
  for ((i = 0; i < PAGES; i++)); do press NPage; done
  settle 200
  record "$program" page "$(per $(($(out_bytes) - before)) $PAGES)"
  # The letter rows one PgDn brings: the line on one pane row, before and after.
  rows=$(join <(echo "$lines_before") <(shown_lines) | awk -v p=$PAGES 'NR == 1 { print ($3 - $2) / p }')
  [ -n "$rows" ] && [ "$rows" != 0 ] &&
    record "$program" page_row "$(per $(($(out_bytes) - before)) "$(awk -v r="$rows" -v p=$PAGES 'BEGIN { print r * p }')")"

  record "$program" rss_kb "$(awk '/^VmHWM/ { print $2 }' "/proc/$PID/status")"
  kill -TERM "$PID" 2>/dev/null
  sleep 0.2
  tm kill-server >/dev/null 2>&1 || true
}

median() {
  [ -s "$1" ] || { echo "-"; return; }
  sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for run in $(seq "$RUNS"); do
  for program in $PROGRAMS; do
    echo "run $run/$RUNS: $program" >&2
    measure "$program" "$run"
  done
done

echo
echo "QUARLO and GNU nano at 80x25 in tmux, medians of $RUNS runs"
printf '%-46s %10s %10s %12s\n' "" QUARLO nano QUARLO/nano
row() {
  local q n ratio
  q=$(median "$WORK/quarlo.$2")
  n=$(median "$WORK/nano.$2")
  ratio=$(awk -v q="$q" -v n="$n" 'BEGIN { if (n == "-") print "-"; else if (n + 0 == 0) print (q + 0 == 0 ? "both 0" : "-"); else printf "%.2f", q / n }')
  printf '%-46s %10s %10s %12s\n' "$1" "$q" "$n" "$ratio"
}
row "CPU idle ${IDLE_SECONDS} s, utime+stime (clock ticks)" idle_ticks
row "CPU idle ${IDLE_SECONDS} s, scheduler run time (us)" idle_us
row "bytes per typed character" typed
row "bytes per cursor step" step
row "bytes per Down scrolling at the bottom row" scroll
row "bytes per PgDn" page
row "bytes per PgDn, per letter row it brings" page_row
row "bytes of the first complete screen" first_bytes
row "start to first complete screen (ms)" start_ms
row "peak RSS, VmHWM (kB)" rss_kb

if [ -n "$HEAVY" ] && [ -x "$HEAVY" ]; then
  reps=$((RUNS < 3 ? 3 : RUNS))
  echo
  echo "Heavy commands on a full 312-line letter (CPU time, median of $reps repetitions)"
  "$HEAVY" --benchmark_repetitions=$reps --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ {
      name = $1; gsub(/"/, "", name); sub(/^BM_/, "", name); sub(/_median$/, "", name)
      printf "  %-44s %10.1f us\n", name, $4 / 1000 }'
else
  echo
  echo "Note: no heavy_commands_bench (it is built only when libbenchmark-dev is installed): no figures for the heavy commands."
fi
