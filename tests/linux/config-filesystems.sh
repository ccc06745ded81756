#!/usr/bin/env bash
# "Save as default" on one file system, mounted here as root in a mount namespace of the test's
# own: the configuration file is a relative link to a dotfile in another folder, which gets
# the new text (its comment and mode kept) while the link stays; a value padded with spaces
# reads back as it was saved; nothing is left beside either name.
#   config-filesystems.sh ext4|btrfs|overlayfs|tmpfs PROBE
# PROBE is save-key-probe. Ends with 77 and the reason where the file system cannot be mounted.
set -euo pipefail
fs=$1 probe=$2

source "$(dirname "$0")/../mounts.sh"

# The dotfile and the link to it, under the folder given.
files()
{
  mkdir -p "$1/dotfiles" "$1/config/bridge-panel"
  printf '# mine\nBRIDGE_I2C=3\n' >"$1/dotfiles/linux-bridge.conf"
  chmod 0640 "$1/dotfiles/linux-bridge.conf"
  ln -s ../../dotfiles/linux-bridge.conf "$1/config/bridge-panel/linux-bridge.conf"
}

case $fs in
overlayfs)
  # The files in the lower layer: the save copies the dotfile up and renames in the upper one.
  mount_fs overlayfs files
  ;;
*)
  mount_fs "$fs"
  files "$mnt"
  ;;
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
