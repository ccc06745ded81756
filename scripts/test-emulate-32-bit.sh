#!/usr/bin/env bash
# The set-up's emulation step (scripts/emulate-32-bit.sh) on this machine, whatever its kernel.
# With no qemu-i386 registered, as after a reboot: where the kernel runs 32-bit programs, a run
# changes nothing, and --force registers; where it does not, a run registers. Then 32-bit
# programs run under qemu with the processor model without AVX, a second run changes nothing,
# and after the entry is removed a run registers again. The machine's earlier registration is
# restored after. While qemu-i386 is registered, every i386 program on the machine runs under
# it: where that is forced, it lasts seconds. As root, skipped (77) otherwise.
#   scripts/test-emulate-32-bit.sh
set -euo pipefail
cd "$(dirname "$0")/.."
skip() {
  echo "emulation test: skipped, $*"
  exit 77
}
fail() {
  echo "emulation test: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || skip "it registers programs with the kernel, as root"
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
interpreter=/usr/local/lib/bridge-panel/qemu-i386
backports=/etc/apt/sources.list.d/bridge-panel-backports.sources

# What a run may change: the mount, the registration, the interpreter, the source, the package.
state() {
  [ ! -e "$binfmt/register" ] || echo "binfmt_misc mounted"
  cat "$entry" 2>/dev/null || true
  stat -c '%n %i %y' "$interpreter" "$backports" 2>/dev/null || true
  dpkg-query -W qemu-user 2>/dev/null || true
}
registered() {
  grep -qx enabled "$entry" 2>/dev/null && grep -qx "interpreter $interpreter" "$entry" &&
    grep -qx 'flags: F' "$entry"
}

earlier=$(cat "$entry" 2>/dev/null || true)
[ -z "$earlier" ] || grep -qx "interpreter $interpreter" <<<"$earlier" ||
  skip "another qemu-i386 is registered in $entry"
[ -e "$binfmt/register" ] && mounted=1 || mounted=0
[ "$mounted" -eq 1 ] || mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
  skip "binfmt_misc cannot be mounted on $binfmt here"
program=$(mktemp)
paused=
restore() {
  [ -z "$paused" ] || kill "$paused" 2>/dev/null || true
  rm -f "$program"
  if [ -n "$earlier" ]; then
    registered || scripts/emulate-32-bit.sh --force >/dev/null || true
  elif [ -e "$entry" ]; then
    echo -1 >"$entry"
  fi
  if [ "$mounted" -eq 0 ] && [ "$(ls "$binfmt")" = "register"$'\n'"status" ]; then umount "$binfmt"; fi
}
trap restore EXIT

[ ! -e "$entry" ] || echo -1 >"$entry"
if scripts/runs-32-bit.sh; then
  before=$(state)
  scripts/emulate-32-bit.sh
  [ "$(state)" = "$before" ] || fail "a run where the kernel runs 32-bit programs changed:"$'\n'"$(diff <(echo "$before") <(state))"
  force=--force
else
  force=
fi
scripts/emulate-32-bit.sh $force
registered || fail "no qemu-i386 registered: $(cat "$entry" 2>/dev/null)"

# A 32-bit program that waits (pause) shows what runs it. Without the kernel's P flag the
# interpreter is handed the program's path in place of its first argument.
printf '\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08\x34\0\0\0\0\0\0\0\0\0\0\0\x34\0\x20\0\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08\x5b\0\0\0\x5b\0\0\0\x05\0\0\0\0\x10\0\0\xb8\x1d\0\0\0\xcd\x80' >"$program"
chmod +x "$program"
"$program" &
paused=$!
for _ in $(seq 50); do
  command=$(tr '\0' ' ' <"/proc/$paused/cmdline")
  [ "$command" = "/usr/bin/qemu-i386 -cpu Nehalem-v1 $program " ] && break
  sleep 0.1
done
kill "$paused"
wait "$paused" 2>/dev/null || true
paused=
[ "$command" = "/usr/bin/qemu-i386 -cpu Nehalem-v1 $program " ] ||
  fail "a 32-bit program runs as \"$command\""

before=$(state)
scripts/emulate-32-bit.sh $force
[ "$(state)" = "$before" ] || fail "a second run changed:"$'\n'"$(diff <(echo "$before") <(state))"

echo -1 >"$entry"
scripts/emulate-32-bit.sh $force
registered || fail "after the entry was removed, a run did not register qemu-i386 again"
scripts/runs-32-bit.sh || fail "32-bit programs do not run under qemu-i386"
echo "emulation test: passed${force:+ (forced, the kernel runs 32-bit programs itself)}"
