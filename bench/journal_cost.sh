#!/bin/bash
# What the journal costs while a letter is typed steadily: QUARLO in a tmux
# pane of 80 x 25 is typed at 10 keys a second for BENCH_JOURNAL_SECONDS
# (30) seconds, three times: with QUARLO_JOURNAL=off, with the journal, and
# with the journal under strace, which counts its syncs. The CPU figures are
# the scheduler's run time (/proc/PID/schedstat) over the typing alone.
#
#   journal_cost.sh path/to/quarlo
set -u
QUARLO=${1:?usage: $0 path/to/quarlo}
case "$QUARLO" in /*) ;; *) QUARLO="$PWD/$QUARLO" ;; esac
SECONDS_TYPED=${BENCH_JOURNAL_SECONDS:-30}
RATE=10
SOCKET="quarlo-journal-bench-$$"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-journal-bench.XXXXXX")
tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$WORK"' EXIT
command -v strace >/dev/null || { echo "journal_cost.sh: strace is not installed" >&2; exit 2; }

# run MODE: types at RATE keys a second; prints "CPU_NS SYNCS".
run() {
  local mode=$1 dir="$WORK/$1" env="" wrap=""
  mkdir -p "$dir"
  printf '\r\n' >"$dir/LETTER.TXT"
  [ "$mode" = off ] && env="QUARLO_JOURNAL=off"
  [ "$mode" = strace ] && wrap="strace -f -qq -e trace=fsync,fdatasync -o $dir/syncs"
  tm kill-server >/dev/null 2>&1
  tm start-server \; set -g status off \; set -sg escape-time 10 \; \
    new-session -d -x 80 -y 25 -s bench \
    "cd $dir && env TERM=tmux-256color XDG_STATE_HOME=$dir/state $env $wrap $QUARLO LETTER.TXT; sleep 600"
  local pid="" i
  for i in $(seq 100); do
    pid=$(pgrep -x quarlo -P "$(pgrep -P "$(tm display -p -t bench '#{pane_pid}')" | head -1)" 2>/dev/null | head -1)
    [ -z "$pid" ] && pid=$(pgrep -P "$(tm display -p -t bench '#{pane_pid}')" -x quarlo | head -1)
    [ -n "$pid" ] && break
    sleep 0.05
  done
  sleep 0.5
  tm send-keys -t bench Escape
  sleep 0.3
  local before after start now next=0 n=0 keys=$((SECONDS_TYPED * RATE)) key
  before=$(cut -d' ' -f1 "/proc/$pid/schedstat")
  start=${EPOCHREALTIME/./}
  while [ $n -lt $keys ]; do
    if [ $((n % 50)) -eq 49 ]; then key=Enter; else key=$(printf "\\$(printf '%03o' $((97 + n % 26)))"); fi
    tm send-keys -t bench "$key"
    n=$((n + 1))
    next=$((start + n * 1000000 / RATE))
    now=${EPOCHREALTIME/./}
    [ $next -gt $now ] && sleep "$(printf '0.%06d' $((next - now)))"
  done
  sleep 1.5  # the last second's journal
  after=$(cut -d' ' -f1 "/proc/$pid/schedstat")
  tm kill-server >/dev/null 2>&1
  sleep 0.3
  local syncs=0
  [ -f "$dir/syncs" ] && syncs=$(grep -cE 'f(data)?sync\(' "$dir/syncs")
  echo "$((after - before)) $syncs"
}

read -r off _ < <(run off)
read -r on _ < <(run on)
read -r _ syncs < <(run strace)
awk -v off="$off" -v on="$on" -v syncs="$syncs" -v s="$SECONDS_TYPED" -v rate="$RATE" 'BEGIN {
  printf "typing at %d keys a second for %d s\n", rate, s
  printf "  CPU, journal off:   %.2f ms a second (%.3f %% of one core)\n", off / 1e6 / s, off / 1e7 / s
  printf "  CPU, journal on:    %.2f ms a second (%.3f %% of one core)\n", on / 1e6 / s, on / 1e7 / s
  printf "  added by the journal: %.3f %% of one core\n", (on - off) / 1e7 / s
  printf "  syncs (file data and directory): %d, %.1f a minute of typing\n", syncs, syncs * 60 / (s + 1.5)
}'
