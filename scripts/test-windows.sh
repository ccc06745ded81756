#!/usr/bin/env bash
# The Windows leg of one architecture: cross-builds the panel, the virtual chip
# (bridge-sim.dll) and the window tests against the cached Qt for Windows, checks the width and
# exports of what it built, runs the tests under wine (offscreen, in a wine prefix of the
# build's own), packs the zip, then starts the packed panel from a clean prefix on a virtual X
# display: on its own virtual chip (DLLStart and the device-change count) and on a library named
# with --library, with screenshots in the build folder. Needs the architecture's Qt for Windows
# (scripts/build-qt-windows.sh) and, for x86, a machine that runs 32-bit programs and wine32;
# --build-only stops after the checks of what it built, which need no wine.
#   scripts/test-windows.sh [x64|x86] [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${BRIDGE_QT_WINDOWS_CACHE:-/var/cache/bridge-panel}

usage() {
  echo "usage: $0 [x64|x86] [--build-only]" >&2
  exit 2
}
arch=${1:-x64}
case "$arch" in
  x64) triplet=x86_64-w64-mingw32 format=pei-x86-64 wine=/usr/lib/wine/wine64 winearch=win64 ;;
  x86) triplet=i686-w64-mingw32 format=pei-i386 wine=/usr/lib/wine/wine winearch=win32 ;;
  *) usage ;;
esac
case "${2:-}" in
  "" | --build-only) ;;
  *) usage ;;
esac
wineserver=/usr/lib/wine/wineserver
qt=$cache/qt6-mingw-$arch
build=build/windows-$arch
name=bridge-panel-windows-$arch
export WINEARCH=$winearch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

fail() {
  echo "windows-$arch: $*" >&2
  exit 1
}

build_panel() {
  echo "== windows-$arch build"
  [ -f "$qt/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] ||
    fail "no Qt for Windows in $qt: scripts/build-qt-windows.sh $arch"
  cmake --preset "windows-$arch" >/dev/null
  nice cmake --build --preset "windows-$arch" --parallel 2
}

# The objdump output is kept before it is searched: grep -q stops reading at the first match,
# and objdump, writing on, would die of SIGPIPE and fail the pipe.
dump() {
  local text
  text=$("$triplet-objdump" "$@")
  printf '%s\n' "$text"
}

check_width() {
  local file
  for file in bridge-panel.exe bridge-sim.dll; do
    grep -q "file format $format\$" <<<"$(dump -f "$build/$file")" || fail "$file is not $format"
  done
}

# The names a DLL exports, one a line.
exports() {
  dump -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^.*\] //p'
}

# Every function of the list under its plain name in bridge-sim.dll, as a .def file gives
# them; on x86 only MinGW's "Name@N" in the test copy that keeps its decorated names.
check_exports() {
  local names plain decorated name missing=0
  names=$(sed -n 's/^ *X(\([A-Za-z0-9]*\),.*/\1/p' BridgeApi/BridgeFunctions.h)
  plain=$(exports "$build/bridge-sim.dll")
  [ "$arch" = x86 ] && decorated=$(exports "$build/bridge-sim-decorated.dll")
  for name in $names; do
    grep -qx "$name" <<<"$plain" || { echo "bridge-sim.dll lacks $name" >&2; missing=1; }
    if [ "$arch" = x86 ]; then
      grep -Eqx "$name@[0-9]+" <<<"$decorated" ||
        { echo "bridge-sim-decorated.dll lacks $name@N" >&2; missing=1; }
    fi
  done
  ! grep -q '@' <<<"$plain" || { echo "bridge-sim.dll exports decorated names" >&2; missing=1; }
  [ $missing -eq 0 ] || fail "the exports are not as built"
  echo "bridge-sim.dll exports the whole list under plain names;" \
    "bridge-panel.exe imports: $(dump -p "$build/bridge-panel.exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
}

# One virtual display for the whole leg: the windows-platform test and the packed panel.
started_servers=()
start_display() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb=$!
  trap finish EXIT
  for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$display_file")
}
finish() {
  for prefix in "${started_servers[@]}"; do WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}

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

run_tests() {
  echo "== windows-$arch tests under wine"
  start_wine "$PWD/$build/wineprefix"
  ctest --preset "windows-$arch"
}

make_zip() {
  echo "== windows-$arch zip"
  local stage=$build/zip/$name added file dll
  rm -rf "$build/zip" "$build/$name.zip"
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats"
  cp "$build/bridge-panel.exe" "$build/bridge-sim.dll" README.md LICENSE "$stage/"
  cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  cp "$qt/plugins/imageformats/qico.dll" "$stage/imageformats/"
  # Every DLL they import that Qt's folder holds (Qt's own, the MinGW runtime), and theirs.
  added=1
  while [ $added -eq 1 ]; do
    added=0
    for file in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
      for dll in $(dump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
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
}

# The zip unpacked into a clean prefix's drive C:, with the message poster beside it.
run=$build/zip-run
unpack_zip() {
  rm -rf "$run" "$build/zip-prefix"
  mkdir -p "$run"
  unzip -q "$build/$name.zip" -d "$run"
  cp "$build/post-message.exe" "$run/"
  unset WINEPATH
  start_wine "$PWD/$build/zip-prefix"
}

# The screen, or with a second argument only that window.
shot() {
  if [ $# -gt 1 ]; then xwd -silent -id "$2"; else xwd -silent -root; fi |
    xwdtopnm 2>/dev/null | pnmtopng >"$run/$1.png"
}
post() { "$wine" "$run/post-message.exe" Form1 "$@" >/dev/null; }

# Starts the unpacked panel with the given arguments and waits for its main window.
start_panel() {
  (cd "$run/$name" && exec "$wine" bridge-panel.exe "$@" >"$PWD/../panel.log" 2>&1) &
  panel=$!
  window=
  for _ in $(seq 120); do
    window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || { cat "$run/panel.log" >&2; fail "the panel's window did not appear"; }
  sleep 2
}
stop_panel() {
  kill "$panel" 2>/dev/null || true
  wait "$panel" 2>/dev/null || true
  for _ in $(seq 20); do
    xdotool search --name '^Form1$' >/dev/null 2>&1 || break
    sleep 0.5
  done
}

# DLLStart, at its centre in the main window's client area (Unit1.ui's place of the button on
# the first page, as the screenshots show it).
click_dllstart() { post click 62 81; }

check_zip_panel() {
  echo "== windows-$arch: the zip's panel from a clean prefix"
  start_panel
  shot started
  click_dllstart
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
  stop_panel
  echo "windows-$arch: screenshots in $run: started.png, dllstart.png, devicechange-1.png, devicechange-4.png"
}

# A user's own library, a plain-named stdcall DLL on x86, named with --library by a path
# relative to the panel's folder, then DLLStart.
check_chosen_library() {
  echo "== windows-$arch: the zip's panel on a library named with --library"
  mkdir -p "$run/Their Library"
  cp "$build/bridge-sim.dll" "$run/Their Library/their-bridge.dll"
  start_panel --library '..\Their Library\their-bridge.dll'
  click_dllstart
  sleep 1
  shot chosen-library "$window"
  stop_panel
  echo "windows-$arch: $run/chosen-library.png"
}

build_panel
check_width
check_exports
[ "${2:-}" != --build-only ] || exit 0
start_display
run_tests
make_zip
unpack_zip
check_zip_panel
check_chosen_library
# The installer, made from the zip's folder, installed and uninstalled in a clean prefix.
scripts/test-installer.sh "$arch"
