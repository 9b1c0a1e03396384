#!/usr/bin/env bash
# End to end on the built programs ($1 the analyzer, $2 lottery-history) under a private X
# server of 1024x768 with a window manager: "Draws > Fairness Test..." opens the fairness report
# whole on the screen, its verdict in its colour at the top once the simulation is done, and
# Escape closes it; lottery-history fairness writes the CSV under its exact header.
set -uo pipefail

bin=${1:?usage: fairness_report_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
history=${2:?usage: fairness_report_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool xprop xwininfo openbox import convert md5sum
start_session 1024x768x24

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start"

# The command first: the CSV's header and its last line.
"$history" fairness --csv --sims 99 --seed 3 >"$work/fairness.csv" 2>"$work/fairness.err" ||
  fail "lottery-history fairness failed: $(cat "$work/fairness.err")"
[[ $(head -n 1 "$work/fairness.csv") == "test,statistic,df,p,method,verdict" ]] ||
  fail "the CSV header is $(head -n 1 "$work/fairness.csv")"
[[ $(wc -l <"$work/fairness.csv") -eq 7 ]] || fail "the CSV has $(wc -l <"$work/fairness.csv") lines"
tail -n 1 "$work/fairness.csv" | grep -Eq '^overall,,,[0-9.e-]+,holm,(fair|differs)$' ||
  fail "the CSV ends with $(tail -n 1 "$work/fairness.csv")"
# What the window's verdict should say, by the same defaults.
"$history" fairness >"$work/fairness.txt" 2>/dev/null || fail "lottery-history fairness failed"
verdict=$(sed -n 3p "$work/fairness.txt")
if [[ $verdict == "Nothing here tells"* ]]; then colour="rgb(20,100,40)"; else colour="rgb(170,30,20)"; fi

start_program
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5
read -r X Y _ _ < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF }
                                             /Absolute upper-left Y/ { y = $NF } END { print x, y }')
xdotool mousemove --sync $(( X + 70 )) $(( Y + menu_height / 2 )) click 1
sleep 0.3
xdotool mousemove --sync $(( X + 110 )) $(( Y + 90 )) click 1  # "Fairness Test..."
dialog=$(wait_for_windows "Fairness Test" | head -n 1)
[[ -n $dialog ]] || fail "Fairness Test... opened no dialog"

# Whole on the 1024x768 screen, frame and all.
read -r fx fy fw fh < <(xwininfo -frame -id "$dialog" | awk '
  /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
(( fx >= 0 && fy >= 0 && fx + fw <= 1024 && fy + fh <= 768 )) ||
  fail "the report lies outside the screen: ${fw}x${fh}+${fx}+${fy}"

# The verdict, in its colour, in the top tenth of the dialog once the report is done.
read -r dx dy dw dh < <(xwininfo -id "$dialog" | awk '
  /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
top=$(( dh / 10 ))
found=0
for _ in $(seq 100); do
  settled_shot "$work/report.png" "${dw}x${dh}+${dx}+${dy}" fairness_report
  found=$(convert "$work/report.png" -crop "${dw}x${top}+0+0" +repage -fuzz 8% -fill black \
            +opaque "$colour" -fill white -opaque "$colour" -format "%[fx:round(mean*w*h)]" info:)
  (( ${found%.*} > 100 )) && break
  sleep 0.2
done
(( ${found%.*} > 100 )) || fail "no verdict in $colour at the top of the report ($found pixels)"

xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "^Fairness Test\$" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Fairness Test\$" >/dev/null 2>&1 && fail "Escape kept the report open"
wait_for_title "$main_title"
end_program
kill "$wm_pid" 2>/dev/null
echo "PASS"
