#!/usr/bin/env bash
# Prints the strings of a binary that hold one of the paths given as a whole
# path: at the start of a path, and ending where a component ends. So a
# checkout at /src is found in "/src/cli/open_input.cpp" or "-I/src=." but
# not in wasi-libc's own "./libc-top-half/musl/src/stdio/fwrite.c".
# Exits with 1 when any is found.
# usage: tools/build-paths.sh BINARY PATH...
set -u
binary=$1
shift
patterns=()
# Letters of a path's own components, which a whole path neither follows
# nor goes on with; \Q...\E takes the path as it is.
for path in "$@"; do
    patterns+=(-e "(?<![\\w.~+@%/-])\\Q$path\\E(?![\\w.~+@%-])")
done
strings -a "$binary" | grep -P "${patterns[@]}" && exit 1
exit 0
