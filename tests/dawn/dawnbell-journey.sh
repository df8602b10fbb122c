#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dawnbell on a real desktop with a faked clock: a song chosen through the
# file dialog, silence until the preset 12:00 AM, the song at midnight, and
# Reset silencing it.
source "$KH_E2E_LIB"
set -o pipefail

work=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$work"' EXIT
kh_tone "$work/wake.wav" 8 440

kh_log "start dawnbell 15 seconds before midnight"
kh_record_start dawnbell.wav
kh_start_at "2026-12-11 23:59:45" dawnbell
t0=$(kh_now)
win=$(kh_wait_window '^Kestrelholm Alarm Clock 2\.0 Demo') || kh_fail "the window did not appear"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
kh_shot dawnbell-start

kh_log "Select Song: the file dialog, a typed path"
kh_click "$win" 40 172
dialog=$(kh_wait_window '^Open' 10) || kh_fail "the file dialog did not appear"
sleep 0.5
xdotool type --delay 10 "$work/wake.wav"
xdotool key --clearmodifiers Return
kh_wait_gone '^Open' 10 || kh_fail "the file dialog stayed open"
kh_shot dawnbell-chosen

kh_log "silence before midnight"
kh_sleep_until "$t0" 13
kh_shot dawnbell-before
kh_sleep_until "$t0" 18.5
kh_shot dawnbell-sounding "$win"
kh_sleep_until "$t0" 20
kh_log "Reset at $(kh_since "$t0") s"
reset_at=$(kh_since "$t0")
kh_click "$win" 170 172
sleep 3
kh_shot dawnbell-reset
kh_record_stop

quiet=$(kh_rms dawnbell.wav 4 8)
loud=$(kh_rms dawnbell.wav 16 3)
after=$(kh_rms dawnbell.wav "$(awk -v r="$reset_at" 'BEGIN { print r + 0.7 }')" 1.5)
kh_log "RMS before midnight $quiet, at midnight $loud, after Reset $after"
kh_gt 0.005 "$quiet" || kh_fail "sound before the set time (RMS $quiet)"
kh_gt "$loud" 0.03 || kh_fail "no song at the set time (RMS $loud)"
kh_gt 0.005 "$after" || kh_fail "still sounding after Reset (RMS $after)"
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "dawnbell ended"
kh_log "PASS"
