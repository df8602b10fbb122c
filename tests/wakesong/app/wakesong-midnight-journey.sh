#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The machine sleeps across midnight. With Monday off and Tuesday at 10:30:00
# PM, a sleep from Monday 10:00 PM to Tuesday 7:00 AM passes no wake time:
# no alarm, no "Missed alarm"; Tuesday's alarm still rings in the evening.
# With Monday at 11:00:00 PM and Tuesday at 6:00:00 AM, a sleep to Tuesday
# 5:00 AM passed Monday's: one "Missed alarm" naming Monday's date, and no
# sound.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

missed=$'^notify\t[0-9]+\tWakesong\tMissed alarm\t'

ws_setup $'mon=0\ntue=10:30:00 PM\nFadein=0'
ws_notification_service
kh_record_start quiet.wav
ws_start '2026-12-14 21:59:54'
# Its clock has started well before the jump, also on a busy machine.
sleep 3
kh_log "asleep Monday 10:00 PM, awake Tuesday 7:00:00 AM"
ws_clock '2026-12-15 07:00:00'
# A miss is told within about a second of the jump (see the second half).
sleep 5
kh_record_stop
[ "$(ws_note_count $'^notify\t')" = 0 ] || kh_fail "told something: $(cat "$WS_NOTES")"
rms=$(kh_rms quiet.wav 0 30)
kh_log "RMS of the night: $rms"
kh_gt 0.002 "$rms" || kh_fail "sound was played ($rms)"

kh_log "Tuesday evening: 10:30:00 PM rings"
ws_clock '2026-12-15 22:29:57'
ws_wait_note $'^notify\t[0-9]+\tWakesong\tWakesong\tAlarm set to 10:30:00 PM' 10 ||
  kh_fail "Tuesday's alarm did not ring: $(cat "$WS_NOTES")"
[ "$(ws_note_count "$missed")" = 0 ] || kh_fail "a miss was told: $(cat "$WS_NOTES")"
ws_invoke "$(grep -m1 $'^notify\t' "$WS_NOTES" | cut -f2)" stop
kill "$KH_LAST_PID"; wait "$KH_LAST_PID" 2>/dev/null
: >"$WS_NOTES"

ws_setup $'mon=11:00:00 PM\ntue=6:00:00 AM\nFadein=0'
kh_record_start missed.wav
ws_start '2026-12-14 21:59:54'
sleep 3
kh_log "asleep Monday 10:00 PM, awake Tuesday 5:00:00 AM"
woke=$(ws_now)
ws_clock '2026-12-15 05:00:00'
ws_wait_note "${missed}The alarm set for 11:00:00 PM on 12/14/2026 did not ring\. Noticed at 5:00:0[0-9] AM on 12/15/2026\." 5 ||
  kh_fail "no Missed alarm for Monday's 11:00:00 PM: $(cat "$WS_NOTES")"
kh_log "told $(ws_since "$woke") s after the jump"
sleep 3
kh_record_stop
[ "$(ws_note_count $'^notify\t')" = 1 ] || kh_fail "not told exactly once: $(cat "$WS_NOTES")"
rms=$(kh_rms missed.wav 0 30)
kh_log "RMS after the jump: $rms"
kh_gt 0.002 "$rms" || kh_fail "sound was played ($rms)"
kh_log "ok"
