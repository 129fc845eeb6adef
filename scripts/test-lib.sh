# The verdicts of the test runners, for scripts/test.sh. Source it; it defines the counters
# passed and failed, the list tier_failures and the functions that run a tier and judge it.
# A tier passes only when its runner ran tests, printed no failure and exited 0: a sanitizer
# report at shutdown, a failed suite set-up or a crash changes only the exit code, and a runner
# that is missing or ran nothing prints no failure at all. Each tier that did not pass gets a
# line "tier failed: NAME: WHY".

passed=0
failed=0
tier_failures=()

tier_failed() {  # tier, why[, "counted" when its failed tests are counted already]
  tier_failures+=("$1: $2")
  [ "${3:-}" = counted ] || failed=$((failed + 1))
  echo "tier failed: $1: $2"
}

# Why a runner that exited with this code failed, from its code and its output.
exit_reason() {  # code, output file
  local code=$1 out=$2 report
  if [ "$code" -eq 124 ]; then
    echo "timed out"
    return
  fi
  report=$(grep -oE 'ERROR: (LeakSanitizer|AddressSanitizer|UndefinedBehaviorSanitizer)[^ ]*|runtime error:' \
    "$out" | head -1)
  if [ -n "$report" ]; then
    echo "exit code $code with a sanitizer report ($report)"
  elif [ "$code" -gt 128 ] && [ "$code" -lt 160 ]; then
    echo "killed by signal $((code - 128))"
  elif grep -qE '^\[  FAILED  \]' "$out"; then
    echo "exit code $code with failed tests"
  else
    echo "exit code $code without a failed test (a crash, or a failure in a suite's set-up or tear-down)"
  fi
}

# Runs a GoogleTest binary through the command given, output to build/test-output/FILE, and
# counts its verdict.
run_gtest() {  # tier, output file name, test binary, command...
  local tier=$1 out=build/test-output/$2 binary=$3
  shift 3
  if [ ! -f "$binary" ]; then
    tier_failed "$tier" "the test binary $binary is missing"
    return
  fi
  "$@" 2>&1 | tr -d '\r' | tee "$out"
  local code=${PIPESTATUS[0]}
  local ran p f
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$out" | tail -1)
  p=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$out" | tail -1)
  # Brief output has no failure summary, only a line per failed test as it ends.
  f=$(grep -cE '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)' "$out")
  passed=$((passed + ${p:-0}))
  failed=$((failed + f))
  if [ "$code" -ne 0 ]; then
    if [ "$f" -ne 0 ]; then
      tier_failed "$tier" "$(exit_reason "$code" "$out")" counted
    else
      tier_failed "$tier" "$(exit_reason "$code" "$out")"
    fi
  elif [ -z "$ran" ]; then
    tier_failed "$tier" "exit code 0 but no summary: the run broke off"
  elif [ "$ran" -eq 0 ]; then
    tier_failed "$tier" "ran no test (a filter that matched nothing?)"
  elif [ "$f" -ne 0 ]; then
    tier_failed "$tier" "exit code 0 with $f failed tests" counted
  fi
}

# Each fuzz target runs 30 s. New inputs go to the build folder; the seed corpora in the
# repository are only read. libFuzzer ends a run that found nothing with "Done N runs".
run_fuzz() {  # name, seed folders and options...
  local name=$1 out=build/test-output/$1.txt
  shift
  mkdir -p "build/fuzz/$name-corpus"
  "build/fuzz/tests/fuzz/$name" "build/fuzz/$name-corpus" "$@" \
    -max_total_time=30 -artifact_prefix="build/fuzz/$name-" >"$out" 2>&1
  local code=$?
  if [ "$code" -ne 0 ]; then
    tail -30 "$out"
    tier_failed "fuzz $name" "$(exit_reason "$code" "$out")"
  elif ! grep -qE '^Done [0-9]+ runs' "$out"; then
    tail -30 "$out"
    tier_failed "fuzz $name" "exit code 0 but no \"Done N runs\": it ran nothing"
  else
    passed=$((passed + 1))
    tail -1 "$out"
  fi
}

# Runs the end-to-end tests with the build folder given and counts their verdict.
run_e2e() {  # build folder
  if [ ! -x tests/e2e/run.sh ]; then
    tier_failed "end-to-end" "tests/e2e/run.sh is missing or not executable"
    return
  fi
  local code line e2e_passed=0 e2e_failed=0
  VANTREL_BUILD_DIR="$1" timeout 1200 tests/e2e/run.sh 2>&1 | tee build/test-output/e2e.txt
  code=${PIPESTATUS[0]}
  line=$(grep -E '^e2e: [0-9]+ passed, [0-9]+ failed' build/test-output/e2e.txt | tail -1)
  if [ -n "$line" ]; then
    e2e_passed=$(echo "$line" | sed 's/^e2e: \([0-9]*\) passed.*/\1/')
    e2e_failed=$(echo "$line" | sed 's/.* \([0-9]*\) failed.*/\1/')
    passed=$((passed + e2e_passed))
    failed=$((failed + e2e_failed))
  fi
  if [ -z "$line" ]; then
    tier_failed "end-to-end" \
      "$(exit_reason "$code" build/test-output/e2e.txt), and no \"e2e: N passed, N failed\" line"
  elif [ "$((e2e_passed + e2e_failed))" -eq 0 ]; then
    tier_failed "end-to-end" "ran no test"
  elif [ "$e2e_failed" -ne 0 ]; then
    tier_failed "end-to-end" "$e2e_failed failed tests (exit code $code)" counted
  elif [ "$code" -ne 0 ]; then
    tier_failed "end-to-end" "$(exit_reason "$code" build/test-output/e2e.txt)"
  fi
}

# Prints the tiers that failed again, and the closing line.
report_tiers() {
  if ((${#tier_failures[@]})); then
    echo "== tiers that failed"
    printf 'tier failed: %s\n' "${tier_failures[@]}"
  fi
  echo "tests: $passed passed, $failed failed"
}
