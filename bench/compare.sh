#!/bin/bash
# Compares two revisions on the benchmarks, as a gate for a change that may touch the refresh,
# the quick search keystroke, layouts, start-up or the executables' sizes:
#   1. builds each revision (release, static, stripped; x86_64 for the benchmarks, x86_64 and
#      i686 for the sizes) in a clean worktree of its own, so that uncommitted changes count
#      for neither side;
#   2. runs the benchmarks on them in turn, A B A B ..., ROUNDS times a side: each benchmark
#      of a round runs on A and then at once on B, so that both meet the same load;
#   3. prints each figure's runs, the medians of both sides and the change in percent, and the
#      sizes, and marks a figure that gets worse by more than 5 % (bench/compare_table.py says
#      which figures and how).
# Each side runs its own benchmark programs, built from its own sources (they drive the
# program's internals, which change from revision to revision), through its own bench/run.sh
# (BENCH=refresh_bench, keystroke_bench, layout_bench) and its own bench/startup_memory.py, as
# its run.sh runs it; a benchmark that a revision does not have yet is left out on that side.
#
# Usage: bench/compare.sh [options] REV_A REV_B [ROUNDS]
#   ROUNDS            runs of each benchmark on each side (default 3)
#   --budget MINUTES  start no benchmark run whose pair (A and B) would end after MINUTES from
#                     the start, builds included; the runs left out are named under the table
#                     (also COMPARE_BUDGET; default none)
#   --parts LIST      some of refresh,keystroke,layout,startup (default all four)
#   --windows LIST    window counts of the refresh and keystroke runs (default 50,200,1000)
#   --passes N        rounds within each refresh, keystroke and layout run (default theirs, 15)
#   --startup-args A  arguments of startup_memory.py (default: its own, 31 rounds)
#   --no-i686         build no i686 executables (their sizes are then left out)
#   --keep            keep the worktrees and their builds
#   --table DIR       print the table of an earlier comparison's results folder again
# Environment: WINEPREFIX (default /tmp/vantrel-bench-prefix) and XVFB_DISPLAY_BASE (default
#   150) as for bench/run.sh, so that it can run beside other Wine work; COMPARE_DIR (default
#   build/compare) holds the worktrees and the results folder, which is kept; COMPARE_JOBS
#   (default 2) builds in parallel. ccache is used when the CMake launcher variables say so.
# Exit code: 0 nothing marked, 1 something marked, 2 a build or a run failed (the table is still
# printed from what was measured), 3 bad arguments.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  sed -n '/^# Usage:/,/^# Exit code/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 3
}

budget=${COMPARE_BUDGET:-}
parts=refresh,keystroke,layout,startup
windows=50,200,1000
passes=""
startup_args=""
keep=0
i686=1
positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    --budget) budget=${2:?}; shift 2 ;;
    --parts) parts=${2:?}; shift 2 ;;
    --windows) windows=${2:?}; shift 2 ;;
    --passes) passes=${2:?}; shift 2 ;;
    --startup-args) startup_args=${2:-}; shift 2 ;;
    --keep) keep=1; shift ;;
    --no-i686) i686=0; shift ;;
    --table) exec python3 "$root/bench/compare_table.py" "${2:?}" ;;
    -h | --help) usage ;;
    -*) echo "unknown option $1" >&2; usage ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -ge 2 ] && [ ${#positional[@]} -le 3 ] || usage
rounds=${positional[2]:-3}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a whole number from 1" >&2; exit 3; }
[ -z "$budget" ] || [[ "$budget" =~ ^[1-9][0-9]*$ ]] ||
  { echo "--budget takes whole minutes" >&2; exit 3; }
IFS=, read -r -a part_list <<<"$parts"
for p in "${part_list[@]}"; do
  case "$p" in refresh | keystroke | layout | startup) ;; *) echo "unknown part $p" >&2; exit 3 ;; esac
done

declare -A rev subject
for side in A B; do
  given=${positional[$([ $side = A ] && echo 0 || echo 1)]}
  rev[$side]=$(git -C "$root" rev-parse --verify --quiet "$given^{commit}") ||
    { echo "not a revision: $given" >&2; exit 3; }
  subject[$side]="$given = $(git -C "$root" log -1 --format='%h %s' "${rev[$side]}" | cut -c1-100)"
done

export WINEPREFIX=${WINEPREFIX:-/tmp/vantrel-bench-prefix}
export XVFB_DISPLAY_BASE=${XVFB_DISPLAY_BASE:-150}
jobs=${COMPARE_JOBS:-2}
base=${COMPARE_DIR:-$root/build/compare}
mkdir -p "$base"
base=$(cd "$base" && pwd)
stamp=$(date -u +%Y%m%d-%H%M%S)
results="$base/results-$stamp"
mkdir -p "$results"
started=$(date +%s)
deadline=$([ -n "$budget" ] && echo $((started + budget * 60)) || echo "")

note() { echo "$1=$2" >>"$results/meta"; }
note A "${subject[A]}"
note B "${subject[B]}"
note note "started $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) cores, $(wine64 --version 2>/dev/null ||
  /usr/lib/wine/wine64 --version 2>/dev/null || echo 'Wine'); $rounds runs a side, windows $windows${passes:+, $passes passes}${budget:+, budget $budget min}"

declare -A tree
cleanup() {
  [ "$keep" = 1 ] && return 0
  for side in A B; do
    [ -n "${tree[$side]:-}" ] && git -C "$root" worktree remove --force "${tree[$side]}" >/dev/null 2>&1
  done
  git -C "$root" worktree prune 2>/dev/null || true
}
trap cleanup EXIT

failed=0
build_side() {  # SIDE: a worktree at the revision, built for the benchmarks and the sizes
  local side=$1 wt="$base/$1-$stamp" log="$results/build-$1.log"
  tree[$side]=$wt
  echo "building $side (${subject[$side]}) in $wt ..."
  # Every step is checked by hand: set -e does not reach into a function called before ||.
  local targets=(vantrel vantrelctl probe helper_windows) t
  if git -C "$root" worktree add --detach "$wt" "${rev[$side]}" >"$log" 2>&1 &&
    cmake -S "$wt" -B "$wt/build/x86_64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$wt/cmake/mingw-x86_64.cmake" >>"$log" 2>&1; then
    # The benchmarks a revision does not have yet are left out of its build.
    for t in refresh_bench keystroke_bench layout_bench minimal_window v6_floor; do
      ninja -C "$wt/build/x86_64" -t query "$t" >/dev/null 2>&1 && targets+=("$t")
    done
  else
    targets=()
  fi
  if [ ${#targets[@]} -eq 0 ] ||
    ! ninja -j"$jobs" -C "$wt/build/x86_64" "${targets[@]}" >>"$log" 2>&1 ||
    { [ "$i686" = 1 ] &&
      ! { cmake -S "$wt" -B "$wt/build/i686" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVANTREL_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE="$wt/cmake/mingw-i686.cmake" >>"$log" 2>&1 &&
        ninja -j"$jobs" -C "$wt/build/i686" vantrel vantrelctl >>"$log" 2>&1; }; }; then
    echo "the build of $side failed; see $log" >&2
    note failed "build of $side (see $log)"
    return 1
  fi
  local arch exe
  for arch in x86_64 i686; do
    for exe in vantrel.exe vantrelctl.exe; do
      [ -f "$wt/build/$arch/src/$exe" ] &&
        echo "$arch $exe $(stat -c %s "$wt/build/$arch/src/$exe")" >>"$results/sizes-$side.txt"
    done
  done
  return 0
}
build_side A || failed=1
build_side B || failed=1
if [ "$failed" = 1 ]; then
  python3 "$root/bench/compare_table.py" "$results" || true
  exit 2
fi

has_part() {  # SIDE PART: whether the side's build has what the part needs
  local b="${tree[$1]}/build/x86_64/bench"
  case "$2" in
    refresh) [ -f "$b/refresh_bench.exe" ] ;;
    keystroke) [ -f "$b/keystroke_bench.exe" ] ;;
    layout) [ -f "$b/layout_bench.exe" ] ;;
    startup) [ -f "$b/v6_floor.exe" ] && [ -f "${tree[$1]}/bench/startup_memory.py" ] ;;
  esac
}

run_part() {  # ROUND SIDE PART: one run of one benchmark on one side, kept as printed
  local round=$1 side=$2 part=$3 wt="${tree[$2]}"
  local out="$results/$round-$side-$part.txt" status=0 start
  start=$(date +%s)
  echo "## load before: $(cut -d' ' -f1 /proc/loadavg)" >"$out"
  case "$part" in
    refresh | keystroke | layout)
      local args=()
      [ "$part" != layout ] && args=(--windows "$windows")
      [ -n "$passes" ] && args+=(--passes "$passes")
      (cd "$wt" && BENCH=${part}_bench I686_BUILD_DIR="$wt/build/i686" \
        bench/run.sh "$wt/build/x86_64" "${args[@]}") >>"$out" 2>&1 || status=$?
      ;;
    startup)
      # shellcheck disable=SC2086
      (cd "$wt" && VANTREL_BUILD_DIR="$wt/build/x86_64" E2E_ARTIFACTS="$wt/build/x86_64/bench-artifacts" \
        python3 bench/startup_memory.py $startup_args) >>"$out" 2>&1 || status=$?
      ;;
  esac
  echo "## load after: $(cut -d' ' -f1 /proc/loadavg)" >>"$out"
  if [ "$status" != 0 ]; then
    echo "## failed with exit code $status" >>"$out"
    note failed "run $round of $part on $side (exit code $status; see $out)"
    failed=1
  fi
  printf '  %-9s %s run %d: %4d s, load %s\n' "$part" "$side" "$round" \
    $(($(date +%s) - start)) "$(cut -d' ' -f1 /proc/loadavg)"
}

# Seconds one run of a part takes, until one has been timed on this machine: generous guesses
# for the default arguments on two shared cores.
declare -A took=([refresh]=300 [keystroke]=300 [layout]=120 [startup]=420)
declare -A left_out
for round in $(seq 1 "$rounds"); do
  echo "round $round of $rounds"
  for part in "${part_list[@]}"; do
    if ! has_part A "$part" || ! has_part B "$part"; then
      [ "$round" = 1 ] && note "left out" "$part: not in the build of $(has_part A "$part" && echo B || echo A)"
      continue
    fi
    if [ -n "$deadline" ] && [ $(($(date +%s) + 2 * ${took[$part]})) -gt "$deadline" ]; then
      left_out[$part]="${left_out[$part]:-}${left_out[$part]:+, }$round"
      continue
    fi
    for side in A B; do
      run_start=$(date +%s)
      run_part "$round" "$side" "$part"
      elapsed=$(($(date +%s) - run_start))
      [ "$round$side" = 1A ] && took[$part]=$elapsed
      [ "$elapsed" -gt "${took[$part]}" ] && took[$part]=$elapsed
    done
  done
done
for part in "${!left_out[@]}"; do
  note "left out" "$part runs ${left_out[$part]} of each side (each pair takes about $((2 * took[$part] / 60)) min)"
done
note note "ended $(date -u '+%Y-%m-%d %H:%M UTC'), $((($(date +%s) - started) / 60)) min; raw outputs in $results"

echo
status=0
python3 "$root/bench/compare_table.py" "$results" || status=$?
[ "$failed" = 1 ] && status=2
exit "$status"
