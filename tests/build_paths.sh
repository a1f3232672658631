#!/usr/bin/env bash
# tools/build-paths.sh finds a build's path in a binary as a whole path
# only, not among the letters of another path.
# usage: build_paths.sh
set -u
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
# expected|build paths, split at ;|a string of the binary
while IFS='|' read -r expected paths text; do
    IFS=';' read -ra path <<<"$paths"
    printf '\n%s\n' "$text" >"$tmp/binary"
    bash "$(dirname "$0")/../tools/build-paths.sh" "$tmp/binary" "${path[@]}" >/dev/null
    case $? in 0) got=clean ;; 1) got=found ;; *) got=error ;; esac
    [[ $got == "$expected" ]] || { echo "FAIL: $paths in '$text': $got"; failures=$((failures + 1)); }
done <<'CASES'
clean|/src|./libc-top-half/musl/src/stdio/fwrite.c
clean|/src|/usr/src/googletest/src/gtest.cc
clean|/src|/srcs/file.c
clean|/src|/src-old/file.c
found|/src|/src/cli/open_input.cpp
found|/src|/src
found|/src|-fdebug-prefix-map=/src=.
found|/home/a b+c/vantrel|at "/home/a b+c/vantrel/build/x.o"
found|/src;/tmp/packages|/tmp/packages/vantrel.deb
clean|/src;/tmp/packages|./libc-top-half/musl/src/stdio/fwrite.c
CASES
((failures == 0))
