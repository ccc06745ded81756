# Sourced by the file-system tests, with $fs naming the file system: runs the test again as root
# in a mount namespace of its own (its mounts and loop device gone with it), makes $work and the
# mount point $mnt, and gives skip, fail and mount_fs. Ends with 77 and the reason where the
# file system cannot be mounted.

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

if [ -z "${MOUNTS_NAMESPACE:-}" ]; then
  [ "$(id -u)" -eq 0 ] || skip "mounting needs root"
  unshare -m true 2>/dev/null || skip "no mount namespace can be made here"
  MOUNTS_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi

work=$(mktemp -d) # mode 0700, also Qt's runtime folder
mnt=$work/mnt
mkdir "$mnt"
trap 'umount -R "$mnt" 2>/dev/null || true; umount "$work/layers" 2>/dev/null || true; rm -rf "$work"' EXIT

# ext4 or btrfs in a sparse file, or tmpfs, mounted at $mnt. overlayfs: FILL is called with
# the lower layer's folder first, and the overlay of that layer and an empty upper one is
# mounted at $mnt.
#   mount_fs ext4|btrfs|tmpfs|overlayfs [FILL]
mount_fs()
{
  case $1 in
  ext4 | btrfs)
    command -v "mkfs.$1" >/dev/null || skip "mkfs.$1 is not installed"
    grep -qw "$1" /proc/filesystems || modprobe "$1" 2>/dev/null || skip "the kernel has no $1"
    truncate -s 256M "$work/image"
    "mkfs.$1" -q "$([ "$1" = ext4 ] && echo -F || echo -f)" "$work/image" >"$work/log" 2>&1 ||
      skip "mkfs.$1: $(cat "$work/log")"
    mount -o loop -t "$1" "$work/image" "$mnt" 2>"$work/log" ||
      skip "mount -o loop: $(cat "$work/log")"
    ;;
  tmpfs)
    mount -t tmpfs none "$mnt" 2>"$work/log" || skip "mount -t tmpfs: $(cat "$work/log")"
    ;;
  overlayfs)
    mkdir "$work/layers"
    mount -t tmpfs none "$work/layers" 2>"$work/log" || skip "mount -t tmpfs: $(cat "$work/log")"
    mkdir "$work/layers/lower" "$work/layers/upper" "$work/layers/work"
    "$2" "$work/layers/lower"
    mount -t overlay overlay -o \
      "lowerdir=$work/layers/lower,upperdir=$work/layers/upper,workdir=$work/layers/work" \
      "$mnt" 2>"$work/log" || skip "mount -t overlay: $(cat "$work/log")"
    ;;
  *) fail "no such file system" ;;
  esac
}
