#!/usr/bin/env bash
# Pictures of the eight tabs on the simulated chip, of the call log window running a sequence
# (under openbox, for the frames), and of the Linux panel explaining a missing adapter (an empty
# umockdev testbed), under Xvfb, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target panel-screenshots bridge-sim linux-panel-screenshot
mkdir -p docs
source scripts/runtime-dir.sh
xvfb-run -a -s "-screen 0 1280x800x24" build/default/panel-screenshots docs
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  'openbox >/dev/null 2>&1 & sleep 2; build/default/panel-screenshots --sequences docs'
xvfb-run -a -s "-screen 0 1280x800x24" umockdev-wrapper build/default/linux-panel-screenshot \
  docs/linux-no-adapter.png
