#!/usr/bin/env bash
# The game runs headless with a fresh data folder and its last line says what it reached. While
# there is no start-up scene the game opens on the first song in "2.Game" (the autoplay driver
# steers); "0.Init" asked for by name is the placeholder.
set -euo pipefail
cd "$(dirname "$0")/../.."
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
last=$(build/test/bin/songroad --headless --quiet --data-dir "$data" --seconds 2 | tail -n 1)
echo "$last"
case "$last" in
  '{"scene":"2.Game","song":"jingle_bells.mp3","won":'*'"headless":true'*) ;;
  *) echo "headless run did not open the first song in 2.Game: $last" >&2; exit 1 ;;
esac
[ -s "$data/debug.log" ] || { echo "no debug log in the data folder" >&2; exit 1; }
rm -rf "$data"/*
last=$(build/test/bin/songroad --headless --quiet --data-dir "$data" --scene 0.Init --frames 5 | tail -n 1)
case "$last" in
  '{"scene":"0.Init"'*'"headless":true'*) ;;
  *) echo "headless run did not reach 0.Init: $last" >&2; exit 1 ;;
esac
echo "headless run: ok"

# --help prints the usage with every option and exits 0.
help=$(build/test/bin/songroad --help)
for option in --headless --data-dir --assets-dir --frames --seconds --scene --play-first-song --autoplay --verbose --quiet --help; do
  case "$help" in
    *"$option"*) ;;
    *) echo "--help does not list $option" >&2; exit 1 ;;
  esac
done
echo "help: ok"

# Standard error shows warnings and errors only, unless --verbose; the log file keeps every line.
rm -rf "$data"/*
build/test/bin/songroad --headless --data-dir "$data" --frames 30 >/dev/null 2>"$data/stderr.txt"
if grep -v -e '^\[warning\]' -e '^\[error\]' "$data/stderr.txt" | grep -q .; then
  echo "standard error holds more than warnings and errors:" >&2
  head -5 "$data/stderr.txt" >&2
  exit 1
fi
grep -q "LoadAllValue" "$data/debug.log" || { echo "the log file lost the developer lines" >&2; exit 1; }
if grep -q "Unreadable saved value" "$data/debug.log"; then
  echo "a first start reports an unreadable saved value" >&2
  exit 1
fi
rm -rf "$data"/*
build/test/bin/songroad --headless --verbose --data-dir "$data" --frames 30 >/dev/null 2>"$data/stderr.txt"
grep -q "LoadAllValue" "$data/stderr.txt" || { echo "--verbose does not show the developer lines" >&2; exit 1; }
echo "log levels: ok"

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
