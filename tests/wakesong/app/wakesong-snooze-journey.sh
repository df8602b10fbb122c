#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Snooze, chosen on the alarm's notification (KH_CASE=notification) or given
# as "wakesong --snooze" (KH_CASE=command): the alarm falls silent, the
# notification says until when, and when the faked clock jumps to that
# moment (instead of waiting ten minutes) the alarm sounds again with Stop
# and Snooze. Snoozed once more, Stop (from the snoozed notification, or
# "wakesong --stop") calls it off: the clock passes the moment in silence.
# The command fails with a message when no copy runs or nothing sounds.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail
case=${KH_CASE:?notification or command}

ws_setup $'mon=6:30:00 AM\nFadein=0'
ws_notification_service

# run_switch NAME SWITCH: runs "wakesong SWITCH" as a key binding would; sets rc.
run_switch() {
  timeout 10 "$WS_HOME/wakesong" "$2" >"$KH_OUT/$1.out" 2>"$KH_OUT/$1.err" </dev/null
  rc=$?
}

if [ "$case" = command ]; then
  kh_log "no copy running: --snooze ends with 1 and starts nothing"
  run_switch none --snooze
  [ "$rc" = 1 ] || kh_fail "--snooze with no copy ended with $rc"
  grep -q '^wakesong --snooze: wakesong is not running' "$KH_OUT/none.err" ||
    kh_fail "no message: $(cat "$KH_OUT/none.err")"
fi

kh_record_start snooze.wav
ws_start '2026-12-14 06:29:53'
sounding=$'^notify\t[0-9]+\tWakesong\tWakesong\tAlarm set to 6:30:00 AM\tstop=Stop,snooze=Snooze\t0$'
if [ "$case" = command ]; then
  kh_log "a copy runs, nothing sounds: --snooze ends with 1 and says so"
  run_switch idle --snooze
  [ "$rc" = 1 ] || kh_fail "--snooze with nothing sounding ended with $rc"
  grep -qx 'wakesong --snooze: no alarm is sounding, so there is nothing to snooze.' "$KH_OUT/idle.err" ||
    kh_fail "--snooze said: $(cat "$KH_OUT/idle.err")"
  [ "$(ws_note_count "$sounding")" = 0 ] || kh_fail "sounding before the wake time"
fi

ws_wait_note "$sounding" 20 || kh_fail "no alarm notification: $(cat "$WS_NOTES" 2>&1)"
sleep 2
kh_shot wakesong-snooze-sounding

# snooze: the notification's Snooze, or the command.
snooze() {
  local id
  id=$(grep -E "$sounding" "$WS_NOTES" | tail -1 | cut -f2)
  if [ "$case" = notification ]; then
    ws_invoke "$id" snooze
  else
    run_switch "snooze$1" --snooze
    [ "$rc" = 0 ] || kh_fail "--snooze ended with $rc: $(cat "$KH_OUT/snooze$1.err")"
    [ -s "$KH_OUT/snooze$1.err" ] && kh_fail "--snooze said: $(cat "$KH_OUT/snooze$1.err")"
  fi
  snoozed=$'^notify\t[0-9]+\tWakesong\tWakesong\tSnoozed until 6:[0-9]{2}:[0-9]{2} AM\tstop=Stop\t0$'
  local n
  for n in $(seq 100); do
    [ "$(ws_note_count "$snoozed")" -ge "$1" ] && break
    sleep 0.05
  done
  [ "$(ws_note_count "$snoozed")" -ge "$1" ] || kh_fail "no snoozed notification: $(cat "$WS_NOTES")"
  until=$(grep -E "$snoozed" "$WS_NOTES" | tail -1 | cut -f5 | sed 's/^Snoozed until //')
  snooze_id=$(grep -E "$snoozed" "$WS_NOTES" | tail -1 | cut -f2)
  grep -q "^close	$id\$" "$WS_NOTES" || ws_wait_note "^close	$id\$" 3 || kh_fail "the sounding notification stayed"
}

kh_log "snooze ($case)"
t_snooze=$(ws_now)
snooze 1
kh_log "snoozed until $until"
case $until in 6:40:0[0-9]\ AM) ;; *) kh_fail "snoozed until $until, not ten minutes after 6:30" ;; esac
sleep 3
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"
[ "$(ws_note_count "$sounding")" = 1 ] || kh_fail "sounded again too soon"

kh_log "the clock jumps to a second before $until"
ws_clock "2026-12-14 $(date -d "2026-12-14 $until 1 second ago" +%T)"
t_jump=$(ws_now)
for n in $(seq 100); do [ "$(ws_note_count "$sounding")" -ge 2 ] && break; sleep 0.05; done
[ "$(ws_note_count "$sounding")" -ge 2 ] || kh_fail "no second alarm: $(cat "$WS_NOTES")"
rang=$(ws_since "$t_jump")
kh_log "sounded again ${rang} s after the jump"
kh_gt 3.5 "$rang" || kh_fail "sounded ${rang} s after the jump, not within 3.5 s"
grep -q "^close	$snooze_id\$" "$WS_NOTES" || ws_wait_note "^close	$snooze_id\$" 3 ||
  kh_fail "the snoozed notification stayed"
t_again=$(ws_now)
sleep 2.5
kh_shot wakesong-snooze-again

kh_log "snooze once more, then Stop calls it off"
t_snooze2=$(ws_now)
snooze 2
kh_log "snoozed until $until"
sleep 1
if [ "$case" = notification ]; then
  ws_invoke "$snooze_id" stop
else
  run_switch stop --stop
  [ "$rc" = 0 ] || kh_fail "--stop ended with $rc: $(cat "$KH_OUT/stop.err")"
  [ -s "$KH_OUT/stop.out" ] && kh_fail "--stop during the snooze printed: $(cat "$KH_OUT/stop.out")"
fi
ws_wait_note "^close	$snooze_id\$" 3 || kh_fail "the snoozed notification stayed after Stop"
ws_clock "2026-12-14 $(date -d "2026-12-14 $until 1 second ago" +%T)"
sleep 4
[ "$(ws_note_count "$sounding")" = 2 ] || kh_fail "sounded after Stop: $(cat "$WS_NOTES")"
t_end=$(ws_now)
kh_record_stop
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"

# Places in the recording, counted back from its end (the moment it stopped).
total=$(sox "$KH_OUT/snooze.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
at() { awk -v t="$total" -v e="$t_end" -v x="$1" -v d="$2" 'BEGIN { printf "%.2f", t - (e - x) + d }'; }
before=$(kh_rms snooze.wav "$(at "$t_snooze" -1.5)" 1.0)
snoozing=$(kh_rms snooze.wav "$(at "$t_snooze" 1.0)" 2.0)
again=$(kh_rms snooze.wav "$(at "$t_again" 0.5)" 1.5)
stopped=$(kh_rms snooze.wav "$(at "$t_end" -3.5)" 3.0)
kh_log "RMS sounding $before, snoozed $snoozing, again $again, after Stop $stopped"
kh_gt "$before" 0.05 || kh_fail "no sound before the snooze ($before)"
kh_gt 0.002 "$snoozing" || kh_fail "sound while snoozed ($snoozing)"
kh_gt "$again" 0.05 || kh_fail "no sound after the snooze ($again)"
kh_gt 0.002 "$stopped" || kh_fail "sound after Stop ($stopped)"
kh_log "ok"
