#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the three test tiers:
# native unit tests, the Windows tier under Wine, and end-to-end under Wine.
# Needs no display and no Wine prefix: it starts Xvfb and boots its own prefix.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh || exit 1
bash scripts/build.sh native native-asan x86_64 i686 || exit 1

passed=0
failed=0
count_gtest() {  # adds a GoogleTest run's totals from its output file
  local out=$1 p f
  local ran
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$out" | tail -1)
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$out" | tail -1)
  # Brief output has no failure summary, only a line per failed test as it ends.
  f=$(grep -cE '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)' "$out")
  passed=$((passed + ${p:-0}))
  failed=$((failed + f))
  if [ -z "$ran" ]; then failed=$((failed + 1)); fi  # the run itself broke
}

mkdir -p build/test-output
echo "== native unit tests"
./build/native/tests/unit_tests --gtest_brief=1 2>&1 | tee build/test-output/unit.txt
count_gtest build/test-output/unit.txt

echo "== native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
./build/native-asan/tests/unit_tests --gtest_brief=1 2>&1 | tee build/test-output/unit-asan.txt
count_gtest build/test-output/unit-asan.txt

echo "== imports of the executables, both bitnesses (nothing newer than Windows 7)"
if bash scripts/check-imports.sh build/x86_64/src/vantrel.exe build/i686/src/vantrel.exe \
  build/x86_64/src/vantrelctl.exe build/i686/src/vantrelctl.exe; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

# Each fuzz target runs 30 s. New inputs go to the build folder; the seed corpora in the
# repository are only read.
run_fuzz() {  # name, seed folders...
  local name=$1
  shift
  mkdir -p "build/fuzz/$name-corpus"
  if "build/fuzz/tests/fuzz/$name" "build/fuzz/$name-corpus" "$@" \
    -max_total_time=30 -artifact_prefix="build/fuzz/$name-" >"build/test-output/$name.txt" 2>&1; then
    passed=$((passed + 1))
    tail -1 "build/test-output/$name.txt"
  else
    failed=$((failed + 1))
    tail -30 "build/test-output/$name.txt"
  fi
}

echo "== fuzz targets: settings file, news page (30 s each)"
if bash scripts/build.sh fuzz >build/test-output/fuzz-build.txt 2>&1; then
  run_fuzz settings_fuzz tests/fuzz/corpus
  # A page of 1 MiB of '<' (the most the check reads) is made here rather than kept in the
  # repository, and run once on its own: as a seed it would make every input up to 1 MiB long
  # and the 30 s would try a few hundred of them.
  mkdir -p build/fuzz/news-seeds
  head -c 1048576 /dev/zero | tr '\0' '<' >build/fuzz/news-seeds/lt-1MiB.html
  if ! build/fuzz/tests/fuzz/news_fuzz build/fuzz/news-seeds/lt-1MiB.html \
    >build/test-output/news_fuzz-1MiB.txt 2>&1; then
    failed=$((failed + 1))
    tail -30 build/test-output/news_fuzz-1MiB.txt
  fi
  run_fuzz news_fuzz tests/fuzz/news_corpus -max_len=65536
else
  failed=$((failed + 1))
  tail -30 build/test-output/fuzz-build.txt
fi

source scripts/wine-lib.sh
export WINEPREFIX=${VANTREL_TEST_PREFIX:-$root/build/wineprefix}
start_display || exit 1
cleanup() {
  stop_prefix
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
}
trap cleanup EXIT
boot_prefix

echo "== Windows tier under Wine"
timeout 600 "$WINE_LOADER" build/x86_64/tests/win_tests.exe --gtest_brief=1 2>&1 |
  tr -d '\r' | tee build/test-output/win.txt
count_gtest build/test-output/win.txt
stop_prefix

# The layout table of every window again at 150 % and 200 %, each in a prefix of its own (booted
# once, then kept); 200 % gets a desktop big enough for the main window's full height.
for dpi in 144 192; do
  echo "== Windows tier layout at $dpi DPI"
  (
    export WINEPREFIX=$root/build/wineprefix-$dpi
    [ "$dpi" = 192 ] && WINE_DESKTOP_SIZE=2560x1600
    boot_prefix
    set_display_scale "$dpi"
    timeout 300 "$WINE_LOADER" build/x86_64/tests/win_tests.exe --gtest_brief=1 \
      --gtest_filter='DpiLayout.*' 2>&1 | tr -d '\r' | tee "build/test-output/win-$dpi.txt"
    stop_prefix
  )
  count_gtest "build/test-output/win-$dpi.txt"
done

echo "== end-to-end under Wine"
if [ -x tests/e2e/run.sh ]; then
  VANTREL_BUILD_DIR="$root/build/x86_64" timeout 1200 tests/e2e/run.sh 2>&1 |
    tee build/test-output/e2e.txt
  line=$(grep -E '^e2e: [0-9]+ passed, [0-9]+ failed' build/test-output/e2e.txt | tail -1)
  if [ -n "$line" ]; then
    passed=$((passed + $(echo "$line" | sed 's/^e2e: \([0-9]*\) passed.*/\1/')))
    failed=$((failed + $(echo "$line" | sed 's/.* \([0-9]*\) failed.*/\1/')))
  else
    failed=$((failed + 1))
  fi
fi

echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
