# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for glimmerreel's journeys: its settings, and what the screen shows.
# Source it after "$KH_E2E_LIB".

convert=/usr/bin/convert

# glim_settings FOLDER INTERVAL [CONFIG_HOME]: the show's settings, as the
# setup dialog stores them.
glim_settings() {
  local config=${3:-$XDG_CONFIG_HOME}
  mkdir -p "$config/kestrelholm"
  printf '[Slide Show Screen Saver]\nPath=%s\nInterval=%s\n' "$1" "$2" \
    >"$config/kestrelholm/kestrelholm%20software.ini"
}

# The whole screen's size, in screen_w and screen_h.
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# colour X Y: the name of one screen pixel's colour (red, green, blue,
# white or black), else its value.
colour() {
  $convert x:root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | awk 'NR == 2 {
    gsub(/[()]/, "", $2); split($2, c, ",");
    if (c[1] > 180 && c[2] < 80 && c[3] < 80) print "red";
    else if (c[2] > 180 && c[1] < 80 && c[3] < 80) print "green";
    else if (c[3] > 180 && c[1] < 80 && c[2] < 80) print "blue";
    else if (c[1] > 200 && c[2] > 200 && c[3] > 200) print "white";
    else if (c[1] < 30 && c[2] < 30 && c[3] < 30) print "black";
    else print $2 }'
}

# lit X Y W H: true when the area holds light pixels (caption text on black).
lit() {
  local max
  max=$($convert x:root -crop "$3x$4+$1+$2" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null)
  kh_gt "$max" 0.5
}

# wait_exit PID SECONDS: the program's exit status once it has ended; 124
# when it still runs after that long.
wait_exit() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  return 124
}

# wait_colour_at X Y NAME SECONDS: waits for that screen pixel to show the colour.
wait_colour_at() {
  local deadline=$((SECONDS + $4))
  while ((SECONDS < deadline)); do
    [ "$(colour "$1" "$2")" = "$3" ] && return 0
    sleep 0.05
  done
  return 1
}

# wait_colour NAME SECONDS: the same at the screen's centre.
wait_colour() { wait_colour_at $((screen_w / 2)) $((screen_h / 2)) "$@"; }
