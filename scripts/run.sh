#!/usr/bin/env bash
# Builds vantrel.exe and starts it under Wine in a virtual desktop. Without a display it runs
# on a virtual one instead and saves a screenshot to build/run-screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh
bash scripts/build.sh x86_64

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  exec bash scripts/screenshot.sh "$root/build/run-screenshot.png"
fi

source scripts/wine-lib.sh
export WINEPREFIX=${VANTREL_RUN_PREFIX:-$root/build/wineprefix-run}
boot_prefix
exec "$WINE_LOADER" explorer "/desktop=$WINE_DESKTOP_NAME,$WINE_DESKTOP_SIZE" \
  "$(winepath_w build/x86_64/src/vantrel.exe)"
