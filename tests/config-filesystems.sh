#!/usr/bin/env bash
# "Save as default" on one file system, mounted here as root in a mount namespace of the test's
# own: the configuration file is a relative link to a dotfile in another folder, which gets
# the new text (its comment and mode kept) while the link stays; a value padded with spaces
# reads back as it was saved; nothing is left beside either name.
#   config-filesystems.sh ext4|btrfs|overlayfs|tmpfs PROBE
# PROBE is save-key-probe. Ends with 77 and the reason where the file system cannot be mounted.
set -euo pipefail
fs=$1 probe=$2

skip()
{
  echo "Skipped on $fs: $*"
  exit 77
}
fail()
{
  echo "FAILED on $fs: $*"
  exit 1
}

if [ -z "${CONFIG_NAMESPACE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || skip "mounting needs root"
  unshare -m true 2>/dev/null || skip "no mount namespace can be made here"
  CONFIG_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi

work=$(mktemp -d)
mnt=$work/mnt
mkdir "$mnt"
trap 'umount -R "$mnt" 2>/dev/null || true; umount "$work/layers" 2>/dev/null || true; rm -rf "$work"' EXIT

# The dotfile and the link to it, under the folder given.
files()
{
  mkdir -p "$1/dotfiles" "$1/config/bridge-panel"
  printf '# mine\nBRIDGE_I2C=3\n' >"$1/dotfiles/linux-bridge.conf"
  chmod 0640 "$1/dotfiles/linux-bridge.conf"
  ln -s ../../dotfiles/linux-bridge.conf "$1/config/bridge-panel/linux-bridge.conf"
}

case $fs in
ext4 | btrfs)
  command -v "mkfs.$fs" >/dev/null || skip "mkfs.$fs is not installed"
  truncate -s 256M "$work/image"
  "mkfs.$fs" -q "$([ "$fs" = ext4 ] && echo -F || echo -f)" "$work/image" >"$work/log" 2>&1 ||
    skip "mkfs.$fs: $(cat "$work/log")"
  mount -o loop -t "$fs" "$work/image" "$mnt" 2>"$work/log" || skip "mount -o loop: $(cat "$work/log")"
  files "$mnt"
  ;;
tmpfs)
  mount -t tmpfs none "$mnt" 2>"$work/log" || skip "mount -t tmpfs: $(cat "$work/log")"
  files "$mnt"
  ;;
overlayfs)
  # The files in the lower layer: the save copies the dotfile up and renames in the upper one.
  mkdir "$work/layers"
  mount -t tmpfs none "$work/layers" 2>"$work/log" || skip "mount -t tmpfs: $(cat "$work/log")"
  mkdir "$work/layers/lower" "$work/layers/upper" "$work/layers/work"
  files "$work/layers/lower"
  mount -t overlay overlay -o "lowerdir=$work/layers/lower,upperdir=$work/layers/upper,workdir=$work/layers/work" \
    "$mnt" 2>"$work/log" || skip "mount -t overlay: $(cat "$work/log")"
  ;;
*) fail "no such file system" ;;
esac

export XDG_CONFIG_HOME=$mnt/config
link=$XDG_CONFIG_HOME/bridge-panel/linux-bridge.conf
target=$mnt/dotfiles/linux-bridge.conf
for value in '1209:0001:PAD01  ' '1209:0001:B2'; do
  said=$("$probe" BRIDGE_USB "$value")
  [ "$said" = "0|$link|$value" ] || fail "saving \"$value\" answered: $said"
done
[ -L "$link" ] || fail "the link was replaced"
[ "$(cat "$target")" = $'# mine\nBRIDGE_I2C=3\nBRIDGE_USB=1209:0001:B2' ] ||
  fail "the dotfile holds: $(cat "$target")"
[ "$(stat -c %a "$target")" = 640 ] || fail "the dotfile's mode became $(stat -c %a "$target")"
left=$(find "$mnt" -name '.linux-bridge.conf.*')
[ -z "$left" ] || fail "left behind: $left"
echo "Saved on $fs through a link, the dotfile replaced in its own folder"
