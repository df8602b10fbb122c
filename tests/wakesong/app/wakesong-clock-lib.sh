# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for wakesong journeys whose faked clock jumps while the program
# runs, on a private session bus with the stand-in notification service.
# Source it after "$KH_E2E_LIB" from a journey run by desktop-session.

# A private session bus for the journey (re-runs the script inside one).
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec "$KH_E2E_DIR/private-bus" bash "$0" "$@"
fi

WS_HOME=$(kh_program_dir)
trap 'kh_cleanup; sleep 0.3; rm -rf "${WS_HOME%/bin}"' EXIT
WS_CLOCK=$WS_HOME/clock
WS_NOTES=$KH_OUT/notifications.txt
rm -f "$WS_NOTES"

# ws_setup 'settings lines': wakesong beside a one-song playlist, with its settings.
ws_setup() {
  cp "$KH_BIN/wakesong" "$WS_HOME/"
  kh_tone "$WS_HOME/song.wav" 60 440 || kh_fail "no test audio"
  printf '%s\r\n' "$WS_HOME/song.wav" >"$WS_HOME/playlist.sts"
  mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
  printf '[Settings]\n%s\n' "$1" >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm%20wakesong.ini"
}

# ws_notification_service: the stand-in owns its name on the bus.
ws_notification_service() { kh_notification_service "$WS_NOTES"; }

# ws_clock 'DATE': sets the faked clock to that reading (any date(1) text,
# local time unless it says otherwise) now; the program's clock runs on.
ws_clock() {
  echo "+$(($(date -d "$1" +%s) - $(date +%s)))" >"$WS_CLOCK.new"
  mv "$WS_CLOCK.new" "$WS_CLOCK"
}

# ws_start 'DATE': starts wakesong with its clock there.
ws_start() {
  ws_clock "$1"
  (cd / && FAKETIME_TIMESTAMP_FILE=$WS_CLOCK FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
    exec "$WS_HOME/wakesong") >"$KH_OUT/wakesong.log" 2>&1 &
  KH_LAST_PID=$!
  KH_PIDS+=("$KH_LAST_PID")
  kh_tray_icon 15 >/dev/null || kh_fail "no tray icon"
}

# ws_wait_note PATTERN SECONDS: waits for a recorded call matching PATTERN.
ws_wait_note() {
  local n
  for n in $(seq $(($2 * 20))); do
    grep -qE "$1" "$WS_NOTES" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

# ws_now: the real time, for measuring.
ws_now() { date +%s.%N; }
# ws_since T: seconds since the real time T.
ws_since() { awk -v a="$1" -v b="$(ws_now)" 'BEGIN { printf "%.2f", b - a }'; }

# ws_note_count PATTERN: how many recorded calls match (0 before the first call).
ws_note_count() {
  [ -e "$WS_NOTES" ] || { echo 0; return; }
  grep -cE "$1" "$WS_NOTES" || true
}

# ws_invoke ID KEY: the user chooses an action of a notification.
ws_invoke() {
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.kestrelholm.NotificationStandIn.InvokeAction uint32:"$1" string:"$2" >/dev/null ||
    kh_fail "could not invoke $2 on notification $1"
}
