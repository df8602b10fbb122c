#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start of jotterly while a copy runs: it brings the running copy
# forward and ends with 0. While the running copy hangs (stopped with
# SIGSTOP: it holds its lock and its socket takes the knock, but nothing
# answers), a second start says so and ends with 1 within a few seconds: in
# a message box when started from the menu (standard error no terminal), on
# standard error alone when started from a terminal.
source "$KH_E2E_LIB"
set -o pipefail

socket=$XDG_RUNTIME_DIR/kestrelholm-jotterly.socket

kh_log "start jotterly"
kh_start jotterly
first=$KH_LAST_PID
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.05; done
[ -S "$socket" ] || kh_fail "jotterly made no socket in $XDG_RUNTIME_DIR"

kh_log "a second start while it answers ends at once with 0"
t=$(kh_now)
timeout 10 "$KH_BIN/jotterly" >"$KH_OUT/second.log" 2>&1
rc=$?
[ "$rc" = 0 ] || kh_fail "the second start ended with $rc: $(cat "$KH_OUT/second.log")"
kh_log "ended after $(kh_since "$t") s"
kill -0 "$first" 2>/dev/null || kh_fail "the running copy ended"

kh_log "the running copy hangs; a start from the menu shows a message box"
kill -STOP "$first"
t=$(kh_now)
"$KH_BIN/jotterly" >"$KH_OUT/hung.log" 2>&1 </dev/null &
second=$!
KH_PIDS+=("$second")
box=$(kh_wait_window '^Kestrelholm Jotterly 1\.0$' 10) || kh_fail "no message box; $(cat "$KH_OUT/hung.log")"
waited=$(kh_since "$t")
kh_log "the box came after $waited s"
kh_gt 6 "$waited" || kh_fail "the box took $waited s"
kh_shot jotterly-unanswered
grep -q "does not answer" "$KH_OUT/hung.log" || kh_fail "nothing on standard error: $(cat "$KH_OUT/hung.log")"
grep -q "(process $first)" "$KH_OUT/hung.log" || kh_fail "the running copy's process is not named"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
kh_ended "$second" || kh_fail "the second start still runs after its box closed"
wait "$second"
rc=$?
[ "$rc" = 1 ] || kh_fail "the second start ended with $rc, not 1"

kh_log "from a terminal: standard error only, no box, 1"
t=$(kh_now)
timeout 10 script -qec "$KH_BIN/jotterly" /dev/null >"$KH_OUT/terminal.log" 2>&1
rc=$?
[ "$rc" = 1 ] || kh_fail "a start from a terminal ended with $rc, not 1: $(cat "$KH_OUT/terminal.log")"
grep -q "does not answer" "$KH_OUT/terminal.log" || kh_fail "the terminal got no message: $(cat "$KH_OUT/terminal.log")"
kh_log "ended after $(kh_since "$t") s"

kh_log "the copy runs again: a second start hands over once more"
kill -CONT "$first"
timeout 10 "$KH_BIN/jotterly" >"$KH_OUT/again.log" 2>&1 || kh_fail "the start after the hang ended with $?"
kh_log "PASS"
