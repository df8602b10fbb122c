#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wakesong on a StatusNotifierItem panel (the XFCE panel's status tray), which
# draws the icon and the exported tray menu itself and sends one activation
# per click: the right click shows the designed items, with "Shut this thing
# up!!" and its line only while the alarm sounds; a click on the icon shows
# the main window; when the panel goes away the main window shows, and with
# the panel back the icon returns; "Exit Wakesong" asks first and ends the
# program.
source "$KH_E2E_LIB"
kh_private_bus "$0" "$@"
set -o pipefail

kh_program_home wakesong
kh_tone "$home/song.wav" 60 440 || kh_fail "no test audio"
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
printf '[Settings]\nmon=6:30:00 AM\nFadein=0\n' >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm%20wakesong.ini"
cd /

idle="Show Alarm Clock,Go to Full Screen Mode,-,Edit Playlist,Options Menu,-,About Wakesong,-,Exit Wakesong,-"
sounding="Shut this thing up!!,-,$idle"

# choose N: the Nth item of the menu the panel drew, by keyboard.
choose() {
  kh_wait_popup 5 || kh_fail "the panel drew no menu"
  sleep 0.3
  xdotool key --delay 80 $(for _ in $(seq "$1"); do printf 'Down '; done) Return
}

# menu_reads TEXT SECONDS: waits until the exported menu reads TEXT.
menu_reads() {
  local deadline=$((SECONDS + $2)) now
  while ((SECONDS < deadline)); do
    now=$(kh_sni_menu "$pid") && [ "$now" = "$1" ] && return 0
    sleep 0.2
  done
  echo "the menu reads: $now" >&2
  return 1
}

kh_panel_start
kh_panel_shot "$KH_OUT/panel-empty.png"
kh_log "start on Monday 6:29:45 AM, the alarm set for 6:30:00 AM"
KH_BIN=$home kh_start_at '2026-12-14 06:29:45' wakesong
pid=$KH_LAST_PID
icon=$(kh_panel_icon "$KH_OUT/panel-empty.png") || kh_fail "no icon on the panel"
/usr/bin/python3 "$KH_SRC/tests/e2e/sni-menu.py" "$pid" --item || kh_fail "the icon is no status notifier item"
kh_wait_window '^Wakesong 1\.0 - ' 1 >/dev/null && kh_fail "the main window showed at start"

kh_log "right click: the panel draws the tray menu; Options Menu"
menu_reads "$idle" 5 || kh_fail "the exported menu is not the idle tray menu"
kh_panel_click "$icon" 3
kh_shot wakesong-panel-menu
choose 4 # Show Alarm Clock, Go to Full Screen Mode, Edit Playlist, Options Menu
options=$(kh_wait_window '^Alarm Clock Options\.\.\.$' 10) || kh_fail "the options dialog did not open"
kh_close_window "$options"
kh_wait_gone '^Alarm Clock Options\.\.\.$' 5 || kh_fail "the options dialog did not close"

kh_log "a click on the icon shows the main window"
kh_panel_click "$icon" 1
main=$(kh_wait_window '^Wakesong 1\.0 - ' 10) || kh_fail "the main window did not show"
kh_shot wakesong-panel-main "$main"
kh_close_window "$main"
kh_wait_gone '^Wakesong 1\.0 - ' 5 || kh_fail "the main window stayed"

kh_log "while the alarm sounds the menu starts with Shut this thing up!!"
menu_reads "$sounding" 30 || kh_fail "no sounding menu"
kh_panel_click "$icon" 3
kh_shot wakesong-panel-sounding-menu
choose 1
menu_reads "$idle" 5 || kh_fail "Shut this thing up!! and its line stayed after silencing"

kh_log "the panel goes away: the main window shows"
kh_panel_kill
main=$(kh_wait_window '^Wakesong 1\.0 - ' 10) || kh_fail "the main window did not show when the panel went"
kh_close_window "$main"
kh_wait_gone '^Wakesong 1\.0 - ' 5 || kh_fail "the main window stayed"

kh_log "the panel comes back: the icon returns with its menu"
kh_panel_start
icon=$(kh_panel_icon "$KH_OUT/panel-empty.png") || kh_fail "the icon did not come back"
menu_reads "$idle" 10 || kh_fail "the menu did not come back"

kh_log "Exit Wakesong asks first; Yes ends the program"
kh_panel_click "$icon" 3
choose 6 # ..., Options Menu, About Wakesong, Exit Wakesong
question=$(kh_wait_window '^Are you sure you want to exit\?$' 10) || kh_fail "no exit question"
kh_shot wakesong-panel-exit-question
xdotool key --window "$question" Return
kh_ended "$pid" || kh_fail "wakesong did not end"
kh_log "ok"
