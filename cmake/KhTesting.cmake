# SPDX-License-Identifier: GPL-3.0-or-later
# kh_add_test(NAME <name> SOURCES <files...> LIBS <libs...> [SOUND] [WRAP <command...>])
# WRAP runs the test through another command, e.g. ${KH_PRIVATE_BUS_COMMAND}.
# SOUND gives the test a PulseAudio server of its own with a null sink
# (tests/support/with-sound-server): whatever it plays really plays.
# A QtTest executable run headless on the offscreen platform, with its own
# temporary XDG folders so that no test touches the real user's settings.
# A private session bus for a test, one that starts no notification daemon
# by itself (an installed xfce4-notifyd would answer in a stand-in's place).
set(KH_PRIVATE_BUS_COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/private-bus)

function(kh_add_test)
  cmake_parse_arguments(T "SOUND" "NAME" "SOURCES;LIBS;LABELS;WRAP" ${ARGN})
  if(T_SOUND)
    list(PREPEND T_WRAP ${CMAKE_SOURCE_DIR}/tests/support/with-sound-server)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_WRAP} $<TARGET_FILE:${T_NAME}>)
  set(labels unit ${T_LABELS})
  # A test function stuck for two minutes is aborted by QtTest's watchdog,
  # which prints every thread's stack (through gdb) before the test's own
  # time limit would kill it without a word.
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "${labels}"
    TIMEOUT 300
    ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=120000;QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME}/config;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-home/runtime")
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-home/runtime)
  # Qt insists on a runtime folder only its owner can enter.
  file(CHMOD ${CMAKE_BINARY_DIR}/test-home/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# A journey: SCRIPT run by one of the desktop runners of tests/e2e, on the
# real binaries. A journey that finds a tool of the desktop missing exits 77:
# skipped. Journeys take the whole machine, one at a time.
function(_kh_add_journey runner labels)
  cmake_parse_arguments(T "" "NAME;SCRIPT" "DEPENDS;ENV" ${ARGN})
  if(NOT KH_E2E)
    return()
  endif()
  add_test(NAME ${T_NAME}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/${runner} ${T_SCRIPT})
  set(env KH_BIN=${CMAKE_BINARY_DIR}/bin KH_OUT=${CMAKE_BINARY_DIR}/e2e/${T_NAME}
    KH_SRC=${CMAKE_SOURCE_DIR} ${T_ENV})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "${labels}"
    TIMEOUT 300
    RESOURCE_LOCK desktop
    PROCESSORS 2
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${env}")
endfunction()

# kh_add_e2e(NAME <name> SCRIPT <script> [DEPENDS targets...] [ENV VAR=value...])
# A journey in a private X server with a window manager, a tray host and a
# null sound sink (see tests/e2e/desktop-session).
function(kh_add_e2e)
  _kh_add_journey(desktop-session e2e ${ARGN})
endfunction()

# kh_add_sway_e2e(NAME <name> SCRIPT <script> [ENV VAR=value...])
# A journey on Wayland: sway's headless backend with swaybar's tray and
# Xwayland, run as an ordinary user (see tests/e2e/sway-session). Skipped
# where sway cannot start.
function(kh_add_sway_e2e)
  _kh_add_journey(sway-session "e2e;wayland" ${ARGN})
endfunction()
