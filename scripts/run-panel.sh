#!/usr/bin/env bash
# Sets up what is missing, builds the panel and starts it on the simulated chip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bridge-panel
source scripts/runtime-dir.sh
build/default/bridge-panel
