#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The alarm's notification on a real notification daemon, on the XFCE panel
# desktop: xfce4-notifyd shows wakesong's bubble with its "Stop" button while
# the alarm sounds, and a click on that button silences the alarm (the tray
# menu loses "Shut this thing up!!", the sink falls silent) and takes the
# bubble down.
source "$KH_E2E_LIB"
kh_private_bus "$0" "$@"
set -o pipefail

notifyd=/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd
[ -x "$notifyd" ] || { echo "SKIP: xfce4-notifyd is not installed"; exit 77; }

kh_program_home wakesong
kh_tone "$home/song.wav" 60 440 || kh_fail "no test audio"
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
printf '[Settings]\nmon=6:30:00 AM\nFadein=0\n' >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm%20wakesong.ini"
cd /

idle="Show Alarm Clock,Go to Full Screen Mode,-,Edit Playlist,Options Menu,-,About Wakesong,-,Exit Wakesong,-"
menu_reads() { # menu_reads TEXT SECONDS
  local deadline=$((SECONDS + $2)) now
  while ((SECONDS < deadline)); do
    now=$(kh_sni_menu "$pid") && [ "$now" = "$1" ] && return 0
    sleep 0.2
  done
  echo "the menu reads: $now" >&2
  return 1
}
has_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
# bubble [SECONDS]: the id of xfce4-notifyd's mapped bubble window.
bubble() {
  local deadline=$((SECONDS + ${1:-10})) id
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --class '^xfce4-notifyd$' 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

kh_log "the private bus activates no notification daemon by itself"
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.ListActivatableNames | grep -q '"org.freedesktop.Notifications"' &&
  kh_fail "the test bus would start a notification daemon"

kh_log "the XFCE panel and xfce4-notifyd"
kh_panel_start
"$notifyd" >"$KH_OUT/xfce4-notifyd.log" 2>&1 &
KH_PIDS+=($!)
for _ in $(seq 100); do has_owner org.freedesktop.Notifications && break; sleep 0.05; done
has_owner org.freedesktop.Notifications || kh_fail "xfce4-notifyd did not start"

kh_log "the alarm sounds at 6:30:00 AM and the bubble shows its Stop button"
KH_BIN=$home kh_start_at '2026-12-14 06:29:57' wakesong
pid=$KH_LAST_PID
win=$(bubble 15) || kh_fail "no bubble"
menu_reads "Shut this thing up!!,-,$idle" 5 || kh_fail "the alarm does not sound"
sleep 0.5 # the bubble's first drawing
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$KH_OUT/bubble.png" 2>/dev/null ||
  kh_fail "no picture of the bubble"
# The button's word, read from the picture (scaled up and made black on white).
/usr/bin/convert "$KH_OUT/bubble.png" -resize 300% -colorspace gray -normalize -threshold 55% "$KH_OUT/bubble-ocr.png"
read -r bx by bw bh < <(tesseract "$KH_OUT/bubble-ocr.png" - --psm 11 tsv 2>/dev/null |
  awk -F'\t' '$12 == "Stop" { print $7, $8, $9, $10; exit }')
[ -n "${bh:-}" ] || kh_fail "no Stop button on the bubble ($(tesseract "$KH_OUT/bubble-ocr.png" - --psm 11 2>/dev/null | tr '\n' ' '))"

kh_log "a click on Stop silences the alarm"
xdotool mousemove $((X + (bx + bw / 2) / 3)) $((Y + (by + bh / 2) / 3)) click 1
menu_reads "$idle" 5 || kh_fail "Stop did not silence the alarm"
kh_record_start after-stop.wav
sleep 1.5
kh_record_stop
rms=$(kh_rms after-stop.wav 0.5 0.8)
kh_gt "$rms" 0.001 && kh_fail "sound after Stop (RMS $rms)"
for _ in $(seq 50); do xdotool search --onlyvisible --class '^xfce4-notifyd$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --class '^xfce4-notifyd$' >/dev/null 2>&1 && kh_fail "the bubble stayed"
echo PASS
