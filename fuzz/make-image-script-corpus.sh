#!/usr/bin/env bash
# Writes the seed corpus of the image-script target (fuzz/corpus/image_script/seed-*).
# An input is a kind byte (0 rgb, 1 rgba, 2 gui8) and the script body after
# the size line, whose image words the target maps onto its fixture tree.
set -euo pipefail
out="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus}/image_script"
mkdir -p "$out"
rm -f "$out"/seed-*
seed() { printf '%b' "$2" > "$out/seed-$1"; }
seed states '\x00clear red\nassign on\nclear blue\nassign off\nassign on\nfinish\n'
seed tint '\x01clear green\nmapmask blue ramp.png\nsetalphafromgrey alpha.png\nassign image\nfinish\n'
seed copies '\x00copy ramp.png\nmap orange ramp.png\ncopya alpha.png\nassign image\nassign disabled_off\nfinish'
seed nested '\x01copy inner.sts\ncopya nested.sts\nassign on_mouse_over\nfinish\n'
seed self '\x02copy input.sts\nassign image\nfinish\n'
seed errors '\x00# a note\n\nclear nosuch\nfinish\n'
seed wrongsize '\x01copy small.png\nassign off_down\nfinish\n'
seed skins '\x00edit 1 2 3 4 red blue\nlbText 1 2 3 4 red\nlbExpand 5 a b c\nlbSelDot x.png\nfinish\n'
seed editline '\x00clear red\nassign image\nedit 1 2 3 4 red blue mono\nedit 5 6 7\nfinish\n'
seed nofinish '\x02clear glass\nmapmask red ramp.png\nassign sideways'
