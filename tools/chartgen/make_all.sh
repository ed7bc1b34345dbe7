#!/usr/bin/env bash
# Makes every chart again from the beat maps of tools/songs and the built-in set:
#   assets/Songs/<name>.bin   the packaged first song's chart, beside its MP3
#   mirror/Song/<name>.bin    the mirrored songs' charts, beside theirs
#   assets/bin/data_<n>.bin   the 40 built-in charts (n = 1 ... 40)
# and writes the layout of each chart (notes per layer, break times) to tools/chartgen/charts.txt.
# The output is the same on every run. Builds chartgen in build/release (as ./play does) first.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${CHARTGEN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONGROAD_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target chartgen
gen="$build/bin/chartgen"

summary=tools/chartgen/charts.txt
: > "$summary.new"
for beats in tools/songs/beats/*.json; do
  name=$(basename "$beats" .json)
  if [ -e "assets/Songs/$name.mp3" ]; then
    out="assets/Songs/$name.bin"
  elif [ -e "mirror/Song/$name.mp3" ]; then
    out="mirror/Song/$name.bin"
  else
    echo "make_all: no MP3 for $beats in assets/Songs or mirror/Song" >&2
    exit 1
  fi
  "$gen" song "$beats" "$out" | sed "s|^|$(dirname "$out")/|" >> "$summary.new"
done
mkdir -p assets/bin
"$gen" builtin assets/bin | sed 's|^|assets/bin/|' >> "$summary.new"
mv "$summary.new" "$summary"
echo "make_all: $(wc -l < "$summary") charts; layout in $summary"
