#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The machine slept over the wake time and wakes 4 minutes late: the alarm
# rings at once, with a desktop notification whose "Stop" silences it.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

ws_setup $'mon=6:30:00 AM\nFadein=0'
ws_notification_service
kh_record_start late.wav
# 2026-12-14 is a Monday.
ws_start '2026-12-14 06:29:45'
# Its clock has started well before the jump, also on a busy machine.
sleep 3

kh_log "the clock jumps to 6:34:00 AM"
jumped=$(ws_now)
ws_clock '2026-12-14 06:34:00'
ws_wait_note $'^notify\t[0-9]+\tWakesong\tWakesong\tAlarm set to 6:30:00 AM' 5 || kh_fail "no alarm notification"
rang=$(ws_since "$jumped")
kh_log "rang ${rang} s after the jump"
kh_gt 2 "$rang" || kh_fail "rang ${rang} s after the jump, not within 2 s"
grep -q $'\tstop=Stop,snooze=Snooze\t' "$WS_NOTES" || kh_fail "no Stop and Snooze actions: $(cat "$WS_NOTES")"
sleep 2
kh_shot wakesong-late-sounding

kh_log "the user chooses Stop on the notification"
id=$(grep -m1 $'^notify\t' "$WS_NOTES" | cut -f2)
stopped=$(ws_now)
ws_invoke "$id" stop
sleep 2.5
t_end=$(ws_now)
kh_record_stop
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"

# Places in the recording, counted back from its end (the moment it stopped).
total=$(sox "$KH_OUT/late.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
at() { awk -v t="$total" -v e="$t_end" -v x="$1" -v d="$2" 'BEGIN { printf "%.2f", t - (e - x) + d }'; }
sounding=$(kh_rms late.wav "$(at "$stopped" -1.5)" 1.0)
after=$(kh_rms late.wav "$(at "$stopped" 1.0)" 1.0)
kh_log "RMS before Stop $sounding, after $after"
kh_gt "$sounding" 0.05 || kh_fail "no sound while ringing ($sounding)"
kh_gt 0.002 "$after" || kh_fail "still sounding after Stop ($after)"
kh_log "ok"
