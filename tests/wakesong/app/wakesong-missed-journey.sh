#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The machine slept over the wake time and wakes 15 minutes late: the alarm
# stays silent and a "Missed alarm" notification tells the wake time and
# when it was noticed.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

ws_setup $'mon=6:30:00 AM\nFadein=0'
ws_notification_service
kh_record_start missed.wav
ws_start '2026-12-14 06:29:45'
# Its clock has started well before the jump, also on a busy machine.
sleep 3

kh_log "the clock jumps to 6:45:00 AM"
ws_clock '2026-12-14 06:45:00'
ws_wait_note $'^notify\t[0-9]+\tWakesong\tMissed alarm\t.*6:30:00 AM.*6:45:0[0-9] AM' 5 ||
  kh_fail "no Missed alarm notification: $(cat "$WS_NOTES" 2>&1)"
sleep 2
kh_record_stop
[ "$(ws_note_count 'Alarm set to')" = 0 ] || kh_fail "the missed alarm rang: $(cat "$WS_NOTES")"
rms=$(kh_rms missed.wav 0 30)
kh_log "RMS of the whole recording: $rms"
kh_gt 0.002 "$rms" || kh_fail "sound was played ($rms)"
kh_log "ok"
