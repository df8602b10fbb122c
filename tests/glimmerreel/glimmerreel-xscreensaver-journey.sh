#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel as the display mode of a real XScreenSaver daemon: the daemon
# starts "glimmerreel.scr -root" on activation, the pictures appear on the
# screen and change at the interval, and deactivation ends the program
# within 2 s. XScreenSaver starts no display mode for root, so daemon and
# program run as an ordinary user, from copies that user can read.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh"
set -o pipefail

command -v xscreensaver >/dev/null || kh_fail "xscreensaver is not installed (tools/setup)"
base=$(mktemp -d)
daemon=
finish() {
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
  kh_cleanup
  rm -rf "$base"
}
trap finish EXIT
chmod 755 "$base"
home=$base/home
mkdir -p "$base/bin" "$base/pictures" "$home/.config/kestrelholm" "$home/run"
cp "$KH_BIN/glimmerreel.scr" "$base/bin/"
$convert -size 320x200 xc:red "$base/pictures/a.jpg"
$convert -size 200x320 xc:lime "$base/pictures/b.bmp"
glim_settings "$base/pictures" 3 "$home/.config"
cat >"$home/.xscreensaver" <<'CONF'
mode:		one
selected:	0
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
programs:	"Glimmerreel" glimmerreel.scr -root \n
CONF

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$base"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$home/run"
user_env=(env DISPLAY="$DISPLAY" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
  PATH="$base/bin:$PATH")
xs() { "${as_user[@]}" "${user_env[@]}" "$@"; }

wait_colour() { # wait_colour NAME SECONDS: prints the moment it was seen
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    [ "$(colour $((screen_w / 2)) $((screen_h / 3)))" = "$1" ] && { date +%s.%N; return 0; }
    sleep 0.1
  done
  return 1
}
show_pid() { # the glimmerreel this daemon started (other sessions may run their own)
  local p
  for p in $(pgrep -x glimmerreel.scr); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "HOME=$home" && { echo "$p"; return 0; }
  done
  return 1
}

kh_log "the daemon runs as $( [ ${#as_user[@]} -gt 0 ] && echo nobody || id -un )"
xs xscreensaver --no-splash --log "$home/xscreensaver.log" >"$KH_OUT/xscreensaver.out" 2>&1 &
daemon=$!
deadline=$((SECONDS + 10))
until xs xscreensaver-command -version >/dev/null 2>&1; do
  ((SECONDS < deadline)) || kh_fail "the daemon did not start"
  sleep 0.2
done

kh_log "activation starts glimmerreel, and its pictures change at the interval"
xs xscreensaver-command -activate >/dev/null 2>&1 || kh_fail "xscreensaver-command -activate failed"
deadline=$((SECONDS + 10))
until pid=$(show_pid); do
  ((SECONDS < deadline)) || { cp "$home/xscreensaver.log" "$KH_OUT/" 2>/dev/null; kh_fail "the daemon did not start glimmerreel"; }
  sleep 0.1
done
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XSCREENSAVER_WINDOW=' || kh_fail "no XSCREENSAVER_WINDOW from the daemon"
red=$(wait_colour red 8) || kh_fail "no picture on the screen"
kh_shot xscreensaver-first
green=$(wait_colour green 6) || kh_fail "the second picture did not come"
kh_shot xscreensaver-second
red2=$(wait_colour red 6) || kh_fail "the show did not go round"
gap=$(awk -v a="$green" -v b="$red2" 'BEGIN { print b - a }')
kh_gt "$gap" 2.0 && kh_gt 4.5 "$gap" || kh_fail "pictures changed $gap s apart, not every 3 s"

kh_log "deactivation ends glimmerreel within 2 s"
xs xscreensaver-command -deactivate >/dev/null 2>&1 || kh_fail "xscreensaver-command -deactivate failed"
start=$(date +%s.%N)
while kill -0 "$pid" 2>/dev/null; do
  kh_gt 2.0 "$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')" \
    || kh_fail "glimmerreel still runs 2 s after deactivation"
  sleep 0.05
done
cp "$home/xscreensaver.log" "$KH_OUT/" 2>/dev/null
kh_log "done"
