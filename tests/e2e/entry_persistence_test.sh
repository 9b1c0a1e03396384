#!/usr/bin/env bash
# End to end on the built program ($1) under a private X server: a new draw entered with the
# mouse and saved, the program ended and started again, and the draw found in the entry
# selection window, in the saved file and counted in the Frequency Chart to its date.
set -uo pipefail

bin=${1:?usage: entry_persistence_test.sh PATH_TO_PROGRAM}
entry_select_title="Enter New or Change Old Data - Select Date"
chart_select_title="Frequency Chart - Select Date"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare od
start_session
data_file=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat

# A settled screenshot of the client area.
shot() { settled_shot "$work/$1.png" "638x440+$(client_x 0)+$(client_y 0)" "entry_$1"; }

pixel() {  # shot x y
  convert "$work/$1.png" -crop "1x1+$2+$3" +repage -format '%[pixel:p{0,0}]' info:
}

# Whether an area of a shot holds a pixel of the colour (#RRGGBB).
has_colour() {  # shot geometry colour
  local pixels
  pixels=$(convert "$work/$1.png" -crop "$2" +repage txt:-)
  grep -qi "$3" <<<"$pixels"
}

# Pixels that differ between the same area of two shots.
shots_differ() {  # shot_a shot_b geometry
  area_difference "$work/$1.png" "$work/$2.png" "$3"
}

# The top of each bar of a Frequency Chart shot: the first purple pixel of its column.
bar_tops() {  # shot
  local n
  for n in $(seq 39); do
    local column
    column=$(convert "$work/$1.png" -crop "1x350+$(( 15 * n + 39 ))+10" +repage txt:-)
    awk -F'[ :,]+' '/#7F007F/ { print $2 + 10; found = 1; exit } END { if (!found) print 999 }' \
      <<<"$column"
  done
}

# The date panel and the five numbers of a selection window.
panel=314x110+316+90

open_chart_and_read_bars() {  # shot name
  click_client 204 417  # "Frequency Chart"
  wait_for_title "$chart_select_title"
  shot "$1_select"
  click_client 473 340  # "View Chart" on the newest draw
  wait_for_title "Frequency Chart"
  shot "$1"
  mapfile -t tops < <(bar_tops "$1")
  click_client 518 416  # "Exit"
  wait_for_title "$chart_select_title"
  click_client 473 400  # "Exit"
  wait_for_title "$main_title"
}

# --- first run: the chart before, then a new draw entered and saved ---------------------------
start_program
open_chart_and_read_bars chart_before
tops_before=("${tops[@]}")

# Five numbers neither least nor most drawn, so the chart keeps its scale with one more draw.
chosen=()
for n in $(seq 39); do
  top=${tops_before[n - 1]}
  (( top > 40 && top < 330 )) && chosen+=("$n")
  (( ${#chosen[@]} == 5 )) && break
done
(( ${#chosen[@]} == 5 )) || fail "no five mid-range bars in the chart: ${tops_before[*]}"

click_client 453 382  # "Enter New or Change Old Data"
wait_for_title "$entry_select_title"
shot select_before
click_client 235 330  # "1 Draw Ahead": the next draw
click_client 473 340  # "Enter/Change Data"
wait_for_title "Enter New Data"
shot empty
has_colour empty 252x16+54+114 '#FF0000' || fail "the next draw does not show the red invalid message"
has_colour empty 252x16+54+114 '#0000FF' && fail "the next draw shows a blue message"

for n in "${chosen[@]}"; do
  click_client $(( 41 * ((n - 1) / 7) + 72 )) $(( 39 * ((n - 1) % 7) + 158 ))
done
shot filled
for n in "${chosen[@]}"; do
  mark=$(pixel filled $(( 41 * ((n - 1) / 7) + 60 )) $(( 39 * ((n - 1) % 7) + 159 )))
  [[ $mark == "srgb(255,0,0)" ]] || fail "number $n shows no red mark ($mark)"
done
has_colour filled 252x16+54+114 '#0000FF' || fail "five numbers do not show the blue valid message"
has_colour filled 252x16+54+114 '#FF0000' && fail "five numbers still show the red message"

click_client 492 180  # "Save New Data and Exit"
wait_for_title "$entry_select_title"
shot select_saved
[[ -f $data_file ]] || fail "no history file was written"
size=$(stat -c %s "$data_file")
(( size == 1046 + 5 * 603 )) || fail "the history file is $size bytes, expected $(( 1046 + 5 * 603 ))"
read -r -a last < <(od -An -tu1 -j $(( 1046 + 5 * 602 )) -N 5 "$data_file")
[[ ${last[*]} == "${chosen[*]}" ]] || fail "the file's newest draw is '${last[*]}', expected '${chosen[*]}'"
(( $(shots_differ select_before select_saved "$panel") > 0 )) ||
  fail "the selection panel did not move to the new draw"

click_client 473 400  # "Exit"
wait_for_title "$main_title"
end_program

# --- second run: the saved draw is there --------------------------------------------------------
start_program
sleep 1
shown=$(xdotool search --onlyvisible --name "^${main_title}\$" | wc -l)
(( shown == 1 )) || fail "a message box appeared on a start with a valid saved file"

click_client 453 382
wait_for_title "$entry_select_title"
shot select_restart
(( $(shots_differ select_saved select_restart "$panel") == 0 )) ||
  fail "after the restart the entry selection does not open on the saved draw"
click_client 473 400
wait_for_title "$main_title"

open_chart_and_read_bars chart_after
(( $(shots_differ select_restart chart_after_select "$panel") == 0 )) ||
  fail "the chart's date selection does not open on the saved draw"
for n in $(seq 39); do
  before=${tops_before[n - 1]} after=${tops[n - 1]}
  if [[ " ${chosen[*]} " == *" $n "* ]]; then
    (( after < before )) || fail "the bar of $n did not grow ($before -> $after)"
  else
    (( after == before )) || fail "the bar of $n changed ($before -> $after)"
  fi
done
end_program
echo "PASS"
