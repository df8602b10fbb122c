#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# jotterly on a StatusNotifierItem panel (the XFCE panel's status tray), which
# draws the icon and the exported tray menu itself and sends one activation
# per click: on a first run a click opens the relocation window, then a click
# shows the note; when the panel goes away the note shows again, and with the
# panel back the right click shows Relocate, About... and Exit, and Exit ends
# the program with the typed text saved.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/jotterly-lib.sh"
kh_private_bus "$0" "$@"
set -o pipefail

kh_program_home jotterly
note=$home/Notes.sts
cd /

kh_panel_start
kh_panel_shot "$KH_OUT/panel-empty.png"
KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
icon=$(kh_panel_icon "$KH_OUT/panel-empty.png") || kh_fail "no icon on the panel"
/usr/bin/python3 "$KH_SRC/tests/e2e/sni-menu.py" "$pid" --item || kh_fail "the icon is no status notifier item"
sleep 0.5
xdotool search --onlyvisible --name 'Jotterly' >/dev/null 2>&1 && kh_fail "a window showed at start"

kh_log "first run: a click on the icon opens the relocation window; Done"
kh_panel_click "$icon" 1
relocate=$(kh_wait_window '^Relocate Jotterly$' 10) || kh_fail "the relocation window did not open"
xdotool windowsize --sync "$relocate" 320 200
xdotool windowmove --sync "$relocate" 400 300
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$relocate")"
kh_click "$relocate" $((WIDTH / 2)) $((HEIGHT - 24))
kh_wait_gone '^Relocate Jotterly$' 10 || kh_fail "Done did not close the relocation window"

kh_log "a click shows the note"
kh_panel_click "$icon" 1
win=$(jot_note_window 0) || kh_fail "the note did not show"
kh_click "$win" 20 20
xdotool type --delay 20 'Call the panel man'

kh_log "with the panel there, closing the note leaves the program running"
kh_close_window "$win"
kh_wait_gone '^Kestrelholm Jotterly 1\.0$' 5 || kh_fail "the note did not close"
sleep 0.5
kill -0 "$pid" 2>/dev/null || kh_fail "closing the note ended the program"

kh_log "the panel goes away: the note shows again, with its text"
kh_panel_kill
win=$(jot_note_window 0) || kh_fail "the note did not show when the panel went"
text=$(jot_note_text "$win")
[ "$text" = 'Call the panel man' ] || kh_fail "the note reads '$text'"

kh_log "the panel comes back: the icon returns"
kh_panel_start
icon=$(kh_panel_icon "$KH_OUT/panel-empty.png") || kh_fail "the icon did not come back"

kh_log "right click: the panel draws Relocate, About..., Exit"
menu=$(kh_sni_menu "$pid")
[ "$menu" = "Relocate,About...,-,Exit " ] || kh_fail "the exported menu reads '$menu'"
kh_panel_click "$icon" 3
kh_wait_popup 5 || kh_fail "the panel drew no menu"
kh_shot jotterly-panel-menu
sleep 0.3
xdotool key --delay 80 Down Down Down Return # Relocate, About..., Exit
kh_ended "$pid" || kh_fail "Exit did not end the program"
expected=$(printf '"Call the panel man"\r\n' | od -An -c)
[ "$(od -An -c "$note")" = "$expected" ] || kh_fail "Notes.sts after Exit: $(od -c "$note")"
kh_log "ok"
