# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for journeys that use jotterly's note through its tray icon.
# Source it after "$KH_E2E_LIB".

# jot_note_window ICON [SECONDS]: prints the note window's id; the docked
# icon window ICON carries the same caption.
jot_note_window() {
  local icon=$1 deadline=$((SECONDS + ${2:-10})) id
  while ((SECONDS < deadline)); do
    for id in $(xdotool search --onlyvisible --name '^Kestrelholm Jotterly 1\.0$' 2>/dev/null); do
      ((id != icon)) && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# jot_note_text WINDOW: prints the note's text, copied through the clipboard.
jot_note_text() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  kh_click "$1" 20 20
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null
}
