#!/usr/bin/env bash
# End to end on the built program ($1) under a private X server without a window manager:
# start-up with a stale lock, the logo on the screen, a refused second instance, a view
# opened and closed from the main window, and "Exit Program" ending the process with 0.
set -uo pipefail

bin=${1:?usage: main_window_test.sh PATH_TO_PROGRAM}
main_title="Larkstead 'Vorrel 5' Lottery Analyzer"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/app.log ]] && sed 's/^/  program: /' "$work/app.log" >&2
  exit 1
}

# A private X server on a display nobody uses.
for n in $(seq 90 190); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X$n ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]]; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=""
done
[[ -n $xvfb_pid ]] || fail "no X server could be started"

# A private user: nothing of the real one is read or written.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/home/data
export XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

# The lock of an instance that crashed: its process is gone, so it must not block.
sleep 0 & dead_pid=$!
wait "$dead_pid"
printf '%s\nlottery-analyzer\n%s\n' "$dead_pid" "$(hostname)" \
  >"$XDG_RUNTIME_DIR/LotteryAnalyzer.lock"

"$bin" >"$work/app.log" 2>&1 &
app_pid=$!

wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^${main_title}\$" | head -n 1)
[[ -n $wid ]] || fail "the main window did not appear"

eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
(( WIDTH == 638 )) || fail "window width $WIDTH, expected 638"
menu_height=$(( HEIGHT - 440 ))
(( menu_height > 10 && menu_height < 40 )) || fail "window height $HEIGHT leaves no menu bar"

# Screen point of a client point.
client_x() { echo $(( X + $1 )); }
client_y() { echo $(( Y + menu_height + $1 )); }

wait_for_title() {
  local want=$1
  for _ in $(seq 100); do
    [[ $(xdotool getwindowname "$wid" 2>/dev/null) == "$want" ]] && return 0
    sleep 0.1
  done
  fail "window title is '$(xdotool getwindowname "$wid")', expected '$want'"
}

click_client() {
  xdotool mousemove --sync "$(client_x "$1")" "$(client_y "$2")" click 1
}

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
click_client 319 295
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end on Exit Program"
wait "$app_pid"
rc=$?
app_pid=""
(( rc == 0 )) || fail "the program ended with $rc"

# A damaged history file: the program starts on the built-in history and says so in a
# message box over the main window; the file itself is left as it was.
data_dir=$XDG_DATA_HOME/Larkstead/LotteryAnalyzer
mkdir -p "$data_dir"
printf 'not a draw history' >"$data_dir/draws.dat"
"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name "^${main_title}\$" >/dev/null ||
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
