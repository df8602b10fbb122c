#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# keymint on a real desktop: a numbers-only password read back through the
# clipboard, the discard question answered with Cancel, the about window, and
# the program ending with its window, taking its password off the clipboard
# although a part of it was selected with the mouse after the copy. A stand-in
# clipboard manager keeps whatever a program leaves on the clipboard as it ends.
source "$KH_E2E_LIB"
set -o pipefail

read_password() { # selects the password box's text and copies it
  kh_click "$win" 200 210
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null
}

kh_log "start a clipboard manager"
/usr/bin/python3 "$KH_SRC/tests/e2e/clipboard-manager.py" "$KH_OUT/clipboard-manager.log" \
  >"$KH_OUT/clipboard-manager.err" 2>&1 &
KH_PIDS+=($!)
for _ in $(seq 100); do grep -q ready "$KH_OUT/clipboard-manager.log" 2>/dev/null && break; sleep 0.05; done
grep -q ready "$KH_OUT/clipboard-manager.log" || kh_fail "the stand-in clipboard manager did not start"

kh_log "start keymint"
kh_start keymint
pid=$KH_LAST_PID
win=$(kh_wait_window '^The Kestrelholm Password Generator 1\.0') || kh_fail "main window did not appear"
xdotool windowactivate --sync "$win" 2>/dev/null || true
sleep 0.3

kh_log "24 characters, Numbers Only, Generate"
kh_click "$win" 220 89            # camount
xdotool type --delay 20 '24'
kh_click "$win" 130 124           # charsetOption(1) "Numbers Only"
kh_click "$win" 456 104           # generateButton "Generate"
first=$(read_password)
kh_shot keymint-numbers "$win"
[[ $first =~ ^[1-9]{24}$ ]] || kh_fail "expected 24 digits 1-9, read '$first'"
kh_log "password: $first"

kh_log "the copy is marked secret for clipboard managers"
targets=$(xclip -o -selection clipboard -t TARGETS 2>/dev/null) || kh_fail "no clipboard targets to read"
grep -qx 'x-kde-passwordManagerHint' <<<"$targets" || kh_fail "no password-manager hint among: $(echo $targets)"
grep -Eqx 'text/plain(;charset=utf-8)?|UTF8_STRING' <<<"$targets" || kh_fail "no text among: $(echo $targets)"
hint=$(xclip -o -selection clipboard -t x-kde-passwordManagerHint 2>/dev/null)
[ "$hint" = secret ] || kh_fail "the hint reads '$hint', not 'secret'"

kh_log "Generate again, Cancel keeps the password"
kh_click "$win" 456 104
question=$(kh_wait_window 'Disgard previous password\?' 10) || kh_fail "the discard question did not appear"
kh_shot keymint-question
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key --clearmodifiers Escape
kh_wait_gone 'Disgard previous password\?' 10 || kh_fail "the question stayed open"
again=$(read_password)
[ "$again" = "$first" ] || kh_fail "Cancel changed the password: '$first' became '$again'"

kh_log "Help/About... opens the about window; Enter closes it"
kh_click "$win" 500 56            # aboutButton
about=$(kh_wait_window "^About Vellacott's Kestrelholm Password Generator" 10) || kh_fail "about window did not appear"
sleep 0.3  # the frame's caption is drawn a moment after the window maps
kh_shot keymint-about
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key --clearmodifiers Return
kh_wait_gone "^About Vellacott's" 10 || kh_fail "about window did not close"

kh_log "a mouse selection of a part of the password after the copy"
xdotool windowactivate --sync "$win" 2>/dev/null || true
kh_click "$win" 400 185           # past the text's end: a press inside a selection would drag it
xdotool mousemove --window "$win" 22 185; sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove --window "$win" 60 186; sleep 0.1
xdotool mousemove --window "$win" 90 186; sleep 0.1
xdotool mouseup 1
sleep 0.3
part=$(xclip -o -selection primary 2>/dev/null) || kh_fail "nothing selected"
[ -n "$part" ] && [ "$part" != "$again" ] && [[ $again == "$part"* ]] ||
  kh_fail "expected a beginning of '$again' as the selection, read '$part'"
[ "$(xclip -o -selection clipboard 2>/dev/null)" = "$again" ] || kh_fail "the copy left the clipboard"

kh_log "closing the window ends the program"
ended=false
for _ in 1 2 3; do  # the window manager's Alt+F4 acts on the active window only
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || { ended=true; break; }; sleep 0.1; done
  $ended && break
done
$ended || kh_fail "keymint still runs after its window closed"
left=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$left" != "$again" ] || kh_fail "the password stayed on the clipboard after keymint ended"
! grep -q saved "$KH_OUT/clipboard-manager.log" ||
  kh_fail "keymint left its clipboard to the clipboard manager: $(grep saved "$KH_OUT/clipboard-manager.log")"
kh_log "PASS"
