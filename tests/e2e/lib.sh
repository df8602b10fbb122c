# Helpers for journey scripts run by desktop-session. Source "$KH_E2E_LIB".
set -u

# A journey's programs, started in the background, are ended on exit.
KH_PIDS=()
kh_cleanup() { for pid in "${KH_PIDS[@]}"; do kill "$pid" 2>/dev/null; done; }
trap kh_cleanup EXIT

kh_fail() { echo "FAIL: $*" >&2; kh_shot failure 2>/dev/null; exit 1; }
kh_log() { echo "--- $*"; }

# kh_start NAME [ARGS...]: starts $KH_BIN/NAME in the background; sets KH_LAST_PID.
kh_start() {
  local prog=$1; shift
  "$KH_BIN/$prog" "$@" >"$KH_OUT/$prog.log" 2>&1 &
  KH_LAST_PID=$!
  KH_PIDS+=("$KH_LAST_PID")
}

# kh_start_at 'YYYY-MM-DD hh:mm:ss' NAME [ARGS...]: the program's wall clock starts there and runs.
kh_start_at() {
  local when=$1 prog=$2; shift 2
  FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$when" "$KH_BIN/$prog" "$@" >"$KH_OUT/$prog.log" 2>&1 &
  KH_LAST_PID=$!
  KH_PIDS+=("$KH_LAST_PID")
}

# kh_ended PID: waits up to 10 s for the process to end.
kh_ended() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# kh_notification_service FILE: starts the stand-in notification service on
# the journey's session bus, recording every call into FILE, and returns once
# it owns its name.
kh_notification_service() {
  /usr/bin/python3 "$KH_SRC/tests/e2e/notification-server.py" "$1" >"$KH_OUT/notification-server.log" 2>&1 &
  KH_PIDS+=($!)
  local n
  for n in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
      grep -q 'boolean true' && return 0
    sleep 0.05
  done
  kh_fail "the stand-in notification service did not start"
}

# kh_now: the real time, for measuring. kh_since T: seconds since the real
# time T. kh_sleep_until T OFFSET: sleeps until OFFSET seconds after T.
kh_now() { date +%s.%N; }
kh_since() { awk -v a="$(kh_now)" -v b="$1" 'BEGIN { printf "%.2f", a - b }'; }
kh_sleep_until() {
  sleep "$(awk -v a="$(kh_now)" -v b="$1" -v o="$2" 'BEGIN { d = b + o - a; printf "%.2f", (d > 0 ? d : 0) }')"
}

# kh_wait_window 'caption regex' [SECONDS]: prints the window id.
kh_wait_window() {
  local name=$1 secs=${2:-15} deadline id
  deadline=$((SECONDS + secs))
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# kh_wait_gone 'caption regex' [SECONDS]
kh_wait_gone() {
  local name=$1 secs=${2:-15} deadline
  deadline=$((SECONDS + secs))
  while ((SECONDS < deadline)); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# kh_click WINDOW X Y [BUTTON]: client-area coordinates in pixels.
kh_click() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  sleep 0.2
}

# kh_wait_popup [SECONDS]: waits until a popup menu is on screen, as a
# keyboard choice sent before it is mapped would go to another window.
# Popups are the mapped override-redirect top-level windows that carry a
# class (a tray icon's window is not top-level).
kh_wait_popup() {
  local deadline=$((SECONDS + ${1:-10})) w info
  while ((SECONDS < deadline)); do
    for w in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ && /\("[^"]+"/ {print $1}'); do
      info=$(xwininfo -id "$w" 2>/dev/null)
      grep -q 'Map State: IsViewable' <<<"$info" && grep -q 'Override Redirect State: yes' <<<"$info" && return 0
    done
    sleep 0.1
  done
  return 1
}

# kh_tray_icon: prints the window id of the newest icon docked in the tray host.
# trayer's visible panel (instance "panel", class "trayer") holds one socket
# window per docked icon, with the program's icon window inside; sockets are
# made in docking order, so the highest socket id is the newest icon.
kh_tray_icon() {
  local secs=${1:-10} deadline panel socket child best best_socket
  deadline=$((SECONDS + secs))
  while ((SECONDS < deadline)); do
    best= best_socket=0
    for panel in $(xdotool search --class '^trayer$' 2>/dev/null); do
      for socket in $(xwininfo -children -id "$panel" 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        child=$(xwininfo -children -id "$socket" 2>/dev/null | awk '/^ +0x/ {print $1}' | head -1)
        if [ -n "$child" ] && ((socket > best_socket)); then best=$child best_socket=$socket; fi
      done
    done
    if [ -n "$best" ]; then echo "$best"; return 0; fi
    sleep 0.1
  done
  return 1
}

# kh_shot NAME: a screenshot of the whole screen into the journey's output.
# import -screen also catches windows that a plain read of the root leaves black (dialogs).
kh_shot() { import -screen -window root "$KH_OUT/$1.png" 2>/dev/null || /usr/bin/convert x:root "$KH_OUT/$1.png"; }

# Recording what the programs play on the null sink.
kh_record_start() {
  parecord --latency-msec=20 --device=nullsink.monitor --file-format=wav "$KH_OUT/$1" >/dev/null 2>&1 &
  KH_REC_PID=$!
  KH_PIDS+=("$KH_REC_PID")
  # parecord takes a moment to connect: return once sound is being written,
  # so that times in the recording line up with what happens next.
  local n
  for n in $(seq 100); do
    (($(stat -c %s "$KH_OUT/$1" 2>/dev/null || echo 0) > 4096)) && break
    sleep 0.05
  done
}
kh_record_stop() { kill -INT "$KH_REC_PID" 2>/dev/null; wait "$KH_REC_PID" 2>/dev/null; }
# kh_rms FILE START LEN: RMS amplitude of a stretch of a recording.
kh_rms() {
  sox "$KH_OUT/$1" -n trim "$2" "$3" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
# kh_gt A B: true when the number A is greater than B.
kh_gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# kh_tone FILE SECONDS [HZ]: test audio made with sox.
kh_tone() {
  sox -n -r 44100 -c 2 -b 16 "$1" synth "$2" sine "${3:-440}" vol 0.5
}
