#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dawnbell or dawnchorus ($KH_PROGRAM), set to the preset 12:00 AM unless
# told otherwise below, with the faked clock jumped while it runs, and a
# stand-in notification service on a private session bus. $KH_CASE:
#   late     4 minutes late: it rings within 2 s; its notification's "Stop"
#            silences it
#   snooze   its notification's "Snooze" silences it and the window says
#            "Snoozed until 12:10 AM"; the clock jumped ten minutes on, it
#            sounds again with a new notification
#   missed   15 minutes late: silence, and a "Missed alarm" notification
#   nosound  the sound server gone before the wake time: the minimized window
#            comes up and is active; the notification says no sound played
#   fade     (dawnchorus) fade off at the alarm, "Fade In" ticked while it
#            sounds: the level starts from silence and rises
#   nights   asleep from 11:59:55 PM for two nights and six hours: each
#            night's 12:00 AM is told missed once, the earlier ones with
#            their dates, and nothing sounds
#   spring   TZ=Europe/Berlin, 2027-03-28, set to 2:30 AM: rings at 3:00:00
#   fall     TZ=Europe/Berlin, 2027-10-31, set to 2:30 AM: rings at the first
#            2:30, and re-armed, stays silent through the second
if [ -z "${KH_PRIVATE_BUS:-}" ]; then
  KH_PRIVATE_BUS=1 exec "$(dirname "$KH_E2E_LIB")/private-bus" bash "$0" "$@"
fi
source "$KH_E2E_LIB"
set -o pipefail
prog=$KH_PROGRAM
case=$KH_CASE

app=$(kh_program_dir)
trap 'kh_cleanup; rm -rf "${app%/bin}"' EXIT
notes=$KH_OUT/notifications.txt
: >"$notes"
cp "$KH_BIN/$prog" "$app/"
kh_tone "$app/song.wav" 40 440
printf '%s\r\n' "$app/song.wav" >"$app/playlist.dat"

now() { date +%s.%N; }
at() { awk -v t="$t0" -v o="$1" 'BEGIN { printf "%.2f", t + o }'; }
since() { awk -v a="$(now)" -v b="$t0" 'BEGIN { printf "%.2f", a - b }'; }
sleep_until() { # sleep_until OFFSET (seconds after t0)
  sleep "$(awk -v a="$(now)" -v b="$t0" -v o="$1" 'BEGIN { d = b + o - a; printf "%.2f", (d > 0 ? d : 0) }')"
}
plus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a + b }'; }

kh_notification_service "$notes"

# The program's wall clock is the real one shifted by the offset in this
# file; rewriting the file makes the clock jump.
clock=$app/clock
shift_clock() { printf '%+d\n' "$1" >"$clock.new" && mv "$clock.new" "$clock"; }
start='2026-12-11 23:59:50'
case $case in
spring) export TZ=Europe/Berlin; start='2027-03-28 01:59:40' ;;
fall) export TZ=Europe/Berlin; start='2027-10-31 02:29:40' ;;
esac
kh_record_start "$prog-$case.wav"
# parecord drops a varying stretch at the start of its stream (more on a
# busy machine), so places in the recording are counted back from its end.
stop_recording() { tstop=$(since); kh_record_stop; total=$(sox "$KH_OUT/$prog-$case.wav" -n stat 2>&1 | awk '/^Length/ {print $3}'); }
rms() { # rms OFFSET LEN: RMS of the recording from OFFSET seconds after t0
  kh_rms "$prog-$case.wav" "$(awk -v t="$total" -v e="$tstop" -v x="$1" 'BEGIN { p = t - (e - x); printf "%.2f", (p > 0 ? p : 0) }')" "$2"
}
# loudest FROM TO: the RMS of the loudest second between those offsets. A
# busy machine may also lose a second or two in the middle of the stream,
# which puts a place counted back from the end early: a sound some seconds
# before the end is looked for over a stretch, not at one place.
loudest() {
  local at=$1 max=0 r
  while kh_gt "$2" "$at"; do
    r=$(rms "$at" 1)
    kh_gt "$r" "$max" && max=$r
    at=$(plus "$at" 1)
  done
  echo "$max"
}
kh_log "start $prog at $start"
# Times in this journey count from the moment the faked clock reads $start,
# not from when the program got going: on a busy machine the recorder and
# the program take seconds to start, and the wake time would come early.
offset=$(($(date -d "$start" +%s) - $(date +%s)))
shift_clock "$offset"
t0=$(($(date -d "$start" +%s) - offset))
LD_PRELOAD=$(dpkg -L libfaketime | grep 'libfaketime.so.1$' | head -1) \
  FAKETIME_TIMESTAMP_FILE=$clock FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$app/$prog" >"$KH_OUT/$prog.log" 2>&1 &
KH_LAST_PID=$!
KH_PIDS+=("$KH_LAST_PID")
win=$(kh_wait_window '^Kestrelholm Alarm Clock 2\.0 Demo') || kh_fail "the window did not appear"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
if [ "$prog" = dawnchorus ]; then
  kh_log "Fade In: ticked, then cleared: the alarm starts at full volume"
  kh_click "$win" 180 172
  kh_click "$win" 180 172
fi

# Waits for a notification line matching the pattern; prints it.
wait_note() {
  local line
  for _ in $(seq 60); do
    line=$(grep -P "$1" "$notes" | tail -1)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}
# set_time HOUR MINUTE: typed into the set-time lists (AM stays).
set_time() {
  kh_click "$win" 230 60
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  kh_click "$win" 330 35
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$2"
  sleep 0.3
}
jump() { # jump SECONDS: the clock moves on at once
  kh_log "the clock jumps $1 s at $(since) s"
  offset=$((offset + $1))
  shift_clock "$offset"
}

case $case in
late)
  sleep_until 5
  jump $((4 * 60 + 5)) # from 11:59:55 PM to 12:04 AM
  tj=$(since)
  sleep_until "$(plus "$tj" 3.5)"
  kh_shot "$prog-late-sounding"
  note=$(wait_note "^notify\t\d+\t$prog\t.*12:00 AM.*\tstop=Stop,snooze=Snooze\t") || kh_fail "no notification with Stop and Snooze: $(cat "$notes")"
  id=$(cut -f2 <<<"$note")
  kh_log "notification $id: $note"
  dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.kestrelholm.NotificationStandIn.InvokeAction uint32:"$id" string:stop
  ts=$(since)
  sleep 3
  stop_recording
  before=$(rms "$(plus "$tj" -2.5)" 2)
  ringing=$(rms "$(plus "$tj" 2)" 1)
  after=$(rms "$(plus "$ts" 1)" 1.5)
  kh_log "RMS before the jump $before, 2 s after it $ringing, after Stop $after"
  kh_gt 0.005 "$before" || kh_fail "sound before the jump (RMS $before)"
  kh_gt "$ringing" 0.05 || kh_fail "not ringing 2 s after the jump (RMS $ringing)"
  kh_gt 0.005 "$after" || kh_fail "still sounding after Stop (RMS $after)"
  ;;
snooze)
  # dawnchorus checks a tick after the display shows 12:00 AM: sounding by 12 s.
  sleep_until 12
  sounding="^notify\t\d+\t$prog\t$prog\tWake time 12:00 AM\. The alarm is sounding\.\tstop=Stop,snooze=Snooze\t0$"
  note=$(wait_note "$sounding") || kh_fail "no notification with Stop and Snooze: $(cat "$notes")"
  id=$(cut -f2 <<<"$note")
  sleep_until 13
  kh_log "Snooze on notification $id"
  dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.kestrelholm.NotificationStandIn.InvokeAction uint32:"$id" string:snooze
  ts=$(since)
  wait_note "^notify\t\d+\t$prog\t$prog\tSnoozed until 12:10 AM\tstop=Stop\t0$" >/dev/null ||
    kh_fail "no snoozed notification: $(cat "$notes")"
  sleep 1
  # The window says it too, under the set time (read back from its picture).
  import -window "$win" "$KH_OUT/$prog-snoozed.png"
  /usr/bin/convert "$KH_OUT/$prog-snoozed.png" -crop 240x22+170+100 +repage -resize 400% -colorspace Gray \
    -normalize "$KH_OUT/$prog-snoozed-ocr.png"
  read_back=$(tesseract "$KH_OUT/$prog-snoozed-ocr.png" - 2>/dev/null | tr '\n' ' ')
  kh_log "the window reads: $read_back"
  grep -q 'Snoozed until 12:10 AM' <<<"$read_back" || kh_fail "the window does not say until when: $read_back"
  sleep_until "$(plus "$ts" 3)"
  jump 600
  tj=$(since)
  for _ in $(seq 40); do [ "$(grep -cP "$sounding" "$notes")" -ge 2 ] && break; sleep 0.1; done
  [ "$(grep -cP "$sounding" "$notes")" -ge 2 ] || kh_fail "did not sound again: $(cat "$notes")"
  kh_log "sounded again $(awk -v a="$(since)" -v b="$tj" 'BEGIN { printf "%.2f", a - b }') s after the jump"
  sleep_until "$(plus "$tj" 3.5)"
  kh_shot "$prog-snooze-again"
  stop_recording
  # dawnbell here has no song chosen: its alarm is one round of the tone.
  before=$(loudest "$(plus "$ts" -3)" "$ts")
  snoozed=$(rms "$(plus "$ts" 0.5)" 2)
  again=$(loudest "$(plus "$tj" 1)" "$(plus "$tj" 3.5)")
  kh_log "RMS before Snooze $before, snoozed $snoozed, after the jump $again"
  kh_gt "$before" 0.05 || kh_fail "not sounding before Snooze (RMS $before)"
  kh_gt 0.005 "$snoozed" || kh_fail "sound while snoozed (RMS $snoozed)"
  kh_gt "$again" 0.05 || kh_fail "not sounding again after the jump (RMS $again)"
  ;;
missed)
  sleep_until 5
  jump $((15 * 60 + 5)) # to 12:15 AM
  tj=$(since)
  note=$(wait_note "^notify\t\d+\t$prog\tMissed alarm\t.*12:00 AM") || kh_fail "no Missed alarm notification: $(cat "$notes")"
  kh_log "$note"
  sleep_until "$(plus "$tj" 4)"
  stop_recording
  quiet=$(rms "$(plus "$tj" -2)" 5.5)
  kh_log "RMS around the jump $quiet"
  kh_gt 0.005 "$quiet" || kh_fail "a 15 minutes late alarm sounded (RMS $quiet)"
  grep -qP "^notify\t\d+\t$prog\t(?!Missed)" "$notes" && kh_fail "an alarm notification although missed: $(cat "$notes")"
  ;;
nights)
  sleep_until 5
  jump $((2 * 86400 + 6 * 3600 + 5)) # from Friday 11:59:55 PM to Monday 6:00 AM
  tj=$(since)
  missed="^notify\t\d+\t$prog\tMissed alarm\tThe alarm set for 12:00 AM"
  noticed="did not ring\. Noticed at 6:00:0\d AM on 12/14/2026\.\t"
  for night in ' on 12/12/2026 ' ' on 12/13/2026 ' ' '; do
    wait_note "$missed$night$noticed" >/dev/null || kh_fail "no Missed alarm for the night${night% }: $(cat "$notes")"
  done
  sleep_until "$(plus "$tj" 4)"
  stop_recording
  [ "$(grep -c $'^notify\t' "$notes")" = 3 ] || kh_fail "not told once a night: $(cat "$notes")"
  quiet=$(rms "$(plus "$tj" -2)" 5.5)
  kh_log "RMS around the jump $quiet"
  kh_gt 0.005 "$quiet" || kh_fail "a missed alarm sounded (RMS $quiet)"
  ;;
nosound)
  xdotool windowminimize --sync "$win" || kh_fail "could not minimize the window"
  kh_log "the sound server ends before the wake time"
  pactl exit 2>/dev/null
  sleep_until 13
  kh_shot "$prog-nosound"
  xdotool search --onlyvisible --name '^Kestrelholm Alarm Clock 2\.0 Demo' | grep -qx "$win" \
    || kh_fail "the window did not come up"
  [ "$(xdotool getactivewindow)" = "$win" ] || kh_fail "the window is not active"
  note=$(wait_note "^notify\t\d+\t$prog\t.*No sound could be played.*\tstop=Stop,snooze=Snooze\t") \
    || kh_fail "the notification does not say no sound could be played: $(cat "$notes")"
  id=$(cut -f2 <<<"$note")
  kh_log "silencing in the window withdraws notification $id"
  if [ "$prog" = dawnchorus ]; then kh_click "$win" 345 172; else kh_click "$win" 170 172; fi
  wait_note "^close\t$id$" >/dev/null || kh_fail "the notification stayed: $(cat "$notes")"
  stop_recording
  ;;
fade)
  # dawnchorus checks a tick after the display shows 12:00 AM: sounding by 12 s.
  sleep_until 14
  kh_log "Fade In ticked while the alarm sounds"
  kh_click "$win" 180 172
  tf=$(since)
  sleep 11
  kh_shot "$prog-fading"
  stop_recording
  full=$(rms "$(plus "$tf" -1.5)" 1)
  low=$(rms "$(plus "$tf" 0.5)" 1)
  mid=$(rms "$(plus "$tf" 4)" 1)
  late=$(rms "$(plus "$tf" 9)" 1)
  kh_log "RMS before the tick $full, just after $low, 4 s on $mid, 9 s on $late"
  kh_gt "$full" 0.1 || kh_fail "the alarm did not sound at full volume (RMS $full)"
  kh_gt 0.01 "$low" || kh_fail "the fade did not start from silence (RMS $low)"
  kh_gt "$mid" "$low" || kh_fail "the level did not rise (RMS $low then $mid)"
  kh_gt "$late" "$mid" || kh_fail "the level did not go on rising (RMS $mid then $late)"
  kh_gt "$late" 0.015 || kh_fail "the level stayed near silence (RMS $late)"
  ;;
spring)
  set_time 2 30
  kh_shot "$prog-set-2-30"
  # 1:59:59 is followed by 3:00:00 about 20 s after the start.
  sleep_until 18
  tr=$(since)
  sleep_until 24
  kh_shot "$prog-spring-sounding"
  stop_recording
  quiet=$(rms "$(plus "$tr" -4)" 4)
  ringing=$(rms "$(plus "$tr" 3.5)" 2)
  kh_log "RMS before 3:00:00 $quiet, after it $ringing"
  kh_gt 0.005 "$quiet" || kh_fail "sound before the clocks went forward (RMS $quiet)"
  kh_gt "$ringing" 0.05 || kh_fail "2:30 AM did not ring at 3:00:00 (RMS $ringing)"
  ;;
fall)
  set_time 2 30
  # The first 2:30:00 comes about 20 s after the start.
  sleep_until 24
  if [ "$prog" = dawnchorus ]; then kh_click "$win" 345 172; else kh_click "$win" 170 172; fi
  kh_log "silenced at $(since) s; set to 2:30 AM again"
  set_time 2 30
  sleep_until 30
  # On to 2:29:50 of the second round, winter time, and through its 2:30.
  jump $((3600 - 20))
  tj=$(since)
  sleep_until "$(plus "$tj" 16)"
  kh_shot "$prog-fall-second"
  stop_recording
  first=$(loudest 15 "$tj")
  second=$(rms "$(plus "$tj" 1)" 15)
  kh_log "RMS of the loudest second around the first 2:30 $first, around the second $second"
  kh_gt "$first" 0.05 || kh_fail "the first 2:30 AM did not ring (RMS $first)"
  kh_gt 0.005 "$second" || kh_fail "the second 2:30 AM rang too (RMS $second)"
  ;;
*) kh_fail "unknown case $case" ;;
esac
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "$prog ended"
kh_log "PASS"
