#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost of wakesong on a real X desktop: wake-ups (context switches of
# all its threads) per second and CPU share, first with only the tray icon,
# then with the main window shown. Goal: at most 1.5 wake-ups/s hidden and
# 4/s shown. Runs itself inside tests/e2e/desktop-session.
set -u
if [ -z "${KH_E2E_LIB:-}" ]; then
  exec "${KH_SRC:-$(cd "$(dirname "$0")/.." && pwd)}/tests/e2e/desktop-session" "$(readlink -f "$0")" "$@"
fi
source "$KH_E2E_LIB"
secs=${KH_IDLE_SECS:-20}

home=$(mktemp -d)
trap 'kh_cleanup; sleep 0.3; rm -rf "$home"' EXIT
cp "$KH_BIN/wakesong" "$home/"
kh_tone "$home/song.wav" 2
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
cd /

# switches PID: context switches of every thread of the process so far.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# per_thread PID: "name:switches" for every thread.
per_thread() {
  local t
  for t in /proc/"$1"/task/*; do
    printf '%s/%s:%s ' "$(cat "$t"/comm)" "${t##*/}" "$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$t"/status)"
  done
}
# ticks PID: user + system CPU time in clock ticks.
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

# measure LABEL PID: prints one result line.
measure() {
  local s0 c0 s1 c1 t0 t1 hz
  hz=$(getconf CLK_TCK)
  s0=$(switches "$2"); c0=$(ticks "$2"); t0=$(date +%s.%N); p0=$(per_thread "$2")
  sleep "$secs"
  s1=$(switches "$2"); c1=$(ticks "$2"); t1=$(date +%s.%N); p1=$(per_thread "$2")
  echo "$p0" >"$KH_OUT/threads-$1-before.txt"; echo "$p1" >"$KH_OUT/threads-$1-after.txt"
  awk -v l="$1" -v ds=$((s1 - s0)) -v dc=$((c1 - c0)) -v a="$t0" -v b="$t1" -v hz="$hz" \
    -v th="$(ls /proc/"$2"/task | wc -l)" 'BEGIN {
      t = b - a
      printf "%-7s %6.2f wake-ups/s  CPU %5.2f %%  (%d switches in %.1f s, %d threads)\n",
        l, ds / t, 100 * dc / hz / t, ds, t, th }'
}

KH_BIN=$home kh_start wakesong
pid=$KH_LAST_PID
icon=$(kh_tray_icon 15) || kh_fail "no tray icon"
sleep 3
hidden=$(measure hidden "$pid")
echo "$hidden"

kh_click "$icon" 8 8 3
sleep 0.5
xdotool key Down Return # "Show Alarm Clock"
kh_wait_window '^Wakesong 1\.0 - ' 10 >/dev/null || kh_fail "the main window did not show"
sleep 3
shown=$(measure shown "$pid")
echo "$shown"

if [ -n "${KH_BENCH_OUT:-}" ]; then
  mkdir -p "$(dirname "$KH_BENCH_OUT")"
  printf 'wakesong idle over %s s (goal: hidden <= 1.5/s, shown <= 4/s)\n%s\n%s\n' "$secs" "$hidden" "$shown" >"$KH_BENCH_OUT"
fi
