#!/usr/bin/env bash
# Prints the strings of a binary that hold one of the paths given as a whole
# path: at the start of a path, and ending where a component ends. So a
# checkout at /src is found in "/src/cli/open_input.cpp" or "-I/src=." but
# not in wasi-libc's own "./libc-top-half/musl/src/stdio/fwrite.c".
# Exits with 1 when any is found, 2 when the binary cannot be read.
# usage: tools/build-paths.sh BINARY PATH...
set -u
binary=$1
shift
text=$(strings -a "$binary") || { echo "build-paths: cannot read $binary"; exit 2; }
# One pattern, as grep -P takes no more: the paths as they are (\Q...\E),
# neither after nor followed by a letter of a path's own components.
quoted=()
for path in "$@"; do quoted+=("\\Q$path\\E"); done
pattern="(?<![\\w.~+@%/-])(?:$(IFS='|' && echo "${quoted[*]}"))(?![\\w.~+@%-])"
grep -P -- "$pattern" <<<"$text"
case $? in
0) exit 1 ;;
1) exit 0 ;;
*) echo "build-paths: grep failed"; exit 2 ;;
esac
