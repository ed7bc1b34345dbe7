#!/usr/bin/env bash
# The game against damaged and contested data folders, headless, as a player's machine would
# have them: a song that cannot be played fails the run with its notice and exit status 3; a
# damaged preference file is kept aside and the new profile is saved; a second copy of the game
# on a folder in use is refused.
set -euo pipefail
cd "$(dirname "$0")/../.."
game=build/test/bin/songroad
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "reliability: $*" >&2; exit 1; }

# A damaged MP3: the load fails at once, the run ends there and says why.
mkdir -p "$data/Songs"
head -c 20000 /dev/zero | tr '\0' 'Z' >"$data/Songs/jingle_bells.mp3"
last=$("$game" --headless --quiet --data-dir "$data" | tail -n 1 || true)
echo "$last"
case "$last" in
  *'"failure":"READ_ERROR"'*) ;;
  *) fail "a song that cannot be loaded did not name its failure: $last" ;;
esac
frames=$(sed -n 's/.*"frames":\([0-9]*\).*/\1/p' <<<"$last")
[ "$frames" -lt 600 ] || fail "the run went on for $frames frames after the failed load"
head -c 20000 /dev/zero | tr '\0' 'Z' >"$data/Songs/jingle_bells.mp3"
set +e
"$game" --headless --quiet --data-dir "$data" >/dev/null 2>&1
rc=$?
set -e
[ "$rc" -eq 3 ] || fail "a failed song load exited with $rc, not 3"
echo "failed load: ok"

# A damaged preference file: kept aside, and the new profile is saved for the next start.
rm -rf "${data:?}"/*
head -c 8192 /dev/zero | tr '\0' 'Z' >"$data/PlayerPrefs.sqlite"
"$game" --headless --quiet --data-dir "$data" --frames 5 >/dev/null
ls "$data"/PlayerPrefs.sqlite.damaged-* >/dev/null 2>&1 || fail "the damaged preference file was not kept aside"
[ "$(head -c 8192 "$data"/PlayerPrefs.sqlite.damaged-* | tr -d 'Z' | wc -c)" -eq 0 ] || fail "the kept file changed"
grep -q 'was damaged; it is kept as' "$data/debug.log" || fail "the log does not say the store was replaced"
grep -q 'Notice.*A new profile has been started' "$data/debug.log" || fail "the player is not told"
: >"$data/debug.log"
"$game" --headless --quiet --data-dir "$data" --frames 5 >/dev/null
grep -q 'Normal Load Player Data' "$data/debug.log" || fail "the new profile was not there on the next start"
echo "damaged store: ok"

# A second copy on a folder in use (the lock held here, as the first copy holds it).
set +e
out=$(flock "$data/.lock" "$game" --headless --quiet --data-dir "$data" --frames 5 2>&1)
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "a second copy started on a data folder in use"
grep -q 'is in use by another copy' <<<"$out" || fail "no clear message for a folder in use: $out"
"$game" --headless --quiet --data-dir "$data" --frames 5 >/dev/null || fail "the folder stayed locked"
echo "folder in use: ok"
