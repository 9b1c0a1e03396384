#!/usr/bin/env bash
# End to end on the built program ($1) under a private X server without a window manager:
# start-up with a stale lock, the logo on the screen, a refused second instance, a view
# opened and closed from the main window, and "Exit Program" ending the process with 0.
set -uo pipefail

bin=${1:?usage: main_window_test.sh PATH_TO_PROGRAM}
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_session

# The lock of an instance that crashed: its process is gone, so it must not block.
sleep 0 & dead_pid=$!
wait "$dead_pid"
mkdir -p "$XDG_DATA_HOME/Larkstead/LotteryAnalyzer"
printf 'LotteryAnalyzer %s\n' "$dead_pid" >"$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat.lock"

start_program
(( WIDTH == 638 )) || fail "window width $WIDTH, expected 638"

# The logo stands at client (227, 35), 186 x 180: many colours, not the plain background.
logo_colours() {
  import -window root "$work/screen.png" 2>/dev/null || { echo 0; return; }
  convert "$work/screen.png" -crop "186x180+$(client_x 227)+$(client_y 35)" +repage \
    -format '%k' info:
}
colours=0
for _ in $(seq 50); do
  colours=$(logo_colours)
  (( colours > 2 )) && break
  sleep 0.1
done
(( colours > 2 )) || fail "the logo area shows $colours colour(s)"
background=$(convert "$work/screen.png" -crop "1x1+$(client_x 5)+$(client_y 100)" +repage \
  -format '%[pixel:p{0,0}]' info:)
[[ $background == "srgb(192,192,192)" || $background == "gray(192)" ]] ||
  fail "client background is $background"

# A second start ends at once with 0 and leaves the first alone.
timeout 10 "$bin" >"$work/second.log" 2>&1
rc=$?
(( rc == 0 )) || fail "a second instance ended with $rc"
kill -0 "$app_pid" 2>/dev/null || fail "the first instance ended"
windows=$(xdotool search --onlyvisible --name "^${main_title}\$" | wc -l)
(( windows == 1 )) || fail "$windows main windows on the screen"

# "Frequency Analyses" (client 10, 260, 229 x 35) opens the Frequency Analyzer; its "Exit"
# (527, 395, 105 x 40) comes back.
click_client 124 277
wait_for_title "Frequency Analyzer"
click_client 579 415
wait_for_title "$main_title"

# "Exit Program" (259, 260, 120 x 70) ends the program with 0.
end_program

# A damaged history file: the program starts on the built-in history and says so in a
# message box over the main window; the file itself is left as it was.
data_dir=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer
mkdir -p "$data_dir"
printf 'not a draw history' >"$data_dir/draws.dat"
"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for_windows "$main_title" >/dev/null ||
  fail "the main window did not appear over a damaged file"
# The box has the main window's title: two windows of that name.
shown=0
for _ in $(seq 100); do
  shown=$(xdotool search --onlyvisible --name "^${main_title}\$" | wc -l)
  (( shown >= 2 )) && break
  sleep 0.1
done
(( shown >= 2 )) || fail "no message about the damaged file"
[[ -n ${LK_E2E_SHOTS:-} ]] && import -window root "$LK_E2E_SHOTS/damaged_file.png"
[[ $(cat "$data_dir/draws.dat") == "not a draw history" ]] || fail "the damaged file was changed"
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
echo "PASS"
