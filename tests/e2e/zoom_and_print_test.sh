#!/usr/bin/env bash
# End to end on the built program ($1) under a private X server: Ctrl++ shows every window at
# 2x, each pixel of the 1x client area (buttons too) an exact 2 x 2 block, clicks land on the
# same buttons, the zoom is there again at the next start; Ctrl+P prints through the standard
# print dialog's own "Print to File (PDF)", with no printer installed, a PDF holding the
# window's title as text and its 638 x 440 picture.
set -uo pipefail

bin=${1:?usage: zoom_and_print_test.sh PATH_TO_PROGRAM}
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare identify pdfinfo pdftotext pdfimages
start_session 1600x1200x24  # room for 2x

# A settled shot of the whole client area at SCALE.
shot() {  # name scale menu_height
  settled_shot "$work/$1.png" "$((638 * $2))x$((440 * $2))+$X+$((Y + $3))" "zoom_$1"
}

start_program
# A key shows the focused button's frame: the 1x picture is taken after one (Ctrl+0 at 1x).
xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+0
sleep 0.3
shot main_1x 1 "$menu_height"
xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+plus
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  (( WIDTH == 2 * 638 )) && break
  sleep 0.1
done
(( WIDTH == 2 * 638 )) || fail "Ctrl++: window width $WIDTH, expected $((2 * 638))"
menu_2x=$(( HEIGHT - 2 * 440 ))
(( menu_2x > 10 && menu_2x < 80 )) || fail "Ctrl++: window height $HEIGHT leaves no menu bar"
shot main_2x 2 "$menu_2x"
convert "$work/main_1x.png" -scale 200% "$work/main_blocks.png"
differing=$(compare -metric AE "$work/main_blocks.png" "$work/main_2x.png" null: 2>&1 | cut -d' ' -f1)
[[ $differing == 0 ]] || fail "at 2x the main window differs from its 1x picture in blocks at $differing pixels"

# "Regression Analyses" at its 2x place, its last screen pixel.
xdotool mousemove --sync $((X + 2 * 144 + 1)) $((Y + menu_2x + 2 * 312 + 1)) click 1
wait_for_title "Regression Analyzer"

# Ctrl+P: the standard dialog; with no printer it offers the PDF file, which Return prints.
xdotool key --clearmodifiers ctrl+p
dialog=$(wait_for_windows "Print" | head -n 1)
[[ -n $dialog ]] || fail "Ctrl+P showed no print dialog"
xdotool windowfocus --sync "$dialog" key --clearmodifiers Return
pdf="$HOME/Regression Analyzer.pdf"
for _ in $(seq 100); do [[ -s $pdf ]] && break; sleep 0.1; done
[[ -s $pdf ]] || fail "the print dialog wrote no $pdf ($(ls "$HOME"))"
sleep 0.5
[[ $(pdfinfo "$pdf" | sed -n 's/^Pages: *//p') == 1 ]] || fail "the print is not one page"
pdftotext "$pdf" - | grep -q "Regression Analyzer" || fail "the print does not name its window"
pdftotext "$pdf" - | grep -q "602 draws, Friday 1991-05-24 to Tuesday 1997-02-25" ||
  fail "the print does not give the history's range"
mkdir -p "$work/img" && pdfimages -png "$pdf" "$work/img/p"
[[ $(identify -format '%wx%h' "$work/img/p-000.png") == 638x440 ]] ||
  fail "the printed picture is not the window's 638 x 440"

# Exit at 2x, then the program ends at 2x; the next start is at 2x again.
xdotool mousemove --sync $((X + 2 * 527)) $((Y + menu_2x + 2 * 415)) click 1
wait_for_title "$main_title"
xdotool mousemove --sync $((X + 2 * 319)) $((Y + menu_2x + 2 * 295)) click 1
expect_program_end "at 2x: "
"$bin" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(wait_for_windows "$main_title" | head -n 1)
[[ -n $wid ]] || fail "the main window did not appear again"
eval "$(xdotool getwindowgeometry --shell "$wid")"
(( WIDTH == 2 * 638 )) || fail "the next start is $WIDTH wide, not at the zoom left"
xdotool windowfocus --sync "$wid" key --clearmodifiers ctrl+0
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  (( WIDTH == 638 )) && break
  sleep 0.1
done
(( WIDTH == 638 )) || fail "Ctrl+0: window width $WIDTH, expected 638"
menu_height=$(( HEIGHT - 440 ))
end_program
echo "PASS"
