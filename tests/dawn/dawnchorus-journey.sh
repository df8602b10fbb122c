#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dawnchorus on a real desktop with a faked clock, run from its own folder
# (it keeps "playlist.dat" beside itself): the fade switched off with two
# clicks on "Fade In", a song added through the file dialog and saved, the
# playlist played at midnight from the added song on to the first entry,
# and "stop" ending it for good.
source "$KH_E2E_LIB"
set -o pipefail

app=$(kh_program_dir)
trap 'kh_cleanup; rm -rf "${app%/bin}"' EXIT
cp "$KH_BIN/dawnchorus" "$app/"
kh_tone "$app/one.wav" 6 440
kh_tone "$app/two.wav" 6 550
kh_tone "$app/added.wav" 3 660
printf '%s\r\n' "$app/one.wav" "$app/two.wav" >"$app/playlist.dat"

kh_log "start dawnchorus from its folder 15 seconds before midnight"
kh_record_start dawnchorus.wav
KH_BIN=$app kh_start_at "2026-12-11 23:59:45" dawnchorus
t0=$(kh_now)
win=$(kh_wait_window '^Kestrelholm Alarm Clock 2\.0 Demo') || kh_fail "the window did not appear"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.5
kh_shot dawnchorus-start

kh_log "Fade In: the first click ticks it (fade stays on), the second clears it (full volume)"
kh_click "$win" 180 172
kh_click "$win" 180 172

kh_log "Add Song through the file dialog"
kh_click "$win" 40 172
kh_wait_window '^Open' 10 >/dev/null || kh_fail "the file dialog did not appear"
sleep 0.5
xdotool type --delay 10 "$app/added.wav"
xdotool key --clearmodifiers Return
kh_wait_gone '^Open' 10 || kh_fail "the file dialog stayed open"
printf '%s\r\n' "$app/one.wav" "$app/two.wav" "$app/added.wav" >"$app/expected.dat"
# The program writes the file once the dialog has gone.
for _ in $(seq 50); do cmp -s "$app/playlist.dat" "$app/expected.dat" && break; sleep 0.1; done
cmp -s "$app/playlist.dat" "$app/expected.dat" || kh_fail "playlist.dat is not the three lines in CR LF: $(od -c "$app/playlist.dat" | head)"
kh_shot dawnchorus-added

# The alarm check runs on the second after the display shows 12:00 AM:
# about 16 s after the start. The added song (3 s) plays, then the first entry.
kh_sleep_until "$t0" 13
kh_sleep_until "$t0" 17.5
kh_shot dawnchorus-sounding "$win"
kh_sleep_until "$t0" 24
kh_shot dawnchorus-next
stop_at=$(kh_since "$t0")
kh_log "stop at $stop_at s"
kh_click "$win" 345 172
sleep 3.5
kh_shot dawnchorus-stopped
kh_record_stop

quiet=$(kh_rms dawnchorus.wav 4 8)
first=$(kh_rms dawnchorus.wav 17 1.5)
next=$(kh_rms dawnchorus.wav 21 2.5)
after=$(kh_rms dawnchorus.wav "$(awk -v r="$stop_at" 'BEGIN { print r + 0.7 }')" 2.5)
kh_log "RMS before midnight $quiet, added song $first, next entry $next, after stop $after"
kh_gt 0.005 "$quiet" || kh_fail "sound before the set time (RMS $quiet)"
kh_gt "$first" 0.1 || kh_fail "the added song did not sound at full volume (RMS $first)"
kh_gt "$next" 0.1 || kh_fail "the playlist did not go on to the first entry (RMS $next)"
kh_gt 0.005 "$after" || kh_fail "still sounding after stop (RMS $after)"
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "dawnchorus ended"
kh_log "PASS"
