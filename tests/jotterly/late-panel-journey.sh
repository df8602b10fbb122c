#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# jotterly and wakesong started on a desktop whose panel comes later (run with
# KH_NO_TRAY=1): without a tray each shows its window; once the XFCE panel is
# up their icons move into it and their menus work, and jotterly leaves its
# no-tray mode (closing the note no longer ends it); when the panel goes away
# each shows its window again, and with the panel back the icons return.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/jotterly-lib.sh"
kh_private_bus "$0" "$@"
set -o pipefail

jhome=$(mktemp -d) whome=$(kh_program_dir)
trap 'kh_cleanup; sleep 0.3; rm -rf "$jhome" "${whome%/bin}"' EXIT
cp "$KH_BIN/jotterly" "$jhome/"
cp "$KH_BIN/wakesong" "$whome/"
kh_tone "$whome/song.wav" 2 || kh_fail "no test audio"
printf '%s\r\n' "$whome/song.wav" >"$whome/playlist.sts"
# A place stored for the note, so that it shows rather than the relocation window.
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
printf '[Jotterly]\nWidth=4800\nHeight=3000\nTop=4500\nLeft=6000\n' >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm.ini"
cd /

note_up() { jot_note_window 0 "${1:-10}"; }
main_up() { kh_wait_window '^Wakesong 1\.0 - ' "${1:-10}"; }
running() { kill -0 "$1" 2>/dev/null || kh_fail "$2 ended"; }

kh_log "no tray: each program shows its window"
KH_BIN=$jhome kh_start jotterly
jpid=$KH_LAST_PID
KH_BIN=$whome kh_start wakesong
wpid=$KH_LAST_PID
note=$(note_up) || kh_fail "jotterly showed no note without a tray"
main=$(main_up) || kh_fail "wakesong showed no window without a tray"
kh_shot late-no-tray

kh_log "the panel comes: both icons move into it"
kh_panel_start
jicon=$(kh_embedded_icon jotterly) || kh_fail "jotterly's icon did not come to the panel"
wicon=$(kh_embedded_icon wakesong) || kh_fail "wakesong's icon did not come to the panel"
sleep 0.5
kh_shot late-panel-up

kh_log "jotterly left its no-tray mode: closing the note leaves it running"
kh_close_window "$note"
kh_wait_gone '^Kestrelholm Jotterly 1\.0$' 5 || true
sleep 1
running "$jpid" "jotterly, on closing its note with a tray there,"

kh_log "jotterly's menu from its icon: About..."
kh_click "$jicon" 8 8 3
kh_wait_popup 5 || kh_fail "no menu from jotterly's icon"
sleep 0.3
xdotool key --delay 80 Down Down Return
about=$(kh_wait_window '^About Kestrelholm Jotterly$' 10) || kh_fail "the about window did not show"
eval "$(xdotool getwindowgeometry --shell "$about")"
kh_click "$about" $((WIDTH / 2)) $((HEIGHT - 26))
kh_wait_gone '^About Kestrelholm Jotterly$' 10 || kh_fail "OK did not hide the about window"

kh_log "a left click on jotterly's icon shows the note"
kh_click "$jicon" 8 8 1
note=$(note_up) || kh_fail "the note did not show from the icon"
kh_close_window "$note"

kh_log "wakesong's menu from its icon: Show Alarm Clock"
kh_close_window "$main"
kh_wait_gone '^Wakesong 1\.0 - ' 5 || kh_fail "wakesong's window stayed"
kh_click "$wicon" 8 8 3
kh_wait_popup 5 || kh_fail "no menu from wakesong's icon"
sleep 0.3
xdotool key --delay 80 Down Return
main=$(main_up) || kh_fail "Show Alarm Clock did not show the window"
kh_close_window "$main"
kh_wait_gone '^Wakesong 1\.0 - ' 5 || kh_fail "wakesong's window stayed"

kh_log "the panel goes away: each program shows its window again"
kh_panel_kill
note=$(note_up) || kh_fail "jotterly did not show its note when the tray went"
main=$(main_up) || kh_fail "wakesong did not show its window when the tray went"
running "$jpid" jotterly
running "$wpid" wakesong
kh_shot late-panel-gone

kh_log "the panel comes back: the icons return and the menu works"
kh_panel_start
jicon=$(kh_embedded_icon jotterly) || kh_fail "jotterly's icon did not come back"
kh_click "$jicon" 8 8 3
kh_wait_popup 5 || kh_fail "no menu from jotterly's icon"
sleep 0.3
xdotool key --delay 80 Down Down Down Return # Relocate, About..., Exit
kh_ended "$jpid" || kh_fail "Exit did not end jotterly"
kh_log "ok"
