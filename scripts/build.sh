#!/usr/bin/env bash
# Builds the program and its tests: native (portable rules and their unit tests), x86_64
# Windows (program, Windows-tier tests, end-to-end tools, benchmark) and i686 Windows (the
# program and vantrelctl only: this machine cannot run 32-bit code, but they must compile and
# link).
# Usage: scripts/build.sh [native] [native-asan] [x86_64] [i686] [fuzz]   (native, x86_64 and
# i686 when none is named)
# native-asan: the native unit tests with AddressSanitizer and UndefinedBehaviorSanitizer.
# fuzz: the fuzz targets (settings file, layouts file, news page, best matches first), natively with
# clang and the sanitizers (build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native x86_64 i686)

for t in "${targets[@]}"; do
  case "$t" in
    native)
      cmake -S . -B build/native -G Ninja >/dev/null
      ninja -C build/native
      ;;
    native-asan)
      # The native tier again under AddressSanitizer and UndefinedBehaviorSanitizer; any
      # finding ends the run.
      sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
      cmake -S . -B build/native-asan -G Ninja -DCMAKE_CXX_FLAGS="$sanitize" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
      ninja -C build/native-asan unit_tests
      ;;
    x86_64)
      # Tested against a web server of its own on this port (VANTREL_SITE_PORT lets two checkouts
      # test side by side); the i686 build keeps the default host.
      cmake -S . -B build/x86_64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
        -DVANTREL_SITE_HOST=127.0.0.1:${VANTREL_SITE_PORT:-18080} >/dev/null
      ninja -C build/x86_64
      ;;
    i686)
      cmake -S . -B build/i686 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
        -DVANTREL_TESTS=OFF >/dev/null
      ninja -C build/i686 vantrel vantrelctl
      ;;
    fuzz)
      cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DVANTREL_TESTS=OFF -DVANTREL_FUZZ=ON >/dev/null
      ninja -C build/fuzz settings_fuzz layouts_fuzz news_fuzz rank_fuzz
      ;;
    *)
      echo "unknown build: $t" >&2
      exit 2
      ;;
  esac
done
