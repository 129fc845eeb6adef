#!/bin/bash
# Runs a benchmark under Wine, on an Xvfb display and a Wine prefix of its own.
# Builds nothing: build the refresh_bench target of an x86_64 MinGW build first.
#
# Usage: bench/run.sh [BUILD_DIR] [refresh_bench arguments...]
#   BUILD_DIR defaults to build/x86_64; arguments default to the full run (50, 200 and 1000
#   windows over 10 helper processes).
# Environment: WINEPREFIX (default /tmp/vantrel-bench-prefix), XVFB_DISPLAY_BASE (default 150),
#   BENCH (default refresh_bench; keystroke_bench for the quick search keystroke).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/x86_64}
[ $# -gt 0 ] && shift
bench=${BENCH:-refresh_bench}
exe="$build/bench/$bench.exe"
[ -f "$exe" ] || { echo "no $exe: build the $bench target first" >&2; exit 1; }

export WINEPREFIX=${WINEPREFIX:-/tmp/vantrel-bench-prefix}
export XVFB_DISPLAY_BASE=${XVFB_DISPLAY_BASE:-150}
unset DISPLAY  # a display of its own, never the caller's
# shellcheck source=../scripts/wine-lib.sh
source "$root/scripts/wine-lib.sh"

cleanup() {
  stop_prefix
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

start_display
boot_prefix
"$WINE_LOADER" "$exe" "$@"
