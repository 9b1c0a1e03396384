#!/usr/bin/env bash
# End to end on the built programs ($1 the analyzer, $2 lottery-history) under a private X
# server: a daily game's history imported with its own dates, the analyzer's Frequency Chart
# selection opening on its newest real date, a draw entered for the next day, and the export
# giving back every date.
set -uo pipefail

bin=${1:?usage: own_dates_import_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
history=${2:?usage: own_dates_import_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
chart_select_title="Frequency Chart - Select Date"
entry_select_title="Enter New or Change Old Data - Select Date"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare date
start_session
data_file=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat

# --- 1,200 daily draws, oldest first, the newest on Tuesday 2020-06-16 ---------------------
count=1200
csv=$work/daily.csv
seq 0 $(( count - 1 )) | sed "s/.*/2017-03-05 +& days/" | date -u -f - +%F |
  dated_draws_csv 11 >"$csv"
[[ $(tail -n 1 "$csv" | cut -d, -f1) == 2020-06-16 ]] || fail "the generated CSV does not end on 2020-06-16"

# Its first draw is no draw of the Tuesday/Friday calendar: another game's history, kept with
# its own dates without being asked, and said in one line; --own-dates gives the same file.
"$history" import --dry-run "$csv" >"$work/auto.log" 2>&1 ||
  { cat "$work/auto.log" >&2; fail "a daily history was refused without --own-dates"; }
[[ $(grep -c "another game's history, so the draws keep their own dates" "$work/auto.log") == 1 ]] ||
  fail "the import does not say once how it dates the draws: $(cat "$work/auto.log")"
[[ -e $data_file ]] && fail "the dry run wrote a history file"

"$history" import --own-dates "$csv" >"$work/import.log" 2>&1 ||
  { cat "$work/import.log" >&2; fail "import --own-dates failed"; }
"$history" check >"$work/check.log" 2>&1 || fail "check refused the imported history"
grep -q "^dates: each draw keeps its own$" "$work/check.log" || fail "check: $(cat "$work/check.log")"
grep -q "^last draw: Tuesday 2020-06-16$" "$work/check.log" || fail "check: $(cat "$work/check.log")"
grep -q "^draw days of the last four weeks: daily$" "$work/check.log" || fail "check: $(cat "$work/check.log")"

env -u QT_QPA_PLATFORM "$history" render chart-select --date 2020-06-16 -o "$work/newest.png" ||
  fail "render failed"
env -u QT_QPA_PLATFORM "$history" render chart-select --date 2020-06-15 -o "$work/previous.png" ||
  fail "render failed"

shot() { settled_shot "$work/$1.png" "638x440+$(client_x 0)+$(client_y 0)" "own_dates_$1"; }
canvas=638x305+0+0  # the calendar, the date panel and its numbers, above the buttons

start_program
click_client 204 417  # "Frequency Chart"
wait_for_title "$chart_select_title"
shot select
(( $(area_difference "$work/select.png" "$work/newest.png" "$canvas") == 0 )) ||
  fail "the chart selection does not open on Tuesday June 16, 2020 with its numbers"
(( $(area_difference "$work/select.png" "$work/previous.png" "$canvas") > 0 )) ||
  fail "June 15 looks the same as June 16: the comparison sees nothing"
# A click on the grid's June 15 (Monday, row 3) moves there.
click_client 80 175
shot clicked
(( $(area_difference "$work/clicked.png" "$work/previous.png" "$canvas") == 0 )) ||
  fail "a click on June 15 in the grid did not move the cursor there"
click_client 473 400  # "Exit"
wait_for_title "$main_title"

# A draw entered for the next draw goes on Wednesday June 17.
click_client 453 382  # "Enter New or Change Old Data"
wait_for_title "$entry_select_title"
click_client 235 330  # "1 Draw Ahead": the next draw
click_client 473 340  # "Enter/Change Data"
wait_for_title "Enter New Data"
for n in 3 9 17 28 39; do
  click_client $(( 41 * ((n - 1) / 7) + 72 )) $(( 39 * ((n - 1) % 7) + 158 ))
done
click_client 492 180  # "Save New Data and Exit"
wait_for_title "$entry_select_title"
click_client 473 400  # "Exit"
wait_for_title "$main_title"
end_program

"$history" export -o "$work/exported.csv" || fail "export failed"
{ cat "$csv"; echo "2020-06-17,3,9,17,28,39"; } | cmp -s - "$work/exported.csv" ||
  fail "the export is not the imported CSV and the entered draw: $(tail -n 2 "$work/exported.csv")"
echo "PASS"
