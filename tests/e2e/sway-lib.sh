# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for journey scripts run by sway-session, after "$KH_E2E_LIB":
#   source "$KH_E2E_LIB"; source "$KH_SWAY_LIB"
# sway on its headless backend has no pointer: tray items are driven through
# D-Bus as swaybar drives them, windows through the keyboard (wtype) and
# read back from sway's tree and from screenshots (grim).
set -u

# kh_shot NAME: a screenshot of the whole output into the journey's output.
kh_shot() { grim "$KH_OUT/$1.png" 2>/dev/null; }

# kh_sway_views: one line of JSON per window sway shows.
kh_sway_views() {
  swaymsg -t get_tree 2>/dev/null | jq -c '.. | objects | select(has("pid") and .pid != null and .type != "output")
    | {name, pid, app_id, shell, fullscreen_mode, type, focused, rect}'
}

# kh_sway_window PID 'caption regex' [SECONDS]: waits until a window of the
# process PID (or one started under it) with that caption shows; prints its
# line (see kh_sway_views).
kh_sway_window() {
  local pid=$1 name=$2 deadline=$((SECONDS + ${3:-10})) line
  while ((SECONDS < deadline)); do
    line=$(kh_sway_views | jq -c --arg re "$name" --argjson pids "$(kh_sway_family "$pid")" \
      'select((.pid as $p | $pids | index($p)) and (.name // "" | test($re)))' | head -1)
    if [ -n "$line" ]; then echo "$line"; return 0; fi
    sleep 0.1
  done
  return 1
}

# kh_sway_gone PID 'caption regex' [SECONDS]
kh_sway_gone() {
  local deadline=$((SECONDS + ${3:-10}))
  while ((SECONDS < deadline)); do
    kh_sway_window "$1" "$2" 0 >/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# kh_sway_family PID: PID and its children, as a JSON array (faketime runs
# the program as its child).
kh_sway_family() {
  echo "[$(echo "$1" $(pgrep -P "$1") | tr ' ' ',')]"
}

# kh_json LINE FIELD: one field of a window's line, e.g. .rect.width
kh_json() { jq -r "$2" <<<"$1"; }

# kh_keys KEY...: key presses, as wtype names them. The keyboard is a
# virtual one that comes and goes with each wtype: a moment passes before
# the focused program takes its keys.
kh_keys() {
  local args=() k
  for k in "$@"; do args+=(-k "$k"); done
  wtype -s 300 "${args[@]}"
  sleep 0.2
}

# kh_type TEXT: typed into the focused window.
kh_type() { wtype -s 300 -d 10 "$1"; sleep 0.2; }

# kh_sni PID ARGS...: the program's tray item as swaybar sees it (sni-menu.py).
kh_sni() { /usr/bin/python3 "$KH_SRC/tests/e2e/sni-menu.py" "$@"; }

# kh_wait_item PID [SECONDS]: waits until the program's icon is registered
# with swaybar's watcher.
kh_wait_item() {
  local deadline=$((SECONDS + ${2:-10}))
  while ((SECONDS < deadline)); do
    kh_sni "$1" --item 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# kh_share FILE.png COLOUR: the share (0 to 1) of the screenshot's pixels in
# that colour (an ImageMagick colour name), within a small fuzz.
kh_share() {
  /usr/bin/convert "$1" -alpha off -fuzz 10% -transparent "$2" -alpha extract -negate \
    -format '%[fx:mean]' info: 2>/dev/null
}

# kh_sway_drawn LINE NAME [SECONDS]: waits until the window of LINE (see
# kh_sway_window) shows something drawn, not one flat colour, and keeps that
# screenshot of it as NAME.png. A window is in sway's tree before its first
# frame is on screen.
kh_sway_drawn() {
  local geometry deadline=$((SECONDS + ${3:-5})) spread
  geometry=$(jq -r '.rect | "\(.x),\(.y) \(.width)x\(.height)"' <<<"$1")
  while ((SECONDS < deadline)); do
    grim -g "$geometry" "$KH_OUT/$2.png" 2>/dev/null &&
      spread=$(/usr/bin/convert "$KH_OUT/$2.png" -colorspace gray -format '%[fx:standard_deviation]' info: 2>/dev/null) &&
      kh_gt "$spread" 0.05 && return 0
    sleep 0.1
  done
  return 1
}

# kh_wait_less NAME COLOUR SHARE [SECONDS]: waits until less than SHARE of
# the output shows COLOUR (something came in front of a full-screen window);
# the last screenshot is NAME.png.
kh_wait_less() {
  local deadline=$((SECONDS + ${4:-5}))
  while ((SECONDS < deadline)); do
    kh_shot "$1" && kh_gt "$3" "$(kh_share "$KH_OUT/$1.png" "$2")" && return 0
    sleep 0.1
  done
  return 1
}
