#!/usr/bin/env bash
# The installer of one architecture under wine, from a clean prefix: made from the zip's folder
# (scripts/make-installer.sh), installed silently with a library for the second Start-menu
# entry, its files, shortcuts and uninstall key checked, the installed panel started from its
# Start-menu entry and DLLStart clicked, then uninstalled silently as the system would, leaving
# nothing behind. Run by scripts/test-windows.sh after the zip's own check, whose screenshot
# after DLLStart the installed panel must match; on its own it takes a virtual display.
#   scripts/test-installer.sh [x64|x86]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s '-screen 0 1280x900x24 -nolisten tcp' "$0" "$@"
arch=${1:-x64}
case $arch in
  x64)
    wine=/usr/lib/wine/wine64 winearch=win64 width=64-bit
    shortcut="Bridge Panel" own="Bridge Panel (own library)"
    ;;
  x86)
    wine=/usr/lib/wine/wine winearch=win32 width=32-bit
    shortcut="Bridge Panel (32-bit)" own="Bridge Panel (32-bit, own library)"
    ;;
  *) echo "usage: $0 [x64|x86]" >&2; exit 2 ;;
esac
wineserver=/usr/lib/wine/wineserver
build=$PWD/build/windows-$arch
run=$build/setup-run
# No menu entries of the host's for the prefix's shortcuts.
export WINEARCH=$winearch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX=$build/setup-prefix
unset WINEPATH
fail() {
  echo "installer-$arch: $*" >&2
  exit 1
}

echo "== windows-$arch installer"
scripts/make-installer.sh "$arch"
setup=$build/bridge-panel-windows-$arch-setup.exe

rm -rf "$WINEPREFIX" "$run"
mkdir -p "$run"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
drive=$WINEPREFIX/drive_c
# Everything on drive C: but the temporary files, before and after.
contents() { (cd "$drive" && find . | grep -Eiv '^\./(windows/temp|users/[^/]*/(temp|appdata/local/temp))(/|$)' | sort); }
contents >"$run/before.txt"
# A user's own library, in a folder whose name has a space.
mkdir -p "$drive/Their Library"
cp "$build/bridge-sim.dll" "$drive/Their Library/their-bridge.dll"
library='C:\Their Library\their-bridge.dll'

echo "== silent install"
# A library that is not there: no install, rather than a Start-menu entry that cannot work.
! "$wine" "$setup" /S '/LIBRARY=C:\Nowhere\their-bridge.dll' || fail "installed for a missing library"
"$wineserver" -w
[ ! -e "$drive/Program Files/Bridge Panel" ] || fail "installed for a missing library"
# From a batch file, so that the installer gets the command line as a user types it: wine
# would quote a whole argument that holds a space.
printf '@"%s" /S /LIBRARY="%s"\r\n' "$("$wine" winepath -w "$setup" 2>/dev/null)" "$library" >"$drive/install.bat"
"$wine" cmd /c 'C:\install.bat' || fail "the silent install failed ($?)"
rm "$drive/install.bat"
"$wineserver" -w
folder=$drive/Program\ Files/Bridge\ Panel
menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs
diff <(cd "$build/zip/bridge-panel-windows-$arch" && { find . -type f; echo ./uninstall.exe; } | sort) \
  <(cd "$folder" && find . -type f | sort) || fail "the installed files are not the zip's"
[ -f "$menu/$shortcut.lnk" ] || fail "no Start-menu entry \"$shortcut\""
# A shortcut keeps its arguments in UTF-16, after their length.
strings -el "$menu/$own.lnk" | grep -qF -e "--library \"$library\"" ||
  fail "the Start-menu entry for the own library does not bind $library"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BridgePanel-'$arch
"$wine" reg query "$key" >"$run/key.txt" 2>&1 || fail "no uninstall key $key"
tr -d '\r' <"$run/key.txt" >"$run/key" && mv "$run/key" "$run/key.txt"
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" "$run/key.txt"; }
location='C:\Program Files\Bridge Panel'
for expected in "DisplayName=Bridge Panel ($width)" "Publisher=The bridge panel developers" \
  "InstallLocation=$location" "DisplayIcon=$location\\bridge-panel.exe,0" \
  "UninstallString=\"$location\\uninstall.exe\"" \
  "QuietUninstallString=\"$location\\uninstall.exe\" /S" "NoModify=0x1" "NoRepair=0x1"; do
  [ "$(value "${expected%%=*}")" = "${expected#*=}" ] ||
    fail "${expected%%=*} is \"$(value "${expected%%=*}")\", not \"${expected#*=}\""
done
# As the system's list of programs shows it.
"$wine" uninstaller --list | grep -qF "Bridge Panel ($width)" || fail "not in the list of programs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is not $version"
kib=$(find "$folder" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
[ $(($(value EstimatedSize))) -eq "$kib" ] || fail "EstimatedSize is not the files' $kib KiB"

echo "== the installed panel from its Start-menu entry"
"$wine" start /unix "$menu/$shortcut.lnk" >"$run/panel.log" 2>&1
window=
for _ in $(seq 120); do
  window=$(xdotool search --name '^Form1$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "the installed panel's window did not appear"
sleep 2
# DLLStart, where scripts/test-windows.sh clicks it.
"$wine" "$build/post-message.exe" Form1 click 62 81
sleep 1
xwd -silent -root | xwdtopnm 2>/dev/null | pnmtopng >"$run/dllstart.png"
cmp -s <(pngtopnm "$build/zip-run/dllstart.png") <(pngtopnm "$run/dllstart.png") ||
  fail "after DLLStart the installed panel shows other than the zip's: $run/dllstart.png"
"$wineserver" -k
"$wineserver" -w

echo "== silent uninstall"
quiet=$(value QuietUninstallString)
[[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is not \"program\" arguments"
# The uninstaller goes on from a copy in the temporary folder: wait for every process.
# shellcheck disable=SC2086 # its arguments, one a word
"$wine" "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} || fail "the silent uninstall failed"
"$wineserver" -w
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the uninstall key is left"
contents >"$run/after.txt"
diff "$run/before.txt" <(grep -v '^\./Their Library' "$run/after.txt") ||
  fail "the uninstall left the files above"
echo "installer-$arch: installed, started, DLLStart as in the zip, uninstalled to nothing;" \
  "$(($(stat -c %s "$setup") / 1024)) KiB"
