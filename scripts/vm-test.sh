#!/usr/bin/env bash
# Runs the Linux library against the kernel's own I2C, GPIO and IIO drivers in a virtual
# machine: Debian's kernel (unpacked, not installed) under QEMU with a busybox initramfs that
# holds the library, the driver program, i2c-tools, the gpiod tools and the USB device
# emulator. The checks run inside (tests/vm/checks.sh); their results come back on the second
# serial port. tests/vm/README.md tells how to read the logs.
#
# --refuse-32-bit boots the release's backports kernel instead, with its 32-bit emulation
# switched off (ia32_emulation=0, which the release's own kernel lacks), and runs only the
# emulation group: the set-up's qemu step (scripts/test-emulate-32-bit.sh) on a kernel that
# refuses 32-bit programs.
#
#   scripts/vm-test.sh [--library PATH] [--build DIR] [--timeout SECONDS] [--only GROUPS]
#                      [--refuse-32-bit]
set -euo pipefail

build=
library=
timeout=300
only=
refuse=
usage="usage: $0 [--library PATH] [--build DIR] [--timeout SECONDS] [--only GROUPS] [--refuse-32-bit]"
while [ $# -gt 0 ]; do
  case "$1" in
  --library) library=$(realpath "$2"); shift 2 ;;
  --build) build=$(realpath "$2"); shift 2 ;;
  --timeout) timeout=$2; shift 2 ;;
  --only) only=$2; shift 2 ;;
  --refuse-32-bit) refuse=1 only=emulation; shift ;;
  *) echo "$usage" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
root=$PWD
[ -n "$build" ] || build=$root/build/default
[ -n "$library" ] || library=$build/libbridge-linux.so

cache=/var/cache/bridge-panel/vm
out=$root/build/vm${refuse:+-refuse-32-bit}
started=$(date +%s)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# qemu-i386 10 to put inside, and the backports suite's source for the kernel.
suite=
if [ -n "$refuse" ]; then
  "${as_root[@]}" scripts/emulate-32-bit.sh --install
  # shellcheck disable=SC1091 # the machine's own
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")-backports
fi

# --- the kernel: linux-image-amd64's dependency, downloaded once and unpacked in the cache
kernel_package() {
  apt-cache depends "linux-image-amd64${suite:+/$suite}" 2>/dev/null |
    awk '/Depends: linux-image-/ {print $2; exit}'
}
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
  "${as_root[@]}" mkdir -p "$cache"
  "${as_root[@]}" chown "$(id -u):$(id -g)" "$cache"
fi
package=$(kernel_package)
if [ -z "$package" ]; then
  "${as_root[@]}" apt-get update -qq
  package=$(kernel_package)
fi
if [ ! -d "$cache/$package" ]; then
  echo "== vm: fetching $package"
  rm -rf "$cache/unpack" && mkdir -p "$cache/unpack"
  # apt's own user cannot write here, so it downloads as root and says so: not worth a line.
  fetch() {
    (cd "$cache/unpack" && apt-get download -q "$package" 2>&1 | grep -v 'unsandboxed' || true)
    ls "$cache"/unpack/"$package"_*.deb >/dev/null 2>&1
  }
  fetch || { "${as_root[@]}" apt-get update -qq && fetch; } ||
    { echo "vm: cannot download $package" >&2; exit 1; }
  dpkg-deb -x "$cache"/unpack/"$package"_*.deb "$cache/unpack/tree"
  mv "$cache/unpack/tree" "$cache/$package"
  rm -rf "$cache/unpack"
fi
kernel_tree=$cache/$package
version=$(ls "$kernel_tree/lib/modules")
modules=$kernel_tree/lib/modules/$version
# The package leaves modules.dep to its installation; make it here.
[ -s "$modules/modules.dep" ] || depmod -b "$kernel_tree" "$version"
# The kernel unpacked once: under TCG the compressed image spends about 15 s unpacking itself
# at every boot, while QEMU starts the ELF image at its PVH entry directly.
vmlinuz=$kernel_tree/boot/vmlinuz-$version
kernel=$kernel_tree/vmlinux
if [ ! -s "$kernel" ]; then
  for format in '\xfd7zXZ\x00:xz' '\x28\xb5\x2f\xfd:zstd' '\x1f\x8b\x08:gzip'; do
    for offset in $(LC_ALL=C grep -obUaP "${format%:*}" "$vmlinuz" | cut -d: -f1); do
      tail -c +$((offset + 1)) "$vmlinuz" | "${format#*:}" -dc >"$kernel.part" 2>/dev/null || true
      if [ "$(head -c 4 "$kernel.part" | od -An -tx1 | tr -d ' ')" = 7f454c46 ]; then
        mv "$kernel.part" "$kernel"
        break 2
      fi
    done
  done
  rm -f "$kernel.part"
  [ -s "$kernel" ] || kernel=$vmlinuz
fi

# --- what runs inside: the library, the driver program, the emulator
for target in bridge-linux vm-bridge-driver vm-i2c-errno; do
  cmake --build "$build" --target "$target" >/dev/null
done
cmake --build "$build" --target usbip-adapter >/dev/null
emulator=$(find "$build" -maxdepth 3 -type f -name usbip-adapter -perm -u+x | head -n 1)
[ -f "$library" ] || { echo "vm: no library at $library" >&2; exit 1; }

# --- the initramfs
stage=$out/initramfs
rm -rf "$stage"
mkdir -p "$stage"/{bin,sbin,usr/bin,usr/sbin,etc,proc,sys,dev,tmp,opt/bridge,lib/modules/"$version"}

# A program and every shared library it needs, at the same paths as on this machine.
copy_with_libraries() {
  local file=$1 destination=$2
  install -D -m 0755 "$file" "$stage$destination"
  strip --strip-debug "$stage$destination" 2>/dev/null || true
  local needed
  for needed in $(ldd "$file" 2>/dev/null | grep -o '/[^ ]*' || true); do # none when static
    [ -e "$stage$needed" ] && continue
    install -D -m 0755 "$(realpath "$needed")" "$stage$needed"
    strip --strip-debug "$stage$needed" 2>/dev/null || true
  done
}
cp /bin/busybox "$stage/bin/busybox"
for tool in i2cdetect i2cget i2cset i2ctransfer i2cdump; do
  copy_with_libraries "/usr/sbin/$tool" "/usr/sbin/$tool"
done
for tool in gpiodetect gpioinfo gpioget gpioset; do
  copy_with_libraries "/usr/bin/$tool" "/usr/bin/$tool"
done
copy_with_libraries "$library" /opt/bridge/libbridge-linux.so
copy_with_libraries "$build/vm-bridge-driver" /opt/bridge/vm-bridge-driver
copy_with_libraries "$build/vm-i2c-errno" /opt/bridge/vm-i2c-errno
copy_with_libraries "$emulator" /usr/bin/usbip-adapter
if [ -n "$refuse" ]; then
  copy_with_libraries /bin/bash /bin/bash
  copy_with_libraries /usr/bin/qemu-i386 /usr/bin/qemu-i386
  ln -s /bin/busybox "$stage/usr/bin/env"
  for script in runs-32-bit.sh emulate-32-bit.sh test-emulate-32-bit.sh; do
    install -D -m 0755 "scripts/$script" "$stage/opt/bridge/scripts/$script"
  done
fi

# The modules and everything they need, as modules.dep lists it; compressed ones unpacked.
wanted=(i2c-dev i2c-i801 i2c-stub at24 usbip-core vhci-hcd i2c-tiny-usb viperboard
  i2c-viperboard gpio-viperboard viperboard_adc ${refuse:+binfmt_misc})
declare -A seen=()
: >"$stage/lib/modules/$version/modules.dep"
add_module() {
  local path=$1 line dependency
  [ -n "${seen[$path]:-}" ] && return 0
  seen[$path]=1
  line=$(grep -m1 "^$path:" "$modules/modules.dep")
  for dependency in ${line#*:}; do
    add_module "$dependency"
  done
  local plain=${path%.xz}
  plain=${plain%.zst}
  plain=${plain%.gz}
  mkdir -p "$(dirname "$stage/lib/modules/$version/$plain")"
  case "$path" in
  *.xz) xz -dc "$modules/$path" ;;
  *.zst) zstd -qdc "$modules/$path" ;;
  *.gz) gzip -dc "$modules/$path" ;;
  *) cat "$modules/$path" ;;
  esac >"$stage/lib/modules/$version/$plain"
  local dependencies=
  for dependency in ${line#*:}; do
    dependency=${dependency%.xz}
    dependency=${dependency%.zst}
    dependencies+=" ${dependency%.gz}"
  done
  echo "$plain:$dependencies" >>"$stage/lib/modules/$version/modules.dep"
}
for name in "${wanted[@]}"; do
  pattern="/${name//[-_]/[-_]}\.ko(\.xz|\.zst|\.gz)?:"
  path=$(grep -E -m1 "$pattern" "$modules/modules.dep" | cut -d: -f1)
  [ -n "$path" ] || { echo "vm: $version has no module $name" >&2; exit 1; }
  add_module "$path"
done

install -m 0755 tests/vm/init.sh "$stage/init"
install -m 0755 tests/vm/checks.sh "$stage/opt/bridge/checks.sh"
printf 'root:x:0:0:root:/root:/bin/sh\npanel:x:1000:1000:panel:/tmp:/bin/sh\n' >"$stage/etc/passwd"
printf 'root:x:0:\npanel:x:1000:\n' >"$stage/etc/group"
printf '%s\n' "$only" >"$stage/opt/bridge/only"
(cd "$stage" && find . | cpio -o -H newc --quiet | gzip -1) >"$out/initramfs.cpio.gz"

# --- the machine: one vCPU, TCG; console on the first serial port, results on the second.
# The TSC's calibration under TCG on a busy host can be far off, and the checks time the
# kernel's teardown: the clock comes from the emulated HPET instead.
console=$out/console.log
results=$out/results.log
rm -f "$console" "$results"
echo "== vm: booting $version with $(realpath --relative-to="$root" "$library" 2>/dev/null || echo "$library")"
booted=$(date +%s)
status=0
timeout --kill-after=10 "$timeout" qemu-system-x86_64 -machine q35 -accel tcg -smp 1 -m 512 \
  -nographic -no-reboot -monitor none -nic none \
  -kernel "$kernel" -initrd "$out/initramfs.cpio.gz" \
  -append "console=ttyS0 panic=-1 loglevel=6 clocksource=hpet tsc=unstable${refuse:+ ia32_emulation=0}" \
  -serial "file:$console" -serial "file:$results" </dev/null || status=$?
finished=$(date +%s)

# --- the summary
touch "$results"
tr -d '\r' <"$results" >"$results.tmp" && mv "$results.tmp" "$results"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "vm: the machine did not power off within $timeout s (hard timeout)"
fi
grep -E '^(INFO|TABLE|FAIL) ' "$results" | sed 's/^/  /' || true
passed=$(grep -c '^PASS ' "$results" || true)
failed=$(grep -c '^FAIL ' "$results" || true)
echo "vm: $passed passed, $failed failed; VM $((finished - booted)) s, all $((finished - started)) s;" \
  "logs: ${out#"$root/"}/console.log (kernel), ${out#"$root/"}/results.log (checks)"
if ! grep -q '^DONE' "$results"; then
  echo "vm: the checks did not finish; the end of the kernel's log:"
  tail -n 30 "$console" | sed 's/^/  /'
  exit 1
fi
[ "$failed" -eq 0 ]
