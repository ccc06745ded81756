#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test, in the default build and
# in the sanitizer build (address and undefined behaviour), then the VM test of the Linux
# library on the kernel's own drivers, then builds and checks the Debian package, then a short
# run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The panel alone must configure with no test, benchmark or fuzz package in sight.
echo "== product configure"
cmake --preset product -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null

for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The library on the kernel's own drivers, in a virtual machine (tests/vm/README.md).
echo "== vm test"
scripts/vm-test.sh

# The Debian package, built once from a clean copy of the tracked files, and its checks.
scripts/check-package.sh

# A short fuzz run of each target (clang, address and undefined-behaviour sanitizers), each
# on a scratch copy of its seed corpus, so that nothing is written into the source tree.
# fuzz/README.md tells how to run them for hours.
echo "== fuzz smoke"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scratch=build/fuzz/smoke
targets=(conversions layer chip_model)
for target in "${targets[@]}"; do
  rm -rf "$scratch/$target"
  mkdir -p "$scratch/$target"
  cp fuzz/corpus/"$target"/* "$scratch/$target"/
  options=(-max_total_time=10 -print_final_stats=1 -artifact_prefix="$scratch/")
  [ -f fuzz/"$target".dict ] && options+=(-dict=fuzz/"$target".dict)
  if ! build/fuzz/fuzz-"${target//_/-}" "${options[@]}" "$scratch/$target" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log"
    echo "fuzz: $target failed; the input that failed is in $scratch/"
    exit 1
  fi
  echo "fuzz-${target//_/-}: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$scratch/$target.log")"
done
echo "fuzz: ${#targets[@]} passed, 0 failed"

# --- Windows leg: only where Qt for Windows is in the cache (scripts/build-qt-windows.sh
# builds it once, 25 to 65 minutes); the panel cross-built, its tests under wine, the zip.
if [ -f /var/cache/bridge-panel/qt6-mingw-x64/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake ]; then
  scripts/test-windows.sh
else
  echo "windows: skipped, no Qt for Windows in /var/cache/bridge-panel (scripts/build-qt-windows.sh)"
fi
# --- end of the Windows leg
