"""Note names, chord symbols and the bar notation our tunes are written in.

A melody is written bar by bar, bars split by "|", each note a token NAME:BEATS, e.g. "F#4:1.5",
"Bb3:.5" or "R:1" for a rest; BEATS count quarter notes. Chords are written one token per bar,
two or more joined by "," to split a bar evenly ("C,G7"); "-" repeats the chord before.
"""

from fractions import Fraction

_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Intervals above the root of each chord quality we use.
CHORD_QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "dim": (0, 3, 6),
    "aug": (0, 4, 8),
    "sus4": (0, 5, 7),
}


def pitch_class(name):
    """"F#" -> 6; accepts one or more "#" or "b" after the letter."""
    pc = _STEPS[name[0].upper()]
    for ch in name[1:]:
        pc += 1 if ch == "#" else -1 if ch == "b" else 0
    return pc % 12


def note_number(text):
    """"C4" -> 60 (middle C), "F#5" -> 78, "Bb3" -> 58."""
    letter_end = 1
    while letter_end < len(text) and text[letter_end] in "#b":
        letter_end += 1
    name, octave = text[:letter_end], int(text[letter_end:])
    step = _STEPS[name[0].upper()]
    alter = sum(1 if ch == "#" else -1 for ch in name[1:])
    return 12 * (octave + 1) + step + alter


class Chord:
    """A chord symbol as root pitch class and intervals, so that it transposes by numbers."""

    def __init__(self, root, quality):
        if quality not in CHORD_QUALITIES:
            raise ValueError(f"unknown chord quality {quality!r}")
        self.root = root % 12
        self.quality = quality

    @classmethod
    def parse(cls, symbol):
        letter_end = 1
        while letter_end < len(symbol) and symbol[letter_end] in "#b":
            letter_end += 1
        return cls(pitch_class(symbol[:letter_end]), symbol[letter_end:])

    def transposed(self, semitones):
        return Chord(self.root + semitones, self.quality)

    @property
    def intervals(self):
        return CHORD_QUALITIES[self.quality]

    def tones(self, low, count=None):
        """Chord tones in close position, the root at or above `low`."""
        root = low + (self.root - low) % 12
        notes = [root + i for i in self.intervals]
        return notes if count is None else notes[:count]

    def fifth(self):
        return (self.root + self.intervals[2]) % 12


class Note:
    """One written melody note (or rest, with key None): start and length in beats."""

    __slots__ = ("start", "length", "key")

    def __init__(self, start, length, key):
        self.start, self.length, self.key = start, length, key


def parse_melody(text, beats_per_bar, where=""):
    """Parse bar notation into Note values; every bar must fill exactly `beats_per_bar` beats."""
    notes = []
    bars = [b.strip() for b in text.split("|")]
    bars = [b for b in bars if b]
    at = Fraction(0)
    for index, bar in enumerate(bars):
        filled = Fraction(0)
        for token in bar.split():
            name, _, beats = token.partition(":")
            length = Fraction(beats)
            key = None if name.upper() == "R" else note_number(name)
            notes.append(Note(at + filled, length, key))
            filled += length
        if filled != beats_per_bar:
            raise ValueError(f"{where} bar {index + 1} holds {float(filled)} beats, not {beats_per_bar}: {bar}")
        at += filled
    return notes, len(bars)


def parse_chords(text, bars, beats_per_bar, where=""):
    """One token per bar; returns (start beat, length in beats, Chord) spans."""
    tokens = text.split()
    if len(tokens) != bars:
        raise ValueError(f"{where} has {len(tokens)} chord bars for {bars} melody bars")
    spans = []
    previous = None
    for index, token in enumerate(tokens):
        parts = token.split(",")
        share = Fraction(beats_per_bar, len(parts))
        for k, symbol in enumerate(parts):
            chord = previous if symbol == "-" else Chord.parse(symbol)
            if chord is None:
                raise ValueError(f"{where} starts with '-'")
            spans.append((index * beats_per_bar + k * share, share, chord))
            previous = chord
    return spans
