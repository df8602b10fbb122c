#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Daylight-saving days in Berlin. On 2027-03-28 the clock goes from 1:59:59
# to 3:00:00 AM: a 2:30:00 AM alarm rings at 3:00:00. On 2027-10-31 2:30:00
# AM comes twice: the alarm rings at the first and not at the second.
export TZ=Europe/Berlin
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

ws_setup $'sun=2:30:00 AM\nFadein=0'
ws_notification_service
alarm=$'^notify\t[0-9]+\tWakesong\tWakesong\tAlarm set to 2:30:00 AM'

kh_log "spring: start at 1:59:54 AM"
started=$(ws_now)
ws_start '2027-03-28 01:59:54'
ws_wait_note "$alarm" 12 || kh_fail "the alarm did not ring after the gap"
rang=$(ws_since "$started")
kh_log "rang ${rang} s after the start"
# 3:00:00 AM is 6 s after 1:59:54 AM on that day (the faked clock is set
# to whole seconds: up to one ahead).
kh_gt "$rang" 4.5 && kh_gt 7.5 "$rang" || kh_fail "rang ${rang} s after the start, not at 3:00:00 AM"
ws_invoke "$(grep -m1 $'^notify\t' "$WS_NOTES" | cut -f2)" stop
kill "$KH_LAST_PID"; wait "$KH_LAST_PID" 2>/dev/null
: >"$WS_NOTES"

kh_log "autumn: start at the first 2:29:54 AM"
ws_start '2027-10-31 00:29:54 UTC'
ws_wait_note "$alarm" 12 || kh_fail "the alarm did not ring at the first 2:30:00 AM"
ws_invoke "$(grep -m1 $'^notify\t' "$WS_NOTES" | cut -f2)" stop
kh_log "the clock reaches the second 2:29:57 AM"
ws_clock '2027-10-31 01:29:57 UTC'
sleep 6
[ "$(ws_note_count $'^notify\t')" = 1 ] || kh_fail "more than one notification: $(cat "$WS_NOTES")"
kh_log "ok"
