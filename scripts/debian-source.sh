#!/usr/bin/env bash
# Prints an APT source (deb822) of the given type, component main, on the archive that this
# machine's own sources use for its Debian release: the same address and the same keyring; its
# suite the release's own, or another of the release's by its suffix. The project names no
# archive; it takes the machine's.
#   scripts/debian-source.sh deb-src             # e.g. Suites: bookworm
#   scripts/debian-source.sh deb backports       # e.g. Suites: bookworm-backports
set -euo pipefail
case $# in 1 | 2) ;; *) echo "usage: $0 TYPE [SUFFIX]" >&2; exit 2 ;; esac
# shellcheck disable=SC1091 # the machine's own
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
suite=$release${2:+-$2}
shopt -s nullglob
found=$(
  {
    # One-line entries: deb [options] address suite components
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      awk -v release="$release" '
        /^[ \t]*deb[ \t]/ {
          line = $0; options = ""
          sub(/^[ \t]*deb[ \t]+/, "", line)
          if (line ~ /^\[/) {
            options = substr(line, 2, index(line, "]") - 2)
            line = substr(line, index(line, "]") + 1)
            sub(/^[ \t]+/, "", line)
          }
          split(line, word, /[ \t]+/)
          if (word[2] != release) next
          print "URIs: " word[1]
          n = split(options, option, /[ \t]+/)
          for (i = 1; i <= n; i++)
            if (option[i] ~ /^signed-by=/) print "Signed-By: " substr(option[i], 11)
          exit
        }' "$file"
    done
    # deb822 stanzas: the address and the keyring (a path or a key written in place, over
    # several lines) of an enabled "deb" stanza of the release.
    for file in /etc/apt/sources.list.d/*.sources; do
      awk -v release="$release" -v RS= -F '\n' '
        {
          types = suites = uris = keyring = ""; enabled = 1; field = ""
          for (i = 1; i <= NF; i++) {
            line = $i
            if (line ~ /^#/) continue
            if (line ~ /^[ \t]/) { if (field == "signed-by") keyring = keyring "\n" line; continue }
            field = tolower(substr(line, 1, index(line, ":") - 1))
            value = substr(line, index(line, ":") + 1); sub(/^[ \t]+/, "", value)
            if (field == "types") types = " " value " "
            else if (field == "suites") suites = " " value " "
            else if (field == "uris") uris = value
            else if (field == "signed-by") keyring = value
            else if (field == "enabled") enabled = tolower(value) != "no"
          }
          if (enabled && types ~ / deb / && suites ~ (" " release " ")) {
            print "URIs: " uris
            if (keyring != "") print "Signed-By: " keyring
            exit
          }
        }' "$file"
    done
  } | awk '/^URIs: / { n++ } n == 1'
)
[ -n "$found" ] || { echo "no Debian source for $release in /etc/apt/sources.list*" >&2; exit 1; }
printf 'Types: %s\n%s\nSuites: %s\nComponents: main\n' "$1" "$(grep '^URIs: ' <<<"$found")" "$suite"
sed -n '/^Signed-By: /,$p' <<<"$found"
