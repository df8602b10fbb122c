#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# jotterly on Wayland (sway, swaybar's tray). With no X display it runs on
# Wayland: Activate shows the note, typed text is saved by "Exit ", and the
# relocation window, whose place Wayland does not tell, stores its size and
# keeps the stored place. Where the session also offers Xwayland it runs
# through X11 by itself, so the note stands where the user put it.
source "$KH_E2E_LIB"
source "$KH_SWAY_LIB"
set -o pipefail

kh_program_home jotterly
settings=$XDG_CONFIG_HOME/kestrelholm/kestrelholm.ini
mkdir -p "${settings%/*}"
printf '[Jotterly]\nTop=1500\nLeft=3000\nWidth=3600\nHeight=2400\n' >"$settings"
printf '"%s"\r\n' 'Buy milk' >"$home/Notes.sts"
cd /
setting() { sed -n "s/^$1=//p" "$settings"; }

kh_log "on Wayland alone: Activate shows the note"
DISPLAY= KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
kh_wait_item "$pid" || kh_fail "no tray item on swaybar"
kh_sway_window "$pid" . 1 && kh_fail "a window showed at start"
kh_sni "$pid" --activate || kh_fail "Activate failed"
note=$(kh_sway_window "$pid" '^Kestrelholm Jotterly 1\.0$') || kh_fail "the note did not show"
[ "$(kh_json "$note" .shell)" = xdg_shell ] || kh_fail "not on Wayland: $note"
kh_sway_drawn "$note" jotterly-sway-note || kh_fail "the note drew nothing"

kh_log "typing goes into the note; Exit saves it"
kh_keys End
kh_type ' and eggs'
kh_sni "$pid" --click "Exit " || kh_fail "no Exit item"
kh_ended "$pid" || kh_fail "jotterly did not end"
[ "$(cat "$home/Notes.sts")" = $'"Buy milk and eggs"\r' ] || kh_fail "the note holds: $(cat -A "$home/Notes.sts")"

kh_log "Relocate on Wayland: the size is stored, the stored place kept"
DISPLAY= KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
kh_wait_item "$pid" || kh_fail "no tray item on swaybar"
kh_sni "$pid" --click "Relocate" || kh_fail "no Relocate item"
relocate=$(kh_sway_window "$pid" '^Relocate Jotterly$') || kh_fail "the relocation window did not show"
kh_sway_drawn "$relocate" jotterly-sway-relocate || kh_fail "the relocation window drew nothing"
kh_keys space # Done has the focus
kh_sway_gone "$pid" '^Relocate Jotterly$' || kh_fail "the relocation window stayed"
[ "$(setting Top),$(setting Left)" = 1500,3000 ] || kh_fail "the stored place changed: $(setting Top),$(setting Left)"
[ "$(setting Width)" != 3600 ] || kh_fail "the size was not stored"
kh_sni "$pid" --click "Exit " || kh_fail "no Exit item"
kh_ended "$pid" || kh_fail "jotterly did not end"

kh_log "with Xwayland offered it runs through X11"
[ -n "${DISPLAY:-}" ] || kh_fail "sway offers no X display"
KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
kh_wait_item "$pid" || kh_fail "no tray item on swaybar"
kh_sni "$pid" --activate || kh_fail "Activate failed"
note=$(kh_sway_window "$pid" '^Kestrelholm Jotterly 1\.0$') || kh_fail "the note did not show"
[ "$(kh_json "$note" .shell)" = xwayland ] || kh_fail "not through Xwayland: $note"
kh_sway_drawn "$note" jotterly-sway-xwayland-note || kh_fail "the note drew nothing"
kh_sni "$pid" --click "Exit " || kh_fail "no Exit item"
kh_ended "$pid" || kh_fail "jotterly did not end"
echo PASS
