#!/usr/bin/env bash
# Every relative link in README.md and doc/*.md leads to a file that exists,
# and, where it names a heading (file.md#heading, or #heading alone), to a
# heading of that file, by the anchor GitHub makes of it. Links with a
# scheme (https:, mailto:) are not followed. The check is first tried on
# files with a broken link, a broken anchor and a link cut by a line end,
# each of which it must reject.
# usage: doc_links.sh TOP-OF-SOURCE
set -u

# anchors FILE: the anchors of the file's headings, one a line: lower case,
# punctuation dropped, spaces as hyphens; a repeated one gets -1, -2, ...
anchors() {
    awk '
        /^```/ { fenced = !fenced; next }
        fenced || !/^#+ / { next }
        {
            text = tolower($0)
            sub(/^#+ +/, "", text)
            gsub(/[^a-z0-9 _-]/, "", text)
            gsub(/ /, "-", text)
            anchor = seen[text]++ ? text "-" (seen[text] - 1) : text
            print anchor
        }' "$1"
}

# check FILE...: names each broken link; fails when there is one.
check() {
    local file target path fragment broken=0
    for file in "$@"; do
        # The link targets outside code blocks and code spans, one a line;
        # a link whose target a line end cuts is given as "(cut)".
        while IFS= read -r target; do
            if [[ $target == "(cut)" ]]; then
                echo "$file: a link's target runs past its line"
                broken=1
                continue
            fi
            [[ $target =~ ^[a-z]+: ]] && continue
            path=${target%%#*}
            fragment=
            [[ $target == *#* ]] && fragment=${target#*#}
            if [[ -z $path ]]; then
                path=$file
            else
                path=$(dirname "$file")/$path
            fi
            if [[ ! -e $path ]]; then
                echo "$file: $target: no such file"
                broken=1
            elif [[ -n $fragment ]] && ! anchors "$path" | grep -qxF -- "$fragment"; then
                echo "$file: $target: no such heading in $path"
                broken=1
            fi
        done < <(awk '
            /^```/ { fenced = !fenced; next }
            fenced { next }
            {
                line = $0
                gsub(/`[^`]*`/, "", line)
                while (match(line, /\]\([^)]*\)?/)) {
                    link = substr(line, RSTART + 2, RLENGTH - 2)
                    if (substr(link, length(link)) == ")")
                        print substr(link, 1, length(link) - 1)
                    else
                        print "(cut)"
                    line = substr(line, RSTART + RLENGTH)
                }
            }' "$file")
    done
    return $broken
}

# The check must fail on each of these.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/doc"
printf '# Top\n\n## A heading, with words\n\nText.\n' >"$scratch/doc/good.md"
failures=0
while IFS='|' read -r name text; do
    printf '# Test\n\n%s\n' "$text" >"$scratch/doc/$name.md"
    if check "$scratch/doc/$name.md" >/dev/null; then
        echo "FAIL: a $name link was not caught: $text"
        failures=$((failures + 1))
    fi
done <<'BROKEN'
missing_file|See [the guide](guide.md).
missing_anchor|See [it](good.md#a-heading-with-word).
missing_own_anchor|See [below](#nowhere).
cut|See [the guide](good.md
BROKEN
# And pass these.
cat >"$scratch/doc/fine.md" <<'FINE'
# Test

## Here

See [it](good.md#a-heading-with-words), [top](good.md), [the
heading](#here), [web](https://example.org/x.md) and `[code](nowhere.md)`.

```
[in a block](nowhere.md)
```
FINE
check "$scratch/doc/fine.md" || { echo "FAIL: good links taken for broken ones"; failures=$((failures + 1)); }
((failures == 0)) || exit 1

top=${1:?usage: doc_links.sh TOP-OF-SOURCE}
check "$top/README.md" "$top"/doc/*.md
