# The options of the three programs, with no terminal at all: standard input
# from /dev/null, the output into files. Then a letter named like an option,
# after "--", loads in the editor.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
BIN_DIR=$(dirname "$QUARLO")
VERSION=$("$QUARLO" --version </dev/null | sed -n 's/^quarlo //p')
[ -n "$VERSION" ] || e2e_fail "quarlo --version gave no version"

# run PROGRAM ARGS...: exit status, then what went to stdout and stderr.
run() {
  "$@" </dev/null >out 2>err
  echo $?
}

# program, option, exit status, first line of stdout, first line of stderr
while IFS='|' read -r program option status out err; do
  what="$program $option"
  e2e_assert_equal "$(run "$BIN_DIR/$program" $option)" "$status" "exit status of $what"
  e2e_assert_equal "$(head -1 out)" "$out" "standard output of $what"
  e2e_assert_equal "$(head -1 err)" "$err" "standard error of $what"
done <<EOF_CASES
quarlo|--help|0|Usage: quarlo [OPTION]... [LETTER]|
quarlo|-h|0|Usage: quarlo [OPTION]... [LETTER]|
quarlo|--version|0|quarlo $VERSION|
quarlo|-V|0|quarlo $VERSION|
quarlo|--frobnicate|2||quarlo: unknown option '--frobnicate' (quarlo --help lists the options)
quarlo|-x|2||quarlo: unknown option '-x' (quarlo --help lists the options)
klosbend|--help|0|Usage: klosbend|
klosbend|-V|0|klosbend $VERSION|
recmgr|--help|0|usage: recmgr [--reset-status N] [--stop-status N] [--log FILE] [--foreground]|
recmgr|--version|0|recmgr $VERSION|
EOF_CASES
run "$QUARLO" -x >/dev/null
e2e_assert_equal "$(wc -l <err)" 1 "lines on standard error for a bad option"
# Without an option it needs the terminal it lacks here.
e2e_assert_equal "$(run "$QUARLO" NOTE.LTR)" 1 "exit status without a terminal"

printf 'Named like an option\r\n' >-x
e2e_start tmux-256color "$QUARLO" -- -x
e2e_leave_start_menu
e2e_assert_row_contains 1 "Named like an option"
e2e_leave_quarlo
echo "options work"
