#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program's windows on Wayland (sway), on Qt's Wayland platform: the
# first windows of keymint, dawnbell and dawnchorus, glimmerreel's setup;
# wakesong's options
# dialog, playlist editor and about window and jotterly's about window,
# reached through the menu swaybar's host reads. Each shows, is drawn, and
# takes the keyboard.
source "$KH_E2E_LIB"
source "$KH_SWAY_LIB"
set -o pipefail
export DISPLAY=

# shows PID 'caption regex' NAME: the window is there, on Wayland, drawn.
shows() {
  local window
  window=$(kh_sway_window "$1" "$2") || kh_fail "$3 did not show"
  [ "$(kh_json "$window" .shell)" = xdg_shell ] || kh_fail "$3 is not on Wayland: $window"
  kh_sway_drawn "$window" "$3" || kh_fail "$3 drew nothing"
  [ "$(kh_json "$window" .focused)" = true ] || kh_fail "$3 has no focus: $window"
}

kh_log "keymint: its window takes typing, its about window opens from the keyboard"
kh_start keymint
pid=$KH_LAST_PID
shows "$pid" '^The Kestrelholm Password Generator 1\.0' keymint
kh_type 12
kh_keys Tab Tab Tab Tab space # past the three choices and Generate to Help/About...
shows "$pid" "^About Vellacott's Kestrelholm Password Generator 1\\.0$" keymint-about
kill "$pid"

for p in dawnbell dawnchorus; do
  kh_log "$p: its window"
  kh_start "$p"
  pid=$KH_LAST_PID
  shows "$pid" '^Kestrelholm Alarm Clock 2\.0' "$p"
  kill "$pid"
done

kh_log "glimmerreel: its setup, on Wayland where no X display is offered"
kh_start glimmerreel.scr /c
pid=$KH_LAST_PID
shows "$pid" '^Kestrelholm Picture Slide Show Setup$' glimmerreel-setup
kh_keys Escape
kh_ended "$pid" || kh_fail "the setup did not close on Escape"

kh_log "wakesong: options, playlist editor and about through the tray menu"
kh_program_home wakesong
kh_tone "$home/song.wav" 5 440 || kh_fail "no test audio"
printf '%s\r\n' "$home/song.wav" >"$home/playlist.sts"
KH_BIN=$home kh_start wakesong
pid=$KH_LAST_PID
kh_wait_item "$pid" || kh_fail "no tray item on swaybar"
kh_sni "$pid" --click "Options Menu" || kh_fail "no Options Menu item"
shows "$pid" '^Alarm Clock Options\.\.\.$' wakesong-options
swaymsg "[pid=$pid title=\"^Alarm Clock Options\"] kill" >/dev/null
kh_sni "$pid" --click "Edit Playlist" || kh_fail "no Edit Playlist item"
shows "$pid" '^Add/Remove Songs From Playlist$' wakesong-editor
kh_sni "$pid" --click "About Wakesong" || kh_fail "no About Wakesong item"
shows "$pid" '^The Kestrelholm Wakesong\.\.\.$' wakesong-about

kh_log "jotterly: its about window through the tray menu"
mkdir -p "$XDG_CONFIG_HOME/kestrelholm"
printf '[Jotterly]\nTop=1500\nLeft=3000\nWidth=3600\nHeight=2400\n' >"$XDG_CONFIG_HOME/kestrelholm/kestrelholm.ini"
cp "$KH_BIN/jotterly" "$home/"
KH_BIN=$home kh_start jotterly
pid=$KH_LAST_PID
kh_wait_item "$pid" || kh_fail "no tray item on swaybar"
kh_sni "$pid" --click "About..." || kh_fail "no About... item"
shows "$pid" '^About Kestrelholm Jotterly$' jotterly-about
echo PASS
