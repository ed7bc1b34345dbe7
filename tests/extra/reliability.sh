#!/usr/bin/env bash
# The game against damaged and contested data folders, headless, as a player's machine would
# have them: a song that cannot be played fails the run with its notice and exit status 3; a
# damaged preference file is kept aside and the new profile is saved; a second copy of the game
# on a folder in use is refused; a read-only folder gives the saved profile and stays as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/test/bin/songroad
data=$(mktemp -d)
trap 'chmod -R u+w "$data" 2>/dev/null; rm -rf "$data"' EXIT
fail() { echo "reliability: $*" >&2; exit 1; }

# A damaged MP3 beside its chart (no server answers, so the downloader keeps the pair): the load
# fails, the session ends there, says why and exits with 3.
mkdir -p "$data/Songs"
head -c 20000 /dev/zero | tr '\0' 'Z' >"$data/Songs/jingle_bells.mp3"
cp assets/Songs/jingle_bells.bin "$data/Songs/"
set +e
out=$("$game" --headless --quiet --data-dir "$data")
rc=$?
set -e
last=$(tail -n 1 <<<"$out")
echo "$last"
case "$last" in
  *'"failure":"READ_ERROR"'*) ;;
  *) fail "a song that cannot be loaded did not name its failure: $last" ;;
esac
frames=$(sed -n 's/.*"frames":\([0-9]*\).*/\1/p' <<<"$last")
# The splash and start-up take their own frames first; a session that went on would run for
# the headless limit of an hour of game time.
[ "$frames" -lt 3000 ] || fail "the run went on for $frames frames after the failed load"
[ "$rc" -eq 3 ] || fail "a failed song load exited with $rc, not 3"
echo "failed load: ok"

# A damaged preference file: kept aside, and the new profile is saved for the next start.
rm -rf "${data:?}"/*
head -c 8192 /dev/zero | tr '\0' 'Z' >"$data/PlayerPrefs.sqlite"
# Past the splash and start-up, which bring the screen service that tells the player.
"$game" --headless --quiet --data-dir "$data" --frames 1500 >/dev/null
ls "$data"/PlayerPrefs.sqlite.damaged-* >/dev/null 2>&1 || fail "the damaged preference file was not kept aside"
[ "$(head -c 8192 "$data"/PlayerPrefs.sqlite.damaged-* | tr -d 'Z' | wc -c)" -eq 0 ] || fail "the kept file changed"
grep -q 'was damaged; it is kept as' "$data/debug.log" || fail "the log does not say the store was replaced"
grep -q 'Notice.*A new profile has been started' "$data/debug.log" || fail "the player is not told"
: >"$data/debug.log"
"$game" --headless --quiet --data-dir "$data" --frames 1500 >/dev/null
grep -q 'Normal Load Player Data' "$data/debug.log" || fail "the new profile was not there on the next start"
echo "damaged store: ok"

# A second copy on a folder in use (the lock held here, as the first copy holds it).
set +e
out=$(flock "$data/.lock" "$game" --headless --quiet --data-dir "$data" --frames 1500 2>&1)
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "a second copy started on a data folder in use"
grep -q 'is in use by another copy' <<<"$out" || fail "no clear message for a folder in use: $out"
"$game" --headless --quiet --data-dir "$data" --frames 1500 >/dev/null || fail "the folder stayed locked"
echo "folder in use: ok"

# A read-only data folder: the saved profile is read and nothing is written. Root writes anywhere,
# so as root the game runs as an ordinary user.
rm -rf "${data:?}"/*
chmod 755 "$data"
"$game" --headless --quiet --data-dir "$data" --frames 1500 >/dev/null
chmod -R a-w "$data"
chmod -R a+rX "$data"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp)
before=$(ls -l --time-style=full-iso "$data")
out=$("${as_user[@]}" "$game" --headless --verbose --data-dir "$data" --frames 1500 2>&1 >/dev/null || true)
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
