#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# jotterly --show for a key binding: with no copy running it says so, ends
# with 1 and starts nothing; with a copy running it shows the note, as a
# left click on the tray icon does, and ends with 0, also after the note was
# closed.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/jotterly-lib.sh"
set -o pipefail

kh_program_home jotterly
printf '"keys"\r\n' >"$home/Notes.sts"
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
# A place stored (units of 1/1440 inch), so that the note itself shows.
printf '[Jotterly]\nTop=4500\nLeft=6000\nWidth=4800\nHeight=3000\n' >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm.ini"
lock=$XDG_RUNTIME_DIR/kestrelholm-jotterly.lock
cd /

# show NAME: runs "jotterly --show" as a key binding would; sets rc.
show() {
  timeout 10 "$home/jotterly" --show >"$KH_OUT/$1.out" 2>"$KH_OUT/$1.err" </dev/null
  rc=$?
}

kh_log "no copy running: --show ends with 1 and starts nothing"
t=$(kh_now)
show none
[ "$rc" = 1 ] || kh_fail "jotterly --show ended with $rc: $(cat "$KH_OUT/none.err")"
grep -q "^jotterly --show: jotterly is not running" "$KH_OUT/none.err" ||
  kh_fail "no message: $(cat "$KH_OUT/none.err")"
kh_log "ended after $(kh_since "$t") s: $(cat "$KH_OUT/none.err")"
[ -e "$lock" ] && kh_fail "jotterly --show left a running-copy lock"
kh_tray_icon 1 >/dev/null && kh_fail "a tray icon appeared"
xdotool search --onlyvisible --name 'Jotterly' >/dev/null 2>&1 && kh_fail "a window appeared"

kh_log "start jotterly: the note is not shown"
KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
icon=$(kh_tray_icon 15) || kh_fail "no tray icon"
jot_note_window "$icon" 1 >/dev/null && kh_fail "the note showed at start"

kh_log "--show shows the note"
show running
[ "$rc" = 0 ] || kh_fail "jotterly --show ended with $rc: $(cat "$KH_OUT/running.err")"
[ -s "$KH_OUT/running.err" ] && kh_fail "--show said: $(cat "$KH_OUT/running.err")"
note=$(jot_note_window "$icon" 5) || kh_fail "--show did not show the note"
kh_shot jotterly-command-show
[ "$(jot_note_text "$note")" = keys ] || kh_fail "the note shown is not the stored one"
xdotool search --onlyvisible --name '^Relocate Jotterly$' >/dev/null 2>&1 && kh_fail "the relocation window opened"

kh_log "closed by a double click, the note comes back on --show"
# A double click on the text closes the note (and saves it).
xdotool mousemove --window "$note" 20 20 click --repeat 2 --delay 80 1
note_shown() { xdotool search --onlyvisible --name '^Kestrelholm Jotterly 1\.0$' 2>/dev/null | grep -qvx "$icon"; }
for _ in $(seq 50); do note_shown || break; sleep 0.1; done
note_shown && kh_fail "the note did not close"
sleep 0.3
kill -0 "$pid" 2>/dev/null || kh_fail "jotterly ended when its note closed"
show again
[ "$rc" = 0 ] || kh_fail "the second --show ended with $rc: $(cat "$KH_OUT/again.err")"
jot_note_window "$icon" 5 >/dev/null || kh_fail "the second --show did not show the note"

kh_log "the copy ends; --show ends with 1 again and starts nothing"
kill -TERM "$pid"
kh_ended "$pid" || kh_fail "jotterly did not end"
show gone
[ "$rc" = 1 ] || kh_fail "jotterly --show after the end ended with $rc"
grep -q "is not running" "$KH_OUT/gone.err" || kh_fail "no message: $(cat "$KH_OUT/gone.err")"
xdotool search --onlyvisible --name 'Jotterly' >/dev/null 2>&1 && kh_fail "a window appeared"
kh_log "ok"
