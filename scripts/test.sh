#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the three test tiers:
# native unit tests, the Windows tier under Wine, and end-to-end under Wine.
# Needs no display and no Wine prefix: it starts Xvfb and boots its own prefix.
# Every tier's runner is judged by its exit code as well as its summary (scripts/test-lib.sh); the
# tiers that failed are named again at the end.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh || exit 1
bash scripts/build.sh native native-asan x86_64 i686 || exit 1

source scripts/test-lib.sh

mkdir -p build/test-output
echo "== native unit tests"
run_gtest "native unit tests" unit.txt build/native/tests/unit_tests \
  build/native/tests/unit_tests --gtest_brief=1

echo "== native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
run_gtest "native unit tests under the sanitizers" unit-asan.txt \
  build/native-asan/tests/unit_tests build/native-asan/tests/unit_tests --gtest_brief=1

echo "== imports of the executables, both bitnesses (nothing newer than Windows 7)"
if bash scripts/check-imports.sh build/x86_64/src/vantrel.exe build/i686/src/vantrel.exe \
  build/x86_64/src/vantrelctl.exe build/i686/src/vantrelctl.exe; then
  passed=$((passed + 1))
else
  tier_failed "import check" "see the lines above"
fi

echo "== fuzz targets: settings file, layouts file, news page, best matches first (30 s each)"
if bash scripts/build.sh fuzz >build/test-output/fuzz-build.txt 2>&1; then
  run_fuzz settings_fuzz tests/fuzz/corpus
  run_fuzz layouts_fuzz tests/fuzz/layouts_corpus
  # A page of 1 MiB of '<' (the most the check reads) is made here rather than kept in the
  # repository, and run once on its own: as a seed it would make every input up to 1 MiB long
  # and the 30 s would try a few hundred of them.
  mkdir -p build/fuzz/news-seeds
  head -c 1048576 /dev/zero | tr '\0' '<' >build/fuzz/news-seeds/lt-1MiB.html
  build/fuzz/tests/fuzz/news_fuzz build/fuzz/news-seeds/lt-1MiB.html \
    >build/test-output/news_fuzz-1MiB.txt 2>&1
  code=$?
  if [ "$code" -ne 0 ]; then
    tail -30 build/test-output/news_fuzz-1MiB.txt
    tier_failed "fuzz news_fuzz on 1 MiB of '<'" \
      "$(exit_reason "$code" build/test-output/news_fuzz-1MiB.txt)"
  fi
  run_fuzz news_fuzz tests/fuzz/news_corpus -max_len=65536
  run_fuzz rank_fuzz tests/fuzz/rank_corpus
else
  tail -30 build/test-output/fuzz-build.txt
  tier_failed "fuzz targets" "the build failed"
fi

source scripts/wine-lib.sh
export WINEPREFIX=${VANTREL_TEST_PREFIX:-$root/build/wineprefix}
if ! start_display; then
  tier_failed "display" "Xvfb did not start: no Windows tier and no end-to-end test ran"
  report_tiers
  exit 1
fi
cleanup() {
  stop_prefix
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
}
trap cleanup EXIT
boot_prefix

# Every Windows-tier run names the DPI its screen must report; the layout tests fail on another.
echo "== Windows tier under Wine"
VANTREL_EXPECT_DPI=96 run_gtest "Windows tier" win.txt build/x86_64/tests/win_tests.exe \
  timeout 600 "$WINE_LOADER" build/x86_64/tests/win_tests.exe --gtest_brief=1
# Wine hands a freed block back as it was, so a control left holding a destroyed image list
# shows only when its heap checking fills freed memory.
echo "== Windows tier: image lists through DPI changes, with Wine's heap checking"
WINEDEBUG=warn+heap VANTREL_EXPECT_DPI=96 run_gtest "Windows tier with heap checking" \
  win-heap.txt build/x86_64/tests/win_tests.exe timeout 300 "$WINE_LOADER" \
  build/x86_64/tests/win_tests.exe --gtest_brief=1 --gtest_filter='DpiLayout.ImageLists*'
stop_prefix

# The layout table of every window again at 150 % and 200 %, each in a prefix of its own (booted
# once, then kept); 200 % gets a desktop big enough for the main window's full height.
for dpi in 144 192; do
  echo "== Windows tier layout at $dpi DPI"
  export WINEPREFIX=$root/build/wineprefix-$dpi
  size=$WINE_DESKTOP_SIZE
  [ "$dpi" = 192 ] && WINE_DESKTOP_SIZE=2560x1600
  boot_prefix
  if set_display_scale "$dpi"; then
    VANTREL_EXPECT_DPI=$dpi run_gtest "Windows tier layout at $dpi DPI" "win-$dpi.txt" \
      build/x86_64/tests/win_tests.exe timeout 300 "$WINE_LOADER" \
      build/x86_64/tests/win_tests.exe --gtest_brief=1 --gtest_filter='DpiLayout.*'
  else
    tier_failed "Windows tier layout at $dpi DPI" "the display scale could not be set"
  fi
  stop_prefix
  WINE_DESKTOP_SIZE=$size
done
export WINEPREFIX=${VANTREL_TEST_PREFIX:-$root/build/wineprefix}

echo "== end-to-end under Wine"
run_e2e "$root/build/x86_64"

report_tiers
[ "$failed" -eq 0 ]
