#!/usr/bin/env bash
# The Windows leg: cross-builds the panel, the virtual chip (bridge-sim.dll) and the window
# tests against the cached Qt for Windows, runs the tests under wine (offscreen, in a wine
# prefix of the build's own), packs the zip, then starts the packed panel from a clean prefix
# on a virtual X display and checks its window, DLLStart and the device-change count, with
# screenshots in the build folder. Needs scripts/build-qt-windows.sh to have run.
#   scripts/test-windows.sh [x86]   (x86: the 32-bit panel and virtual chip, built and
#                                    checked with objdump only; nothing 32-bit runs here)
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${BRIDGE_QT_WINDOWS_CACHE:-/var/cache/bridge-panel}

if [ "${1:-}" = x86 ]; then
  qt=$cache/qt6-mingw-x86
  build=build/windows-x86
  [ -f "$qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] ||
    { echo "no 32-bit Qt for Windows in $qt: scripts/build-qt-windows.sh x86" >&2; exit 1; }
  echo "== windows-x86 build"
  cmake --preset windows-x86 >/dev/null
  nice cmake --build --preset windows-x86 --parallel 2
  dump() { i686-w64-mingw32-objdump -p "$1"; }
  dump "$build/bridge-panel.exe" | grep -q 'i386' || { echo "bridge-panel.exe is not 32-bit" >&2; exit 1; }
  # The virtual chip exports all of its functions under their plain names, as a .def file
  # would give them, and also the decorated names MinGW makes.
  exports=$(dump "$build/bridge-sim.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
  missing=0
  for name in $(grep -o 'X([A-Za-z0-9]*,' BridgeApi/BridgeFunctions.h | tr -d 'X(,'); do
    grep -Eq "\] ${name}(@[0-9]+)?\$" <<<"$exports" || { echo "bridge-sim.dll lacks $name" >&2; missing=1; }
  done
  echo "bridge-panel.exe imports: $(dump "$build/bridge-panel.exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
  [ $missing -eq 0 ] && echo "windows-x86: built; bridge-sim.dll exports the whole list"
  exit $missing
fi

qt=$cache/qt6-mingw-x64
build=build/windows-x64
[ -f "$qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] ||
  { echo "no Qt for Windows in $qt: scripts/build-qt-windows.sh" >&2; exit 1; }
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

echo "== windows-x64 build"
cmake --preset windows-x64 >/dev/null
nice cmake --build --preset windows-x64 --parallel 2

# One virtual display for the whole leg: the windows-platform test and the packed panel.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
started_servers=()
finish() {
  for prefix in "${started_servers[@]}"; do WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}
trap finish EXIT
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$display_file")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# A prefix made once, with its server kept running and its services started before ctest:
# ctest waits for ever on services that a test would start.
start_wine() {
  export WINEPREFIX=$1
  [ -d "$WINEPREFIX" ] || "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w # the server wineboot leaves lingers a few seconds
  "$wineserver" -p
  started_servers+=("$WINEPREFIX")
  "$wine" cmd /c exit >/dev/null 2>&1
}

echo "== windows-x64 tests under wine"
start_wine "$PWD/$build/wineprefix"
ctest --preset windows-x64

echo "== windows-x64 zip"
name=bridge-panel-windows-x64
stage=$build/zip/$name
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats"
cp "$build/bridge-panel.exe" "$build/bridge-sim.dll" README.md LICENSE "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/plugins/imageformats/qico.dll" "$stage/imageformats/"
# Every DLL they import that Qt's folder holds (Qt's own, the MinGW runtime), and theirs.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
added=1
while [ $added -eq 1 ]; do
  added=0
  for file in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
    for dll in $(imports "$file"); do
      if [ -f "$qt/bin/$dll" ] && [ ! -f "$stage/$dll" ]; then
        cp "$qt/bin/$dll" "$stage/"
        added=1
      fi
    done
  done
done
(cd "$build/zip" && zip -qr9 "../$name.zip" "$name")
echo "$build/$name.zip: $(unzip -Z1 "$build/$name.zip" | grep -vc '/$') files," \
  "$(($(stat -c %s "$build/$name.zip") / 1024)) KiB"

echo "== the zip's panel from a clean prefix"
run=$build/zip-run
rm -rf "$run" "$build/zip-prefix"
mkdir -p "$run"
unzip -q "$build/$name.zip" -d "$run"
cp "$build/post-message.exe" "$run/"
unset WINEPATH
start_wine "$PWD/$build/zip-prefix"
(cd "$run/$name" && exec "$wine" bridge-panel.exe >"$PWD/../panel.log" 2>&1) &
panel=$!
window=
for _ in $(seq 120); do
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { echo "the panel's window did not appear" >&2; cat "$run/panel.log" >&2; exit 1; }
sleep 2
shot() { xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$run/$1.png"; }
shot started
# DLLStart's centre in the main window's client area, as the screenshots show it.
DLLSTART_X=62 DLLSTART_Y=81
post() { "$wine" "$run/post-message.exe" Form1 "$@" >/dev/null; }
# DLLStart, at its centre in the window's client area (Unit1.ui's place of the button on the
# first page).
post click "$DLLSTART_X" "$DLLSTART_Y"
sleep 1
shot dllstart
# DBT_DEVNODES_CHANGED shows the count; DBT_DEVICEARRIVAL and DBT_DEVICEREMOVECOMPLETE
# only count: 1, then 4.
post devicechange 7
sleep 1
shot devicechange-1
post devicechange 0x8000 0x8004 7
sleep 1
shot devicechange-4
kill "$panel" 2>/dev/null || true
echo "windows-x64: screenshots in $run: started.png, dllstart.png, devicechange-1.png, devicechange-4.png"

# --- the installer, made from the zip's folder, installed and uninstalled in a clean prefix
scripts/test-installer.sh x64
