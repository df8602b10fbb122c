#!/usr/bin/env bash
# glimmerreel /s with two monitors: the picture stretched over each of them,
# the captions on the primary one only, and pointer movement over the other
# one ends the show as it does over the first.
source "$KH_E2E_LIB"
set -o pipefail

pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
convert=/usr/bin/convert
$convert -size 320x200 xc:red "$pictures/a.jpg"
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
printf '[Slide Show Screen Saver]\nPath=%s\nInterval=1\n' "$pictures" \
  >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm%20software.ini"

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
half=$((screen_w / 2))
xrandr --setmonitor left "$half/169x$screen_h/211+0+0" screen >/dev/null
xrandr --setmonitor right "$half/169x$screen_h/211+$half+0" none >/dev/null
xrandr --listmonitors | grep -q ' 2$\|Monitors: 2' || kh_fail "no two monitors"

colour() {
  $convert x:root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | awk 'NR == 2 {
    gsub(/[()]/, "", $2); split($2, c, ",");
    if (c[1] > 180 && c[2] < 80 && c[3] < 80) print "red";
    else if (c[1] < 30 && c[2] < 30 && c[3] < 30) print "black";
    else print $2 }'
}
lit() {
  local max
  max=$($convert x:root -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null)
  kh_gt "$max" 0.5
}
wait_exit() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  return 124
}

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
