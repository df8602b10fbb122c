#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A playlist whose first entries cannot play (a folder, a named pipe, an empty
# WAV, a cut MP3, a text file named .mp3) and then one good song: at the wake
# time each bad entry is passed over and the good song is heard, not the
# built-in tone and not silence.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

ws_setup $'mon=6:30:00 AM\nFadein=0'
bad=$WS_HOME/bad
mkdir -p "$bad/a folder.mp3"
mkfifo "$bad/pipe.mp3"
: >"$bad/empty.wav"
kh_tone "$bad/long.wav" 5 660 && sox "$bad/long.wav" "$bad/long.mp3" && head -c 3000 "$bad/long.mp3" >"$bad/cut.mp3" \
  || kh_fail "no test audio"
echo "not a song at all" >"$bad/notes.mp3"
printf '%s\r\n' "$bad/a folder.mp3" "$bad/pipe.mp3" "$bad/empty.wav" "$bad/cut.mp3" "$bad/notes.mp3" \
  "$WS_HOME/song.wav" >"$WS_HOME/playlist.sts"

kh_record_start bad-entries.wav
# 2026-12-14 is a Monday.
ws_start '2026-12-14 06:29:57'
# Five bad entries, each passed over within a second, then the song.
sleep 11
t_end=$(ws_now)
kh_record_stop
kh_shot wakesong-bad-entries
kill -0 "$KH_LAST_PID" 2>/dev/null || kh_fail "wakesong ended"

total=$(sox "$KH_OUT/bad-entries.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
at() { awk -v t="$total" -v e="$t_end" -v x="$1" -v d="$2" 'BEGIN { printf "%.2f", t - (e - x) + d }'; }
song=$(kh_rms bad-entries.wav "$(at "$t_end" -2.0)" 1.5)
# The song is a steady sine of amplitude 0.5; the built-in tone beeps
# louder (0.7) with pauses between.
peak=$(sox "$KH_OUT/bad-entries.wav" -n trim "$(at "$t_end" -2.0)" 1.5 stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
kh_log "at the end: RMS $song, peak $peak"
kh_gt "$song" 0.3 || kh_fail "the good song is not heard (RMS $song)"
kh_gt 0.6 "$peak" || kh_fail "what sounds is the built-in tone, not the good song (peak $peak)"
kh_log "ok"
