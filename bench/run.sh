#!/bin/bash
# Runs the benchmarks under Wine, each on an Xvfb display and a Wine prefix of its own:
#   1. the window list refresh (refresh_bench.exe) against the bare reading of the windows;
#   2. the quick search keystroke (keystroke_bench.exe) against a plain refresh;
#   3. layout save and restore of 200 windows (layout_bench.exe) against a plain refresh;
#   4. start-up and memory of vantrel.exe against minimal_window.exe and v6_floor.exe
#      (startup_memory.py);
#   5. the sizes of vantrel.exe and vantrelctl.exe, x86_64 and i686;
#   6. natively, scoring 1000 window titles for "best matches first" (rank_bench).
# Builds nothing: build the x86_64 MinGW configuration (and i686 for its size, native for the
# scoring) first.
#
# Usage: bench/run.sh [BUILD_DIR] [refresh_bench arguments...]
#   BUILD_DIR defaults to build/x86_64; arguments default to the full run (50, 200 and 1000
#   windows over 10 helper processes) and go to refresh_bench, or to the benchmark BENCH names.
# Environment: WINEPREFIX (default /tmp/vantrel-bench-prefix), XVFB_DISPLAY_BASE (default 150),
#   BENCH (refresh_bench, keystroke_bench, layout_bench or rank_bench: run only that one),
#   I686_BUILD_DIR (default build/i686), NATIVE_BUILD_DIR (default build/native), STARTUP_ARGS
#   (arguments of startup_memory.py, for instance "--rounds 21 --windows 50 --refreshes 1000").
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
native=${NATIVE_BUILD_DIR:-$root/build/native}
run_rank_bench() {  # [ARGUMENTS...]: the native scoring benchmark, when it is built
  if [ -x "$native/bench/rank_bench" ]; then
    "$native/bench/rank_bench" "$@"
  else
    echo "no $native/bench/rank_bench: build the native configuration for it"
  fi
}
if [ "${BENCH:-}" = rank_bench ]; then
  [ $# -gt 0 ] && shift  # the build folder, which this one does not use
  run_rank_bench "$@"
  exit
fi
build=$(cd "${1:-$root/build/x86_64}" && pwd)
[ $# -gt 0 ] && shift
i686=${I686_BUILD_DIR:-$root/build/i686}
only=${BENCH:-}
needed=("$build/bench/${only:-refresh_bench}.exe")
if [ -z "$only" ]; then
  needed+=("$build/bench/keystroke_bench.exe" "$build/bench/layout_bench.exe"
    "$build/bench/minimal_window.exe"
    "$build/bench/v6_floor.exe" "$build/src/vantrel.exe" "$build/tests/probe.exe" "$build/tests/helper_windows.exe")
fi
for exe in "${needed[@]}"; do
  [ -f "$exe" ] || { echo "no $exe: build the x86_64 configuration first" >&2; exit 1; }
done

export WINEPREFIX=${WINEPREFIX:-/tmp/vantrel-bench-prefix}
export XVFB_DISPLAY_BASE=${XVFB_DISPLAY_BASE:-150}
unset DISPLAY  # a display of its own, never the caller's
# shellcheck source=../scripts/wine-lib.sh
source "$root/scripts/wine-lib.sh"

cleanup() {
  stop_prefix
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}
trap cleanup EXIT

run_windows_bench() {  # NAME [ARGUMENTS...]: one benchmark program on a fresh display
  local name=$1
  shift
  start_display
  boot_prefix
  "$WINE_LOADER" "$build/bench/$name.exe" "$@" | tr -d '\r'
  cleanup
  unset DISPLAY
}

if [ -n "$only" ]; then
  run_windows_bench "$only" "$@"
  exit 0
fi

echo "== window list refresh"
run_windows_bench refresh_bench "$@"

echo
echo "== quick search keystroke"
run_windows_bench keystroke_bench

echo
echo "== layout save and restore"
run_windows_bench layout_bench

echo
echo "== start-up and memory"
# shellcheck disable=SC2086
VANTREL_BUILD_DIR="$build" E2E_ARTIFACTS="$build/bench-artifacts" \
  python3 "$root/bench/startup_memory.py" ${STARTUP_ARGS:-}

echo
echo "== executable sizes"
for b in "$build" "$i686"; do
  for name in vantrel vantrelctl; do
    exe="$b/src/$name.exe"
    if [ -f "$exe" ]; then
      size=$(stat -c %s "$exe")
      printf '%-8s %8d bytes  %5d KiB  %s\n' "$(basename "$b")" "$size" $((size / 1024)) \
        "${exe#"$root"/}"
    else
      echo "$(basename "$b"): no $exe (build it for its size)"
    fi
  done
done

echo
echo "== scoring titles for best matches first (native)"
run_rank_bench || true
