#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wakesong from its tray icon: the right-click menu opens the options dialog
# and the full-screen clock, whose own right-click menu closes it again; the
# exit item asks first and takes the icon away.
source "$KH_E2E_LIB"
set -o pipefail

kh_program_home wakesong
kh_tone "$home/song.wav" 2 || kh_fail "no test audio"
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
cd /

# menu_item N: the Nth visible item of the open popup menu, by keyboard.
menu_item() {
  kh_wait_popup || kh_fail "no popup menu opened"
  sleep 0.3
  xdotool key --delay 80 $(for _ in $(seq "$1"); do printf 'Down '; done) Return
}

entry=$XDG_CONFIG_HOME/autostart/wakesong.desktop
KH_BIN=$home kh_start wakesong
pid=$KH_LAST_PID
icon=$(kh_tray_icon 15) || kh_fail "no tray icon"
sleep 0.5
kh_log "the login entry is written at start"
grep -qxF "Exec=\"$home/wakesong\"" "$entry" || kh_fail "no login entry starting $home/wakesong: $(cat "$entry" 2>&1)"

kh_log "a left click does nothing"
kh_click "$icon" 8 8 1
kh_wait_window '^Wakesong 1\.0 - |Alarm Clock Options' 1 >/dev/null && kh_fail "a left click opened a window"

kh_log "right click, Options Menu"
kh_click "$icon" 8 8 3
sleep 0.4
kh_shot wakesong-tray-menu
menu_item 4 # Show Alarm Clock, Go to Full Screen Mode, Edit Playlist, Options Menu
options=$(kh_wait_window '^Alarm Clock Options\.\.\.$' 10) || kh_fail "the options dialog did not open"
sleep 0.3
kh_shot wakesong-options
kh_close_window "$options"
kh_wait_gone '^Alarm Clock Options\.\.\.$' 5 || kh_fail "the options dialog did not close"

kh_log "right click, Go to Full Screen Mode"
kh_click "$icon" 8 8 3
menu_item 2
clock=$(kh_wait_window '^Full Screen Clock\.$' 10) || kh_fail "the full-screen clock did not open"
sleep 1.2
kh_shot wakesong-full-screen

kh_log "its right-click menu: Exit Full Screen mode"
kh_click "$clock" 40 40 3
menu_item 1
kh_wait_gone '^Full Screen Clock\.$' 5 || kh_fail "the full-screen clock did not close"

kh_log "right click, Show Alarm Clock"
kh_click "$icon" 8 8 3
menu_item 1
main=$(kh_wait_window '^Wakesong 1\.0 - ' 10) || kh_fail "the main window did not show"
sleep 0.3
kh_shot wakesong-main-window

kh_log "closing the main window only hides it"
kh_close_window "$main"
kh_wait_gone '^Wakesong 1\.0 - ' 5 || kh_fail "the main window stayed"
kill -0 "$pid" 2>/dev/null || kh_fail "wakesong ended on closing its window"

kh_log "Exit Wakesong, Yes"
kh_click "$icon" 8 8 3
menu_item 6 # ..., Options Menu, About Wakesong, Exit Wakesong
question=$(kh_wait_window '^Are you sure you want to exit\?$' 10) || kh_fail "no exit question"
kh_shot wakesong-exit-question
xdotool key --window "$question" Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && kh_fail "wakesong did not end"
[ -e "$entry" ] && kh_fail "the login entry outlived Exit Wakesong"

kh_log "ended by a signal, the login entry stays"
KH_BIN=$home kh_start wakesong
pid=$KH_LAST_PID
for _ in $(seq 100); do [ -e "$entry" ] && break; sleep 0.1; done
[ -e "$entry" ] || kh_fail "no login entry after the second start"
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && kh_fail "wakesong did not end on SIGTERM"
[ -e "$entry" ] || kh_fail "the login entry went with a termination signal"
kh_log "ok"
