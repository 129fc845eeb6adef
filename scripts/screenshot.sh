#!/usr/bin/env bash
# Starts vantrel.exe under Wine on its own virtual display, with a few ordinary windows
# beside it, waits until its window list is on screen and saves a screenshot.
# Usage: scripts/screenshot.sh OUTPUT.png   (run scripts/build.sh x86_64 first)
# Without OUTPUT.png it makes every picture of docs/ (scripts/screenshots.py), the main window
# and the options dialog also at 150 %.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${VANTREL_BUILD_DIR:-$root/build/x86_64}
if [ $# -eq 0 ]; then
  export VANTREL_BUILD_DIR=$build
  export WINEPREFIX=${VANTREL_RUN_PREFIX:-$root/build/wineprefix-run}
  export E2E_ARTIFACTS=${E2E_ARTIFACTS:-$root/build/screenshots}
  # The second run's prefix: the screen at 150 % (set before any program of it starts).
  export VANTREL_SCALED_PREFIX=$WINEPREFIX-150
  (
    source scripts/wine-lib.sh
    export WINEPREFIX=$VANTREL_SCALED_PREFIX
    boot_prefix
    set_display_scale 144
  )
  exec python3 scripts/screenshots.py "$root/docs"
fi
out=$1

source scripts/wine-lib.sh
export WINEPREFIX=${VANTREL_RUN_PREFIX:-$root/build/wineprefix-run}
unset DISPLAY
start_display
pids=()
cleanup() {
  stop_prefix
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
boot_prefix

"$WINE_LOADER" explorer "/desktop=$WINE_DESKTOP_NAME,$WINE_DESKTOP_SIZE" \
  "$(winepath_w "$build/src/vantrel.exe")" >/dev/null 2>&1 &
# The prefix's default desktop is ours, so a plain start lands beside the program.
"$WINE_LOADER" "$build/tests/helper_windows.exe" --no-stdin \
  --window "title=Quarterly report.txt - Notepad;rect=40,40,560,420" \
  --window "title=Inbox - Mail;rect=120,160,760,620" \
  --window "title=Build output;visible=0" >/dev/null 2>&1 &

# Wait (bounded) until the main window lists the helper windows (Refresh is pressed each
# time), then until the screen stops changing.
probe() { printf '%s\n' "$@" quit | "$WINE_LOADER" "$build/tests/probe.exe" 2>/dev/null | tr -d '\r'; }
ready=0
for _ in $(seq 1 120); do
  if probe "post main 2002" "status #1008" | grep -q 'Summary.* / [3-9][0-9]* / '; then
    ready=1
    break
  fi
  sleep 0.5
done
[ "$ready" -eq 1 ] || { echo "the main window did not appear" >&2; exit 1; }
probe "post main 2003" >/dev/null  # open the details panel of the selected window
mkdir -p "$(dirname "$out")"
previous=""
for _ in $(seq 1 20); do
  import -window root "$out.tmp.png"
  sum=$(md5sum <"$out.tmp.png")
  [ "$sum" = "$previous" ] && break
  previous=$sum
  sleep 0.3
done
mv "$out.tmp.png" "$out"
echo "screenshot: $out"
