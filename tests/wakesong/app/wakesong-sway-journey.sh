#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wakesong on Wayland (sway, swaybar's tray), on Qt's own Wayland platform:
# swaybar's Activate shows the main window; its right click (ContextMenu)
# has wakesong pop its menu up itself, as a small floating window rather than
# one stretched over the screen; the menu a host draws (the DBusMenu) holds
# the designed items; "Go to Full Screen Mode" covers the output in full
# screen, and the menu key opens its own menu there; the options dialog and
# "Exit Wakesong"'s question show in front of the full-screen clock, and Yes
# ends the program.
source "$KH_E2E_LIB"
source "$KH_SWAY_LIB"
set -o pipefail

kh_program_home wakesong
kh_tone "$home/song.wav" 30 440 || kh_fail "no test audio"
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
printf '[Settings]\nmon=6:30:00 AM\nFadein=0\n' >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm%20wakesong.ini"
cd /
idle="Show Alarm Clock,Go to Full Screen Mode,-,Edit Playlist,Options Menu,-,About Wakesong,-,Exit Wakesong,-"

kh_log "start on Wayland; the icon goes to swaybar's tray"
DISPLAY= KH_BIN=$home kh_start wakesong
pid=$KH_LAST_PID
kh_wait_item "$pid" || kh_fail "no tray item on swaybar"
[ "$(kh_sni "$pid" | paste -sd, -)" = "$idle" ] || kh_fail "the exported menu reads: $(kh_sni "$pid" | paste -sd, -)"
kh_sway_window "$pid" . 1 && kh_fail "a window showed at start"

kh_log "Activate shows the main window, on Wayland"
kh_sni "$pid" --activate || kh_fail "Activate failed"
main=$(kh_sway_window "$pid" '^Wakesong 1\.0 - ') || kh_fail "the main window did not show"
[ "$(kh_json "$main" .shell)" = xdg_shell ] || kh_fail "not on Wayland: $main"
kh_sway_drawn "$main" wakesong-sway-main || kh_fail "the main window drew nothing"
swaymsg "[pid=$pid] kill" >/dev/null # the close box: the window hides
kh_sway_gone "$pid" '^Wakesong 1\.0 - ' || kh_fail "the main window stayed"

kh_log "ContextMenu: the menu floats at its own size"
kh_sni "$pid" --context-menu || kh_fail "ContextMenu failed"
menu=$(kh_sway_window "$pid" .) || kh_fail "no menu showed"
kh_sway_drawn "$menu" wakesong-sway-menu || kh_fail "the menu drew nothing"
[ "$(kh_json "$menu" .type)" = floating_con ] || kh_fail "the menu is no floating window: $menu"
(($(kh_json "$menu" .rect.width) < 400 && $(kh_json "$menu" .rect.height) < 400)) ||
  kh_fail "the menu is stretched: $menu"
kh_keys Down Down Return # Go to Full Screen Mode
clock=$(kh_sway_window "$pid" '^Full Screen Clock\.$') || kh_fail "the full-screen clock did not show"
[ "$(kh_json "$clock" .fullscreen_mode)" = 1 ] || kh_fail "the clock is not full screen: $clock"
kh_sway_drawn "$clock" wakesong-sway-clock || kh_fail "the clock drew nothing"
black=$(kh_share "$KH_OUT/wakesong-sway-clock.png" black)
white=$(kh_share "$KH_OUT/wakesong-sway-clock.png" white)
kh_gt "$black" 0.9 && kh_gt "$white" 0.005 || kh_fail "the clock drew no white time on black ($white, $black)"

kh_log "the menu key opens the clock's own menu; its first item leaves full screen"
kh_keys Menu
sleep 0.3
kh_keys Down Return # Exit Full Screen mode
kh_sway_gone "$pid" '^Full Screen Clock\.$' 5 || kh_fail "the menu key did not reach the clock's menu"
kh_sni "$pid" --click "Go to Full Screen Mode" || kh_fail "no Go to Full Screen Mode item"
clock=$(kh_sway_window "$pid" '^Full Screen Clock\.$') || kh_fail "the full-screen clock did not show again"
kh_sway_drawn "$clock" wakesong-sway-clock-again || kh_fail "the clock drew nothing"

kh_log "the options dialog opened over the clock stands in front of it"
kh_sni "$pid" --click "Options Menu" || kh_fail "no Options Menu item"
options=$(kh_sway_window "$pid" '^Alarm Clock Options\.\.\.$') || kh_fail "the options dialog did not open"
kh_wait_less wakesong-sway-options-over-clock black "$(awk -v b="$black" 'BEGIN { print b - 0.05 }')" ||
  kh_fail "the options dialog is hidden behind the clock"
swaymsg "[pid=$pid title=\"^Alarm Clock Options\"] kill" >/dev/null
kh_sway_gone "$pid" '^Alarm Clock Options\.\.\.$' || kh_fail "the options dialog stayed"

kh_log "Exit Wakesong through the host's menu asks over the clock; Yes ends the program"
kh_sni "$pid" --click "Exit Wakesong" || kh_fail "no Exit Wakesong item"
box=$(kh_sway_window "$pid" '^Are you sure you want to exit\?$') || kh_fail "no question"
# The question must be seen: something of it shows over the black clock.
kh_wait_less wakesong-sway-exit black "$(awk -v b="$black" 'BEGIN { print b - 0.02 }')" ||
  kh_fail "the question is hidden behind the clock"
# sway leaves the focus on the full-screen clock; the user clicks the box.
swaymsg "[pid=$pid title=\"^Are you sure\"] focus" >/dev/null
kh_keys Return # Yes is the default
kh_ended "$pid" || kh_fail "wakesong did not end"
echo PASS
