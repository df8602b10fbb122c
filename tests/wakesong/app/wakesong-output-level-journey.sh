#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A muted (KH_CASE=muted) or turned-down (KH_CASE=quiet, 5 %) output still
# wakes the user: at the wake time the output is unmuted / raised to 50 %,
# the alarm is heard at the level that gives, and its notification says
# "The sound was turned on for the alarm.". Stop (the notification's Stop,
# or "wakesong --stop" for the quiet output) puts the output back as the
# user had it, and all is silent. An output the user left loud enough
# (KH_CASE=loud, 80 %) is not touched and the notification says nothing of it.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail
case=${KH_CASE:?muted, quiet or loud}

sink=nullsink
sink_muted() { pactl get-sink-mute "$sink" | awk '{print $2}'; }
sink_percent() { pactl get-sink-volume "$sink" | grep -o '[0-9]*%' | head -1 | tr -d %; }
# wait_sink MUTED PERCENT SECONDS: waits for the output to read so.
wait_sink() {
  local n
  for n in $(seq $(($3 * 20))); do
    [ "$(sink_muted)" = "$1" ] && [ "$(sink_percent)" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

case $case in
  muted) pactl set-sink-mute "$sink" 1; user=(yes 100); alarm=(no 100) ;;
  quiet) pactl set-sink-volume "$sink" 5%; user=(no 5); alarm=(no 50) ;;
  loud) pactl set-sink-volume "$sink" 80%; user=(no 80); alarm=(no 80) ;;
  *) kh_fail "unknown case $case" ;;
esac
wait_sink "${user[@]}" 1 || kh_fail "the output reads $(sink_muted) $(sink_percent)%, not ${user[*]}"

ws_setup $'mon=6:30:00 AM\nFadein=0'
ws_notification_service
ws_start '2026-12-14 06:29:55'

sounding=$'^notify\t[0-9]+\tWakesong\tWakesong\tAlarm set to 6:30:00 AM\tstop=Stop,snooze=Snooze\t0$'
raised=$'^notify\t[0-9]+\tWakesong\tWakesong\tAlarm set to 6:30:00 AM The sound was turned on for the alarm.\tstop=Stop,snooze=Snooze\t0$'
ws_wait_note "$sounding|$raised" 20 || kh_fail "no alarm notification: $(cat "$WS_NOTES" 2>&1)"
if [ "$case" = loud ]; then
  note=$sounding
  sleep 2
  [ "$(ws_note_count "$raised")" = 0 ] || kh_fail "said the sound was turned on: $(cat "$WS_NOTES")"
else
  note=$raised
  ws_wait_note "$raised" 5 || kh_fail "no word that the sound was turned on (output $(sink_muted) $(sink_percent)%): $(cat "$WS_NOTES")"
  # The first notification, which said less, is taken down.
  first=$(grep -E "$sounding" "$WS_NOTES" | head -1 | cut -f2)
  if [ -n "$first" ]; then
    ws_wait_note "^close	$first\$" 3 || kh_fail "the first notification stayed: $(cat "$WS_NOTES")"
  fi
fi
wait_sink "${alarm[@]}" 3 || kh_fail "while sounding the output reads $(sink_muted) $(sink_percent)%, not ${alarm[*]}"
# Short recordings, one while sounding and one after Stop: times inside each
# need no lining up with the journey's clock, even on a busy machine.
kh_record_start sounding.wav
sleep 2.5
kh_record_stop
kh_shot "wakesong-output-$case"
[ "$(ws_note_count "$sounding|$raised")" -le 2 ] || kh_fail "notified too often: $(cat "$WS_NOTES")"

id=$(grep -E "$note" "$WS_NOTES" | tail -1 | cut -f2)
kh_log "stop ($case)"
if [ "$case" = quiet ]; then
  timeout 10 "$WS_HOME/wakesong" --stop >"$KH_OUT/stop.out" 2>"$KH_OUT/stop.err" </dev/null ||
    kh_fail "--stop failed: $(cat "$KH_OUT/stop.err")"
else
  ws_invoke "$id" stop
fi
ws_wait_note "^close	$id\$" 3 || kh_fail "the notification stayed after Stop"
wait_sink "${user[@]}" 3 || kh_fail "after Stop the output reads $(sink_muted) $(sink_percent)%, not ${user[*]}"
kh_record_start stopped.wav
sleep 2
kh_record_stop
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"
# The user's setting stays put afterwards too (nothing restores it late or twice).
wait_sink "${user[@]}" 1 || kh_fail "later the output reads $(sink_muted) $(sink_percent)%, not ${user[*]}"

# The level heard: the song's own, through the output's volume while sounding
# (a software volume, cubic in its percent).
# On a busy machine the song may start a moment late: the loudest half second.
heard=0
for from in 0.0 0.25 0.5 0.75 1.0 1.25 1.5 1.75; do
  r=$(kh_rms sounding.wav "$from" 0.5)
  kh_gt "$r" "$heard" && heard=$r
done
stopped=$(kh_rms stopped.wav 0.1 0.8)
song=$(sox "$WS_HOME/song.wav" -n trim 0 2 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
expected=$(awk -v s="$song" -v p="${alarm[1]}" 'BEGIN { printf "%.4f", s * (p / 100) ^ 3 }')
kh_log "RMS sounding $heard (expected about $expected), after Stop $stopped"
# Half of it at least: a saturated machine leaves gaps in playback, yet an
# output left at 5 % would give a five-hundredth.
kh_gt "$heard" "$(awk -v e="$expected" 'BEGIN { print e * 0.5 }')" || kh_fail "too quiet: $heard, not about $expected"
kh_gt "$(awk -v e="$expected" 'BEGIN { print e * 1.3 }')" "$heard" || kh_fail "too loud: $heard, not about $expected"
# A stretch too short to measure (sox says nan) proves nothing.
[[ $stopped =~ ^[0-9.]+$ ]] || kh_fail "nothing recorded after Stop ($stopped)"
kh_gt 0.002 "$stopped" || kh_fail "sound after Stop ($stopped)"
kh_log "ok"
