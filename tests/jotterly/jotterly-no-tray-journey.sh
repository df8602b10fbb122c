#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# jotterly on a desktop without a tray host (run with KH_NO_TRAY=1): the
# relocation window shows at start, "Done" brings the note, and the note's
# context menu ends with Relocate, About... and "Exit ", each of which works.
source "$KH_E2E_LIB"
set -o pipefail

kh_program_home jotterly
entry=$XDG_CONFIG_HOME/autostart/jotterly.desktop
cd /

xdotool search --class '^trayer$' >/dev/null 2>&1 && kh_fail "a tray host runs"

note_window() {
  kh_wait_window '^Kestrelholm Jotterly 1\.0$' "${1:-10}"
}

# menu_from_end N: opens the note's context menu and picks the Nth item
# counted from its end (1 = the last), skipping separators as keys do.
menu_from_end() {
  kh_click "$note" 30 30 3
  sleep 0.5
  xdotool key --delay 80 $(for _ in $(seq "$1"); do printf 'Up '; done) Return
}

kh_log "first run: the relocation window shows at start"
KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
relocate=$(kh_wait_window '^Relocate Jotterly$' 15) || kh_fail "no relocation window at start"
kh_shot jotterly-no-tray-start

kh_log "Done: the note follows"
eval "$(xdotool getwindowgeometry --shell "$relocate")"
xdotool key --window "$relocate" Return 2>/dev/null
kh_wait_gone '^Relocate Jotterly$' 5 || kh_click "$relocate" $((WIDTH / 2)) $((HEIGHT - 20))
kh_wait_gone '^Relocate Jotterly$' 5 || kh_fail "Done did not close the relocation window"
note=$(note_window) || kh_fail "the note did not show after Done"

kh_log "the context menu ends with the tray menu's items"
kh_click "$note" 30 30 3
sleep 0.5
kh_shot jotterly-no-tray-menu
xdotool key Escape
sleep 0.3

menu_from_end 3 # Relocate
kh_wait_window '^Relocate Jotterly$' 10 >/dev/null || kh_fail "Relocate did not open the relocation window"
kh_close_window "$(kh_wait_window '^Relocate Jotterly$' 1)"
kh_wait_gone '^Relocate Jotterly$' 5 || kh_fail "the relocation window did not close"
kill -0 "$pid" 2>/dev/null || kh_fail "closing the relocation window ended the program"

menu_from_end 2 # About...
about=$(kh_wait_window '^About Kestrelholm Jotterly$' 10) || kh_fail "About... did not open the about window"
sleep 0.3
kh_shot jotterly-no-tray-about
eval "$(xdotool getwindowgeometry --shell "$about")"
kh_click "$about" $((WIDTH / 2)) $((HEIGHT - 26))
kh_wait_gone '^About Kestrelholm Jotterly$' 10 || kh_fail "OK did not hide the about window"

[ -e "$entry" ] || kh_fail "no login entry"
menu_from_end 1 # Exit
kh_ended "$pid" || kh_fail "Exit did not end the program"
[ -e "$entry" ] && kh_fail "the login entry outlived Exit"
kh_log "PASS"
