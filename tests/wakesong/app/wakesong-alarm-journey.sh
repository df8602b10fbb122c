#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wakesong wakes the user: with Monday's wake time stored and the clock a few
# seconds before it, the program starts into the tray and, at the wake time,
# the playlist's song comes out of the sound card, quiet at first and growing
# louder over the fade. The playlist lives beside the program, so the program
# runs from a copy in a temporary folder.
source "$KH_E2E_LIB"
set -o pipefail

kh_program_home wakesong
kh_tone "$home/morning song.wav" 40 440 || kh_fail "no test audio"
printf '%s\r\n' "$home/morning song.wav" >"$home/playlist.sts"
store=$XDG_CONFIG_HOME/kestrelholm
mkdir -p "$store"
printf '[Settings]\nmon=6:30:00 AM\nFadein=-2000\n' >"$store/kestrelholm%20wakesong.ini"
cd /

kh_log "start on Monday, 6:29:55 AM; record the sound card"
kh_record_start alarm.wav
# 2026-12-14 is a Monday.
KH_BIN=$home kh_start_at '2026-12-14 06:29:55' wakesong
started=$SECONDS
t_start=$(date +%s.%N)
icon=$(kh_tray_icon 15) || kh_fail "no tray icon"
kh_wait_window '^Wakesong 1\.0 - ' 1 >/dev/null && kh_fail "the main window showed at start"
xdotool search --onlyvisible --name 'No Playlist|Alarm Clock Options|Add/Remove' >/dev/null 2>&1 &&
  kh_fail "a window showed at start"
kh_shot wakesong-in-tray

# The wake time is 5 s after the start; keep recording through the fade.
sleep $((26 - (SECONDS - started)))
kh_shot wakesong-sounding
t_stop=$(date +%s.%N)
kh_record_stop
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"

# The program's clock reads 6:30:00 AM about 5 s after its start. Where in
# the recording does the sound begin? Counted back from the recording's end,
# which is the moment it was stopped.
total=$(sox "$KH_OUT/alarm.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
rest=$(sox "$KH_OUT/alarm.wav" -n silence 1 0.02 1% stat 2>&1 | awk '/^Length/ {print $3}')
onset_in_file=$(awk -v t="$total" -v r="$rest" 'BEGIN { printf "%.2f", t - r }')
onset=$(awk -v a="$t_start" -v b="$t_stop" -v r="$rest" 'BEGIN { printf "%.2f", b - r - a }')
early=$(kh_rms alarm.wav "$(awk -v o="$onset_in_file" 'BEGIN { print o + 0.2 }')" 1.0)
mid=$(kh_rms alarm.wav "$(awk -v o="$onset_in_file" 'BEGIN { print o + 7 }')" 1.0)
late=$(kh_rms alarm.wav "$(awk -v o="$onset_in_file" 'BEGIN { print o + 16 }')" 1.0)
kh_log "sound begins ${onset} s after the start; RMS $early, 7 s later $mid, 16 s later $late"
# The faked clock starts as the program loads, a little after t_start.
kh_gt "$onset" 3.8 || kh_fail "sound before the wake time (at $onset s)"
kh_gt 6.2 "$onset" || kh_fail "no sound within a second of the wake time (begins at $onset s)"
kh_gt "$mid" "$(awk -v a="$early" 'BEGIN { print a * 1.5 }')" || kh_fail "no fade: $early then $mid"
kh_gt "$late" "$(awk -v a="$mid" 'BEGIN { print a * 1.5 }')" || kh_fail "no fade: $mid then $late"
kh_log "ok"
