#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# jotterly on a real desktop: the first tray click opens the relocation
# window, "Done" stores its place, the next click shows the note there; typed
# text survives "Exit " and a termination signal, and is back after a restart.
# The note lives beside the program, so the program runs from a copy in a
# temporary folder, started from another working folder.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/jotterly-lib.sh"
set -o pipefail

kh_program_home jotterly
note=$home/Notes.sts
cd /

start() {
  KH_BIN=$home kh_start jotterly
  pid=$KH_LAST_PID
  icon=$(kh_tray_icon 15) || kh_fail "no tray icon"
}

click_icon() { kh_click "$icon" 4 4 "$1"; }

entry=$XDG_CONFIG_HOME/autostart/jotterly.desktop
kh_log "start: only the tray icon, and the login entry"
start
sleep 0.5
grep -qxF "Exec=\"$home/jotterly\"" "$entry" || kh_fail "no login entry starting $home/jotterly: $(cat "$entry" 2>&1)"
kh_shot jotterly-start
jot_note_window "$icon" 1 >/dev/null && kh_fail "the note showed at start"
xdotool search --onlyvisible --name 'Relocate|About' >/dev/null 2>&1 && kh_fail "a window showed at start"

kh_log "first click opens the relocation window"
click_icon 1
relocate=$(kh_wait_window '^Relocate Jotterly$' 10) || kh_fail "relocation window did not open"
jot_note_window "$icon" 1 >/dev/null && kh_fail "a note window stayed open"
[ "$(od -An -c "$note")" = "$(printf '""\r\n' | od -An -c)" ] || kh_fail "the empty note was not written back: $(od -c "$note")"

kh_log "drag and size it, then Done"
xdotool windowsize --sync "$relocate" 320 200
xdotool windowmove --sync "$relocate" 400 300
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$relocate")"
kh_shot jotterly-relocate
kh_click "$relocate" $((WIDTH / 2)) $((HEIGHT - 24))
kh_wait_gone '^Relocate Jotterly$' 10 || kh_fail "Done did not close the relocation window"

kh_log "a click shows the note there"
click_icon 1
win=$(jot_note_window "$icon") || kh_fail "the note did not show"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
kh_log "note at $X,$Y size ${WIDTH}x$HEIGHT"
((X >= 390 && X <= 420 && Y >= 290 && Y <= 340)) || kh_fail "note at $X,$Y, not where the relocation window was"
((WIDTH >= 300 && WIDTH <= 330 && HEIGHT >= 170 && HEIGHT <= 215)) || kh_fail "note sized ${WIDTH}x$HEIGHT"

kh_log "About... shows the about window; OK hides it"
click_icon 3
sleep 0.5
xdotool key --clearmodifiers Down Down Return
about=$(kh_wait_window '^About Kestrelholm Jotterly$' 10) || kh_fail "the about window did not show"
sleep 0.3
kh_shot jotterly-about
eval "$(xdotool getwindowgeometry --shell "$about")"
kh_click "$about" $((WIDTH / 2)) $((HEIGHT - 26))
kh_wait_gone '^About Kestrelholm Jotterly$' 10 || kh_fail "OK did not hide the about window"
kill -0 "$pid" 2>/dev/null || kh_fail "OK ended the program"

kh_log "type and Exit"
kh_click "$win" 20 20
xdotool type --delay 20 'Milk, "eggs"'
xdotool key --clearmodifiers Return
xdotool type --delay 20 'and bread'
kh_shot jotterly-typed "$win"
click_icon 3
sleep 0.5
kh_shot jotterly-menu
xdotool key --clearmodifiers Up Return
kh_ended "$pid" || kh_fail "Exit did not end the program"
[ -e "$entry" ] && kh_fail "the login entry outlived Exit"
expected=$(printf '"Milk, ""eggs""\r\nand bread"\r\n' | od -An -c)
[ "$(od -An -c "$note")" = "$expected" ] || kh_fail "Notes.sts after Exit: $(od -c "$note")"

kh_log "start again: the text is back"
start
click_icon 1
win=$(jot_note_window "$icon") || kh_fail "the note did not show after the restart"
text=$(jot_note_text "$win")
kh_shot jotterly-again
[ "$text" = $'Milk, "eggs"\nand bread' ] || kh_fail "the note reads '$text'"

kh_log "typed text survives a termination signal"
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 ' and tea'
kill -TERM "$pid"
kh_ended "$pid" || kh_fail "SIGTERM did not end the program"
[ -e "$entry" ] || kh_fail "the login entry went with a termination signal"
expected=$(printf '"Milk, ""eggs""\r\nand bread and tea"\r\n' | od -An -c)
[ "$(od -An -c "$note")" = "$expected" ] || kh_fail "Notes.sts after SIGTERM: $(od -c "$note")"

kh_log "place and size ruined by a hand edit: the note still shows, usable and on the screen"
printf '[Jotterly]\nWidth=-100\nHeight=abc\nTop=1e309\nLeft=99999999\n' \
  >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm.ini"
start
click_icon 1
win=$(jot_note_window "$icon") || kh_fail "the note did not show with broken settings"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$win")"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
kh_shot jotterly-broken-settings
kh_log "note at $X,$Y size ${WIDTH}x$HEIGHT on ${screen_w}x$screen_h"
((WIDTH >= 120 && HEIGHT >= 60)) || kh_fail "note too small to use: ${WIDTH}x$HEIGHT"
((X >= 0 && Y >= 0 && X + WIDTH <= screen_w && Y + HEIGHT <= screen_h)) || kh_fail "note not wholly on the screen"
kh_log "PASS"
