#!/usr/bin/env bash
# Runs the end-to-end tests under Wine and ends with "e2e: N passed, N failed[, N skipped]".
# Needs an x86_64 MinGW build with vantrel, probe and helper_windows:
#   VANTREL_BUILD_DIR   that build folder (default build/x86_64)
#   WINEPREFIX          the prefix to boot once and reuse (default /tmp/vantrel-e2e-prefix)
#   XVFB_DISPLAY_BASE   first X display to try (default 110)
# Arguments, if any, name test modules, classes or methods (test_lifecycle.LifecycleTest).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exec python3 "$here/run_e2e.py" "$@"
