# A settings file over its 64 KB limit is left out whole: row 25 says so, and
# not even its first lines take effect (the printer named there is not used).
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

mkdir -p config/quarlo
{
  echo "printer = out.prn"
  for i in $(seq 1 2000); do echo "# a comment line that only makes the file larger, number $i"; done
} >config/quarlo/quarlo.conf
[ "$(wc -c <config/quarlo/quarlo.conf)" -gt 65536 ] || e2e_fail "the settings file is not over 64 KB"

e2e_start tmux-256color env -u QUARLO_PRINTER XDG_CONFIG_HOME="$PWD/config" "$QUARLO"
e2e_wait_row 25 "quarlo.conf: too large (over 64 KB)"
e2e_leave_start_menu
e2e_keys F1
e2e_wait_text "P  Preferences"
e2e_keys p
e2e_wait_text "(the default destination)"
e2e_assert_row_lacks 13 "out.prn"
