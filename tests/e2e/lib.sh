# Plumbing shared by the end-to-end scripts, which source it after setting `bin` (the program):
# a scratch folder removed on exit, a private X server and user, failure reports, and starting,
# clicking and ending the program through its main window.
# shellcheck shell=bash

# shellcheck disable=SC2154  # bin comes from the sourcing script
: "${bin:?set bin to the program before sourcing lib.sh}"
main_title="Larkstead 'Vorrel 5' Lottery Analyzer"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
wid=""
X=0 Y=0 menu_height=0

cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Reports the failure with the program's output and ends the script.
fail() {
  echo "FAIL: $*" >&2
  [[ -f $work/app.log ]] && sed 's/^/  program: /' "$work/app.log" >&2
  exit 1
}

# Fails unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

# A private X server on a display nobody uses, without a window manager, and a private user:
# nothing of the real one is read or written. The screen is 1024x768x24 unless given. No reset
# when the last client leaves: a program connecting during a reset would be refused.
start_session() {
  local screen=${1:-1024x768x24} n
  for n in $(seq 90 190); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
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

  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/home/data
  export XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export QT_QPA_PLATFORM=xcb
}

# Prints the ids of the shown windows titled exactly $1 once there is one; fails (prints
# nothing) after 20 s. Polled rather than xdotool's --sync: a window that closes while xdotool
# walks the tree ends its search with BadWindow, and other instances starting or ending at the
# same moment close windows at any time.
wait_for_windows() {
  local found
  for _ in $(seq 200); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) && [[ -n $found ]] && {
      echo "$found"
      return 0
    }
    sleep 0.1
  done
  return 1
}

# Starts the program and waits for its main window: sets app_pid, wid, its geometry (X Y WIDTH
# HEIGHT) and menu_height, the height of its menu bar.
start_program() {
  "$bin" >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(wait_for_windows "$main_title" | head -n 1)
  [[ -n $wid ]] || fail "the main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
  menu_height=$(( HEIGHT - 440 ))
  (( menu_height > 10 && menu_height < 40 )) || fail "window height $HEIGHT leaves no menu bar"
}

# Clicks "Exit Program" on the main window and expects the program to end with 0.
end_program() {
  click_client 319 295  # "Exit Program"
  expect_program_end
}

# Expects the program to end with 0 within 10 s of "Exit Program"; failures start with $1.
expect_program_end() {
  local context=${1:-}
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "${context}the program did not end on Exit Program"
  wait "$app_pid"
  local rc=$?
  app_pid=""
  (( rc == 0 )) || fail "${context}the program ended with $rc"
}

# Writes to $1 the screen area $2 (WIDTHxHEIGHT+X+Y) once what it shows has settled (two equal
# shots in a row), and keeps a copy as $LK_E2E_SHOTS/$3.png when that folder is given.
settled_shot() {
  local out=$1 area=$2 previous="" sum
  for _ in $(seq 50); do
    import -window root "$work/root.png" 2>/dev/null || { sleep 0.1; continue; }
    convert "$work/root.png" -crop "$area" +repage "$out"
    sum=$(md5sum <"$out")
    [[ $sum == "$previous" ]] && break
    previous=$sum
    sleep 0.2
  done
  [[ -n ${LK_E2E_SHOTS:-} ]] && cp "$out" "$LK_E2E_SHOTS/$3.png"
  return 0
}

# Screen point of a client point.
client_x() { echo $(( X + $1 )); }
client_y() { echo $(( Y + menu_height + $1 )); }

# A left click at a client point.
click_client() {
  xdotool mousemove --sync "$(client_x "$1")" "$(client_y "$2")" click 1
}

# Waits for the program's window to show the title, and fails when it does not.
wait_for_title() {
  local want=$1
  for _ in $(seq 100); do
    [[ $(xdotool getwindowname "$wid" 2>/dev/null) == "$want" ]] && return 0
    sleep 0.1
  done
  fail "window title is '$(xdotool getwindowname "$wid")', expected '$want'"
}

# Pixels that differ between the same area (geometry WxH+X+Y) of two pictures.
area_difference() {  # picture_a picture_b geometry
  convert "$1" -crop "$3" +repage "$work/a.png"
  convert "$2" -crop "$3" +repage "$work/b.png"
  compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1
}

# A CSV in the export format: its header, then for each YYYY-MM-DD line of standard input that
# day and five distinct numbers 1..39 ascending, drawn by a fixed generator from `seed`.
dated_draws_csv() {  # seed
  local seed=$1 day n taken
  local -a picked sorted
  echo "date,n1,n2,n3,n4,n5"
  while read -r day; do
    picked=()
    taken=" "
    while (( ${#picked[@]} < 5 )); do
      seed=$(( (seed * 1103515245 + 12345) % 2147483648 ))
      n=$(( (seed >> 8) % 39 + 1 ))
      [[ $taken == *" $n "* ]] && continue
      taken+="$n "
      picked+=("$n")
    done
    mapfile -t sorted < <(printf '%s\n' "${picked[@]}" | sort -n)
    (IFS=,; echo "$day,${sorted[*]}")
  done
}
