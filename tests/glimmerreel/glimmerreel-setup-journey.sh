#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel /c on a real desktop, first run: Browse slides the panel open,
# the folder list opens a folder and the path box follows it, Select slides
# the panel closed, Ok refuses 61 seconds with a message and stores nothing,
# then stores the folder and the seconds as typed and ends the program.
source "$KH_E2E_LIB"
set -o pipefail

store=$XDG_CONFIG_HOME/kestrelholm/kestrelholm%20software.ini
mkdir -p "$HOME/Pictures/holiday"
title='^Kestrelholm Picture Slide Show Setup$'

# client_width WINDOW
client_width() { xwininfo -id "$1" | awk '/^ +Width:/ {print $2}'; }
wait_width() { # wait_width WINDOW PIXELS
  local deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    [ "$(client_width "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Places in pixels at 96 dpi: 1/15 of the designed units.
browse=(303 73)   # 4065, 915, 960 x 375
select_=(459 169) # 6285, 2355, 1215 x 375
ok=(297 168)      # 3990, 2340, 930 x 375
path=(240 73)     # 120, 915, 3870 x 375
folders=(420 60)  # 5175, 480, 2325 x 1665

kh_log "first run: the compact window"
kh_start glimmerreel.scr /c
pid=$KH_LAST_PID
win=$(kh_wait_window "$title") || kh_fail "no setup window"
sleep 0.3
wait_width "$win" 345 || kh_fail "closed width is $(client_width "$win"), not 345"
kh_shot setup-closed

kh_log "Browse slides the panel open"
kh_click "$win" "${browse[@]}"
wait_width "$win" 518 || kh_fail "open width is $(client_width "$win"), not 518"

kh_log "the folder list opens Pictures, then holiday"
kh_click "$win" "${folders[@]}"
for step in 1 2; do
  xdotool key End Return
  sleep 0.3
done
kh_shot setup-panel-open

kh_log "Select slides it closed"
kh_click "$win" "${select_[@]}"
wait_width "$win" 345 || kh_fail "closed again at $(client_width "$win"), not 345"

# The seconds box stands in the gap of its label, wherever the font puts
# that: reach it from the path box, past Browse.
seconds_box() { kh_click "$win" "${path[@]}"; xdotool key Tab Tab ctrl+a; }

kh_log "61 seconds are refused"
seconds_box
xdotool type --delay 20 61
kh_click "$win" "${ok[@]}"
box=$(kh_wait_window '^Kestrelholm Pictures$' 5) || kh_fail "no message for 61 seconds"
# Under Xvfb and openbox a program's first message box stays unpainted
# until the window manager moves it: move it into view for the picture.
xdotool windowmove "$box" 100 100
sleep 0.5
kh_shot setup-61-refused
xdotool key --window "$box" Return
kh_wait_gone '^Kestrelholm Pictures$' 5 || kh_fail "the message stayed"
[ -f "$store" ] && grep -q Interval "$store" && kh_fail "61 was stored"
kill -0 "$pid" 2>/dev/null || kh_fail "the setup ended after the message"

kh_log "Ok stores the folder the list shows and the seconds as typed, and ends"
seconds_box
xdotool type --delay 20 07
kh_click "$win" "${ok[@]}"
deadline=$((SECONDS + 5))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && kh_fail "the setup did not end on Ok"
wait "$pid" || kh_fail "the setup did not exit cleanly"
cat "$store"
grep -qx "Path=$HOME/Pictures/holiday" "$store" || kh_fail "folder not stored"
grep -qx "Interval=07" "$store" || kh_fail "seconds not stored as typed"
kh_log "done"
