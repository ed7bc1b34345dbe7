#!/usr/bin/env bash
# Builds the chart fuzzer (clang, libFuzzer with ASan and UBSan) into build/fuzz and runs it for about
# 30 seconds on a seed corpus made by our chart tool. Exits non-zero when the fuzzer finds a crash,
# a hang, an over-large allocation or a broken invariant. FUZZ_SECONDS changes the run time.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/fuzz
seconds=${FUZZ_SECONDS:-30}
mkdir -p "$out/generated" "$out/seeds" "$out/corpus" "$out/artifacts"

# The chart tool of the test build makes the seeds; build it if ./test has not.
if [ ! -x build/test/bin/chart ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONGROAD_SANITIZE=ON >/dev/null
  cmake --build build/test --target chart >/dev/null
fi
# Use the test build's content key, so that enciphered seeds open in the fuzzer too.
cp build/test/generated/ContentKey.h "$out/generated/ContentKey.h"

sources=(
  fuzz/fuzz_chart.cpp
  src/platform/engine/Debug.cpp
  src/platform/crypto/*.cpp
  src/platform/midi/*.cpp
  src/run/CryptoHelper.cpp
  src/run/GlobalKey.cpp
  src/run/ContentNoteGenerator.cpp
  src/run/NoteGeneration.cpp
)
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -Isrc -I"$out/generated" "${sources[@]}" -lcrypto -o "$out/fuzz_chart"

# Seeds: sample charts of a few shapes, each as a deciphered chart (mode 0), one to encipher and
# load (mode 1), and the enciphered file itself (mode 2).
chart=build/test/bin/chart
rm -f "$out/seeds"/*
n=0
for shape in "12 2 1" "60 3 2" "150 5 3" "400 2 4"; do
  set -- $shape
  "$chart" sample "$out/seed.mid" "$1" "$2" "$3"
  "$chart" encode "$out/seed.mid" "$out/seed.bin"
  n=$((n + 1))
  { printf '\0'; cat "$out/seed.mid"; } >"$out/seeds/plain_$n"
  { printf '\1'; cat "$out/seed.mid"; } >"$out/seeds/load_$n"
  { printf '\2'; cat "$out/seed.bin"; } >"$out/seeds/file_$n"
done
rm -f "$out/seed.mid" "$out/seed.bin"

log="$out/fuzz.log"
if ! "$out/fuzz_chart" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
     -max_len=16384 -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
     "$out/corpus" "$out/seeds" >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "fuzz: the chart fuzzer failed; the input is in $out/artifacts/" >&2
  exit 1
fi
grep -E '^Done|stat::number_of_executed_units' "$log" | head -n 2
echo "fuzz: chart fuzzer ran ${seconds}s with no crash"
