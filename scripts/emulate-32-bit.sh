#!/usr/bin/env bash
# Where this machine's kernel runs no 32-bit x86 programs (scripts/runs-32-bit.sh fails), has
# them run under qemu's user-mode emulation, for 32-bit wine and the x86 Windows leg:
# qemu-user 10 from the release's backports suite (the release's own qemu 7.2 is too slow for
# wine), an interpreter that gives it a processor without AVX (qemu faults on the masked AVX2
# loads of Qt's drawing, where a real processor does not), registered for i386 programs with
# the kernel's binfmt_misc. The registration is kernel state, lost at reboot: run again then,
# as scripts/setup.sh does. Where the probe passes, it changes nothing; --force registers even
# there, for its test; --install only installs qemu-i386 10 (for the VM test of a kernel that
# refuses 32-bit programs). Needs root. Undone by: echo -1 >/proc/sys/fs/binfmt_misc/qemu-i386
#   scripts/emulate-32-bit.sh [--force | --install]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
  "") "$here/runs-32-bit.sh" && exit 0 ;;
  --force | --install) ;;
  *) echo "usage: $0 [--force | --install]" >&2; exit 2 ;;
esac
refused() {
  echo "windows-x86: no 32-bit emulation: $*" >&2
  exit 1
}
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || refused "registering qemu-i386 with the kernel needs root"
  exec sudo "$0" "$@"
fi

qemu=/usr/bin/qemu-i386
model=Nehalem-v1
interpreter=/usr/local/lib/bridge-panel/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
major() {
  [ ! -x "$qemu" ] || "$qemu" --version | sed -n '1s/^qemu-i386 version \([0-9]*\)\..*/\1/p'
}

# qemu 10, from the backports suite on the archive the machine's own sources use.
version=$(major)
if [ "${version:-0}" -lt 10 ]; then
  backports=/etc/apt/sources.list.d/bridge-panel-backports.sources
  [ -f "$backports" ] || "$here/debian-source.sh" deb backports >"$backports"
  suite=$(sed -n 's/^Suites: //p' "$backports")
  apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
  "${apt_get[@]}" update -qq
  # Only qemu-user from there, not its binfmt registrations for every architecture.
  "${apt_get[@]}" install -y -qq --no-install-recommends "qemu-user/$suite"
  version=$(major)
  [ "${version:-0}" -ge 10 ] || refused "no qemu-i386 10 from $suite"
fi
[ "${1:-}" != --install ] || exit 0

# The kernel opens the interpreter when it is registered (flag F): a changed one is
# registered again.
script=$(printf '%s\n' '#!/bin/sh' '# 32-bit x86 programs under qemu (bridge panel, scripts/emulate-32-bit.sh).' \
  "exec $qemu -cpu $model \"\$@\"")
if [ "$(cat "$interpreter" 2>/dev/null)" != "$script" ]; then
  mkdir -p "$(dirname "$interpreter")"
  printf '%s\n' "$script" >"$interpreter"
  chmod 755 "$interpreter"
  [ ! -e "$entry" ] || echo -1 >"$entry"
fi

[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
  refused "binfmt_misc cannot be mounted on $binfmt"
registered=
if ! grep -qx enabled "$entry" 2>/dev/null || ! grep -qx "interpreter $interpreter" "$entry"; then
  [ ! -e "$entry" ] || echo -1 >"$entry"
  # Any 32-bit little-endian x86 program or shared object, whatever its ABI byte.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s' ":qemu-i386:M::$magic:$mask:$interpreter:F" 2>/dev/null >"$binfmt/register" ||
    refused "the kernel refuses the registration in $binfmt"
  registered=now
fi
"$here/runs-32-bit.sh" || refused "32-bit programs fail even under $interpreter"
[ -z "$registered" ] ||
  echo "windows-x86: 32-bit programs run under qemu-i386 $version ($model), registered in $entry"
