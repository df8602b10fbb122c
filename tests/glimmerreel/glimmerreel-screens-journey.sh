#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel /s with two monitors: the picture stretched over each of them,
# the captions on the primary one only, and pointer movement over the other
# one ends the show as it does over the first.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh"
set -o pipefail

pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
$convert -size 320x200 xc:red "$pictures/a.jpg"
glim_settings "$pictures" 1
half=$((screen_w / 2))
xrandr --setmonitor left "$half/169x$screen_h/211+0+0" screen >/dev/null
xrandr --setmonitor right "$half/169x$screen_h/211+$half+0" none >/dev/null
xrandr --listmonitors | grep -q ' 2$\|Monitors: 2' || kh_fail "no two monitors"


kh_log "the picture on both monitors, the captions on the first"
kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
deadline=$((SECONDS + 8))
until [ "$(colour $((half / 2)) $((screen_h / 2)))" = red ] && [ "$(colour $((half + half / 2)) $((screen_h / 2)))" = red ]; do
  ((SECONDS < deadline)) || kh_fail "the picture is not on both monitors"
  sleep 0.1
done
sleep 0.3
kh_shot screens
[ "$(colour $((half + 2)) 2)" = red ] || kh_fail "picture not stretched to the second monitor's corner"
[ "$(colour $((screen_w - 3)) $((screen_h - 3)))" = red ] || kh_fail "strip drawn on the second monitor"
lit 0 $((screen_h - 22)) 241 17 || kh_fail "no clock caption on the first monitor"
lit $((half - 241)) $((screen_h - 22)) 241 17 || kh_fail "no title caption on the first monitor"
[ "$(colour $((half / 2)) $((screen_h - 3)))" = black ] || kh_fail "no strip on the first monitor"

kh_log "pointer movement over the second monitor ends the show"
xdotool mousemove $((half + 200)) 300
sleep 0.4
kill -0 "$pid" 2>/dev/null || kh_fail "the first pointer event ended the show"
xdotool mousemove $((half + 260)) 330
status=0; wait_exit "$pid" 5 || status=$?
((status == 0)) || kh_fail "the show did not end cleanly (status $status)"
kh_log "done"
