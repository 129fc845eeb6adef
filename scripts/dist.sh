#!/usr/bin/env bash
# Builds the release of both bitnesses from the sources and packs them:
#   build/dist/vantrel-x64.zip and build/dist/vantrel-x86.zip
# each holding Vantrel/vantrel.exe, Vantrel/vantrelctl.exe and Vantrel/FIRST-USE.txt.
# Uses build folders of its own (build/dist-x86_64, build/dist-i686), configured afresh on
# every run with nothing but the toolchain, so a release never carries a setting of a test
# build (such as another web host). The web host of a published release is named here:
#   VANTREL_SITE_HOST=www.example.com scripts/dist.sh
set -euo pipefail
cd "$(dirname "$0")/.."

host=()
if [ -n "${VANTREL_SITE_HOST:-}" ]; then
  host=(-DVANTREL_SITE_HOST="$VANTREL_SITE_HOST")
fi

for arch in x86_64 i686; do
  dir=build/dist-$arch
  rm -f "$dir/CMakeCache.txt"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF "${host[@]}" >/dev/null
  ninja -C "$dir" dist
done
# Both archives must hold every file a user is told about.
python3 - build/dist/vantrel-x64.zip build/dist/vantrel-x86.zip <<'CHECK'
import sys, zipfile
expected = {"Vantrel/vantrel.exe", "Vantrel/vantrelctl.exe", "Vantrel/FIRST-USE.txt"}
for archive in sys.argv[1:]:
    missing = expected - set(zipfile.ZipFile(archive).namelist())
    if missing:
        sys.exit(f"{archive} lacks {', '.join(sorted(missing))}")
CHECK
ls -l build/dist/vantrel-x64.zip build/dist/vantrel-x86.zip
