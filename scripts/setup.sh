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
  umockdev libumockdev-dev i2c-tools btrfs-progs e2fsprogs
  qemu-system-x86 seabios busybox-static cpio kmod gpiod
  build-essential debhelper dpkg-dev lintian desktop-file-utils appstream ccache
)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# The Windows legs, each only where its Qt for Windows is in the cache
# (scripts/build-qt-windows.sh): the cross compiler, GoogleTest's source (libgtest-dev), wine,
# and what checks the zip. The 32-bit panel is built wherever its Qt is; its tests need 32-bit
# programs to run, under qemu where the kernel runs none (emulate-32-bit.sh, which changes
# nothing where it does), and the i386 architecture's wine32.
windows=(wine zip unzip xdotool x11-apps netpbm)
if [ -d /var/cache/bridge-panel/qt6-mingw-x64 ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine64 "${windows[@]}")
fi
if [ -d /var/cache/bridge-panel/qt6-mingw-x86 ]; then
  packages+=(g++-mingw-w64-i686-posix)
  "$(dirname "$0")/emulate-32-bit.sh" || true
  if "$(dirname "$0")/runs-32-bit.sh"; then
    dpkg --print-foreign-architectures | grep -qx i386 || "${as_root[@]}" dpkg --add-architecture i386
    packages+=(wine32:i386 "${windows[@]}")
  fi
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

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
