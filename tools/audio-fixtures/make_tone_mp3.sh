#!/usr/bin/env bash
# Makes the small tone MP3s the audio tests decode (tests/fixtures/tone_*.mp3).
# A pure sine of known frequency and length, encoded by lame, so a test can check that
# decoding gives back that frequency and that length. Run again after changing a tone.
# Usage: tools/audio-fixtures/make_tone_mp3.sh [output-dir]
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/../.." && pwd)/tests/fixtures"}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# name rate channels seconds frequency
while read -r name rate channels seconds freq; do
  sox -n -r "$rate" -c "$channels" -b 16 "$tmp/$name.wav" synth "$seconds" sine "$freq" gain -6
  lame --quiet --noreplaygain -b 128 --resample "$((rate / 1000)).$(( (rate % 1000) / 100 ))" \
       "$tmp/$name.wav" "$out/$name.mp3"
done <<'TONES'
tone_440hz_1s_44k_mono 44100 1 1.0 440
tone_1000hz_halfs_48k_stereo 48000 2 0.5 1000
TONES
ls -l "$out"/tone_*.mp3
