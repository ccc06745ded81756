#!/usr/bin/env bash
# Pictures of the eight tabs on the simulated chip, under Xvfb, into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target panel-screenshots bridge-sim
mkdir -p docs
xvfb-run -a -s "-screen 0 1280x800x24" build/default/panel-screenshots docs
