#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel /s on a real desktop: a black screen with both captions, then
# the folder's pictures in list order, round again after the last, passing
# over a damaged one; pointer movement ends the program, and so does a
# termination signal, each with a clean exit.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh"
set -o pipefail

pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
$convert -size 320x200 xc:red "$pictures/a.jpg"
echo "not a picture" >"$pictures/b.txt"
$convert -size 200x320 xc:lime "$pictures/c.bmp"
printf 'damaged' >"$pictures/d.jpg"
$convert -size 64x64 xc:blue "$pictures/E.GIF"

glim_settings "$pictures" 2


kh_log "the show starts black with its captions"
kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
win=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -1)
[ -n "$win" ] || kh_fail "no show window"
sleep 0.5
[ "$(colour $((screen_w / 2)) $((screen_h / 2)))" = black ] || kh_fail "not black before the first picture"
# Captions: 241 x 17 pixels, 5 pixels above the strip's bottom edge.
lit 0 $((screen_h - 22)) 241 17 || kh_fail "no clock caption"
lit $((screen_w - 241)) $((screen_h - 22)) 241 17 || kh_fail "no title caption"
kh_shot show-black

kh_log "pictures in list order, stretched over the screen, round again"
wait_colour red 5 || kh_fail "first picture not shown"
[ "$(colour 2 2)" = red ] || kh_fail "picture not stretched to the corner"
[ "$(colour $((screen_w / 2)) $((screen_h - 3)))" = black ] || kh_fail "no strip under the captions"
lit 0 $((screen_h - 22)) 241 17 || kh_fail "clock caption hidden by the picture"
kh_shot show-first
wait_colour green 5 || kh_fail "second picture not shown"
wait_colour blue 5 || kh_fail "the damaged picture was not passed over"
kh_shot show-capitals
wait_colour red 5 || kh_fail "the show did not start over"

kh_log "keys and clicks do not end the show"
xdotool key Escape space
sleep 0.3
kill -0 "$pid" 2>/dev/null || kh_fail "a key ended the show"

kh_log "mouse movement ends it"
xdotool mousemove 200 200
sleep 0.3
xdotool mousemove 260 240
status=0; wait_exit "$pid" 5 || status=$?
((status == 0)) || kh_fail "the show did not end cleanly on mouse movement (status $status)"
xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && kh_fail "a window was left behind"

kh_log "a termination signal ends it cleanly too"
kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1
sleep 0.5
kill -TERM "$pid"
status=0; wait_exit "$pid" 5 || status=$?
((status == 0)) || kh_fail "no clean exit on SIGTERM (status $status)"
kh_log "done"
