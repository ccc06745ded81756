#!/usr/bin/env bash
# Builds the Debian packages once, the way Debian builds its own, from a copy of the tracked
# files as they stand in the work tree (committed or not; nothing untracked, nothing built),
# then checks them: lintian with no error and no warning, the desktop entries, the AppStream
# metadata, and the files the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=build/package
rm -rf "$scratch"
mkdir -p "$scratch/src"
git ls-files -z | while IFS= read -r -d '' file; do
  [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$scratch/src"

# The package build moves HOME, so ccache is pointed at its usual cache explicitly.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
fi
echo "== package build"
(cd "$scratch/src" && dpkg-buildpackage -us -uc -jauto) >"$scratch/build.log" 2>&1 || {
  tail -n 60 "$scratch/build.log"
  echo "package: the build failed; its log is $scratch/build.log"
  exit 1
}
deb=$(echo "$scratch"/bridge-panel_*.deb)

# On the .changes: the source package, the binary packages and the upload alike.
echo "== lintian"
lintian --fail-on error,warning --info --display-info --pedantic "$scratch"/bridge-panel_*.changes
echo "== desktop entries and AppStream metadata"
desktop-file-validate data/*.desktop
appstreamcli validate --no-net data/*.metainfo.xml
# The installed tree too: there the metadata must find the desktop entry it launches.
dpkg-deb -x "$deb" "$scratch/root"
appstreamcli validate-tree --no-net "$scratch/root"

echo "== contents"
expected=(
  usr/bin/bridge-panel
  usr/lib/bridge-panel/libbridge-sim.so
  usr/share/applications/bridge-panel.desktop
  usr/share/icons/hicolor/scalable/apps/bridge-panel.svg
  usr/share/man/man1/bridge-panel.1.gz
  usr/share/metainfo/io.github.bridgepanel.BridgePanel.metainfo.xml
  usr/share/doc/bridge-panel/copyright
  usr/share/doc/bridge-panel/changelog.gz
)
if [ -d LinuxBridge ]; then
  expected+=(
    usr/bin/bridge-panel-linux
    usr/lib/bridge-panel/libbridge-linux.so
    usr/share/applications/bridge-panel-linux.desktop
    usr/share/man/man1/bridge-panel-linux.1.gz
  )
fi
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
missing=0
for file in "${expected[@]}"; do
  grep -qx "\./$file" <<<"$contents" || { echo "package: $file is missing"; missing=1; }
done
[ "$missing" -eq 0 ]
echo "package: $(basename "$deb") built and checked"
