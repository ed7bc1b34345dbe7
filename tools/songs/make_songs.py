#!/usr/bin/env python3
"""Makes our songs: MIDI arrangement -> fluidsynth (FluidR3 GM) -> sox (mono, peak -1 dB) -> lame MP3.

Writes, from the repository root:
  assets/Songs/<first>.mp3          the song packaged with the game
  mirror/Song/<name>.mp3            the songs the download mirror serves
  tools/songs/midi/<name>.mid       the arrangement that was rendered
  tools/songs/beats/<name>.json     the beat map (tempo, beats, melody onsets, rests) for the chart maker
  tools/songs/songs.json            the list of songs with title, origin, length and tempo

Usage: tools/songs/make_songs.py [--only NAME ...] [--midi-only] [--jobs N]
The content-only Debian packages (deps/content-packages.txt) are installed with apt-get when missing.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import arrange  # noqa: E402
import tunes  # noqa: E402

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
SAMPLE_RATE = 44100
BITRATE = 96
TARGET_RMS_DB = -16.0


def ensure_packages():
    listing = os.path.join(ROOT, "deps", "content-packages.txt")
    with open(listing) as f:
        wanted = [line.strip() for line in f if line.strip() and not line.lstrip().startswith("#")]
    missing = []
    for name in wanted:
        status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name], capture_output=True, text=True)
        if "install ok installed" not in status.stdout:
            missing.append(name)
    if not missing:
        return
    print("Installing:", " ".join(missing), flush=True)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] + missing, check=True, env=env)


def target_path(spec):
    if spec.get("first"):
        return os.path.join(ROOT, "assets", "Songs", spec["file"] + ".mp3")
    return os.path.join(ROOT, "mirror", "Song", spec["file"] + ".mp3")


def run(cmd):
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed:\n{result.stdout}\n{result.stderr}")


def rms_db(path):
    result = subprocess.run(["sox", "-R", path, "-n", "stats"], capture_output=True, text=True)
    for line in result.stderr.splitlines():
        if line.startswith("RMS lev dB"):
            return float(line.split()[3])
    raise RuntimeError(f"no level for {path}")


def make_song(spec, midi_only=False):
    song = arrange.Arrangement(spec)
    midi, end_tick = song.midi()
    midi_path = os.path.join(HERE, "midi", spec["file"] + ".mid")
    midi.save(midi_path, end_tick)
    length = song.end_seconds
    if not midi_only:
        with tempfile.TemporaryDirectory() as tmp:
            raw = os.path.join(tmp, "raw.wav")
            mono = os.path.join(tmp, "mono.wav")
            run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(SAMPLE_RATE), "-O", "s16", "-T", "wav",
                 "-F", raw, SOUNDFONT, midi_path])
            # The render ends with the MIDI file's end; trim or pad to the planned length so the
            # beat map's "length" is the audio's length to the sample.
            samples = round(length * SAMPLE_RATE)
            run(["sox", "-R", raw, "-c", "1", mono, "gain", "-n", "-1", "trim", "0", f"{samples}s"])
            with wave.open(mono) as w:
                got = w.getnframes()
            if got < samples:
                padded = os.path.join(tmp, "padded.wav")
                run(["sox", "-R", mono, padded, "pad", "0", f"{samples - got}s"])
                shutil.move(padded, mono)
            # Even out loudness between songs: raise quiet ones towards TARGET_RMS_DB, the limiter
            # keeping the peaks below full scale.
            boost = min(TARGET_RMS_DB - rms_db(mono), 12.0)
            if boost > 0.5:
                leveled = os.path.join(tmp, "leveled.wav")
                run(["sox", "-R", mono, leveled, "gain", "-l", f"{boost:.2f}"])
                shutil.move(leveled, mono)
            with wave.open(mono) as w:
                length = w.getnframes() / w.getframerate()
            out = target_path(spec)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            run(["lame", "--quiet", "-m", "m", "--cbr", "-b", str(BITRATE), "-q", "2", "--noreplaygain",
                 "--tt", spec["title"], "--ta", "Songroad", "--tc", spec["origin"], mono, out])
    beats = song.beat_map(length)
    with open(os.path.join(HERE, "beats", spec["file"] + ".json"), "w") as f:
        json.dump(beats, f, separators=(",", ":"))
        f.write("\n")
    return {
        "file": spec["file"] + ".mp3",
        "path": os.path.relpath(target_path(spec), ROOT),
        "title": spec["title"],
        "origin": spec["origin"],
        "length": round(length, 2),
        "tempo": spec["tempo"],
        "beats_per_bar": spec["meter"],
        "melody_onsets": len(beats["melody"]),
        "first": bool(spec.get("first")),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", help="song file names (without .mp3) to make")
    parser.add_argument("--midi-only", action="store_true", help="write MIDI and beat maps, render nothing")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()

    if not args.midi_only:
        ensure_packages()
    for folder in ("midi", "beats"):
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    chosen = [t for t in tunes.TUNES if not args.only or t["file"] in args.only]
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        made = list(pool.map(lambda spec: make_song(spec, args.midi_only), chosen))
    for row in made:
        print(f"{row['path']:45} {row['length']:7.2f} s  {row['tempo']:3} bpm  {row['melody_onsets']:4} onsets  {row['title']}")
    if not args.only and not args.midi_only:
        with open(os.path.join(HERE, "songs.json"), "w") as f:
            json.dump({"songs": made}, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
