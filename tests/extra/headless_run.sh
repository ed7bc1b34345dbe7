#!/usr/bin/env bash
# The game runs headless with a fresh data folder and its last line says what it reached: it opens
# on the splash scene; "0.Init" asked for by name is start-up. (The whole main road, two songs and
# a download from the local mirror, is the end-to-end test MainRoad.)
set -euo pipefail
cd "$(dirname "$0")/../.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
last=$(build/test/bin/songroad --headless --quiet --data-dir "$data" --seconds 2 | tail -n 1)
echo "$last"
case "$last" in
  '{"scene":"Splash",'*'"scenes":["Splash"]'*'"headless":true'*) ;;
  *) echo "headless run did not open on the splash scene: $last" >&2; exit 1 ;;
esac
[ -s "$data/debug.log" ] || { echo "no debug log in the data folder" >&2; exit 1; }
rm -rf "$data"/*
last=$(build/test/bin/songroad --headless --quiet --data-dir "$data" --scene 0.Init --frames 5 | tail -n 1)
case "$last" in
  '{"scene":"0.Init"'*'"headless":true'*) ;;
  *) echo "headless run did not reach 0.Init: $last" >&2; exit 1 ;;
esac
echo "headless run: ok"

# The windowed loop on the offscreen video driver: a real GLES 3 context, empty frames. The GL
# driver's own allocations are not ours to free, so leak checking is off for this one run.
rm -rf "$data"/*
last=$(SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/test/bin/songroad --quiet --data-dir "$data" --frames 20 | tail -n 1)
echo "$last"
case "$last" in
  *'"headless":false'*) ;;
  *) echo "windowed run did not open its window: $last" >&2; exit 1 ;;
esac
echo "windowed run: ok"
