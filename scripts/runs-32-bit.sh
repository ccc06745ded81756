#!/usr/bin/env bash
# Whether this machine's kernel runs 32-bit x86 programs (its 32-bit emulation may be built
# out or switched off, as in some virtual machines): starts the smallest such program, made
# here byte by byte, which only exits with status 0. Answers with its own status.
set -euo pipefail
program=$(mktemp)
trap 'rm -f "$program"' EXIT
# An ELF32 header, one loadable segment, then: mov eax, 1; xor ebx, ebx; int 0x80 (exit 0).
printf '\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08\x34\0\0\0\0\0\0\0\0\0\0\0\x34\0\x20\0\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08\x5d\0\0\0\x5d\0\0\0\x05\0\0\0\0\x10\0\0\xb8\x01\0\0\0\x31\xdb\xcd\x80' >"$program"
chmod +x "$program"
"$program" 2>/dev/null
