#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerreel /s shows a photograph the right way up, as its Exif orientation
# says: upside down (3), on its side (6, 8), mirrored (2) and mirrored on its
# side (5), and a CMYK one that Qt's reader decodes (7). Turned right, each
# has a red band along the top of the screen and a blue block at the left.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/glimmerreel-lib.sh"
set -o pipefail

photos="$KH_SRC/tests/glimmerreel/oriented"
pictures=$(mktemp -d)
trap 'kh_cleanup; rm -rf "$pictures"' EXIT
glim_settings "$pictures" 1

# at PERCENT_X PERCENT_Y: the colour at that share of the screen.
at() { colour $((screen_w * $1 / 100)) $((screen_h * $2 / 100)); }

for photo in o3.jpg o6.jpg o8.jpg o2.jpg o5.jpg o7-cmyk.jpg; do
  kh_log "$photo"
  rm -f "$pictures"/*
  cp "$photos/$photo" "$pictures/"
  kh_start glimmerreel.scr /s
  pid=$KH_LAST_PID
  # The first picture comes at the first tick, a second after the start.
  deadline=$((SECONDS + 8))
  until [ "$(at 50 50)" != black ]; do
    ((SECONDS < deadline)) || kh_fail "$photo: not shown"
    sleep 0.1
  done
  kh_shot "orientation-${photo%.jpg}"
  for spot in "50 10 red" "5 10 red" "95 10 red" "10 60 blue" "90 60 white" "50 85 white"; do
    read -r x y want <<<"$spot"
    got=$(at "$x" "$y")
    [ "$got" = "$want" ] || kh_fail "$photo: $got at $x%,$y% of the screen, not $want: not the right way up"
  done
  kill -TERM "$pid"
  status=0; wait_exit "$pid" 5 || status=$?
  ((status == 0)) || kh_fail "$photo: no clean exit (status $status)"
done
kh_log "done"
