# The screen as tall as the terminal: at 80x24 and at 100x40 typing,
# scrolling at the last text row, a menu and a save; resized from 80x40 to
# 80x24 and back while editing and inside a menu, the cursor's line stays on
# the screen and no key is lost; QUARLO_ROWS=25 keeps the DOS screen.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

STATUS=$E2E_STATUS

# ---- 80x24 and 100x40: the last row is the status line, the rows above
# show the letter; Enter on the last text row scrolls; the menu opens on
# top; the saved file holds what was typed.
for size in 80x24 100x40; do
  columns=${size%x*} rows=${size#*x}
  text=$((rows - 1))
  E2E_COLUMNS=$columns E2E_ROWS=$rows e2e_start tmux-256color "$QUARLO"
  e2e_leave_start_menu
  e2e_wait_row "$rows" "${STATUS}1  (1-$text)"
  e2e_text "first line"
  for _ in $(seq 2 "$text"); do e2e_keys Enter; done
  e2e_wait_row "$rows" "${STATUS}$text  (1-$text)"
  e2e_wait_cursor "$text" 1
  e2e_keys Enter
  e2e_wait_row "$rows" "${STATUS}$((text + 1))  (2-$((text + 1)))"
  e2e_wait_cursor "$text" 1
  e2e_text "last line"
  e2e_wait_row_columns "$text" 1 "last line"
  e2e_assert_equal "$(e2e_screen | cut -c81- | tr -d ' \n')" "" "columns right of the screen at $size"
  e2e_keys PPage
  e2e_wait_row 1 "first line"
  e2e_save_letter "SIZE.LTR"
  e2e_keys Escape
  e2e_wait_edit_loop
  e2e_assert_equal "$(tr -d '\r' <SIZE.LTR | sed -n "1p;$((text + 1))p")" "first line
last line" "lines of SIZE.LTR at $size"
done

# ---- 80x40 -> 80x24 -> 80x40 while editing: the cursor's line (38) stays
# on the screen, the top line moving as little as it must, and the keys
# typed between the resizes all arrive.
E2E_COLUMNS=80 E2E_ROWS=40 e2e_start tmux-256color "$QUARLO"
e2e_leave_start_menu
for _ in $(seq 1 37); do e2e_keys Down; done
e2e_text "line 38"
e2e_wait_row 40 "${STATUS}38  (1-39)"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 24
e2e_wait_row 24 "${STATUS}38  (16-38)"
e2e_wait_cursor 23 8
e2e_text " shorter"
e2e_wait_row_columns 23 1 "line 38 shorter"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 40
e2e_wait_row 40 "${STATUS}38  (16-54)"
e2e_wait_row_columns 23 1 "line 38 shorter"
e2e_text " again"
e2e_wait_row_columns 23 1 "line 38 shorter again"

# ---- The same inside a menu: the pull-down stays, the status line goes
# to the last row, and Esc goes back to the letter at the new size.
e2e_keys F8
e2e_wait_row 1 "$E2E_MENU_BAR"
before=$(e2e_screen | sed -n '1,16p')
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 24
e2e_wait_row 24 "(16-38)"
e2e_assert_equal "$(e2e_screen | sed -n '1,16p')" "$before" "the menu after shrinking"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 40
e2e_wait_row 40 "(16-54)"
e2e_assert_equal "$(e2e_screen | sed -n '1,16p')" "$before" "the menu after growing"
e2e_keys Escape
e2e_wait_edit_loop
e2e_wait_row_columns 23 1 "line 38 shorter again"
e2e_wait_cursor 23 22

# ---- QUARLO_ROWS=25 in a taller terminal: the DOS screen, the rows below
# blank.
E2E_COLUMNS=80 E2E_ROWS=30 e2e_start tmux-256color env QUARLO_ROWS=25 "$QUARLO"
e2e_wait_row 1 "$E2E_MENU_BAR"
e2e_keys Escape
e2e_wait_row 25 "${STATUS}1  (1-24)"
e2e_wait_cursor 1 1
e2e_assert_equal "$(e2e_screen | sed -n '26,30p' | tr -d ' \n')" "" "rows below a 25-row screen"

echo "the screen follows the terminal's size"
