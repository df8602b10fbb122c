# SPDX-License-Identifier: GPL-3.0-or-later
# Installing the suite the way Debian lays out a desktop program, and
# packing it into one .deb whose dependencies come from the binaries.

set(KH_PROGRAMS wakesong dawnbell dawnchorus keymint jotterly glimmerreel)
set(KH_DESKTOP_IDS
  org.kestrelholm.Wakesong org.kestrelholm.Dawnbell org.kestrelholm.Dawnchorus
  org.kestrelholm.Keymint org.kestrelholm.Jotterly org.kestrelholm.Glimmerreel)

# Each program carries every icon, so a window shows its own even when the
# icon theme lacks it (a build run from its folder).
set(kh_icon_files
  wakesong/window/art/trayclock.svg
  data/icons/org.kestrelholm.Dawnbell.svg
  data/icons/org.kestrelholm.Dawnchorus.svg
  keymint/pictures/mintkey.svg
  jotterly/jotterly.svg
  data/icons/org.kestrelholm.Glimmerreel.svg)
set_source_files_properties(wakesong/window/art/trayclock.svg PROPERTIES
  QT_RESOURCE_ALIAS org.kestrelholm.Wakesong.svg)
set_source_files_properties(keymint/pictures/mintkey.svg PROPERTIES
  QT_RESOURCE_ALIAS org.kestrelholm.Keymint.svg)
set_source_files_properties(jotterly/jotterly.svg PROPERTIES
  QT_RESOURCE_ALIAS org.kestrelholm.Jotterly.svg)
foreach(program IN LISTS KH_PROGRAMS)
  qt_add_resources(${program} ${program}_icons PREFIX /kh-icons BASE data/icons
    FILES ${kh_icon_files})
endforeach()

# glimmerreel's own folder installs glimmerreel.scr.
install(TARGETS wakesong dawnbell dawnchorus keymint jotterly
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(id IN LISTS KH_DESKTOP_IDS)
  install(FILES data/applications/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()

set(kh_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES wakesong/window/art/trayclock.svg DESTINATION ${kh_icons} RENAME org.kestrelholm.Wakesong.svg)
install(FILES keymint/pictures/mintkey.svg DESTINATION ${kh_icons} RENAME org.kestrelholm.Keymint.svg)
install(FILES jotterly/jotterly.svg DESTINATION ${kh_icons} RENAME org.kestrelholm.Jotterly.svg)
install(FILES
  data/icons/org.kestrelholm.Dawnbell.svg
  data/icons/org.kestrelholm.Dawnchorus.svg
  data/icons/org.kestrelholm.Glimmerreel.svg
  DESTINATION ${kh_icons})

install(FILES data/metainfo/org.kestrelholm.Kestrelholm.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES
  data/man/wakesong.1 data/man/dawnbell.1 data/man/dawnchorus.1
  data/man/keymint.1 data/man/jotterly.1 data/man/glimmerreel.scr.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian keeps a package's documents under its package name.
install(FILES README.md debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrelholm)

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrelholm)
set(CPACK_PACKAGE_VENDOR "Kestrelholm")
set(CPACK_PACKAGE_CONTACT "Kestrelholm developers <developers@kestrelholm.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "alarm clocks, a sticky note, a password maker and a picture screen saver")
set(CPACK_PACKAGE_DESCRIPTION
  "Six small desktop programs for one user: wakesong, a tray alarm clock that plays a playlist; dawnbell and dawnchorus, one-window alarm clocks; keymint, a password generator; jotterly, a sticky note kept from the tray; glimmerreel, a picture slideshow screen saver.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrelholm.org/")
# The programs look for their own install folder: the package must put them
# exactly where this build says they are installed.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# Depends is computed from the binaries by dpkg-shlibdeps. What is loaded at
# run time (Qt's X11 and Wayland platforms, SVG pictures; the playback
# helper's GStreamer elements: playbin, the decoders, the PulseAudio output)
# is no library link, so it is recommended, which apt installs by default.
# Without the GStreamer elements the built-in alarm tone still rings (the
# helper writes it through libpulse itself). Wayland's platform is
# recommended rather than required: the Wayland desktops of Debian 12 also
# offer Xwayland, where the programs run on the X11 platform.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "qt6-qpa-plugins, qt6-wayland, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio")
include(CPack)
