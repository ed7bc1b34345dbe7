#!/usr/bin/env bash
# The game against damaged and contested data folders, headless, as a player's machine would
# have them: a song that cannot be played (its download or its load failed, or none selected)
# fails the run with its notice and exit status 3; a
# damaged preference file is kept aside and the new profile is saved; a second copy of the game
# on a folder in use is refused; a read-only folder gives the saved profile and stays as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/test/bin/songroad
data=$(mktemp -d)
trap 'chmod -R u+w "$data" 2>/dev/null; rm -rf "$data"' EXIT
fail() { echo "reliability: $*" >&2; exit 1; }

# A song that cannot be played ends the session at once, naming the failure (the notice shown)
# and the song, with exit status 3. No server answers (a closed port on 127.0.0.1).
session() { # expected-failure expected-song most-frames args...
  local want=$1 song=$2 most=$3
  shift 3
  set +e
  out=$("$game" --headless --quiet --server http://127.0.0.1:9/ --data-dir "$data" "$@")
  rc=$?
  set -e
  last=$(tail -n 1 <<<"$out")
  echo "$last"
  case "$last" in
    *'"song":"'"$song"'","failure":"'"$want"'"'*) ;;
    *) fail "$* did not end with failure $want for \"$song\": $last" ;;
  esac
  [ "$rc" -eq 3 ] || fail "$* exited with $rc, not 3"
  # A session that went on would run for the headless limit of an hour of game time.
  frames=$(sed -n 's/.*"frames":\([0-9]*\).*/\1/p' <<<"$last")
  [ "$frames" -lt "$most" ] || fail "$* went on for $frames frames after its failure"
}

# A damaged MP3 beside its chart (the downloader keeps the pair): the load fails. The splash and
# start-up take their own frames first.
mkdir -p "$data/Songs"
head -c 20000 /dev/zero | tr '\0' 'Z' >"$data/Songs/jingle_bells.mp3"
cp assets/Songs/jingle_bells.bin "$data/Songs/"
session READ_ERROR jingle_bells.mp3 3000
echo "failed load: ok"

# (a) The second song's download, (b) the second song's damaged files after a first one that was
# played, (c) the game scene opened with no song.
rm -rf "${data:?}"/*
session DOWNLOAD_ERROR ode_to_joy.mp3 30000
grep -q '"songs":\[{[^]]*"song":"jingle_bells.mp3","stars":[1-3],"won":true' <<<"$out" || fail "the first song was not played before the failed download"
echo "failed download: ok"
# Every other song of the catalogue on disk with damaged music: with no online table they are kept.
rm -rf "${data:?}"/*
mkdir -p "$data/Songs"
for song in $(tail -n +2 assets/songconfig.csv | cut -d, -f2 | sed 's/\.mp3$//'); do
  [ "$song" = jingle_bells ] && continue
  head -c 20000 /dev/zero | tr '\0' 'Z' >"$data/Songs/$song.mp3"
  cp assets/Songs/jingle_bells.bin "$data/Songs/$song.bin"
done
session READ_ERROR ode_to_joy.mp3 30000
echo "failed second load: ok"
rm -rf "${data:?}"/*
session READ_ERROR "" 10 --scene 2.Game
echo "game scene with no song: ok"

# The sessions below only start the game on a folder: no server answers (a closed port on
# 127.0.0.1), so a song chosen at home fails its download, which ends such a session with 3.
start() {
  local rc=0
  "$game" --headless --server http://127.0.0.1:9/ "$@" || rc=$?
  [ "$rc" -eq 0 ] || [ "$rc" -eq 3 ]
}

# A damaged preference file: kept aside, and the new profile is saved for the next start.
rm -rf "${data:?}"/*
head -c 8192 /dev/zero | tr '\0' 'Z' >"$data/PlayerPrefs.sqlite"
# Past the splash and start-up, which bring the screen service that tells the player.
start --quiet --data-dir "$data" --frames 1500 >/dev/null
ls "$data"/PlayerPrefs.sqlite.damaged-* >/dev/null 2>&1 || fail "the damaged preference file was not kept aside"
[ "$(head -c 8192 "$data"/PlayerPrefs.sqlite.damaged-* | tr -d 'Z' | wc -c)" -eq 0 ] || fail "the kept file changed"
grep -q 'was damaged; it is kept as' "$data/debug.log" || fail "the log does not say the store was replaced"
grep -q 'Notice.*A new profile has been started' "$data/debug.log" || fail "the player is not told"
: >"$data/debug.log"
start --quiet --data-dir "$data" --frames 1500 >/dev/null
grep -q 'Normal Load Player Data' "$data/debug.log" || fail "the new profile was not there on the next start"
echo "damaged store: ok"

# A second copy on a folder in use (the lock held here, as the first copy holds it).
set +e
out=$(flock "$data/.lock" "$game" --headless --quiet --server http://127.0.0.1:9/ --data-dir "$data" --frames 1500 2>&1)
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "a second copy started on a data folder in use (exit status $rc)"
grep -q 'is in use by another copy' <<<"$out" || fail "no clear message for a folder in use: $out"
start --quiet --data-dir "$data" --frames 1500 >/dev/null || fail "the folder stayed locked"
echo "folder in use: ok"

# A read-only data folder: the saved profile is read and nothing is written. Root writes anywhere,
# so as root the game runs as an ordinary user.
rm -rf "${data:?}"/*
chmod 755 "$data"
start --quiet --data-dir "$data" --frames 1500 >/dev/null
chmod -R a-w "$data"
chmod -R a+rX "$data"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp)
before=$(ls -l --time-style=full-iso "$data")
out=$("${as_user[@]}" "$game" --headless --verbose --server http://127.0.0.1:9/ --data-dir "$data" --frames 1500 2>&1 >/dev/null || true)
after=$(ls -l --time-style=full-iso "$data")
chmod -R u+w "$data"
grep -q 'cannot be written; its values are used and nothing is saved' <<<"$out" || fail "no line about the read-only store"
grep -q 'Normal Load Player Data' <<<"$out" || fail "the saved profile was not read from a read-only folder"
grep -q 'Notice shown: Your progress cannot be saved' <<<"$out" || fail "the player is not told that nothing is saved"
[ "$before" = "$after" ] || fail "the read-only folder changed"
echo "read-only folder: ok"

# A store file whose table has another layout: set aside as a damaged one, and the player is told.
rm -rf "${data:?}"/*
python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute("CREATE TABLE prefs (name TEXT, data BLOB)"); c.commit()' \
  "$data/PlayerPrefs.sqlite"
"$game" --headless --quiet --data-dir "$data" --frames 1500 >/dev/null
ls "$data"/PlayerPrefs.sqlite.damaged-* >/dev/null 2>&1 || fail "the store of another layout was not kept aside"
grep -q 'Notice.*A new profile has been started' "$data/debug.log" || fail "the player is not told of the other layout"
echo "store of another layout: ok"
