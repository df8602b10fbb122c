#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound server is gone at the wake time: the alarm is seen instead of
# heard. The full-screen clock opens and flashes, and the notification
# says that no sound could be played.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wakesong-clock-lib.sh"
set -o pipefail

ws_setup $'mon=6:30:00 AM\nFadein=0'
ws_notification_service
ws_start '2026-12-14 06:29:50'
kh_log "the sound server stops before the wake time"
pactl exit >/dev/null 2>&1
sleep 0.5
pactl info >/dev/null 2>&1 && kh_fail "the sound server still runs"

win=$(kh_wait_window '^Full Screen Clock\.$' 20) || kh_fail "no full-screen clock"
ws_wait_note $'^notify\t[0-9]+\tWakesong\tWakesong\t.*No sound could be played' 5 ||
  kh_fail "the notification does not say so: $(cat "$WS_NOTES" 2>&1)"
# It flashes every half second: among a few screenshots some are dark and
# some light.
mean() { /usr/bin/convert "$KH_OUT/$1.png" -colorspace Gray -format '%[fx:mean]' info:; }
seen=()
for n in 1 2 3 4 5 6; do
  kh_shot "no-sound-$n"
  seen+=("$(mean "no-sound-$n")")
  sleep 0.15
done
kh_log "screen brightness ${seen[*]}"
printf '%s\n' "${seen[@]}" | awk '{ if (NR == 1 || $1 < lo) lo = $1; if (NR == 1 || $1 > hi) hi = $1 }
  END { exit !(lo < 0.2 && hi > 0.8) }' || kh_fail "the full-screen clock does not flash (${seen[*]})"
kh_log "ok"
