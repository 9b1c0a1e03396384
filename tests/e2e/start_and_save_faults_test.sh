#!/usr/bin/env bash
# End to end on the built program ($1) under a private X server: lock files left in every shape
# and one planted by another user in the shared temporary folder never block a start, twenty
# simultaneous starts give one window, and a save past the file size limit is reported in a
# message while the typed draw and the old file stay.
set -uo pipefail

bin=${1:?usage: start_and_save_faults_test.sh PATH_TO_PROGRAM}
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert
start_session
lock=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat.lock
mkdir -p "$(dirname "$lock")"

# --- stale locks of each kind: none blocks, not even for a moment ---------------------------------
sleep 0 & dead_pid=$!
wait "$dead_pid"
declare -A stale=(
  [dead_process]="LotteryAnalyzer $dead_pid"
  [live_process]="LotteryAnalyzer 1"
  [empty]=""
  [garbage]=$'\x01\x02 not a lock'
)
for kind in "${!stale[@]}"; do
  printf '%s' "${stale[$kind]}" >"$lock"
  start_program
  end_program
done

# --- a lock another user planted in the shared temporary folder --------------------------------
# Where the runtime folder is not the user's own, an older build kept its lock in the shared
# temporary folder, and any user could hold it there. Only root can give a folder away.
if (( EUID == 0 )); then
  shared=$work/shared-tmp
  # The runtime folder named is another's, and so is the one Qt would make in its place.
  mkdir -p "$shared/not-mine" "$shared/runtime-$(id -un)" && chmod 1777 "$shared"
  chmod 700 "$shared/not-mine" "$shared/runtime-$(id -un)"
  chown 65534:65534 "$shared/not-mine" "$shared/runtime-$(id -un)"
  # It names a live process of the planter's own, under that process's name.
  sleep 300 &
  planter=$!
  printf '%s\nsleep\n%s\n' "$planter" "$(hostname)" >"$shared/LotteryAnalyzer.lock"
  chown 65534:65534 "$shared/LotteryAnalyzer.lock"
  saved_runtime=$XDG_RUNTIME_DIR
  export XDG_RUNTIME_DIR=$shared/not-mine TMPDIR=$shared
  start_program
  end_program
  kill "$planter"
  wait "$planter" 2>/dev/null
  export XDG_RUNTIME_DIR=$saved_runtime
  unset TMPDIR
fi

# --- a lock that cannot be taken, or no data folder: a refusal that says why, never a run --------
# Starts the program with the words of $2... before it (env ...) and expects its message, no
# main window, and an end with 1 once the message is closed; failures start with $1.
refused_start() {
  local context=$1
  shift
  "$@" "$bin" >"$work/app.log" 2>&1 &
  app_pid=$!
  local box
  box=$(wait_for_windows "$main_title" | head -n 1)
  [[ -n $box ]] || fail "$context: no message"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  (( WIDTH != 640 )) || fail "$context: the analyzer started"
  [[ -n ${LK_E2E_SHOTS:-} ]] && import -window root "$LK_E2E_SHOTS/refused_${context// /_}.png"
  xdotool key Return
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "$context: the program did not end after its message"
  wait "$app_pid"
  local rc=$?
  (( rc == 1 )) || fail "$context: ended with $rc, expected 1"
  app_pid=""
}
rm -f "$lock"
ln -s "$work/elsewhere" "$lock"
refused_start "lock a link" env
[[ -e $work/elsewhere ]] && fail "the lock was taken through a link"
rm -f "$lock"
if (( EUID == 0 )); then
  # Another user's lock in a data folder every user may write.
  data_folder=$(dirname "$lock")
  chmod 1777 "$data_folder"
  # The other user reaches it, as in a shared place.
  chmod o+x "$work" "$HOME" "$XDG_DATA_HOME" "$XDG_DATA_HOME/Larkstead"
  printf 'LotteryAnalyzer 1\n' >"$lock"
  chown 65534:65534 "$lock" && chmod 600 "$lock"
  refused_start "another users lock" setpriv --reuid=65533 --regid=65533 --clear-groups
  chmod 755 "$data_folder"
  chmod o-x "$work" "$HOME" "$XDG_DATA_HOME" "$XDG_DATA_HOME/Larkstead"
  rm -f "$lock"
fi
refused_start "no HOME" env -u HOME -u XDG_DATA_HOME

# --- twenty simultaneous starts ------------------------------------------------------------------
rm -f "$lock"
pids=()
for _ in $(seq 20); do
  "$bin" >>"$work/race.log" 2>&1 &
  pids+=($!)
done
wait_for_windows "$main_title" >/dev/null ||
  fail "no window after twenty simultaneous starts"
survivor=""
for _ in $(seq 100); do
  alive=()
  for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
  (( ${#alive[@]} <= 1 )) && break
  sleep 0.1
done
(( ${#alive[@]} == 1 )) || fail "${#alive[@]} of twenty simultaneous starts still run"
survivor=${alive[0]}
for pid in "${pids[@]}"; do
  [[ $pid == "$survivor" ]] && continue
  wait "$pid"
  rc=$?
  (( rc == 0 )) || fail "a refused start ended with $rc"
done
sleep 1
windows=$(xdotool search --onlyvisible --name "^${main_title}\$" | wc -l)
(( windows == 1 )) || fail "$windows main windows after twenty simultaneous starts"
kill "$survivor"
wait "$survivor" 2>/dev/null

# --- a save past the file size limit -----------------------------------------------------------
data_file=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer/draws.dat
mkdir -p "$(dirname "$data_file")"
# A saved history of 603 draws is 4061 bytes: more than three blocks of 1 KiB.
(
  ulimit -f 3
  exec "$bin"
) >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(wait_for_windows "$main_title" | head -n 1)
[[ -n $wid ]] || fail "the main window did not appear under a file size limit"
eval "$(xdotool getwindowgeometry --shell "$wid")"
menu_height=$(( HEIGHT - 440 ))

click_client 453 382  # "Enter New or Change Old Data"
wait_for_title "Enter New or Change Old Data - Select Date"
click_client 235 330  # "1 Draw Ahead": the next draw
click_client 473 340  # "Enter/Change Data"
wait_for_title "Enter New Data"
for n in 3 9 17 28 33; do
  click_client $(( 41 * ((n - 1) / 7) + 72 )) $(( 39 * ((n - 1) % 7) + 158 ))
done
click_client 492 180  # "Save New Data and Exit"
shown=0
for _ in $(seq 100); do
  shown=$(xdotool search --onlyvisible --name "^Enter New Data\$" | wc -l)
  (( shown >= 2 )) && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program died while saving"
  sleep 0.1
done
(( shown >= 2 )) || fail "no message about the failed save"
[[ -n ${LK_E2E_SHOTS:-} ]] && import -window root "$LK_E2E_SHOTS/save_too_large.png"
kill -0 "$app_pid" 2>/dev/null || fail "the program died while saving"
[[ -e $data_file ]] && fail "a history file was written although the save failed"
# The message goes with Enter; the entry window is still there with the five red marks.
xdotool key Return
for _ in $(seq 50); do
  (( $(xdotool search --onlyvisible --name "^Enter New Data\$" | wc -l) == 1 )) && break
  sleep 0.1
done
wait_for_title "Enter New Data"
sleep 0.5
import -window root "$work/root.png"
for n in 3 9 17 28 33; do
  mark=$(convert "$work/root.png" -crop "1x1+$(client_x $(( 41 * ((n - 1) / 7) + 60 )))+$(client_y $(( 39 * ((n - 1) % 7) + 159 )))" +repage -format '%[pixel:p{0,0}]' info:)
  [[ $mark == "srgb(255,0,0)" ]] || fail "after the failed save number $n shows no red mark ($mark)"
done
kill "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=""
echo "PASS"
