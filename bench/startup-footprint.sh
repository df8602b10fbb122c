#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up footprint of the programs that play no sound: the shared
# libraries each loads (none of Qt Multimedia), CPU time to start and fall
# idle, resident memory once started, and the wall time to load everything
# and reach the windowing system (a platform that does not exist stops each
# there). Medians of $KH_RUNS runs, on the offscreen platform.
set -u
runs=${KH_RUNS:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$work/run" && chmod 700 "$work/run"

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

report=""
status=0
for program in keymint jotterly glimmerreel.scr; do
  # Programs that keep files beside themselves get a folder of their own.
  cp "$KH_BIN/$program" "$work/"
  multimedia=$(ldd "$work/$program" | grep -ci multimedia)
  libraries=$(ldd "$work/$program" | wc -l)
  [ "$multimedia" -eq 0 ] || status=1
  cpu=() rss=() load=()
  for _ in $(seq "$runs"); do
    QT_QPA_PLATFORM=offscreen /usr/bin/time -o "$work/time" -f '%U %S %M' \
      timeout -s TERM 1.5 "$work/$program" >/dev/null 2>&1
    read -r user system kb < <(tail -1 "$work/time")
    cpu+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%d", (u + s) * 1000 }')")
    rss+=("$kb")
    start=$(date +%s%N)
    (QT_QPA_PLATFORM=no-such-platform "$work/$program" >/dev/null 2>&1; true) 2>/dev/null
    load+=($((($(date +%s%N) - start) / 1000000)))
  done
  line="$program: Qt Multimedia libraries $multimedia, shared libraries $libraries, CPU to idle $(median "${cpu[@]}") ms, resident $(median "${rss[@]}") kB, load $(median "${load[@]}") ms"
  echo "$line"
  report+="$line"$'\n'
done
if [ -n "${KH_BENCH_OUT:-}" ]; then
  mkdir -p "$(dirname "$KH_BENCH_OUT")"
  printf 'start-up footprint (goal: no Qt Multimedia)\n%s' "$report" >"$KH_BENCH_OUT"
fi
exit $status
