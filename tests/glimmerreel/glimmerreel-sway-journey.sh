#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel's show on Wayland (sway). Where the session offers Xwayland the
# show runs through X11 by itself: it covers the output in full screen, shows
# the picture, and pointer movement ends it. On Wayland alone it covers the
# output in full screen as well and shows the picture, on a second output
# too; a termination signal ends it cleanly (sway's headless outputs have no
# pointer to move).
source "$KH_E2E_LIB"
source "$KH_SWAY_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh" 2>/dev/null # no xdpyinfo needed here
set -o pipefail

pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
/usr/bin/convert -size 320x200 xc:red "$pictures/a.jpg"
glim_settings "$pictures" 1

# show PLATFORM-SHELL: the show's window, full screen and red once the
# first picture is up.
show() {
  local window
  window=$(kh_sway_window "$pid" .) || kh_fail "no show window"
  [ "$(kh_json "$window" .shell)" = "$1" ] || kh_fail "not on $1: $window"
  [ "$(kh_json "$window" .fullscreen_mode)" = 1 ] || kh_fail "the show is not full screen: $window"
  local deadline=$((SECONDS + 5))
  until kh_shot "glimmerreel-sway-$1" && kh_gt "$(kh_share "$KH_OUT/glimmerreel-sway-$1.png" red)" 0.9; do
    ((SECONDS < deadline)) || kh_fail "the picture did not cover the output"
    sleep 0.2
  done
}

kh_log "Xwayland offered: the show runs through X11, and pointer movement ends it"
[ -n "${DISPLAY:-}" ] || kh_fail "sway offers no X display"
kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
show xwayland
xdotool mousemove 200 200 && sleep 0.3 && xdotool mousemove 400 300 || kh_fail "no pointer on the X display"
wait_exit "$pid" 5 || kh_fail "the show did not end on pointer movement (status $?)"

kh_log "Wayland alone: the show covers the output; a termination signal ends it"
DISPLAY= kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
show xdg_shell
kill -TERM "$pid"
wait_exit "$pid" 5 || kh_fail "the show did not end cleanly (status $?)"

kh_log "Wayland alone with a second output: the show covers each in full screen"
swaymsg create_output >/dev/null || kh_fail "sway made no second output"
DISPLAY= kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
deadline=$((SECONDS + 5))
until [ "$(swaymsg -t get_tree | jq --argjson pid "$pid" '[.. | objects | select(.type? == "output")
    | select([.. | objects | select(.pid? == $pid and .fullscreen_mode == 1)] | length == 1)] | length')" = 2 ]; do
  ((SECONDS < deadline)) || kh_fail "not one full-screen window on each output: $(kh_sway_views)"
  sleep 0.2
done
kh_shot glimmerreel-sway-two-outputs
kill -TERM "$pid"
wait_exit "$pid" 5 || kh_fail "the show did not end cleanly (status $?)"
echo PASS
