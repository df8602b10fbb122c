#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel inside a window another program owns, as screen saver daemons
# and settings dialogs start it: XSCREENSAVER_WINDOW, -window-id, a /p
# preview and -root. The pictures appear inside that window only, the rest of the
# screen stays as it was, no window of glimmerreel's own appears, it follows
# a resize, and it ends with status 0 on SIGTERM or when the window goes.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh"
set -o pipefail

pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
$convert -size 320x200 xc:red "$pictures/a.jpg"
$convert -size 200x320 xc:lime "$pictures/c.bmp"
glim_settings "$pictures" 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# host X Y W H: a host window; sets HOST (its id) and talks through HOST_IN.
host() {
  coproc HOSTWIN { "$here/host-window.py" "$@"; }
  read -r HOST <&"${HOSTWIN[0]}" || kh_fail "no host window"
  exec {HOST_IN}>&"${HOSTWIN[1]}"
}
host_say() { echo "$*" >&"$HOST_IN"; read -r _ <&"${HOSTWIN[0]}"; }
host_end() { exec {HOST_IN}>&-; kill "$HOSTWIN_PID" 2>/dev/null; wait "$HOSTWIN_PID" 2>/dev/null; }
# The screen apart from the rectangle X Y W H, as a picture.
outside() { $convert x:root -fill black -draw "rectangle $1,$2 $(($1 + $3 - 1)),$(($2 + $4 - 1))" "$KH_OUT/$5.png"; }
same_outside() { [ "$(/usr/bin/compare -metric AE "$KH_OUT/$1.png" "$KH_OUT/$2.png" null: 2>&1)" = 0 ]; }
no_own_window() { ! xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1; }

kh_log "XSCREENSAVER_WINDOW: the show inside the daemon's window, whatever the command line says"
host 200 100 640 480
outside 200 100 640 480 before
XSCREENSAVER_WINDOW=$HOST kh_start glimmerreel.scr /c
pid=$KH_LAST_PID
wait_colour_at 520 340 red 6 || kh_fail "first picture not in the host window"
[ "$(colour 201 101)" = red ] || kh_fail "picture not stretched to the window's corner"
lit 200 $((100 + 480 - 22)) 241 17 || kh_fail "no clock caption in a full-size host"
kh_shot hosted-first
outside 200 100 640 480 after
same_outside before after || kh_fail "the show drew outside the host window"
no_own_window "$pid" || kh_fail "glimmerreel opened a window of its own"
wait_colour_at 520 340 green 5 || kh_fail "second picture not shown at the interval"

kh_log "it follows a resize; a small window shows the picture alone"
host_say resize 320 240
wait_colour_at $((200 + 316)) $((100 + 236)) green 4 || wait_colour_at $((200 + 316)) $((100 + 236)) red 4 \
  || kh_fail "the picture did not follow the resize"
kh_shot hosted-resized

kh_log "SIGTERM ends it with status 0"
kill -TERM "$pid"
status=0; wait_exit "$pid" 3 || status=$?
((status == 0)) || kh_fail "no clean exit on SIGTERM (status $status)"
host_end

kh_log "-window-id with a decimal id; the window's end ends the show"
host 100 100 500 300
XSCREENSAVER_WINDOW= kh_start glimmerreel.scr -window-id $((HOST))
pid=$KH_LAST_PID
wait_colour_at 350 250 red 6 || kh_fail "-window-id: no picture in the window"
no_own_window "$pid" || kh_fail "-window-id: glimmerreel opened a window of its own"
host_say destroy
status=0; wait_exit "$pid" 3 || status=$?
((status == 0)) || kh_fail "did not end cleanly when its window went (status $status)"
host_end

kh_log "/p preview in a small window: the picture without captions"
host 40 500 160 120
kh_start glimmerreel.scr /p "$HOST"
pid=$KH_LAST_PID
wait_colour_at 120 560 red 6 || kh_fail "preview: no picture"
[ "$(colour 100 617)" = red ] || kh_fail "preview: the strip was drawn over a small picture"
kh_shot preview
kill -TERM "$pid"
status=0; wait_exit "$pid" 3 || status=$?
((status == 0)) || kh_fail "preview: no clean exit on SIGTERM (status $status)"
host_end

kh_log "-root without a daemon's window: the root window, still no window of its own"
XSCREENSAVER_WINDOW= kh_start glimmerreel.scr -root
pid=$KH_LAST_PID
wait_colour_at 640 400 red 6 || kh_fail "-root: no picture on the root window"
no_own_window "$pid" || kh_fail "-root: glimmerreel opened a window of its own"
kill -TERM "$pid"
status=0; wait_exit "$pid" 3 || status=$?
((status == 0)) || kh_fail "-root: no clean exit on SIGTERM (status $status)"
kh_log "done"
