#!/usr/bin/env bash
# Cross-builds Qt for Windows (qtbase: Core, Gui, Widgets, Test) from Debian's own qt6-base
# source, the same version as the host's Qt, which serves as the host tools. Built once into
# a cache folder outside the repository and reused: x64 by default, "x86" as the argument for
# the 32-bit build. Takes 25 minutes on a quiet 2-core machine, an hour under load.
#   scripts/build-qt-windows.sh [x64|x86]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

arch=${1:-x64}
case "$arch" in
  x64) triplet=x86_64-w64-mingw32 compiler=g++-mingw-w64-x86-64-posix ;;
  x86) triplet=i686-w64-mingw32 compiler=g++-mingw-w64-i686-posix ;;
  *) echo "usage: $0 [x64|x86]" >&2; exit 2 ;;
esac
cache=${BRIDGE_QT_WINDOWS_CACHE:-/var/cache/bridge-panel}
prefix=$cache/qt6-mingw-$arch
[ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] && {
  echo "Qt for Windows ($arch) is in $prefix"
  exit 0
}
mkdir -p "$cache"
log=$cache/qt6-mingw-$arch.log
exec > >(tee "$log") 2>&1
echo "== Qt for Windows ($arch), $(date)"

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)

# The source: a deb-src entry of its own beside the system's sources, on the archive and of the
# release they name.
sources=/etc/apt/sources.list.d/bridge-panel-qt-source.sources
if [ ! -f "$sources" ]; then
  scripts/debian-source.sh deb-src | "${as_root[@]}" tee "$sources" >/dev/null
  "${apt_get[@]}" update -qq
fi
needed=("$compiler" dpkg-dev cmake ninja-build perl qt6-base-dev qt6-base-dev-tools ccache)
missing=()
for package in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] || "${apt_get[@]}" install -y -qq "${missing[@]}"

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
srcroot=$cache/qt6-base-source
src=$(find "$srcroot" -maxdepth 1 -type d -name "qt6-base-$upstream*" 2>/dev/null | head -n 1 || true)
if [ -z "$src" ]; then
  mkdir -p "$srcroot"
  (cd "$srcroot" && "${apt_get[@]}" source -qq "qt6-base=$version")
  src=$(find "$srcroot" -maxdepth 1 -type d -name "qt6-base-$upstream*" | head -n 1)
fi
echo "source: $src"
# Without OpenGL, Qt 6.4.2's windows plugin still asks the dynamic OpenGL loader whether GL is
# software: answer no there.
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
  "$src/src/plugins/platforms/windows/qwindowswindow.cpp"

# An interrupted build goes on where it stopped.
build=$cache/qt6-mingw-$arch-build
mkdir -p "$build"
cd "$build"
# Debian's source has no tablet support and wants a shared zstd. Direct2D stays on: the windows
# platform plugin's DirectWrite font database is in Gui only with it. Left out: OpenGL and the
# Direct2D 1.1 platform plugin (a second copy of the windows one), which the panel never uses.
[ -f build.ninja ] || nice "$src/configure" -prefix "$prefix" -release -opensource -confirm-license \
  -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests -ccache \
  -no-feature-tabletevent -no-zstd \
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
  -no-dbus -no-feature-sql -no-feature-network -no-feature-printsupport \
  -no-feature-concurrent -no-feature-xml -no-opengl -no-feature-direct2d1_1 \
  -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" \
  -DBRIDGE_WINDOWS_ARCH="${triplet%%-*}" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
nice cmake --build . --parallel 2
nice cmake --install .
# The MinGW runtime DLLs the Qt DLLs and the panel import, kept beside them for packaging.
for dll in libgcc_s_seh-1.dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll; do
  found=$("$triplet-g++-posix" -print-file-name="$dll")
  [ -f "$found" ] || found=$(find /usr/lib/gcc/"$triplet" /usr/"$triplet" -name "$dll" -path '*posix*' 2>/dev/null | head -n 1)
  [ -n "$found" ] && [ -f "$found" ] && cp "$found" "$prefix/bin/"
done
cd "$cache" && rm -rf "$build"
echo "== done $(date)"
