#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package and reads it back: its dependencies are the ones
# dpkg-shlibdeps computed from the programs, and it holds the installed tree.
# Usage: check-package.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; fail "cpack failed"; }
debs=("$out"/kestrelholm_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $out: $(ls "$out")"
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
echo "$info" | grep -E '^ (Package|Version|Architecture|Depends|Recommends):'
grep -q '^ Package: kestrelholm$' <<<"$info" || fail "package name"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
# Libraries the programs link: a computed line names them with versions.
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6svg6 libjpeg62-turbo \
           libgstreamer1.0-0 libpulse0 libglib2.0-0; do
  awk -F', ' -v lib="$lib" '{ for (i = 1; i <= NF; i++) if (index($i, lib " (>= ") == 1) found = 1 }
    END { exit !found }' <<<"$depends" || fail "Depends lacks a computed $lib: $depends"
done
# Sound is played by the helper through GStreamer and libpulse: Qt Multimedia
# is no longer needed.
grep -q multimedia <<<"$depends" && fail "Depends still names Qt Multimedia: $depends"

# What Qt loads at run time, X11 and Wayland among it, is recommended.
recommends=$(sed -n 's/^ Recommends: //p' <<<"$info")
for pkg in qt6-qpa-plugins qt6-wayland gstreamer1.0-plugins-good; do
  grep -qE "(^|, )$pkg(,|$| )" <<<"$recommends" || fail "Recommends lacks $pkg: $recommends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for f in bin/wakesong bin/dawnbell bin/dawnchorus bin/keymint bin/jotterly bin/glimmerreel.scr \
         share/applications/org.kestrelholm.Jotterly.desktop \
         share/icons/hicolor/scalable/apps/org.kestrelholm.Jotterly.svg \
         share/metainfo/org.kestrelholm.Kestrelholm.metainfo.xml share/man/man1/jotterly.1 \
         libexec/xscreensaver/glimmerreel.scr share/xscreensaver/config/glimmerreel.xml \
         libexec/kestrelholm/kh-player; do
  grep -qx "\\.$prefix/$f" <<<"$contents" || fail "the package lacks $prefix/$f"
done
# Stripped: no debugging sections shipped in the programs.
dpkg-deb -x "$deb" "$out/tree"
file "$out/tree$prefix/bin/wakesong" | grep -q 'stripped' && ! file "$out/tree$prefix/bin/wakesong" | grep -q 'not stripped' \
  || fail "the programs are not stripped"
echo "PASS: $(basename "$deb")"
