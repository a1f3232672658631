#!/usr/bin/env bash
# Makes photos of printed listing pages, for the page's tests of reading a
# photo: a file, book.bin, and pages of the listing of it or of a copy with
# bytes changed (planted differences), rendered by ImageMagick in monospace
# fonts at 150 and 300 dpi with a header and a page number, then degraded as
# phone photos are: tilted, keystoned, unevenly lit, blurred, noisy, JPEG.
# manifest.json says, for each photo, the lines it shows and the places
# (line, value) where its listing differs from book.bin's.
# usage: tools/make-test-photos.sh NATIVE-VANTREL OUTPUT-DIR
# Needs Debian's imagemagick, fonts-dejavu-core, fonts-liberation and
# fonts-freefont-ttf (tools/deps.sh all).
set -euo pipefail
native=$(realpath "$1")
out=$2
mkdir -p "$out"
cd "$out"
# Debian's own, not another convert earlier on the PATH.
convert=/usr/bin/convert
[[ -x $convert ]] || { echo "make-test-photos: $convert is missing: apt-get install imagemagick" >&2; exit 1; }

# The same bytes every time, so that a failure can be made again.
python3 - <<'EOF'
import random
random.seed(20261213)
book = bytearray(random.getrandbits(8) for _ in range(600 * 128 + 40))
open('book.bin', 'wb').write(book)
# One byte changed in each of three groups of lines 110, 133 and 157.
for offset in (109 * 128 + 3 * 8 + 2, 132 * 128 + 11 * 8 + 7, 156 * 128 + 0 * 8 + 0):
    book[offset] ^= 0x24
open('planted.bin', 'wb').write(book)
EOF
"$native" 0 book.bin >book.lst
"$native" 0 planted.bin >planted.lst

# page NAME LISTING FIRST LAST NUMBER: the printed page's text.
page() {
    {
        printf 'BOOK.BIN %52s\n\n' "Page $5"
        sed -n "$3,$4p" "$2"
        printf '\n%36s\n' "- $5 -"
    } >"$1.txt"
}
page a planted.lst 101 160 3
page b book.lst 201 232 5

# render TEXT-FILE FONT DPI OUT: the page as printed, a margin around the
# text, drawn on a canvas of its size (label: refuses pages this long, and
# Debian's policy lets no @file be read).
render() {
    local px=$(($3 * 10 / 72)) lines
    lines=$(wc -l <"$1")
    "$convert" -size "$((px * 66 * 62 / 100 + $3 * 2 / 3))x$(((lines + 2) * px * 6 / 5 + $3 * 2 / 3))" xc:white \
        -density "$3" -units PixelsPerInch -font "$2" -pointsize 10 -fill black -gravity northwest \
        -annotate "+$(($3 / 3))+$(($3 / 3))" "$(cat "$1")" -colorspace Gray "$4"
}

# degrade IN OUT WAYS...: each way a phone photo spoils a page (the noise
# seeded, so that every run makes the same photos).
degrade() {
    local in=$1 output=$2 size w h
    shift 2
    local args=()
    size=$("$convert" "$in" -format '%w %h' info:)
    read -r w h <<<"$size"
    for way in "$@"; do
        case $way in
        rotated) args+=(-background white -rotate 3) ;;
        tilted) args+=(-background white -rotate -2) ;;
        keystone) args+=(-virtual-pixel white -distort Perspective
                         "0,0 $((w * 4 / 100)),0  $w,0 $((w * 96 / 100)),0  0,$h 0,$h  $w,$h $w,$h") ;;
        light) args+=(\( +clone -sparse-color Barycentric "0,0 gray(100%) $w,$h gray(55%)" \)
                      -compose Multiply -composite) ;;
        blur) args+=(-blur 0x1.1) ;;
        noise) args+=(-seed 7 -attenuate 0.6 +noise Gaussian) ;;
        jpeg) args+=(-quality 60) ;;
        esac
    done
    "$convert" "$in" "${args[@]}" "$output"
}

dejavu=DejaVu-Sans-Mono
courier=FreeMono
liberation=Liberation-Mono
photos=()
# photo NAME PAGE FONT DPI WAYS...
photo() {
    local name=$1 which=$2 font=$3 dpi=$4
    shift 4
    render "$which.txt" "$font" "$dpi" "$name.png"
    local ext=png
    [[ " $* " == *" jpeg "* ]] && ext=jpg
    if (($# > 0)); then
        degrade "$name.png" "$name.$ext" "$@"
        [[ $ext == png ]] || rm "$name.png"
    fi
    photos+=("$name.$ext $which $font $dpi $*")
}
photo a-dejavu-300-clean a "$dejavu" 300
photo a-dejavu-300-phone a "$dejavu" 300 tilted keystone light blur noise jpeg
photo a-courier-300-phone a "$courier" 300 rotated keystone light noise jpeg
photo a-dejavu-150-phone a "$dejavu" 150 tilted light noise jpeg
photo a-liberation-150-clean a "$liberation" 150
photo b-dejavu-300-rotated b "$dejavu" 300 rotated
photo b-dejavu-300-keystone b "$dejavu" 300 keystone
photo b-dejavu-300-light b "$dejavu" 300 light
photo b-dejavu-300-blur b "$dejavu" 300 blur
photo b-dejavu-300-noise b "$dejavu" 300 noise
photo b-dejavu-300-jpeg b "$dejavu" 300 jpeg
photo b-courier-150-clean b "$courier" 150

# The places where each page's listing differs from book.bin's.
python3 - "${photos[@]}" <<'EOF'
import json, sys
listings = {name: open(f'{name}.lst').read().split('\n') for name in ('book', 'planted')}
pages = {'a': ('planted', 101, 160), 'b': ('book', 201, 232)}
manifest = []
for entry in sys.argv[1:]:
    photo, which, font, dpi, *ways = entry.split()
    source, first, last = pages[which]
    planted = [[line, place + 1]
               for line in range(first, last + 1)
               for place, (a, b) in enumerate(zip(listings['book'][line - 1].split(), listings[source][line - 1].split()))
               if a != b]
    manifest.append({'photo': photo, 'font': font, 'dpi': int(dpi), 'ways': ways, 'first': first, 'last': last,
                     'planted': planted})
json.dump({'listed': 'book.bin', 'photos': manifest}, open('manifest.json', 'w'), indent=1)
EOF
echo "make-test-photos: ${#photos[@]} photos in $out"
