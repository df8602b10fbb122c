# SPDX-License-Identifier: GPL-3.0-or-later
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

# kh_start_at 'YYYY-MM-DD hh:mm:ss' PROGRAM [ARGS...]: the program's wall clock
# starts there and runs. PROGRAM is a name in $KH_BIN or a path. The faked
# clock is preloaded rather than run through faketime(1), whose wrapper
# process would stand between the journey and the program: KH_LAST_PID is
# the program itself, so a signal sent to it reaches it.
kh_start_at() {
  local when=$1 prog=$2; shift 2
  case $prog in */*) ;; *) prog=$KH_BIN/$prog ;; esac
  (FAKETIME="@$when" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
    exec "$prog" "$@") >"$KH_OUT/${prog##*/}.log" 2>&1 &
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
# kh_shot NAME [WINDOW]: a screenshot into $KH_OUT/NAME.png, of the whole
# screen or of one window with its frame (the README's pictures are these).
kh_shot() {
  if [ -n "${2:-}" ]; then
    import -frame -window "$2" "$KH_OUT/$1.png" 2>/dev/null && return
  fi
  import -screen -window root "$KH_OUT/$1.png" 2>/dev/null || /usr/bin/convert x:root "$KH_OUT/$1.png"
}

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

# ---- A StatusNotifierItem host: the XFCE panel with only its status tray ----
# Journeys that use it run on a private session bus: call
#   kh_private_bus "$0" "$@"
# first thing; it starts the script again on a bus of its own (private-bus:
# one that starts no notification daemon by itself).
KH_E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kh_private_bus() {
  [ -n "${KH_PRIVATE_BUS:-}" ] && return 0
  KH_PRIVATE_BUS=1 exec "$KH_E2E_DIR/private-bus" bash "$@"
}

# The panel's strip at the top of the screen, where its icons are drawn.
KH_PANEL_HEIGHT=28

kh_host_registered() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}

# kh_panel_start: lays the panel's configuration (one panel along the top,
# holding only the status tray) and starts xfce4-panel; returns once its host
# is registered with the watcher it owns. Sets KH_PANEL_PID.
kh_panel_start() {
  local conf=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml n
  mkdir -p "$conf"
  [ -e "$conf/xfce4-panel.xml" ] || cat >"$conf/xfce4-panel.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="$KH_PANEL_HEIGHT"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
  xfce4-panel >>"$KH_OUT/xfce4-panel.log" 2>&1 &
  KH_PANEL_PID=$!
  KH_PIDS+=("$KH_PANEL_PID")
  for n in $(seq 200); do
    kh_host_registered && xdotool search --onlyvisible --class '^xfce4-panel$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  kh_host_registered || kh_fail "the panel registered no status notifier host"
  sleep 0.5 # its first drawing
}

# kh_panel_kill: the panel goes away at once, as in a crash or a restart.
kh_panel_kill() {
  kill "$KH_PANEL_PID" 2>/dev/null
  wait "$KH_PANEL_PID" 2>/dev/null
  local n
  for n in $(seq 100); do kh_host_registered || return 0; sleep 0.05; done
  kh_fail "the panel's host stayed registered"
}

# kh_panel_shot FILE: the panel strip as drawn now.
kh_panel_shot() {
  import -window root -crop "1280x$KH_PANEL_HEIGHT+0+0" +repage "$1" 2>/dev/null
}

# kh_panel_icon BEFORE.png [SECONDS]: waits until an icon is drawn where the
# strip BEFORE.png had none and prints its centre in screen pixels, "X Y".
kh_panel_icon() {
  local before=$1 deadline=$((SECONDS + ${2:-15})) box w h x y
  while ((SECONDS < deadline)); do
    kh_panel_shot "$KH_OUT/panel-now.png"
    box=$(/usr/bin/convert "$before" "$KH_OUT/panel-now.png" -compose difference -composite \
      -threshold 10% -trim -format '%w %h %X %Y' info: 2>/dev/null)
    read -r w h x y <<<"$box"
    if [ -n "${y:-}" ] && ((w >= 8 && w <= 40 && h >= 8)); then
      echo "$((${x#+} + w / 2)) $((${y#+} + h / 2))"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# kh_panel_click "X Y" BUTTON: a real pointer click at a screen position.
kh_panel_click() {
  local x y
  read -r x y <<<"$1"
  xdotool mousemove "$x" "$y" click "${2:-1}"
  sleep 0.3
}

# kh_sni_menu PID: the visible items of the program's menu as the host gets
# it, comma separated ("-" for a separator).
kh_sni_menu() {
  /usr/bin/python3 "$KH_SRC/tests/e2e/sni-menu.py" "$1" | paste -sd, -
}

# kh_embedded_icon CLASS [SECONDS]: prints the window id of a program's icon
# embedded in an XEmbed tray (a window of the program's class, icon sized).
kh_embedded_icon() {
  local deadline=$((SECONDS + ${2:-15})) id info w h
  while ((SECONDS < deadline)); do
    for id in $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null); do
      info=$(xwininfo -id "$id" 2>/dev/null) || continue
      w=$(awk '/^ +Width:/ {print $2}' <<<"$info")
      h=$(awk '/^ +Height:/ {print $2}' <<<"$info")
      if ((w > 0 && w <= 40 && h > 0 && h <= 40)); then echo "$id"; return 0; fi
    done
    sleep 0.2
  done
  return 1
}

# kh_close_window WINDOW: the close box, through the window manager
# (xdotool windowclose destroys the window behind the program's back).
kh_close_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool key --clearmodifiers alt+F4
}

# kh_program_home NAME: a copy of the program in a temporary folder, $home,
# for a program that keeps its files beside itself; removed at the end,
# after the journey's programs are ended.
kh_program_home() {
  home=$(kh_program_dir)
  trap 'kh_cleanup; sleep 0.3; rm -rf "${home%/bin}"' EXIT
  cp "$KH_BIN/$1" "$home/"
}

# kh_program_dir: prints a new temporary folder for a copy of a program,
# .../bin, laid out as installed: beside it .../libexec holds the playback
# helper where every program looks for it (its folder/../libexec/kestrelholm).
# Remove the folder's parent to remove it all.
kh_program_dir() {
  local base
  base=$(mktemp -d)
  mkdir "$base/bin"
  ln -s "$KH_BIN/../libexec" "$base/libexec"
  echo "$base/bin"
}
