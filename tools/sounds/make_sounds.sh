#!/usr/bin/env bash
# Makes the game's sound effects with sox's synthesiser: assets/Sounds/<clip name>.wav,
# 44.1 kHz, 16-bit PCM, mono. The clip names are the ones the effects player asks for.
# Usage: tools/sounds/make_sounds.sh    (needs sox; installs it with apt-get when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/assets/Sounds"
mkdir -p "$out"

if ! command -v sox >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends sox
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 44100 -c 1 -b 16 -e signed-integer)

# tone SHAPE FREQ DURATION DELAY [sox effects...] -> prints the path of a new layer
tone() {
  local shape=$1 freq=$2 dur=$3 delay=$4
  shift 4
  local f
  f=$(mktemp -p "$tmp" layerXXXXXX.wav)
  sox -R -n "${fmt[@]}" "$f" synth "$dur" "$shape" "$freq" "$@" pad "$delay" 0
  echo "$f"
}

# mix NAME GAIN_DB LAYER... : sums the layers, normalises, trims the silent tail
mix() {
  local name=$1 gain=$2
  shift 2
  if [ $# -gt 1 ]; then
    sox -R -m "$@" "${fmt[@]}" "$tmp/mix.wav"
  else
    cp "$1" "$tmp/mix.wav"
  fi
  sox -R "$tmp/mix.wav" "${fmt[@]}" "$out/$name.wav" gain -n "$gain" reverse silence 1 0.002 -60d reverse
  echo "$out/$name.wav: $(soxi -D "$out/$name.wav") s"
}

# Notes used below (Hz).
C5=523.25 E5=659.26 G5=783.99 C6=1046.50 E6=1318.51 G6=1567.98 B5=987.77 D7=2349.32 G4=392.00

# "loading": a soft rising chime over four notes.
mix loading -4 \
  "$(tone pluck $C5 0.6 0.00 fade t 0 0.6 0.5)" \
  "$(tone pluck $E5 0.6 0.11 fade t 0 0.6 0.5)" \
  "$(tone pluck $G5 0.6 0.22 fade t 0 0.6 0.5)" \
  "$(tone pluck $C6 0.8 0.33 fade t 0 0.8 0.7)" \
  "$(tone sine $C6 0.8 0.33 fade q 0.01 0.8 0.7 vol 0.3)"

# "Bonus_Win": a short brass-like fanfare ending on a held chord.
mix Bonus_Win -3 \
  "$(tone square $G4 0.12 0.00 fade q 0.005 0.12 0.04 vol 0.4)" \
  "$(tone square $C5 0.12 0.12 fade q 0.005 0.12 0.04 vol 0.4)" \
  "$(tone square $E5 0.12 0.24 fade q 0.005 0.12 0.04 vol 0.4)" \
  "$(tone square $G5 0.90 0.36 fade q 0.01 0.90 0.6 vol 0.35)" \
  "$(tone triangle $C6 0.90 0.36 fade q 0.01 0.90 0.6 vol 0.5)" \
  "$(tone triangle $E6 0.90 0.36 fade q 0.01 0.90 0.6 vol 0.3)"

# "buy_sound": a two-step coin.
mix buy_sound -3 \
  "$(tone square $B5 0.08 0.00 fade q 0.002 0.08 0.01 vol 0.5)" \
  "$(tone square $E6 0.40 0.08 fade t 0.002 0.40 0.35 vol 0.5)" \
  "$(tone sine $E6 0.40 0.08 fade t 0.002 0.40 0.35)"

# "click": a short, dry tick.
mix click -6 \
  "$(tone sine 1800 0.035 0 fade t 0.001 0.035 0.03)" \
  "$(tone whitenoise 0 0.012 0 vol 0.4 highpass 3000 fade t 0 0.012 0.011)"

# "die-explosion": a noise burst over a falling thump.
mix die-explosion -2 \
  "$(tone brownnoise 0 1.1 0 fade t 0.005 1.1 1.05 lowpass 900)" \
  "$(tone whitenoise 0 0.25 0 fade t 0 0.25 0.24 lowpass 3000 vol 0.5)" \
  "$(tone sine 140:35 0.6 0 fade t 0.003 0.6 0.55)"

# "mystery_open_2": a rising sweep with sparkles.
mix mystery_open_2 -3 \
  "$(tone sine 500:2000 0.45 0 fade q 0.01 0.45 0.1 tremolo 18 60 vol 0.6)" \
  "$(tone pluck $C6 0.5 0.30 fade t 0 0.5 0.45)" \
  "$(tone pluck $E6 0.5 0.40 fade t 0 0.5 0.45)" \
  "$(tone pluck $G6 0.6 0.50 fade t 0 0.6 0.55)"

# "popup_open": a quick upward swoosh.
mix popup_open -6 \
  "$(tone sine 380:950 0.18 0 fade q 0.01 0.18 0.08)" \
  "$(tone pinknoise 0 0.16 0 fade q 0.02 0.16 0.12 bandpass 2500 1.5q vol 0.3)"

# "star": a bright bell ding.
mix star -3 \
  "$(tone sine $G6 0.7 0 fade t 0.002 0.7 0.68)" \
  "$(tone sine $D7 0.5 0 fade t 0.002 0.5 0.48 vol 0.5)" \
  "$(tone sine 4700 0.2 0 fade t 0.001 0.2 0.19 vol 0.2)"

# "MissionCompleted": a cheerful jingle that rises and rings out.
mix MissionCompleted -3 \
  "$(tone triangle $C5 0.14 0.00 fade q 0.005 0.14 0.05)" \
  "$(tone triangle $E5 0.14 0.15 fade q 0.005 0.14 0.05)" \
  "$(tone triangle $G5 0.14 0.30 fade q 0.005 0.14 0.05)" \
  "$(tone triangle $C6 1.10 0.45 fade t 0.005 1.10 1.0)" \
  "$(tone pluck $E6 1.10 0.45 fade t 0 1.10 1.0 vol 0.6)" \
  "$(tone pluck $G6 1.00 0.55 fade t 0 1.00 0.9 vol 0.4)"
