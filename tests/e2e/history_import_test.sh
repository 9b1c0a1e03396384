#!/usr/bin/env bash
# End to end on the built programs ($1 the analyzer, $2 lottery-history) under a private X
# server: a generated 700-draw CSV imported, the analyzer's Frequency Chart selection opening
# on the 700th draw with its numbers, an import refused while the analyzer runs, the export
# giving back the CSV, the analyzer saying so when started while an import holds the history,
# outputs into devices and /dev/stdout, and standard output on a full disk an error.
set -uo pipefail

bin=${1:?usage: history_import_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
history=${2:?usage: history_import_test.sh PATH_TO_ANALYZER PATH_TO_LOTTERY_HISTORY}
chart_select_title="Frequency Chart - Select Date"
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare date
start_session
data_file=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat

# --- a 700-draw CSV in the export format: Tuesdays and Fridays from Friday 1991-05-24 -------
csv=$work/draws.csv
for i in $(seq 0 699); do echo "1991-05-24 +$(( 7 * (i / 2) + 4 * (i % 2) )) days"; done |
  date -u -f - +%F | dated_draws_csv 7 >"$csv"
last_date=$(tail -n 1 "$csv" | cut -d, -f1)

"$history" import "$csv" >"$work/import.log" 2>&1 || { cat "$work/import.log" >&2; fail "import failed"; }
[[ -f $data_file ]] || fail "import wrote no history file"
size=$(stat -c %s "$data_file")
(( size == 1046 + 5 * 700 )) || fail "the history file is $size bytes, expected $(( 1046 + 5 * 700 ))"

# The selection window as it must look on the 700th draw, painted offscreen by itself.
env -u QT_QPA_PLATFORM "$history" render chart-select --date "$last_date" -o "$work/expected.png" ||
  fail "render failed"
env -u QT_QPA_PLATFORM "$history" render chart-select \
  --date "$(tail -n 2 "$csv" | head -n 1 | cut -d, -f1)" -o "$work/previous.png" || fail "render failed"
[[ -n ${LK_E2E_SHOTS:-} ]] && cp "$work/expected.png" "$LK_E2E_SHOTS/history_expected.png"

# A settled screenshot of the client area.
shot() { settled_shot "$work/$1.png" "638x440+$(client_x 0)+$(client_y 0)" "history_$1"; }


start_program
click_client 204 417  # "Frequency Chart"
wait_for_title "$chart_select_title"
shot select
# The canvas above the buttons (whose focus marks depend on the mouse): the calendar, the
# date panel and its five numbers.
canvas=638x305+0+0
(( $(area_difference "$work/select.png" "$work/expected.png" "$canvas") == 0 )) ||
  fail "the chart selection does not open on the 700th draw ($last_date) with its numbers"
(( $(area_difference "$work/select.png" "$work/previous.png" "$canvas") > 0 )) ||
  fail "the 699th draw looks the same as the 700th: the comparison sees nothing"

# While the analyzer runs, an import must be refused and change nothing.
before=$(md5sum <"$data_file")
"$history" import "$csv" >"$work/refused.log" 2>&1
rc=$?
(( rc == 1 )) || fail "an import while the analyzer runs ended with $rc, expected 1"
grep -q "The Lottery Analyzer is running: close it first" "$work/refused.log" ||
  fail "the refusal does not say the analyzer is running: $(cat "$work/refused.log")"
[[ $(md5sum <"$data_file") == "$before" ]] || fail "the refused import changed the history file"

click_client 473 400  # "Exit"
wait_for_title "$main_title"
end_program

"$history" export -o "$work/exported.csv" || fail "export failed"
cmp -s "$csv" "$work/exported.csv" || fail "the export differs from the imported CSV"

# --- the analyzer started while an import holds the history: it says so ------------------------
mkfifo "$work/csv-pipe"
"$history" import "$work/csv-pipe" >"$work/held.log" 2>&1 &  # holds the lock, waits for its CSV
import_pid=$!
for _ in $(seq 50); do
  [[ -s $data_file.lock ]] && break
  sleep 0.1
done
"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
box=$(wait_for_windows "$main_title" | head -n 1)
[[ -n $box ]] || fail "the analyzer started during an import showed nothing"
eval "$(xdotool getwindowgeometry --shell "$box")"
(( WIDTH != 638 )) || fail "the analyzer opened its main window while an import held the history"
[[ -n ${LK_E2E_SHOTS:-} ]] && import -window root "$LK_E2E_SHOTS/history_held_by_import.png"
xdotool windowfocus "$box" 2>/dev/null
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the analyzer did not end after its message"
wait "$app_pid"
rc=$?
app_pid=""
(( rc == 1 )) || fail "the analyzer refused by an import ended with $rc, expected 1"
cat "$csv" >"$work/csv-pipe"
wait "$import_pid" || fail "the import holding the lock failed: $(cat "$work/held.log")"

# --- outputs that are not regular files are written into, never replaced -----------------------
"$history" export -o /dev/stdout >"$work/through-stdout.csv" || fail "export -o /dev/stdout failed"
cmp -s "$csv" "$work/through-stdout.csv" || fail "export -o /dev/stdout wrote something else"
[[ $("$history" render main -o /dev/stdout | head -c 4 | od -An -c | tr -d ' ') == '211PNG' ]] ||
  fail "render -o /dev/stdout gave no PNG"
if (( EUID == 0 )); then
  mknod "$work/mynull" c 1 3
  "$history" render main -o "$work/mynull" || fail "render -o a null device failed"
  [[ -c $work/mynull ]] || fail "render -o replaced the device node"
fi
# Root writes to a full device of its own, so that a faulty build replaces none of the system's.
full=/dev/full
(( EUID == 0 )) && mknod "$work/full" c 1 7 && full=$work/full
"$history" render main -o "$full" 2>"$work/full.log" && fail "render -o $full succeeded"
grep -q "No space left on device" "$work/full.log" || fail "render -o $full: $(cat "$work/full.log")"
[[ -c $full ]] || fail "$full is no longer a device"

# --- standard output that cannot be written is an error of every command ------------------------
for command in "stats --csv" "check" "--help" "export"; do
  # shellcheck disable=SC2086  # the command's words
  "$history" $command >/dev/full 2>"$work/full.log"
  rc=$?
  (( rc == 1 )) || fail "$command > /dev/full ended with $rc, expected 1"
  grep -q "could not write to standard output: No space left on device" "$work/full.log" ||
    fail "$command > /dev/full: $(cat "$work/full.log")"
done
echo "PASS"
