#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel /s over a folder of JPEGs that lie about their size (written
# by tests/common/jpeg/crafted/make-crafted.py) and one honest picture: the show
# passes over the liars and shows the picture, its memory stays bounded, and
# moving the mouse, or a termination signal, while the 3000-scan file
# decodes ends it at once.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh"
set -o pipefail

pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
crafted=$KH_SRC/tests/common/jpeg/crafted
# In list order: the three liars first, each tick passes over them again.
cp "$crafted/claims-12000x12000.jpg" "$pictures/a.jpg"
cp "$crafted/claims-60000x60000.jpg" "$pictures/b.jpg"
cp "$crafted/scan-3000-times.jpg" "$pictures/c.jpg"
$convert -size 320x200 xc:red "$pictures/d.jpg"

glim_settings "$pictures" 1

peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

kh_log "the liars are passed over and the honest picture shows"
kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || kh_fail "no show window"
wait_colour red 30 || kh_fail "the picture after the crafted ones was not shown"
kh_shot crafted-shown

kh_log "round the folder three more times: memory stays bounded"
sleep 3.5
kill -0 "$pid" 2>/dev/null || kh_fail "the show ended by itself"
[ "$(colour $((screen_w / 2)) $((screen_h / 2)))" = red ] || kh_fail "the honest picture is gone"
peak=$(peak_kb "$pid")
kh_log "peak memory ${peak} kB"
# An honest show peaks near 57 MB, and the 3000-scan file may hold its
# 72 MB of coefficients for up to a hundred scans; before the limits the
# 12000 square took it to 296 MB and the 60000 square to 21 GB.
((peak < 160 * 1024)) || kh_fail "peak memory ${peak} kB, over 160 MB"

kh_log "a mouse move while the 3000-scan file decodes ends the show at once"
xdotool mousemove 200 200
# After each tick the worker refuses the two large liars at once and then
# spends over half a second in the scans: the move waits until the worker
# (the thread at niceness 10) is seen running twice, a tenth of a second
# apart, which the other pictures' microseconds do not give.
worker_state() { # worker_state PID: R while the decode-ahead thread works
  local task line fields
  for task in /proc/"$1"/task/*; do
    read -r line <"$task/stat" || continue
    read -ra fields <<<"${line##*) }"
    # From the state on: the state is field 3 of the line, the niceness 19.
    [ "${fields[16]}" = 10 ] && { echo "${fields[0]}"; return; }
  done
}
wait_busy() { # wait_busy PID
  for _ in $(seq 100); do
    if [ "$(worker_state "$1")" = R ]; then
      sleep 0.1
      [ "$(worker_state "$1")" = R ] && return 0
    fi
    sleep 0.05
  done
  return 1
}
wait_busy "$pid" || kh_fail "the show was never seen decoding"
start=$(kh_now)
xdotool mousemove 260 240
status=0; wait_exit "$pid" 5 || status=$?
took=$(kh_since "$start")
kh_log "ended ${took} s after the move"
((status == 0)) || kh_fail "the show did not end cleanly on mouse movement (status $status)"
# wait_exit looks every 0.1 s, and the worker runs at a lower priority, so
# a busy machine may delay it; before, ending waited out all 3000 scans (17 s).
kh_gt 2 "$took" || kh_fail "ending took ${took} s"

kh_log "so does a screen saver daemon's termination signal"
kh_start glimmerreel.scr /s
pid=$KH_LAST_PID
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || kh_fail "no show window"
wait_busy "$pid" || kh_fail "the show was never seen decoding"
start=$(kh_now)
kill -TERM "$pid"
status=0; wait_exit "$pid" 5 || status=$?
took=$(kh_since "$start")
kh_log "ended ${took} s after the signal"
((status == 0)) || kh_fail "no clean exit on SIGTERM (status $status)"
kh_gt 2 "$took" || kh_fail "ending took ${took} s"
kh_log "done"
