#!/usr/bin/env bash
# Sets up what is missing, builds the panel and starts it on the simulated chip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bridge-panel
# Qt wants a private runtime folder and warns without one (root on a bare machine has none).
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d) # mode 0700
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
build/default/bridge-panel
