#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch DESTDIR and checks what a desktop finds
# there: the programs, their desktop entries, icons, the suite's metainfo and
# the manual pages, each where it belongs and each valid.
# Usage: check-install-tree.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" >/dev/null || fail "cmake --install failed"
root=$dest$prefix
cd "$root"

programs=(wakesong dawnbell dawnchorus keymint jotterly glimmerreel.scr)
ids=(Wakesong Dawnbell Dawnchorus Keymint Jotterly Glimmerreel)

expected=$(
  for p in "${programs[@]}"; do echo "bin/$p"; echo "share/man/man1/$p.1"; done
  for id in "${ids[@]}"; do
    echo "share/applications/org.kestrelholm.$id.desktop"
    echo "share/icons/hicolor/scalable/apps/org.kestrelholm.$id.svg"
  done
  echo share/metainfo/org.kestrelholm.Kestrelholm.metainfo.xml
  echo share/doc/kestrelholm/README.md
  echo share/doc/kestrelholm/copyright
  # Where XScreenSaver looks for its display modes and their settings.
  echo libexec/xscreensaver/glimmerreel.scr
  echo share/xscreensaver/config/glimmerreel.xml
  # The playback helper, where the programs look for it (beside bin/).
  echo libexec/kestrelholm/kh-player
)
actual=$(find . -type f -printf '%P\n')
diff <(sort <<<"$expected") <(sort <<<"$actual") || fail "the installed tree differs from the list above (< missing, > extra)"

for p in "${programs[@]}"; do
  [ -x "bin/$p" ] || fail "bin/$p is not executable"
  out=$("bin/$p" --help) || fail "$p --help did not exit 0"
  grep -q "^Usage: $p" <<<"$out" || fail "$p --help printed: $out"
  [ "$("bin/$p" --version)" = "$p 1.0" ] || fail "$p --version printed: $("bin/$p" --version)"
  warnings=$(MANWIDTH=80 man --warnings -l "share/man/man1/$p.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page of $p: $warnings"
  MANWIDTH=80 man -l "share/man/man1/$p.1" 2>/dev/null | grep -q "^NAME" || fail "man page of $p does not render"
done

for id in "${ids[@]}"; do
  entry=share/applications/org.kestrelholm.$id.desktop
  desktop-file-validate "$entry" | grep -v ': hint: ' && fail "$entry is not valid"
  desktop-file-validate "$entry" >/dev/null || fail "$entry is not valid"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "bin/$exec" ] || fail "$entry starts $exec, which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ "$icon" = "org.kestrelholm.$id" ] || fail "$entry names icon $icon"
  head -c 200 "share/icons/hicolor/scalable/apps/$icon.svg" | grep -q '<svg' || fail "$icon.svg is no SVG picture"
done
grep -q '^Exec=glimmerreel.scr /c$' share/applications/org.kestrelholm.Glimmerreel.desktop \
  || fail "the screen saver's entry does not open its setup"

meta=share/metainfo/org.kestrelholm.Kestrelholm.metainfo.xml
appstreamcli validate --no-net "$meta" >/dev/null || { appstreamcli validate --no-net "$meta"; fail "$meta is not valid"; }
for p in "${programs[@]}"; do
  grep -q "<binary>$p</binary>" "$meta" || fail "$meta does not provide $p"
done
for id in "${ids[@]}"; do
  grep -q "<launchable type=\"desktop-id\">org.kestrelholm.$id.desktop</launchable>" "$meta" \
    || fail "$meta does not launch org.kestrelholm.$id"
done
grep -q '<screenshot type="default">' "$meta" || fail "$meta has no screenshot"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$meta" || fail "$meta names no licence"
grep -q '^License: GPL-3.0-or-later$' share/doc/kestrelholm/copyright || fail "the copyright file names no licence"
echo "PASS: the installed tree under $prefix"
