#!/usr/bin/env bash
# What a user sees at a real terminal: astrotab in tmux panes (80x25; 100x40;
# 60x20 for the size warning; TERM=dumb), under bash and dash, keys sent with
# send-keys, the screen read back with capture-pane. Every wait polls the
# pane for the text it expects, with a time bound; nothing sleeps for a fixed
# time.
#
# Usage: tests/terminal/run_tmux_tests.sh BUILD_DIR
#   BUILD_DIR holds the astrotab binary. Exit status 0 when every check
#   passes (or when tmux is not installed: then the tests are skipped), 1
#   otherwise.

set -u

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIPPED: tmux is not installed (Debian package tmux); no real-terminal test was run."
  exit 0
fi
if [ $# -ne 1 ] || [ ! -x "$1/astrotab" ]; then
  echo "usage: $0 BUILD_DIR (the directory that holds astrotab)" >&2
  exit 2
fi
binary=$(cd "$1" && pwd)/astrotab

# Our own server, even when run from inside tmux.
unset TMUX
# tmux keeps UTF-8 only under a UTF-8 locale.
if locale -a 2>/dev/null | grep -qix 'c\.utf-\?8'; then export LC_ALL=C.UTF-8; fi

socket="astrotab-test-$$-$RANDOM"
work=$(mktemp -d "${TMPDIR:-/tmp}/astrotab-tmux-XXXXXX")
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# A pane waits at most this long for the text it expects.
readonly kTimeBound=${ASTRO_TMUX_TIME_BOUND:-20}
# The program's own texts, as the screen shows them.
readonly kMenuTop='          ╔════╤═════════════════════╦════╤═════════════════════╗'
readonly kMenuLast='          ╚════╧═════════════════════╩════╧═════════════════════╝'
readonly kMenuQuit='║ F9 │ Change Catalog      ║ F10│ Quit                ║'
readonly kTitleYear='║ Astrotabulator for the year 1990 ║'
readonly kPause='Pause - Please enter a blank line (to continue) or a DOS command.'
readonly kStatusBox='│    not found in this directory!    │'
readonly kEnd='║ End of Astrotabulator ║'

failures=0
pane=""

t() { tmux -L "$socket" -f /dev/null "$@"; }

# The visible rows of the pane, and everything it holds (scrollback first,
# rows the terminal wrapped joined again, trailing blanks dropped).
screen() { t capture-pane -p -t "$pane"; }
history() { t capture-pane -p -J -S - -t "$pane" | sed 's/ *$//'; }

fail() {
  echo "FAILED [$scenario]: $*"
  echo "----- the pane:"
  screen
  echo "-----"
  failures=$((failures + 1))
  return 1
}

# Waits until the pane's history holds `text` at least `count` times.
wait_count() {
  local text=$1 count=${2:-1} deadline=$((SECONDS + kTimeBound))
  while [ "$(history | grep -cF -- "$text")" -lt "$count" ]; do
    if [ $SECONDS -ge $deadline ]; then
      fail "waited ${kTimeBound} s for $count times: $text"
      return 1
    fi
    sleep 0.05
  done
}
wait_for() { wait_count "$1" 1; }

# Waits for a line that is exactly `line`, `count` times.
wait_line() {
  local line=$1 count=${2:-1} deadline=$((SECONDS + kTimeBound))
  while [ "$(history | grep -cxF -- "$line")" -lt "$count" ]; do
    if [ $SECONDS -ge $deadline ]; then
      fail "waited ${kTimeBound} s for the line: $line"
      return 1
    fi
    sleep 0.05
  done
}

# Waits until the shell's prompt is the last line of the pane.
wait_prompt() {
  local deadline=$((SECONDS + kTimeBound))
  until [ "$(screen | awk 'NF { last = $0 } END { print last }')" = '$' ]; do
    if [ $SECONDS -ge $deadline ]; then
      fail "waited ${kTimeBound} s for the shell's prompt"
      return 1
    fi
    sleep 0.05
  done
}

menus() { history | grep -cxF -- "$kMenuLast"; }
# Waits for the menu to be drawn once more than `before` times.
wait_menu() { wait_line "$kMenuLast" $(($1 + 1)); }

expect_on_screen() {
  screen | grep -qF -- "$1" || fail "not on the screen: $1"
}

cursor_visible() { t display-message -p -t "$pane" '#{cursor_flag}'; }

# Runs a shell command in the pane and waits for it to finish.
shell_step=0
run_shell() {
  shell_step=$((shell_step + 1))
  t send-keys -t "$pane" -l "$1; echo \"==\"$shell_step"
  t send-keys -t "$pane" Enter
  wait_line "==$shell_step"
}

# A new pane of the given size with a plain interactive shell (job control
# for Ctrl+Z and fg), in the working directory. bash puts its own terminal
# modes back when a job stops; dash does not, so under dash only the
# program itself can give the shell its modes back.
start_pane() {
  local name=$1 width=$2 height=$3 term=${4:-screen} shell=${5:-bash}
  local command="bash --norc --noprofile -i"
  if [ "$shell" = dash ] && command -v dash >/dev/null 2>&1; then command="dash -i"; fi
  t new-session -d -s "$name" -x "$width" -y "$height" -c "$work" \
    "env -i PATH=/usr/bin:/bin HOME='$work' TERM='$term' PS1='$ ' $command" ||
    fail "tmux could not start the pane" || return 1
  pane="$name"
  local size
  size=$(t display-message -p -t "$pane" '#{pane_width}x#{pane_height}')
  [ "$size" = "${width}x${height}" ] || fail "the pane is $size, not ${width}x${height}" || return 1
  wait_prompt
}

start_program() {
  local before
  before=$(menus)
  t send-keys -t "$pane" -l "$binary${1:+ $1}"
  t send-keys -t "$pane" Enter
  wait_menu "$before" && wait_for "$kStatusBox"
}

# The rows from the last menu drawn before this one up to this one: the
# lines the user was shown. Each must be on the screen or in the scrollback,
# so the section of the history before the current menu must contain them.
section_before_menu() {
  history | awk -v last="$kMenuLast" '
    { lines[NR] = $0 }
    $0 == last { menus[++n] = NR }
    END { from = (n >= 2 ? menus[n - 1] + 1 : 1); for (i = from; i <= menus[n]; i++) print lines[i] }'
}

expect_in_section() {
  section_before_menu | grep -qF -- "$1" || fail "lost before the menu: $1"
}

# The lines given stand in this order, one after another (other lines may
# come between), in what was written before the current menu.
expect_in_order() {
  section_before_menu | awk -v wanted="$(printf '%s\n' "$@")" '
    BEGIN { n = split(wanted, w, "\n"); k = 1 }
    k <= n && index($0, w[k]) { k++ }
    END { if (k <= n) { print w[k]; exit 1 } }' >/dev/null ||
    fail "not in order before the menu: $(printf '[%s] ' "$@")"
}

# The menu sits on the last eleven rows, under everything else.
expect_menu_at_bottom() {
  local rows
  rows=$(t display-message -p -t "$pane" '#{pane_height}')
  local top=$((rows - 11 + 1))
  [ "$(screen | sed -n "${top}p")" = "$kMenuTop" ] || fail "the menu does not start on row $top"
  [ "$(screen | sed -n "${rows}p")" = "$kMenuLast" ] || fail "the menu does not end on the last row"
}

# ---------------------------------------------------------------- scenarios

# F3, apparent places (F1), MARS: waits for the pause after the table, the
# COUNT-th pause of the session (1 unless given).
ask_mars_places() {
  t send-keys -t "$pane" F3
  wait_for "Leave Position calculation" || return
  t send-keys -t "$pane" F1
  wait_for "Enter object name:" || return
  t send-keys -t "$pane" -l MARS
  t send-keys -t "$pane" Enter
  wait_count "$kPause" "${1:-1}"
}

# F3 apparent places of MARS with the defaults: after the pause the whole
# table stands above the menu; Ctrl+Z gives the shell its modes back, fg
# brings the keys back (F5 works); F10 leaves the modes as they were.
scenario_table_stop_and_quit() {
  start_pane table 80 25 || return
  run_shell "stty -a > before.txt" || return
  start_program || return
  local n
  n=$(menus)
  ask_mars_places || return
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_menu_at_bottom
  expect_mars_table
  # The title box and the menu take 18 of the 25 rows: the headings and the
  # five lines of the defaults (900101.0, one day, five lines) are on the
  # screen above them; the table's title is directly above, in the scrollback.
  local day
  for day in 1 2 3 4 5; do
    expect_on_screen "244789$((day + 1)).50000  1990 Jan  $day  0 00 00"
  done
  expect_on_screen "Julian Date   Year Mon Da  h  m  s    h  m  s        °  '  \"        AU"
  expect_on_screen "$kPause"
  expect_on_screen "$kTitleYear"
  [ "$(cursor_visible)" = 0 ] || fail "the cursor is shown at the menu"

  # Ctrl+Z at the menu: the shell's modes while stopped.
  t send-keys -t "$pane" C-z
  wait_for "Stopped" || return
  wait_prompt || return
  run_shell "stty -a > stopped.txt" || return
  cmp -s "$work/before.txt" "$work/stopped.txt" || fail "stopped, the terminal is not in the shell's modes"
  [ "$(cursor_visible)" = 1 ] || fail "the cursor is hidden at the shell"
  n=$(menus)
  t send-keys -t "$pane" -l fg
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_menu_at_bottom
  [ "$(cursor_visible)" = 0 ] || fail "after fg the cursor is shown at the menu"
  # The keys work again: F5 gives its table at once.
  n=$(menus)
  t send-keys -t "$pane" F5
  wait_for "* * Sidereal Times for Longitude W  90 00.0 * *" || return
  wait_count "$kPause" 2 || return
  history | grep -qF '^[O' && fail "a function key was echoed as text"
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_in_order "* * Sidereal Times for Longitude W  90 00.0 * *" "Greenwich Sidereal Times  Local Apparent" \
    "Date              Time       Apparent      Mean        Sidereal Time" \
    "Julian Date   Year Mon Da  h  m  s   h  m  s       h  m  s        h  m  s" \
    "2447892.50000  1990 Jan  1  0 00 00" "2447893.50000  1990 Jan  2  0 00 00" \
    "2447894.50000  1990 Jan  3  0 00 00" "2447895.50000  1990 Jan  4  0 00 00" \
    "2447896.50000  1990 Jan  5  0 00 00" "$kPause" "$kTitleYear" "$kMenuTop"

  t send-keys -t "$pane" F10
  wait_for "$kEnd" || return
  wait_prompt || return
  run_shell "echo status=\$? ; stty -a > after.txt" || return
  history | grep -qx "status=0" || fail "the exit status is not 0"
  cmp -s "$work/before.txt" "$work/after.txt" || fail "after F10 stty -a differs from before the start"
}

# The positions table of MARS with the defaults, then the title box and the
# menu, in what was written before the menu.
expect_mars_table() {
  expect_in_order "Enter object name: MARS" "Apparent Places of MARS" \
    "Date              Time        RA              Dec         Dist" \
    "Julian Date   Year Mon Da  h  m  s    h  m  s        °  '  \"        AU" \
    "2447892.50000  1990 Jan  1  0 00 00" "2447893.50000  1990 Jan  2  0 00 00" \
    "2447894.50000  1990 Jan  3  0 00 00" "2447895.50000  1990 Jan  4  0 00 00" \
    "2447896.50000  1990 Jan  5  0 00 00" "$kPause" "$kTitleYear" "$kMenuTop" "$kMenuQuit"
}

# In a taller pane the whole table is on the screen with the title box and
# the menu.
scenario_tall_pane() {
  start_pane tall 100 40 || return
  start_program || return
  local n
  n=$(menus)
  ask_mars_places || return
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_menu_at_bottom
  expect_mars_table
  expect_on_screen "Enter object name: MARS"
  expect_on_screen "Apparent Places of MARS"
  expect_on_screen "Date              Time        RA              Dec         Dist"
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# Ctrl+Z at a prompt: after fg the prompt and the text typed so far are
# there again, the cursor after them, and typing goes on.
scenario_stop_at_a_prompt() {
  start_pane prompt 80 25 screen dash || return
  run_shell "stty -a > before-prompt.txt" || return
  start_program || return
  t send-keys -t "$pane" F3
  wait_for "Leave Position calculation" || return
  # Stopped in the choice box: after fg the box is there again and answers.
  t send-keys -t "$pane" C-z
  wait_for "Stopped" || return
  wait_prompt || return
  t send-keys -t "$pane" -l fg
  t send-keys -t "$pane" Enter
  wait_count "Leave Position calculation" 2 || return
  t send-keys -t "$pane" F1
  wait_for "Enter object name:" || return
  t send-keys -t "$pane" -l MA
  wait_for "Enter object name: MA" || return
  t send-keys -t "$pane" C-z
  wait_count "Stopped" 2 || return
  wait_prompt || return
  run_shell "stty -a > stopped-prompt.txt" || return
  cmp -s "$work/before-prompt.txt" "$work/stopped-prompt.txt" || fail "stopped, the terminal is not in the shell's modes"
  t send-keys -t "$pane" -l fg
  t send-keys -t "$pane" Enter
  wait_count "Enter object name: MA" 2 || return
  [ "$(cursor_visible)" = 1 ] || fail "after fg the cursor is hidden at the prompt"
  local x typed="Enter object name: MA"
  x=$(t display-message -p -t "$pane" '#{cursor_x}')
  [ "$x" = "${#typed}" ] || fail "after fg the cursor is in column $x"
  t send-keys -t "$pane" -l RS
  t send-keys -t "$pane" Enter
  wait_for "Apparent Places of MARS" || return
  wait_count "$kPause" || return
  local n
  n=$(menus)
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  t send-keys -t "$pane" F10
  wait_for "$kEnd" || return
  wait_prompt || return
  run_shell "stty -a > after-prompt.txt" || return
  cmp -s "$work/before-prompt.txt" "$work/after-prompt.txt" || fail "after F10 stty -a differs from before the start"
}

# Ctrl+C at a prompt ends the program with the terminal as it was: the
# shell echoes and edits its lines again.
scenario_interrupt_at_a_prompt() {
  start_pane interrupt 80 25 screen dash || return
  run_shell "stty -a > before.txt" || return
  start_program || return
  t send-keys -t "$pane" F2
  wait_for "Enter name of output file:" || return
  t send-keys -t "$pane" C-c
  wait_prompt || return
  run_shell "stty -a > after.txt" || return
  cmp -s "$work/before.txt" "$work/after.txt" || fail "after Ctrl+C stty -a differs from before the start"
  [ "$(cursor_visible)" = 1 ] || fail "after Ctrl+C the cursor is hidden"
}

# Everything written since the last menu stays readable: a command typed at
# the pause and its output, the F9 error box, the F1 dialog; the cursor is
# hidden again at the menu after the command.
scenario_nothing_overwritten() {
  start_pane keep 80 25 || return
  start_program || return
  local n
  n=$(menus)
  t send-keys -t "$pane" F2
  wait_for "Enter name of output file:" || return
  t send-keys -t "$pane" -l kept.txt
  t send-keys -t "$pane" Enter
  wait_count "$kPause" || return
  t send-keys -t "$pane" -l "echo from-the-pause"
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_in_section "Output file kept.txt created."
  expect_in_section "$kPause echo from-the-pause"
  section_before_menu | grep -qx "from-the-pause" || fail "the command's output was overwritten"
  expect_on_screen "from-the-pause"
  [ "$(cursor_visible)" = 0 ] || fail "after a command at the pause the cursor is shown at the menu"

  n=$(menus)
  t send-keys -t "$pane" F9
  wait_for "Enter catalog number or file name of catalog:" || return
  t send-keys -t "$pane" -l 3
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_in_section "Error opening catalog file: RADIO1.CAT"
  expect_on_screen "Error opening catalog file: RADIO1.CAT"

  n=$(menus)
  t send-keys -t "$pane" F1
  wait_for "Press F key to modify:" || return
  t send-keys -t "$pane" F7
  wait_menu "$n" || return
  expect_in_section "║ F6 Time Zone          │     -6         ║"
  expect_in_section "║ F7 Accept values      │                ║"
  expect_on_screen "╚═══════════════════════╧════════════════╝"
  expect_on_screen "$kTitleYear"

  # Alt+F1 draws the title box and the menu again, both to be seen.
  n=$(menus)
  t send-keys -t "$pane" M-F1
  wait_menu "$n" || return
  expect_menu_at_bottom
  [ "$(screen | sed -n 12p)" = "                      $kTitleYear" ] || fail "Alt+F1: the title box is not right above the menu"

  # Typed past the right margin the line goes on at the start of the next
  # row; erased back over the margin, nothing of it is left standing.
  n=$(menus)
  t send-keys -t "$pane" F5
  wait_count "$kPause" 2 || return
  t send-keys -t "$pane" -l "echo $(printf 'a%.0s' $(seq 1 80))"
  wait_for "$kPause echo $(printf 'a%.0s' $(seq 1 80))" || return
  t send-keys -t "$pane" -N 70 BSpace
  t send-keys -t "$pane" -l "bcd"
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  section_before_menu | grep -qxF "$kPause echo aaaaaaaaaabcd" || fail "the erased line is not as typed"
  section_before_menu | grep -qxF "aaaaaaaaaabcd" || fail "the command typed over the margin did not run"

  # A line longer than a command may be is refused, not cut and run.
  n=$(menus)
  t send-keys -t "$pane" F2
  wait_for "No more data will be added until file is re - opened." || return
  t send-keys -t "$pane" -l "echo $(printf 'x%.0s' $(seq 1 130))"
  t send-keys -t "$pane" Enter
  wait_for "A command may have at most 128 characters; this one was not run." || return
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  history | grep -qx 'x\{130\}' && fail "the long line was run"

  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# An output file on a full disk: one message, the file closed, the
# program goes on (F2 asks for a name again). The disk is full as the
# program sees it: the file is already larger than any file it may write.
scenario_full_device() {
  printf '%4096s\n' '' > "$work/full.txt"
  start_pane full 80 25 || return
  t send-keys -t "$pane" -l "trap '' XFSZ; ulimit -f 1"
  t send-keys -t "$pane" Enter
  start_program || return
  t send-keys -t "$pane" F2
  wait_for "Enter name of output file:" || return
  t send-keys -t "$pane" -l full.txt
  t send-keys -t "$pane" Enter
  wait_count "$kPause" || return
  t send-keys -t "$pane" Enter
  ask_mars_places 2 || return
  local messages
  messages=$(history | grep -c "full.txt could not be written")
  [ "$messages" = 1 ] || fail "$messages messages about the write error, not one"
  expect_on_screen "2447896.50000  1990 Jan  5  0 00 00"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F2
  wait_count "Enter name of output file:" 2 || fail "after the write error the file still counts as open"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# A pane of 60x20: one line says the boxes do not fit, and the program goes
# on as usual.
scenario_small_screen() {
  start_pane small 60 20 || return
  start_program || return
  expect_in_section "The screen is too small for the boxes (80 x 25 needed)."
  [ "$(history | grep -c 'The screen is too small')" = 1 ] || fail "the size warning is not written once"
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# TERM=dumb: not one escape sequence reaches the terminal; the records
# scroll as in a script, without stopping at a screenful.
scenario_dumb_terminal() {
  start_pane dumb 80 25 dumb || return
  t pipe-pane -t "$pane" -o "cat > '$work/dumb.bytes'"
  t send-keys -t "$pane" -l "$binary"
  t send-keys -t "$pane" Enter
  wait_for "$kStatusBox" || return
  ask_mars_places || return
  t send-keys -t "$pane" Enter
  # A table longer than the screen scrolls on without stopping.
  t send-keys -t "$pane" F7
  wait_for "Enter object name:" || return
  t send-keys -t "$pane" -l ALL
  t send-keys -t "$pane" Enter
  wait_count "$kPause" 2 || return
  history | grep -qF -- "-- more --" && fail "TERM=dumb stopped at a screenful"
  [ "$(history | grep -c "Object       GHA")" = 1 ] || fail "TERM=dumb got the headings again"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F10
  wait_for "$kEnd" || return
  wait_prompt || return
  t pipe-pane -t "$pane"
  # What the program wrote lies between the line that started it and the
  # shell's next prompt; bash itself may write escapes around its prompt.
  local written
  written=$(LC_ALL=C awk -v start="$binary" 'index($0, start) { on = 1; next } on && /End of Astrotabulator/ { print; exit } on { print }' "$work/dumb.bytes")
  [ -n "$written" ] || fail "nothing of the program in the captured bytes"
  if printf '%s' "$written" | LC_ALL=C grep -q $'\x1b'; then fail "escape sequences were written for TERM=dumb"; fi
  history | grep -qF "2447896.50000  1990 Jan  5  0 00 00" || fail "the table is not in the scrollback"
}

# Waits until row `row` of the screen is exactly `text` (a row of the
# pager: the screen is not in the history while the program waits).
wait_row() {
  local row=$1 text=$2 deadline=$((SECONDS + kTimeBound))
  until [ "$(screen | sed -n "${row}p" | sed 's/ *$//')" = "$text" ]; do
    if [ $SECONDS -ge $deadline ]; then
      fail "waited ${kTimeBound} s for row $row to be: $text"
      return 1
    fi
    sleep 0.05
  done
}

readonly kMore='-- more --  (Enter or Space: next page, Q: the rest without stopping)'
last_row() { screen | sed -n "$(t display-message -p -t "$pane" '#{pane_height}')p" | sed 's/ *$//'; }

# A function key at the pause ends it and runs its command: F1 opens the
# dialog, and a date typed then never reaches /bin/sh.
scenario_function_key_at_the_pause() {
  start_pane fkey 80 25 || return
  start_program || return
  local n
  ask_mars_places || return
  n=$(menus)
  t send-keys -t "$pane" F1
  wait_for "Press F key to modify:" || return
  wait_menu $((n - 1)) || return
  t send-keys -t "$pane" -l "900619.0"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F7
  wait_menu "$n" || return
  history | grep -qF -e "/bin/sh" -e "900619" && fail "the typed date reached /bin/sh"
  # The pause, the menu after it, then the dialog, then the menu again.
  history | awk -v wanted="$(printf '%s\n' "$kPause" "$kMenuLast" "* * Initial Values * *" \
      "║ F7 Accept values      │                ║" "$kMenuLast")" '
    BEGIN { n = split(wanted, w, "\n"); k = 1 }
    k <= n && index($0, w[k]) { k++ }
    END { exit k <= n }' || fail "F1 at the pause did not open the dialog after the menu"
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# F7 ALL is longer than the screen: it stops after a screenful with
# "-- more --" on the last row, and the column headings stand again at the
# top of the next page. Everything of the table is there, in the order a
# script gets it.
scenario_pages_of_a_long_table() {
  start_pane pages 80 25 || return
  start_program || return
  local n
  n=$(menus)
  t send-keys -t "$pane" F7
  wait_for "Enter object name:" || return
  t send-keys -t "$pane" -l ALL
  t send-keys -t "$pane" Enter
  wait_row 25 "$kMore" || return
  expect_on_screen "Celestial Navigation Data for 1990 Jan  1 at  0 00 00 UT (GMT)"
  expect_on_screen "Object       GHA        Dec         Hc       Zn    │ Refr    SD     PA     Sum"
  history | grep -qF "ARIES" && fail "the table went on past the screenful"
  t send-keys -t "$pane" Enter
  wait_count "$kPause" || return
  [ "$(history | grep -cxF "Object       GHA        Dec         Hc       Zn    │ Refr    SD     PA     Sum")" = 2 ] ||
    fail "the headings are not on the second page"
  history | grep -qF -- "-- more --" && fail "the -- more -- line stayed in the scrollback"
  # The lines of the table as a script gets them (no pages there), all of
  # them and in order.
  local wanted=() line
  while IFS= read -r line; do
    [ -n "$line" ] && wanted+=("$line")
  done < <(printf '\033[18~ALL\n\n' | (cd "$work" && "$binary") | sed 's/ *$//' |
           sed -n '/Celestial Navigation Data/,/ARIES/p')
  [ "${#wanted[@]}" -gt 30 ] || fail "the scripted table has ${#wanted[@]} lines"
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  expect_in_order "${wanted[@]}"
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# The F9 listing of the 3414 radio sources pages too: each page starts with
# the column headings; Q writes the rest without stopping.
scenario_pages_of_the_catalog_listing() {
  cp "$(dirname "$binary")/RADIO1.CAT" "$work/" || { fail "no RADIO1.CAT beside the program"; return; }
  start_pane listing 80 25 || return
  start_program || return
  local n heading="Number   Name 1     Name 2     Name 3      RA (J2000.0)   DEC (J2000.0)"
  n=$(menus)
  t send-keys -t "$pane" F9
  wait_for "Enter catalog number or file name of catalog:" || return
  t send-keys -t "$pane" -l 3
  t send-keys -t "$pane" Enter
  wait_for "Display list of all objects in catalog?" || return
  t send-keys -t "$pane" -l Y
  wait_row 25 "$kMore" || return
  expect_on_screen "Catalog File RADIO1.CAT"
  expect_on_screen "$heading"
  t send-keys -t "$pane" Space
  # The second page: the headings on top, then the next sources.
  wait_row 1 "$heading" || return
  wait_row 25 "$kMore" || return
  [ -z "$(screen | sed -n 2p | tr -d ' ')" ] || fail "no empty line under the headings"
  screen | sed -n 3p | grep -q '^   2[0-9]   J' || fail "the second page does not go on with the sources"
  t send-keys -t "$pane" q
  wait_count "$kPause" || return
  history | grep -q '^ 3414   J2359-31' || fail "the last source is not listed"
  t send-keys -t "$pane" Enter
  wait_menu "$n" || return
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# At the object prompt: Left, Right, Home and Delete edit in the line; Up
# brings back the name typed at the last object prompt.
scenario_line_editing() {
  start_pane editing 80 25 || return
  start_program || return
  t send-keys -t "$pane" F3
  wait_for "Leave Position calculation" || return
  t send-keys -t "$pane" F1
  wait_for "Enter object name:" || return
  t send-keys -t "$pane" -l "MRS"
  t send-keys -t "$pane" Left Left
  t send-keys -t "$pane" -l "A"
  wait_for "Enter object name: MARS" || return
  local x
  x=$(t display-message -p -t "$pane" '#{cursor_x}')
  [ "$x" = 21 ] || fail "the cursor is in column $x, not after MA"
  t send-keys -t "$pane" Home
  t send-keys -t "$pane" -l "X"
  t send-keys -t "$pane" Right DC
  wait_for "Enter object name: XMRS" || return
  t send-keys -t "$pane" Home DC Right
  t send-keys -t "$pane" -l "A"
  t send-keys -t "$pane" End Enter
  wait_for "Apparent Places of MARS" || return
  wait_count "$kPause" || return
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F3
  wait_count "Leave Position calculation" 2 || return
  t send-keys -t "$pane" F1
  wait_count "Enter object name:" 2 || return
  t send-keys -t "$pane" Up
  wait_count "Enter object name: MARS" 2 || return
  t send-keys -t "$pane" Enter
  wait_count "Apparent Places of MARS" 2 || return
  wait_count "$kPause" 2 || return
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# A date typed in full at the F1 prompt: the dialog shows it as typed, the
# title names its year once the menu is drawn again, and the Moon's table
# runs from it across the year's end (2031 into 2032) without a message.
scenario_date_in_full() {
  start_pane datefull 80 25 || return
  start_program || return
  local n
  n=$(menus)
  t send-keys -t "$pane" F1
  wait_for "Press F key to modify:" || return
  t send-keys -t "$pane" F1
  wait_for "Enter starting date [JD or yymmdd.hhmmss]:" || return
  t send-keys -t "$pane" -l "2031-12-31 12:00"
  t send-keys -t "$pane" Enter
  wait_for "║ F1 Date               │2031-12-31 12:00║" || return
  t send-keys -t "$pane" F5
  wait_for "Enter number of lines [nnn]:" || return
  t send-keys -t "$pane" -l "3"
  t send-keys -t "$pane" Enter
  wait_count "Press F key to modify:" 3 || return
  t send-keys -t "$pane" F7
  wait_for "Save these values in EP.DFT? (Y/N)" || return
  t send-keys -t "$pane" -l "n"
  wait_menu "$n" || return
  expect_on_screen "Astrotabulator for the year 2031"
  t send-keys -t "$pane" F3
  wait_for "Leave Position calculation" || return
  t send-keys -t "$pane" F1
  wait_for "Enter object name:" || return
  t send-keys -t "$pane" -l "MOON"
  t send-keys -t "$pane" Enter
  wait_for "$kPause" || return
  expect_on_screen "2463232.00000  2031 Dec 31 12 00 00"
  expect_on_screen "2463234.00000  2032 Jan  2 12 00 00"
  history | grep -qF "allowed date" && fail "the table stopped at the year's end"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F10
  wait_for "$kEnd"
}

# Under a file-size limit (ulimit -f 8: 8 KiB) a large table into the
# output file: the write that goes past the limit fails, one message says
# so, the file is closed, and the program goes on to exit with status 0.
scenario_file_size_limit() {
  start_pane limit 80 25 || return
  run_shell "ulimit -f 8" || return
  start_program || return
  t send-keys -t "$pane" F1
  wait_for "Press F key to modify:" || return
  t send-keys -t "$pane" F5
  wait_for "Enter number of lines" || return
  t send-keys -t "$pane" -l 200
  t send-keys -t "$pane" Enter
  wait_count "Press F key to modify:" 2 || return
  t send-keys -t "$pane" F7
  wait_for "Save these values in EP.DFT? (Y/N)" || return
  t send-keys -t "$pane" -l N
  t send-keys -t "$pane" F2
  wait_for "Enter name of output file:" || return
  t send-keys -t "$pane" -l big.txt
  t send-keys -t "$pane" Enter
  wait_count "$kPause" || return
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F5
  wait_row 25 "$kMore" || return
  t send-keys -t "$pane" q
  wait_count "$kPause" 2 || return
  [ "$(history | grep -c "big.txt could not be written and is closed: File too large.")" = 1 ] ||
    fail "not one message about the file that could not grow"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F2
  wait_count "Enter name of output file:" 2 || fail "after the write error the file still counts as open"
  t send-keys -t "$pane" Enter
  t send-keys -t "$pane" F10
  wait_for "$kEnd" || return
  wait_prompt || return
  run_shell "echo status=\$?" || return
  history | grep -qx "status=0" || fail "the exit status is not 0"
  [ "$(stat -c %s "$work/big.txt")" -le 8192 ] || fail "big.txt grew past the limit"
  [ -s "$work/big.txt" ] || fail "nothing was written into big.txt"
}

# A command as the first argument writes its table at the shell's prompt
# and returns to it: no menu, no escape sequence, the terminal's modes and
# cursor untouched; a mistake is one line and status 2.
scenario_command_line_table() {
  start_pane command 80 25 || return
  run_shell "stty -g > modes.before" || return
  run_shell "$binary horizon JUPITER --from '2027-01-10 18:00' --zone -6 --step 30m --count 4 --lat 40 --lon -90; echo status=\$?" || return
  expect_on_screen "Horizon Coordinates of JUPITER"
  expect_on_screen "2027 Jan 10  19 30 00   -2.515   -2.515   0.0  69.508  - 7 01 45         -47.7"
  history | grep -qx "status=0" || fail "the exit status of the table is not 0"
  [ "$(menus)" = 0 ] || fail "the menu was drawn"
  run_shell "$binary horizon JUPITER --lat 95; echo status=\$?" || return
  history | grep -qx "astrotab: --lat 95: latitude must be between -90 and 90" || fail "no one-line message"
  history | grep -qx "status=2" || fail "the exit status of a mistake is not 2"
  run_shell "stty -g > modes.after; cmp -s modes.before modes.after && echo same modes" || return
  history | grep -qx "same modes" || fail "the terminal's modes changed"
  [ "$(cursor_visible)" = 1 ] || fail "the cursor is hidden"
}

# ---------------------------------------------------------------- main

# A session that lives as long as the test keeps the server up between the
# scenarios (a server without sessions exits, and a new one could race it).
if ! t new-session -d -s keeper "exec sleep 100000"; then
  echo "FAILED: tmux could not start a server" >&2
  exit 1
fi
t set-option -g history-limit 5000

scenarios=(scenario_table_stop_and_quit scenario_tall_pane scenario_stop_at_a_prompt scenario_interrupt_at_a_prompt
           scenario_nothing_overwritten scenario_full_device scenario_small_screen scenario_dumb_terminal
           scenario_function_key_at_the_pause scenario_pages_of_a_long_table scenario_pages_of_the_catalog_listing
           scenario_line_editing scenario_file_size_limit scenario_date_in_full scenario_command_line_table)
for scenario in "${scenarios[@]}"; do
  before=$failures
  "$scenario"
  status=$?
  # A sanitizer build reports on the pane.
  if [ -n "$pane" ] && history | grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:'; then
    fail "a sanitizer reported an error"
    status=1
  fi
  if [ "$failures" -eq "$before" ] && [ "$status" -eq 0 ]; then echo "ok   $scenario"; else echo "FAIL $scenario"; fi
  [ -n "$pane" ] && t kill-session -t "$pane" >/dev/null 2>&1
  pane=""
done

if [ "$failures" -ne 0 ]; then
  echo "$failures real-terminal check(s) failed."
  exit 1
fi
echo "All real-terminal checks passed."
