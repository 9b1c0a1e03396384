#!/usr/bin/env bash
# End to end on the built programs ($1 the analyzer, $2 lottery-history) under a private X
# server with a window manager, as a player does it: a lottery's text download brought in from
# the analyzer's own window (Ctrl+O, the path typed into the file dialog, the preview accepted
# with Enter), the Frequency Chart selection then opening on the download's newest draw and
# date, and the preview of a file with faults keeping "Import" out of reach.
set -uo pipefail

bin=${1:?usage: window_import_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
history=${2:?usage: window_import_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
chart_select_title="Frequency Chart - Select Date"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool xprop xwininfo openbox import convert compare date md5sum
start_session
data_file=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat

# The window manager: focus goes to the window that maps, as on a desktop.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start"
stop_wm() { kill "$wm_pid" 2>/dev/null; }

# --- a lottery's download: 240 daily draws, newest first (Tuesday 2020-06-16), CRLF, the
# numbers in the order drawn, numbered 9480.. ----------------------------------------------
count=240
download=$work/FANTASY5.TXT
seq 0 $(( count - 1 )) | sed "s/.*/2020-06-16 -& days/" | date -u -f - "+%a. %b %-d, %Y" >"$work/days"
{
  printf 'Download Winning Numbers from www.example-lottery.com on 6/17/2020 7:42:59 AM for FANTASY 5\r\n\r\n'
  printf 'Draw #       Draw Date            Number_1    Number_2    Number_3    Number_4    Number_5\r\n'
  printf -- '------  ------------------        --------    --------    --------    --------    --------\r\n\r\n'
  awk -v count="$count" 'BEGIN { seed = 29 }
    {
      split("", taken); line = ""
      for (k = 0; k < 5; ) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        n = int(seed / 256) % 39 + 1
        if (n in taken) continue
        taken[n] = 1; line = line sprintf("          %d", n); k++
      }
      printf "%-6d   %s%s\r\n", 9480 + count - NR, $0, line
    }' "$work/days"
} >"$download"
newest_line=$(sed -n 6p "$download" | tr -d '\r')
[[ $newest_line == "9719     Tue. Jun 16, 2020 "* ]] || fail "the download does not start with draw 9719: $newest_line"
# The newest draw's numbers, ascending, as the history will hold them.
newest_numbers=$(echo "$newest_line" | awk '{ for (i = 6; i <= 10; ++i) print $i }' | sort -n | paste -sd,)

# The same download with two faults: a sixth number on line 8, a date that is none on line 9.
faulty=$work/FAULTY.TXT
sed -e '8s/\r$/          7\r/' -e '9s/, 2020 /, 20x0 /' "$download" >"$faulty"

shot() { settled_shot "$work/$1.png" "638x440+$(client_x 0)+$(client_y 0)" "window_import_$1"; }
# Where a window is on the screen, as X Y WIDTH HEIGHT. xwininfo, not xdotool: under a window
# manager xdotool's position leaves out the frame's title bar.
placed() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                           /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
                           END { print x, y, w, h }'
}
window_shot() {  # name window-id: the window as it is on the screen
  local gx gy gw gh
  read -r gx gy gw gh < <(placed "$2")
  settled_shot "$work/$1.png" "${gw}x${gh}+${gx}+${gy}" "window_import_$1"
}
canvas=638x305+0+0  # the calendar, the date panel and its numbers, above the buttons

# Types `path` into the file dialog titled $1 and opens it; prints the id of the preview.
open_in_file_dialog() {
  local title=$1 path=$2 dialog preview
  dialog=$(wait_for_windows "$title" | head -n 1)
  [[ -n $dialog ]] || fail "no file dialog '$title' after Ctrl+O"
  sleep 0.5
  xdotool type --delay 15 "$path"
  xdotool key Return
  for _ in 1 2 3; do
    preview=$(wait_for_windows "$title - Preview" | head -n 1) && [[ -n $preview ]] && break
    # A completion list still open took the first Enter.
    xdotool key Return
  done
  [[ -n $preview ]] || fail "no preview after the path was typed into the file dialog"
  echo "$preview"
}

start_program
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5
read -r X Y _ _ < <(placed "$wid")

# The menu bar's "Draws" pop-up, for the eye.
xdotool mousemove --sync $(( X + 70 )) $(( Y + menu_height / 2 )) click 1
settled_shot "$work/menu.png" "640x200+$X+$Y" window_import_menu
xdotool key Escape
sleep 0.3

xdotool key ctrl+o
preview=$(open_in_file_dialog "Import Draws" "$download")
window_shot preview "$preview"
[[ -e $data_file ]] && fail "the preview wrote the history before Import"
xdotool key Return
note=$(wait_for_windows "Import Draws" | head -n 1)
[[ -n $note ]] || fail "no note after the import"
xdotool key Return
wait_for_title "$main_title"
[[ -e $data_file ]] || fail "Import wrote no history file"
"$history" check >"$work/check.log" 2>&1 || fail "check refused the imported history: $(cat "$work/check.log")"
grep -q "^dates: each draw keeps its own$" "$work/check.log" || fail "check: $(cat "$work/check.log")"
grep -q "^last draw: Tuesday 2020-06-16$" "$work/check.log" || fail "check: $(cat "$work/check.log")"
"$history" export -o "$work/exported.csv" || fail "export failed"
[[ $(tail -n 1 "$work/exported.csv") == "2020-06-16,$newest_numbers" ]] ||
  fail "the newest draw is $(tail -n 1 "$work/exported.csv"), not 2020-06-16,$newest_numbers"

env -u QT_QPA_PLATFORM "$history" render chart-select --date 2020-06-16 -o "$work/newest.png" ||
  fail "render failed"
env -u QT_QPA_PLATFORM "$history" render chart-select --date 2020-06-15 -o "$work/previous.png" ||
  fail "render failed"

# Without a restart the chart selection opens on the download's newest draw.
click_client 204 417  # "Frequency Chart"
wait_for_title "$chart_select_title"
shot select
(( $(area_difference "$work/select.png" "$work/newest.png" "$canvas") == 0 )) ||
  fail "the chart selection does not open on Tuesday June 16, 2020 with its numbers"
(( $(area_difference "$work/select.png" "$work/previous.png" "$canvas") > 0 )) ||
  fail "June 15 looks the same as June 16: the comparison sees nothing"
# The main window's keys are its own: over another window Ctrl+O opens nothing.
xdotool key ctrl+o
sleep 1
xdotool search --onlyvisible --name "^Import Draws\$" >/dev/null 2>&1 &&
  fail "Ctrl+O opened the import over the chart selection"
click_client 473 400  # "Exit"
wait_for_title "$main_title"

# The fairness test of the imported history, from the same pop-up.
xdotool mousemove --sync $(( X + 70 )) $(( Y + menu_height / 2 )) click 1
sleep 0.3
xdotool mousemove --sync $(( X + 110 )) $(( Y + 90 )) click 1  # "Fairness Test..."
fairness=$(wait_for_windows "Fairness Test" | head -n 1)
[[ -n $fairness ]] || fail "Fairness Test... opened no dialog"
window_shot fairness "$fairness"
xdotool key Return
wait_for_title "$main_title"

# A file with faults: its preview lists them, and Enter does not import it.
before=$(md5sum <"$data_file")
xdotool key ctrl+o
preview=$(open_in_file_dialog "Import Draws" "$faulty")
window_shot faulty_preview "$preview"
xdotool key Return
sleep 1
xdotool search --onlyvisible --name "^Import Draws - Preview\$" >/dev/null 2>&1 ||
  fail "Enter closed the preview of a file with faults"
[[ $(md5sum <"$data_file") == "$before" ]] || fail "the history changed on a file with faults"
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^Import Draws - Preview\$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Import Draws - Preview\$" >/dev/null 2>&1 &&
  fail "Escape did not close the preview"
[[ $(md5sum <"$data_file") == "$before" ]] || fail "the history changed on Cancel"
wait_for_title "$main_title"
end_program
stop_wm
echo "PASS"
