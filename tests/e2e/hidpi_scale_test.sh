#!/usr/bin/env bash
# End to end on the built program ($1) under a private X server: asked for 150 % through
# QT_SCREEN_SCALE_FACTORS or QT_SCALE_FACTOR, the program scales by a whole 2, so that the
# painted part of the main window and of the Regression Analyzer is the 1x screenshot's in
# exact 2 x 2 blocks, pixel for pixel. (Button texts use the scaled font and are not compared.)
set -uo pipefail

bin=${1:?usage: hidpi_scale_test.sh PATH_TO_PROGRAM}
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare identify
start_session 1600x1200x24  # room for the window at 2x

# The painted rows above the buttons: the main window's logo and ground above its button rows,
# the Regression Analyzer's view above its three buttons.
main_rows=260
regression_rows=395

# A settled screenshot of client rows 0..ROWS at SCALE.
shot() {  # name scale rows
  settled_shot "$work/$1.png" "$((638 * $2))x$(($3 * $2))+$X+$((Y + menu_height))" "hidpi_$1"
}

# Clicks client point (x, y) of a window scaled by SCALE.
click_scaled() {  # scale x y
  xdotool mousemove --sync $((X + $1 * $2)) $((Y + menu_height + $1 * $3)) click 1
}

# Fails unless the scaled shot is the 1x shot with every pixel made a 2 x 2 block.
same_in_blocks() {  # name_1x name_2x
  convert "$work/$1.png" -scale 200% "$work/$1_blocks.png"
  local want got differing
  want=$(identify -format '%wx%h' "$work/$1_blocks.png")
  got=$(identify -format '%wx%h' "$work/$2.png")
  [[ $want == "$got" ]] || fail "$2 is $got, expected $want"
  differing=$(compare -metric AE "$work/$1_blocks.png" "$work/$2.png" null: 2>&1)
  [[ $differing == 0 ]] || fail "$2 differs from $1 in 2 x 2 blocks at $differing pixels"
}

# At 1x: the reference pictures.
start_program
shot main_1x 1 $main_rows
click_client 144 312  # "Regression Analyses"
wait_for_title "Regression Analyzer"
shot regression_1x 1 $regression_rows
click_client 527 415  # "Exit"
wait_for_title "$main_title"
end_program

for variable in QT_SCREEN_SCALE_FACTORS QT_SCALE_FACTOR; do
  env "$variable=1.5" "$bin" >"$work/app.log" 2>&1 &
  app_pid=$!
  wid=$(wait_for_windows "$main_title" | head -n 1)
  [[ -n $wid ]] || fail "$variable=1.5: the main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT
  # 957 wide would be the unrounded 1.5.
  (( WIDTH == 2 * 638 )) || fail "$variable=1.5: window width $WIDTH, expected $((2 * 638))"
  menu_height=$(( HEIGHT - 2 * 440 ))
  (( menu_height > 20 && menu_height < 80 && menu_height % 2 == 0 )) ||
    fail "$variable=1.5: window height $HEIGHT leaves no whole-scaled menu bar"
  shot "main_$variable" 2 $main_rows
  same_in_blocks main_1x "main_$variable"
  click_scaled 2 144 312
  wait_for_title "Regression Analyzer"
  shot "regression_$variable" 2 $regression_rows
  same_in_blocks regression_1x "regression_$variable"
  click_scaled 2 527 415
  wait_for_title "$main_title"
  click_scaled 2 319 295  # "Exit Program"
  expect_program_end "$variable=1.5: "
done
echo "PASS"
