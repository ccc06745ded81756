#!/usr/bin/env bash
# Makes the Windows installer of one architecture from the zip's folder that
# scripts/test-windows.sh stages (build/windows-ARCH/zip/bridge-panel-windows-ARCH), with
# data/bridge-panel.nsi and makensis:
#   scripts/make-installer.sh [x64|x86]  ->  build/windows-ARCH/bridge-panel-windows-ARCH-setup.exe
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-x64}
case $arch in x64 | x86) ;; *) echo "usage: $0 [x64|x86]" >&2; exit 2 ;; esac
build=$PWD/build/windows-$arch
stage=$build/zip/bridge-panel-windows-$arch
[ -f "$stage/bridge-panel.exe" ] || { echo "no zip folder $stage: scripts/test-windows.sh first" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# Windows' file version has four numbers.
file_version=$version
while [ "$(tr -cd . <<<"$file_version" | wc -c)" -lt 3 ]; do file_version+=.0; done

# The zip's files, folder by folder, and the same list removed: files, then their folders,
# deepest first. Paths inside the installer: backslashes, relative to $INSTDIR.
inside() { local path=${1#.}; echo "\$INSTDIR${path//\//\\}"; }
files=$build/installer-files.nsh
{
  echo '!macro InstallFiles'
  (cd "$stage" && find . -type d | sort) | while read -r folder; do
    echo "  SetOutPath \"$(inside "$folder")\""
    find "$stage/$folder" -maxdepth 1 -type f | sort | sed 's/.*/  File "&"/'
  done
  echo '!macroend'
  echo '!macro UninstallFiles'
  (cd "$stage" && find . -type f | sort) | while read -r file; do echo "  Delete \"$(inside "$file")\""; done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do echo "  RMDir \"$(inside "$folder")\""; done
  echo '!macroend'
} >"$files"

setup=$build/bridge-panel-windows-$arch-setup.exe
makensis -V2 -DARCH="$arch" -DVERSION="$version" -DFILE_VERSION="$file_version" \
  -DFILES="$files" -DOUTFILE="$setup" data/bridge-panel.nsi
echo "$setup: $(($(stat -c %s "$setup") / 1024)) KiB"
