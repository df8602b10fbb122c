#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The suite as a user gets it from the package: installed into a tree owned
# by root and run by an ordinary user on a real desktop. The user's files go
# to the user's data folder, never beside the programs: jotterly's note is
# back after a restart, wakesong's editor saves "playlist.sts" there and the
# next start plays it without asking. A second start of jotterly shows the
# running note and leaves one tray icon. Every program answers --help.
source "$KH_E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/../jotterly/jotterly-lib.sh"
set -o pipefail

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: running the programs as another user needs root"
  exit 77
fi

shared=$(mktemp -d)
chmod 755 "$shared"
trap 'kh_cleanup; sleep 0.3; rm -rf "$shared"' EXIT

kh_log "install into a tree owned by root"
DESTDIR=$shared/tree cmake --install "$KH_BUILD" >"$KH_OUT/install.log" || kh_fail "cmake --install failed"
bin=$shared/tree$KH_PREFIX/bin
chmod -R a+rX "$shared/tree"

user=nobody
uid=$(id -u $user) gid=$(id -g $user)
uhome=$shared/home urun=$shared/run
mkdir -p "$uhome/.config/kestrelholm" "$urun"
chmod 700 "$urun"
chown -R "$uid:$gid" "$uhome" "$urun"
data=$uhome/.local/share/Kestrelholm

# The user reaches the harness's sound server through a socket of its own.
pactl load-module module-native-protocol-unix auth-anonymous=1 socket="$shared/pulse.sock" >/dev/null \
  || kh_fail "no sound socket for the user"

# "${as_user[@]}" CMD...: runs CMD as the ordinary user, in its own session
# folders. Each part execs the next, so a started program keeps the pid.
as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups
  env -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$uhome" USER=$user LOGNAME=$user
  XDG_CONFIG_HOME="$uhome/.config" XDG_RUNTIME_DIR="$urun" DISPLAY="$DISPLAY"
  PULSE_SERVER="unix:$shared/pulse.sock")
cd /
# start_user NAME [ARGS...]: starts an installed program as the user; sets pid.
start_user() {
  local prog=$1; shift
  "${as_user[@]}" "$bin/$prog" "$@" >>"$KH_OUT/$prog.log" 2>&1 &
  pid=$!
  KH_PIDS+=("$pid")
}
# tray_icons: how many icons the tray holds.
tray_icons() {
  local panel socket n=0
  for panel in $(xdotool search --class '^trayer$' 2>/dev/null); do
    for socket in $(xwininfo -children -id "$panel" 2>/dev/null | awk '/^ +0x/ {print $1}'); do
      xwininfo -children -id "$socket" 2>/dev/null | grep -q '^ \+0x' && n=$((n + 1))
    done
  done
  echo $n
}

kh_log "--help and --version of every program"
for p in wakesong dawnbell dawnchorus keymint jotterly glimmerreel.scr; do
  out=$("${as_user[@]}" "$bin/$p" --help) || kh_fail "$p --help did not exit 0"
  grep -q "^Usage: $p" <<<"$out" || kh_fail "$p --help printed: $out"
  "${as_user[@]}" "$bin/$p" --version | grep -qx "$p 1.0" || kh_fail "$p --version"
done

# ---------------------------------------------------------------- jotterly
kh_log "jotterly: place the note, type, Exit"
start_user jotterly
jot=$pid
icon=$(kh_tray_icon 15) || kh_fail "jotterly put no icon in the tray"
kh_click "$icon" 4 4 1
relocate=$(kh_wait_window '^Relocate Jotterly$' 10) || kh_fail "the relocation window did not open"
eval "$(xdotool getwindowgeometry --shell "$relocate")"
kh_click "$relocate" $((WIDTH / 2)) $((HEIGHT - 24))
kh_wait_gone '^Relocate Jotterly$' 10 || kh_fail "Done did not close the relocation window"
kh_click "$icon" 4 4 1
win=$(jot_note_window "$icon") || kh_fail "the note did not show"
kh_click "$win" 20 20
xdotool type --delay 20 'Call the plumber'
kh_shot installed-jotterly-typed
kh_click "$icon" 4 4 3
sleep 0.5
xdotool key --clearmodifiers Up Return
kh_ended "$jot" || kh_fail "Exit did not end jotterly"
[ -f "$data/jotterly/Notes.sts" ] || kh_fail "no Notes.sts in the user's data folder: $(find "$uhome" -type f)"
[ "$(stat -c %U "$data/jotterly/Notes.sts")" = $user ] || kh_fail "Notes.sts is not the user's"
grep -q 'Call the plumber' "$data/jotterly/Notes.sts" || kh_fail "Notes.sts holds: $(od -c "$data/jotterly/Notes.sts")"
[ -e "$bin/Notes.sts" ] && kh_fail "a note was written beside the program"

kh_log "jotterly again: the note is back"
start_user jotterly
jot=$pid
icon=$(kh_tray_icon 15) || kh_fail "no tray icon after the restart"
sleep 0.5
[ "$(tray_icons)" = 1 ] || kh_fail "$(tray_icons) icons in the tray"

kh_log "a second start shows the running note and ends"
jot_note_window "$icon" 1 >/dev/null && kh_fail "the note showed before the second start"
start_user jotterly
second=$pid
kh_ended "$second" || kh_fail "the second jotterly kept running"
wait "$second"; status=$?
((status == 0)) || kh_fail "the second jotterly ended with $status"
win=$(jot_note_window "$icon" 10) || kh_fail "the second start did not show the note"
sleep 0.5
kh_shot installed-jotterly-second
[ "$(tray_icons)" = 1 ] || kh_fail "$(tray_icons) icons in the tray after the second start"
kill -0 "$jot" 2>/dev/null || kh_fail "the first jotterly ended"
text=$(jot_note_text "$win")
[ "$text" = 'Call the plumber' ] || kh_fail "the note reads '$text'"
kill -TERM "$jot"
kh_ended "$jot" || kh_fail "jotterly did not end on SIGTERM"

# ---------------------------------------------------------------- wakesong
kh_log "wakesong without a playlist: the editor saves one into the user's data folder"
kh_tone "$shared/morning song.wav" 30 440 || kh_fail "no test audio"
chmod a+r "$shared/morning song.wav"
start_user wakesong
wake=$pid
box=$(kh_wait_window '^Error - No Playlist\.$' 15) || kh_fail "wakesong did not ask for a playlist"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
editor=$(kh_wait_window '^Add/Remove Songs From Playlist$' 10) || kh_fail "the editor did not open"
sleep 0.3
kh_click "$editor" 55 160
dialog=$(kh_wait_window '^Add a Song to the Playlist$' 10) || kh_fail "Add File opened no file dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 "$shared/morning song.wav"
xdotool key --clearmodifiers Return
kh_wait_gone '^Add a Song to the Playlist$' 10 || kh_fail "the file dialog stayed open"
kh_shot installed-wakesong-editor
xdotool windowactivate --sync "$editor" 2>/dev/null || true
xdotool key --clearmodifiers Escape
kh_wait_gone '^Add/Remove Songs From Playlist$' 10 || kh_fail "the editor did not close"
playlist=$data/wakesong/playlist.sts
[ -f "$playlist" ] || kh_fail "no playlist.sts in the user's data folder: $(find "$uhome" -type f)"
[ "$(cat "$playlist")" = "$shared/morning song.wav"$'\r' ] || kh_fail "playlist.sts holds: $(od -c "$playlist")"
[ -e "$bin/playlist.sts" ] && kh_fail "a playlist was written beside the program"
kill -TERM "$wake"
kh_ended "$wake" || kh_fail "wakesong did not end on SIGTERM"

kh_log "wakesong again: no question, and the playlist sounds at the wake time"
# Every day wakes a few seconds from now, so no fake clock is needed.
wake_at=$(date -d '+6 seconds' '+%-l:%M:%S %p')
{
  echo '[Settings]'
  for day in sun mon tue wed thu fri sat; do echo "$day=$wake_at"; done
  echo 'Fadein=0'
} >"$uhome/.config/kestrelholm/kestrelholm%20wakesong.ini"
chown "$uid:$gid" "$uhome/.config/kestrelholm/kestrelholm%20wakesong.ini"
kh_record_start installed-alarm.wav
start_user wakesong
wake=$pid
kh_tray_icon 15 >/dev/null || kh_fail "wakesong put no icon in the tray"
kh_wait_window '^Error - No Playlist\.$|^Add/Remove Songs' 2 >/dev/null && kh_fail "wakesong asked for a playlist again"
sleep 12
kh_record_stop
kh_shot installed-wakesong-sounding
kill -0 "$wake" 2>/dev/null || kh_fail "wakesong ended"
loud=$(sox "$KH_OUT/installed-alarm.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
kh_log "loudest sample $loud"
kh_gt "$loud" 0.05 || kh_fail "the playlist did not sound at the wake time"

kh_log "a second wakesong shows the running one's main window and ends"
kh_wait_window '^Wakesong 1\.0 - ' 1 >/dev/null && kh_fail "the main window showed by itself"
start_user wakesong
second=$pid
kh_ended "$second" || kh_fail "the second wakesong kept running"
wait "$second" || kh_fail "the second wakesong ended with $?"
kh_wait_window '^Wakesong 1\.0 - ' 10 >/dev/null || kh_fail "the second start did not show the main window"
kill -TERM "$wake"
kh_ended "$wake" || kh_fail "wakesong did not end"
# ---------------------------------------------------------------- dawnbell
kh_log "a second dawnbell brings the running window back and ends"
start_user dawnbell
bell=$pid
win=$(kh_wait_window '^Kestrelholm Alarm Clock 2\.0 Demo$' 15) || kh_fail "dawnbell showed no window"
xdotool windowminimize --sync "$win" 2>/dev/null || kh_fail "could not minimise dawnbell"
kh_wait_gone '^Kestrelholm Alarm Clock 2\.0 Demo$' 5 || kh_fail "dawnbell's window stayed on screen"
start_user dawnbell
second=$pid
kh_ended "$second" || kh_fail "the second dawnbell kept running"
wait "$second" || kh_fail "the second dawnbell ended with $?"
kh_wait_window '^Kestrelholm Alarm Clock 2\.0 Demo$' 10 >/dev/null || kh_fail "dawnbell's window did not come back"
n=$(xdotool search --onlyvisible --name '^Kestrelholm Alarm Clock 2\.0 Demo$' | wc -l)
((n == 1)) || kh_fail "$n dawnbell windows"
kill -TERM "$bell"
kh_log "PASS"
