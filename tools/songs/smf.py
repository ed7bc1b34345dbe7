"""A small Standard MIDI File writer (format 1), enough for our arrangements.

Events are kept with absolute ticks and written sorted; at one tick every note-off goes before any
note-on, so a note repeated on the same key is not cut by its own predecessor's release.
"""

import struct

NOTE_OFF, NOTE_ON, CONTROL, PROGRAM = 0x80, 0x90, 0xB0, 0xC0


def _vlq(value):
    """Variable-length quantity of a delta time."""
    if value < 0:
        raise ValueError("negative delta time")
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


class Track:
    """One MTrk chunk: a name and a list of (tick, order, bytes) events."""

    def __init__(self, name=""):
        self.events = []
        self._serial = 0
        if name:
            self.meta(0, 0x03, name.encode("ascii"))

    def _add(self, tick, order, data):
        self.events.append((int(tick), order, self._serial, bytes(data)))
        self._serial += 1

    def meta(self, tick, kind, payload):
        self._add(tick, 0, bytes([0xFF, kind]) + _vlq(len(payload)) + payload)

    def tempo(self, tick, bpm):
        us = round(60_000_000 / bpm)
        self.meta(tick, 0x51, us.to_bytes(3, "big"))

    def time_signature(self, tick, numerator, denominator_pow2=2):
        self.meta(tick, 0x58, bytes([numerator, denominator_pow2, 24, 8]))

    def marker(self, tick, text):
        self.meta(tick, 0x06, text.encode("ascii"))

    def program(self, tick, channel, program):
        self._add(tick, 1, bytes([PROGRAM | channel, program & 0x7F]))

    def control(self, tick, channel, controller, value):
        self._add(tick, 1, bytes([CONTROL | channel, controller & 0x7F, value & 0x7F]))

    def note(self, tick, length, channel, key, velocity):
        if length <= 0:
            raise ValueError("note without length")
        if not 0 <= key <= 127:
            raise ValueError(f"key {key} out of range")
        velocity = max(1, min(127, int(velocity)))
        self._add(tick, 3, bytes([NOTE_ON | channel, key, velocity]))
        self._add(tick + length, 2, bytes([NOTE_OFF | channel, key, 64]))

    def end_tick(self):
        return max((e[0] for e in self.events), default=0)

    def chunk(self, end_tick=None):
        end = self.end_tick() if end_tick is None else max(end_tick, self.end_tick())
        body = bytearray()
        last = 0
        for tick, _order, _serial, data in sorted(self.events):
            body += _vlq(tick - last) + data
            last = tick
        body += _vlq(end - last) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


class MidiFile:
    """A format-1 file: track 0 is the conductor (tempo, metre, markers), the rest hold notes."""

    def __init__(self, division=480):
        self.division = division
        self.tracks = []

    def add_track(self, name=""):
        track = Track(name)
        self.tracks.append(track)
        return track

    def to_bytes(self, end_tick=None):
        header = b"MThd" + struct.pack(">IHHH", 6, 1, len(self.tracks), self.division)
        return header + b"".join(t.chunk(end_tick) for t in self.tracks)

    def save(self, path, end_tick=None):
        with open(path, "wb") as f:
            f.write(self.to_bytes(end_tick))
