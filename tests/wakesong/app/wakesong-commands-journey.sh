#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wakesong's commands for key bindings: with no copy running, --show and
# --stop say so and end with 1, starting nothing; with a copy running,
# --show shows its main window and --stop silences the sounding alarm as the
# tray menu's "Shut this thing up!!" does, each ending with 0; --stop with
# nothing sounding changes nothing, says so and ends with 0. Run once with a
# tray and once on a desktop without one (KH_NO_TRAY=1), where these are the
# user's key bindings.
source "$KH_E2E_LIB"
set -o pipefail

kh_program_home wakesong
kh_tone "$home/song.wav" 60 440 || kh_fail "no test audio"
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
store=$XDG_CONFIG_HOME/kestrelholm
mkdir -p "$store"
printf '[Settings]\nmon=6:30:00 AM\nFadein=0\n' >"$store/kestrelholm%20wakesong.ini"
lock=$XDG_RUNTIME_DIR/kestrelholm-wakesong.lock
main_caption='^Wakesong 1\.0 - '
cd /

# run_switch NAME SWITCH: runs "wakesong SWITCH" as a key binding would; sets rc.
run_switch() {
  timeout 10 "$home/wakesong" "$2" >"$KH_OUT/$1.out" 2>"$KH_OUT/$1.err" </dev/null
  rc=$?
}

kh_log "no copy running: --stop and --show end with 1 and start nothing"
for switch in --stop --show; do
  t=$(kh_now)
  run_switch "none$switch" "$switch"
  [ "$rc" = 1 ] || kh_fail "wakesong $switch ended with $rc: $(cat "$KH_OUT/none$switch.err")"
  grep -q "^wakesong $switch: wakesong is not running" "$KH_OUT/none$switch.err" ||
    kh_fail "no message for $switch: $(cat "$KH_OUT/none$switch.err")"
  kh_log "$switch ended after $(kh_since "$t") s: $(cat "$KH_OUT/none$switch.err")"
  [ -e "$lock" ] && kh_fail "wakesong $switch left a running-copy lock"
done
kh_tray_icon 1 >/dev/null && kh_fail "a tray icon appeared"
kh_wait_window "$main_caption" 1 >/dev/null && kh_fail "a window appeared"

kh_log "start on Monday 6:29:56 AM, the wake time 6:30:00 AM; record the sound card"
kh_record_start commands.wav
kh_start_at "2026-12-14 06:29:56" "$home/wakesong"
pid=$KH_LAST_PID
t_start=$(kh_now)
if [ -z "${KH_NO_TRAY:-}" ]; then
  kh_tray_icon 15 >/dev/null || kh_fail "no tray icon"
  kh_wait_window "$main_caption" 1 >/dev/null && kh_fail "the main window showed at start"
else
  # With no tray the main window shows at start; closed, only the commands
  # reach the program.
  main=$(kh_wait_window "$main_caption" 15) || kh_fail "no main window at start without a tray"
  sleep 0.3
  kh_close_window "$main"
  kh_wait_gone "$main_caption" 5 || kh_fail "the main window stayed"
fi

kh_log "--show shows the main window"
run_switch show --show
[ "$rc" = 0 ] || kh_fail "wakesong --show ended with $rc: $(cat "$KH_OUT/show.err")"
[ -s "$KH_OUT/show.err" ] && kh_fail "--show said: $(cat "$KH_OUT/show.err")"
main=$(kh_wait_window "$main_caption" 5) || kh_fail "--show did not show the main window"
kh_shot wakesong-command-show
kh_close_window "$main"
kh_wait_gone "$main_caption" 5 || kh_fail "the main window stayed"

kh_log "the alarm sounds; --stop silences it"
kh_sleep_until "$t_start" 7.5
kill -0 "$pid" 2>/dev/null || kh_fail "wakesong ended"
t_stop=$(kh_now)
run_switch stop --stop
t_stopped=$(kh_now)
[ "$rc" = 0 ] || kh_fail "wakesong --stop ended with $rc: $(cat "$KH_OUT/stop.err")"
[ -s "$KH_OUT/stop.err" ] && kh_fail "--stop said: $(cat "$KH_OUT/stop.err")"
[ -s "$KH_OUT/stop.out" ] && kh_fail "--stop printed: $(cat "$KH_OUT/stop.out")"
kh_log "--stop took $(awk -v a="$t_stop" -v b="$t_stopped" 'BEGIN { printf "%.2f", b - a }') s"
sleep 3
t_end=$(kh_now)
kh_record_stop
kh_shot wakesong-command-stopped

# Times in the recording, counted back from its end (the moment it stopped).
total=$(sox "$KH_OUT/commands.wav" -n stat 2>&1 | awk '/^Length/ {print $3}')
at() { awk -v total="$total" -v end="$t_end" -v t="$1" -v o="$2" 'BEGIN { printf "%.2f", total - (end - t) + o }'; }
before=$(kh_rms commands.wav "$(at "$t_stop" -1.5)" 1.0)
after=$(kh_rms commands.wav "$(at "$t_stopped" 0.5)" 2.0)
kh_log "RMS before --stop $before, after $after"
kh_gt "$before" 0.1 || kh_fail "the alarm was not sounding before --stop (RMS $before)"
kh_gt 0.001 "$after" || kh_fail "still sounding after --stop (RMS $after)"
kh_wait_window "$main_caption" 1 >/dev/null && kh_fail "--stop showed the main window"

kh_log "--stop with nothing sounding: 0, and it says so"
run_switch idle --stop
[ "$rc" = 0 ] || kh_fail "a second --stop ended with $rc: $(cat "$KH_OUT/idle.err")"
grep -qx "wakesong: no alarm was sounding." "$KH_OUT/idle.out" || kh_fail "--stop printed: $(cat "$KH_OUT/idle.out")"
kill -0 "$pid" 2>/dev/null || kh_fail "wakesong ended"

kh_log "the copy ends; --show ends with 1 again and starts nothing"
kill -TERM "$pid"
kh_ended "$pid" || kh_fail "wakesong did not end"
run_switch gone --show
[ "$rc" = 1 ] || kh_fail "wakesong --show after the end ended with $rc"
grep -q "is not running" "$KH_OUT/gone.err" || kh_fail "no message: $(cat "$KH_OUT/gone.err")"
kh_wait_window "$main_caption" 1 >/dev/null && kh_fail "a window appeared"
kh_log "ok"
