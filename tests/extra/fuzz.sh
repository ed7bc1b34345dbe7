#!/usr/bin/env bash
# Builds the fuzz targets under fuzz/ (clang, libFuzzer, AddressSanitizer and UBSan; the whole
# game library instrumented) into build/fuzz and runs each for FUZZ_SECONDS (10 by default) on a
# seed corpus: the charts of our chart tool, the packaged tables, sounds, templates and scenes,
# the test MP3s, and server answers of several shapes.
# Exits non-zero when a fuzzer finds a crash, a hang, an over-large allocation or a broken
# property; the input is then in build/fuzz/artifacts/<target>/. FUZZ_TARGETS picks targets
# (default: all). A longer run: FUZZ_SECONDS=600 tests/extra/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/fuzz
seconds=${FUZZ_SECONDS:-10}
targets=${FUZZ_TARGETS:-"chart road tables wav prefab songpath mp3 web prefs config"}

CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DSONGROAD_FUZZ=ON -DSONGROAD_BUILD_TESTS=OFF \
  -DSONGROAD_BUILD_BENCH=OFF >/dev/null
build_targets=()
for t in $targets; do build_targets+=(--target "fuzz_$t"); done
cmake --build "$out" -j "${FUZZ_JOBS:-$(deps/jobs)}" "${build_targets[@]}" >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log"
  exit 1
}

# The chart tool of the test build makes the chart seeds; build it if ./test has not.
if [ ! -x build/test/bin/chart ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONGROAD_SANITIZE=ON >/dev/null
  cmake --build build/test -j "$(deps/jobs)" --target chart >/dev/null
fi
chart=build/test/bin/chart

seed_dir() { rm -rf "$out/seeds/$1"; mkdir -p "$out/seeds/$1" "$out/corpus/$1" "$out/artifacts/$1"; echo "$out/seeds/$1"; }

make_seeds() {
  local s n=0 target=$1
  case "$target" in
  chart | road)
    # Sample charts of a few shapes. chart: each as a deciphered chart (mode 0), one to encipher
    # and load (mode 1), and the enciphered file itself (mode 2). road: the music's length in
    # hundredths of a second (two bytes, 240 s and 30 s) and the deciphered chart.
    s=$(seed_dir "$target")
    for shape in "12 2 1" "60 3 2" "150 5 3" "400 2 4"; do
      set -- $shape
      "$chart" sample "$out/seed.mid" "$1" "$2" "$3"
      n=$((n + 1))
      if [ "$target" = road ]; then
        { printf '\xc0\x5d'; cat "$out/seed.mid"; } >"$s/long_$n"
        { printf '\xb8\x0b'; cat "$out/seed.mid"; } >"$s/short_$n"
      else
        "$chart" encode "$out/seed.mid" "$out/seed.bin"
        { printf '\0'; cat "$out/seed.mid"; } >"$s/plain_$n"
        { printf '\1'; cat "$out/seed.mid"; } >"$s/load_$n"
        { printf '\2'; cat "$out/seed.bin"; } >"$s/file_$n"
      fi
    done
    if [ "$target" = road ]; then
      # The packaged charts have the break notes that make three roads: with music long enough
      # (655.35 s) they are built, with 1 s of music refused.
      for f in assets/Songs/*.bin assets/bin/data_1.bin assets/bin/data_2.bin assets/bin/data_3.bin; do
        "$chart" decode "$f" "$out/seed.mid"
        n=$((n + 1))
        { printf '\xff\xff'; cat "$out/seed.mid"; } >"$s/packaged_$n"
        { printf '\x64\x00'; cat "$out/seed.mid"; } >"$s/short_music_$n"
      done
    fi
    rm -f "$out/seed.mid" "$out/seed.bin"
    ;;
  tables)
    s=$(seed_dir tables)
    for f in songconfig shopconfig achievementconfig; do
      for kind in 0 1 2; do { printf "\\x0$kind"; cat "assets/$f.csv"; } >"$s/${f}_$kind"; done
    done
    { printf '\3'; head -c 6000 assets/Localization.csv; } >"$s/localization"
    ;;
  wav)
    s=$(seed_dir wav)
    for f in assets/Sounds/*.wav; do [ "$(stat -c %s "$f")" -le 65536 ] && cp "$f" "$s/"; done
    ;;
  prefab)
    s=$(seed_dir prefab)
    find assets/Prefabs assets/Scenes -name '*.json' -size -64k -exec cp {} "$s/" \;
    ;;
  mp3)
    s=$(seed_dir mp3)
    for f in tests/fixtures/*.mp3; do
      cp "$f" "$s/"
      head -c $(($(stat -c %s "$f") / 2)) "$f" >"$s/half_$(basename "$f")"
    done
    ;;
  web)
    # A mode byte (bit 0: music, bit 1: a small body cap), then the server's whole answer.
    s=$(seed_dir web)
    local mp3=tests/fixtures/tone_1000hz_halfs_48k_stereo.mp3 chart=assets/bin/data_1.bin
    { printf '\1HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' "$(stat -c %s "$mp3")"; cat "$mp3"; } >"$s/music"
    { printf '\0HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n' "$(stat -c %s "$chart")"; cat "$chart"; } >"$s/chart"
    { printf '\0HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n'; head -c 16 "$chart"; printf '\r\n0\r\n\r\n'; } >"$s/chunked"
    { printf '\1HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n'; head -c 4000 "$mp3"; } >"$s/nolength"
    { printf '\2HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n'; head -c 6000 "$mp3"; } >"$s/cut"
    printf '\0HTTP/1.1 302 Found\r\nLocation: /Song/a.bin\r\nContent-Length: 0\r\n\r\n' >"$s/redirect_loop"
    printf '\0HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n' >"$s/redirect_file"
    printf '\0HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found' >"$s/404"
    printf '\1HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\nabc' >"$s/huge_length"
    printf '\1HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 24\r\n\r\n<html>maintenance</html>' >"$s/html"
    ;;
  prefs)
    # A store file made by the game (mode 0) and a profile's saved values, one line per key (mode 1).
    s=$(seed_dir prefs)
    python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"); c.execute("INSERT INTO prefs VALUES (?,?,?)", ("PlayerGold", 0, 150)); c.commit()' \
      "$out/seed.sqlite"
    { printf '\0'; cat "$out/seed.sqlite"; } >"$s/store"
    rm -f "$out/seed.sqlite"
    { printf '\1'; printf '%s\n' 0 1798299000 1798243200 'a.mp3,0,2,False,1,1|b.mp3,1,2,True,3,3' \
        'jingle_bells.mp3|fur_elise.mp3' 'The Blue Danube,blue_danube.mp3,0' '4|7|1' 1 3 3 \
        'jingle_bells.mp3,0,0,-1|fur_elise.mp3,87.5,2,4321' 0 0 0 fur_elise.mp3 /sdcard 150 5 15 -1 0 1 1 0 1; } >"$s/values"
    ;;
  config)
    # User properties (0), overrides (1: a key byte, then the value), the online songs' JSON (2)
    # and the translation table (3).
    s=$(seed_dir config)
    printf '\0{"gold":150,"diamond":5,"videoads_show":2}' >"$s/properties"
    printf '\1\x1e[{"EarnType":"GOLD","Earn":150}]\n\x0d#3\n\x05http://127.0.0.1/\n' >"$s/overrides"
    { printf '\2'; cat assets/SongConfig.json; } >"$s/songs"
    { printf '\3'; head -c 6000 assets/Localization.csv; } >"$s/localization"
    ;;
  songpath)
    s=$(seed_dir songpath)
    printf 'jingle_bells.mp3' >"$s/plain"
    printf 'F\xc3\xbcr Elise.mp3' >"$s/utf8"
    printf '../x.mp3' >"$s/parent"
    ;;
  esac
}

status=0
for t in $targets; do
  make_seeds "$t"
  log="$out/fuzz_$t.log"
  if ! "$out/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
       -max_len=65536 -artifact_prefix="$out/artifacts/$t/" -print_final_stats=1 \
       "$out/corpus/$t" "$out/seeds/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: fuzz_$t failed; the input is in $out/artifacts/$t/" >&2
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: fuzz_$t ran ${seconds}s, ${runs:-?} inputs, no failure"
done
exit "$status"
