#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test, in the default build and
# in the sanitizer build (address and undefined behaviour), then the VM test of the Linux
# library on the kernel's own drivers, then builds and checks the Debian package, then a short
# run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Each part's heading carries the time since the start, for CI's budget.
since() { echo "$(((SECONDS - $1) / 60)) min $(((SECONDS - $1) % 60)) s"; }
part() { echo "== $* [$(since 0) in]"; }
# The panel alone must configure with no test, benchmark or fuzz package in sight.
part product configure
cmake --preset product -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null

# Configure, build and test, each build by its workflow preset (CMakePresets.json).
for preset in default sanitize; do
  part "$preset build"
  cmake --workflow --preset "$preset"
done

# The library on the kernel's own drivers, in a virtual machine (tests/vm/README.md); then the
# set-up's qemu step on a kernel that refuses 32-bit programs.
part vm test
scripts/vm-test.sh
part vm test, 32-bit programs refused
scripts/vm-test.sh --refuse-32-bit

# The Debian package, built once from a clean copy of the tracked files, and its checks.
part package
scripts/check-package.sh

# Ten seconds of each fuzz target (clang, address and undefined-behaviour sanitizers), each
# on a scratch copy of its seeds in the build folder (fuzz/CMakeLists.txt). fuzz/README.md
# tells how to run them for hours.
part fuzz smoke
cmake --workflow --preset fuzz

# --- Windows legs: each where its Qt for Windows is in the cache (scripts/build-qt-windows.sh
# builds it, 25 to 95 minutes; .ci/run unpacks prebuilt archives); the panel cross-built, its
# tests under wine, the zip. The 32-bit panel is built wherever its Qt is; its tests need a
# machine that runs 32-bit programs, natively or under qemu (scripts/emulate-32-bit.sh, which
# the set-up runs; its own test first, as root).
windows_qt() { [ -f "/var/cache/bridge-panel/qt6-mingw-$1/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; }
windows_leg() {
  local start=$SECONDS
  scripts/test-windows.sh "$1" --build-only
  echo "windows-$1: built in $(since $start)"
  if [ "$1" = x86 ] && ! scripts/runs-32-bit.sh; then
    echo "windows-x86: tests skipped, this machine runs no 32-bit programs, natively or under qemu (scripts/emulate-32-bit.sh)"
    return
  fi
  start=$SECONDS
  scripts/test-windows.sh "$1"
  echo "windows-$1: passed in $(since $start)"
}
if windows_qt x64; then
  windows_leg x64
else
  echo "windows-x64: skipped, no Qt for Windows in /var/cache/bridge-panel (scripts/build-qt-windows.sh)"
fi
if windows_qt x86; then
  scripts/test-emulate-32-bit.sh || [ $? -eq 77 ]
  windows_leg x86
else
  echo "windows-x86: skipped, no 32-bit Qt for Windows in /var/cache/bridge-panel (scripts/build-qt-windows.sh x86)"
fi
# --- end of the Windows legs
part end
