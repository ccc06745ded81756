#!/usr/bin/env bash
# The panel's start with its library beside it, from a folder on one file system, mounted here
# as root in a mount namespace of the test's own (gone with the test, loop device included):
#   binding-filesystems.sh ext4|btrfs|btrfs-subvolumes|overlayfs|tmpfs PROBE LIBRARY LACKING
# PROBE is panel-start-probe, LIBRARY the simulated library, LACKING one that lacks functions.
# Ends with 77 and the reason where the file system cannot be mounted.
set -euo pipefail
fs=$1 probe=$2 library=$3 lacking=$4
name=$(basename "$library")

source "$(dirname "$0")/../support/mounts.sh"

# The library, then the probe, into a fresh folder.
place()
{
  mkdir -p "$1"
  cp "$library" "$1/$name"
  cp "$probe" "$1/"
}
place_panel()
{
  place "$1/panel"
}

# The panel's start from that folder: it must bind the library beside it.
start()
{
  local folder=$1 what=$2 out
  out=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work "$folder/$(basename "$probe")" 2>"$work/log") ||
    fail "the panel did not start from $folder: $out $(cat "$work/log")"
  [ "$out" = "started, library mapped from $folder/$name" ] ||
    fail "from $folder the panel bound another file: $out"
  echo "The panel started from $what ($folder) with $name beside it"
}

case $fs in
ext4 | btrfs | tmpfs)
  mount_fs "$fs"
  place "$mnt/panel"
  start "$mnt/panel" "$([ "$fs" = tmpfs ] && echo "a tmpfs mount" || echo "a $fs loop mount")"
  ;;
btrfs-subvolumes)
  mount_fs btrfs
  for subvolume in a b; do
    btrfs subvolume create "$mnt/$subvolume" >/dev/null
  done
  # Made in the same order in each, the files get the same inode numbers.
  place "$mnt/a/panel"
  mkdir "$mnt/b/panel"
  cp "$lacking" "$mnt/b/panel/$name"
  [ "$(stat -c %i "$mnt/a/panel/$name")" = "$(stat -c %i "$mnt/b/panel/$name")" ] ||
    fail "the two libraries did not get the same inode number"
  echo "Both libraries have inode $(stat -c %i "$mnt/a/panel/$name")," \
    "on devices $(stat -c %d "$mnt/a/panel/$name") and $(stat -c %d "$mnt/b/panel/$name")"
  start "$mnt/a/panel" "a btrfs subvolume on a loop mount"
  # With the first still loaded, the second is its own file, which lacks functions.
  out=$("$mnt/a/panel/$(basename "$probe")" "$mnt/a/panel/$name" "$mnt/b/panel/$name" 2>&1)
  echo "$out"
  [ "$(sed -n 1p <<<"$out")" = "$mnt/a/panel/$name: bound $mnt/a/panel/$name" ] ||
    fail "the first subvolume's library was not bound"
  grep -q "^$mnt/b/panel/$name: .*lacks 3 of the 53 functions" <<<"$out" ||
    fail "the second subvolume's library was taken for the first"
  ;;
overlayfs)
  mount_fs overlayfs place_panel
  start "$mnt/panel" "an overlayfs mount, lower layer"
  # Written through the overlay, the files are in the upper layer.
  place "$mnt/written"
  start "$mnt/written" "an overlayfs mount, upper layer"
  ;;
*) fail "no such file system" ;;
esac
