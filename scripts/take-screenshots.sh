#!/usr/bin/env bash
# Pictures of the eight tabs on the simulated chip, and of the Linux panel explaining a
# missing adapter (an empty umockdev testbed), under Xvfb, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target panel-screenshots bridge-sim linux-panel-screenshot
mkdir -p docs
# Qt wants a private runtime folder and warns without one (root on a bare machine has none).
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d) # mode 0700
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
xvfb-run -a -s "-screen 0 1280x800x24" build/default/panel-screenshots docs
xvfb-run -a -s "-screen 0 1280x800x24" umockdev-wrapper build/default/linux-panel-screenshot \
  docs/linux-no-adapter.png
