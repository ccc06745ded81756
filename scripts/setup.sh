#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the panel need,
# only where they are missing; as root, or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  clang libclang-rt-14-dev
  qt6-base-dev qt6-qpa-plugins libqt6svg6 libudev-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 xvfb xauth openbox libxcb1-dev
  umockdev libumockdev-dev i2c-tools
  qemu-system-x86 seabios busybox-static cpio kmod gpiod
  build-essential debhelper dpkg-dev lintian desktop-file-utils appstream ccache
)
# The Windows leg, only where Qt for Windows has been built (scripts/build-qt-windows.sh):
# the cross compiler, GoogleTest's source (libgtest-dev), wine, and what checks the zip.
if [ -d /var/cache/bridge-panel/qt6-mingw-x64 ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine wine64 zip unzip xdotool x11-apps netpbm)
fi
# The Windows installers (scripts/make-installer.sh), for either leg.
if [ -d /var/cache/bridge-panel/qt6-mingw-x64 ] || [ -d /var/cache/bridge-panel/qt6-mingw-x86 ]; then
  packages+=(nsis)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
