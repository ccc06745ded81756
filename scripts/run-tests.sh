#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test, in the default build and
# in the sanitizer build (address and undefined behaviour).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
