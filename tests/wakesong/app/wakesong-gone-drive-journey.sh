#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A playlist of 2000 songs on a drive that is gone and one short song that
# is there: at the wake time the song is heard within about a second, over
# and over; though each round walks past the 2000, the tray menu opens at
# once whenever it is asked for, and its "Shut this thing up!!" silences
# the alarm at once.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

ws_setup $'mon=6:30:00 AM\nFadein=0'
kh_tone "$WS_HOME/short.wav" 0.5 440 || kh_fail "no test audio"
for i in $(seq 2000); do
  printf '%s\r\n' "/media/usb-stick/Music/Album $((i / 12))/track $((i % 12 + 1)).mp3"
done >"$WS_HOME/playlist.sts"
printf '%s\r\n' "$WS_HOME/short.wav" >>"$WS_HOME/playlist.sts"

kh_record_start gone-drive.wav
t_start=$(ws_now)
# 2026-12-14 is a Monday; the wake time is 4 s after the start.
ws_start '2026-12-14 06:29:56'
icon=$(kh_tray_icon 15) || kh_fail "no tray icon"
sleep $(awk -v s="$(ws_since "$t_start")" 'BEGIN { printf "%.2f", 8 - s }')
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"

# tray_menu: opens the icon's menu and prints how long it took to show.
tray_menu() {
  local t
  t=$(ws_now)
  kh_click "$icon" 8 8 3
  kh_wait_popup 10 || return 1
  ws_since "$t"
}

kh_log "the tray menu, again and again while the alarm goes round the playlist"
t_menu=$(ws_now)
slowest=0
for _ in 1 2 3; do
  opened=$(tray_menu) || kh_fail "no tray menu within 10 s"
  kh_gt "$opened" "$slowest" && slowest=$opened
  xdotool key Escape
  sleep 0.6
done
opened=$(tray_menu) || kh_fail "no tray menu within 10 s"
kh_gt "$opened" "$slowest" && slowest=$opened
kh_shot wakesong-gone-drive-menu
# "Shut this thing up!!" is the first item while the alarm sounds.
xdotool key Down Return
t_quiet=$(ws_now)
sleep 3.5
t_end=$(ws_now)
kh_record_stop
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"

# Times in the recording, counted back from its end (the moment it stopped).
total=$(sox "$KH_OUT/gone-drive.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
at() { awk -v t="$total" -v e="$t_end" -v x="$1" -v d="${2:-0}" 'BEGIN { printf "%.2f", t - (e - x) + d }'; }
rest=$(sox "$KH_OUT/gone-drive.wav" -n silence 1 0.02 1% stat 2>&1 | awk '/^Length/ {print $3}')
onset=$(awk -v a="$t_start" -v e="$t_end" -v r="$rest" 'BEGIN { printf "%.2f", e - r - a }')
before=$(kh_rms gone-drive.wav "$(at "$t_menu" -2.5)" 2.5)
peak=$(sox "$KH_OUT/gone-drive.wav" -n trim "$(at "$t_menu" -2.5)" 2.5 stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
after=$(kh_rms gone-drive.wav "$(at "$t_quiet" 0.4)" 2.8)
kh_log "sound begins ${onset} s after the start; before the menu RMS $before (peak $peak); the menu opened within ${slowest} s; after the choice RMS $after"
# The faked clock starts as the program loads, a little after t_start.
kh_gt "$onset" 2.8 || kh_fail "sound before the wake time (at $onset s)"
kh_gt 5.2 "$onset" || kh_fail "the song did not come within a second of the wake time (at $onset s)"
# The half-second song again and again, with only short gaps for the walk.
kh_gt "$before" 0.25 || kh_fail "the song is not heard round after round (RMS $before)"
kh_gt 0.6 "$peak" || kh_fail "what sounds is the built-in tone, not the song (peak $peak)"
kh_gt 1.5 "$slowest" || kh_fail "the tray menu took $slowest s to open"
kh_gt 0.005 "$after" || kh_fail "still sounding after Shut this thing up!! (RMS $after)"
kh_log "ok"
