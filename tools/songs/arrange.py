"""Turns a tune (melody and chords, written in tunes.py) into a full arrangement and its beat map.

The arrangement is a count-in, the tune's form played several times with rising variation (lead
instrument, doubling, octave, busier melody, fuller drums), and a held closing chord. One tempo holds
for the whole song, so beat b always sounds at b * 60 / tempo seconds: the beat map written beside
the music is exact, which is what the chart generator relies on.
"""

import math
from fractions import Fraction

import smf
import theory

DIVISION = 480
TAIL_SECONDS = 2.5
BREAK_SECONDS = 1.4
GAP_BEATS = Fraction(3, 2)

# MIDI channels.
LEAD, DOUBLE, COMP, BASS, CANON1, CANON2, PAD, DRUMS = 0, 1, 2, 3, 4, 5, 6, 9

# General MIDI percussion keys.
KICK, SIDESTICK, SNARE, HAT, OPEN_HAT, CRASH, RIDE, TAMBOURINE, SHAKER = 36, 37, 38, 42, 46, 49, 51, 54, 70
TOM_LOW, TOM_MID, TOM_HIGH, TOM_TOP = 45, 47, 48, 50


class Part:
    def __init__(self, name, notes, spans, bars):
        self.name, self.notes, self.spans, self.bars = name, notes, spans, bars


class Segment:
    """One part placed on the song's beat line."""

    def __init__(self, part, transpose, start, pass_index, label):
        self.part, self.transpose, self.start, self.pass_index, self.label = part, transpose, start, pass_index, label


def _parse_entry(entry):
    name, sign, amount = entry.partition("+")
    if not sign:
        name, sign, amount = entry.partition("-")
        return name, (-int(amount) if sign else 0)
    return name, int(amount)


def _beats_to_seconds(beats, tempo):
    return float(beats) * 60.0 / tempo


class Arrangement:
    def __init__(self, spec):
        self.spec = spec
        self.meter = spec["meter"]
        self.tempo = spec["tempo"]
        self.shift = spec.get("shift", 0)
        self.parts = {}
        for name, (melody, chords) in spec["parts"].items():
            where = f"{spec['file']}:{name}"
            notes, bars = theory.parse_melody(melody, self.meter, where)
            spans = theory.parse_chords(chords, bars, self.meter, where)
            self.parts[name] = Part(name, notes, spans, bars)
        self._lay_out()
        self._realise_melody()

    # ----- the song's timeline -----
    def _part_beats(self, name):
        return self.parts[name].bars * self.meter

    def _choose_passes(self):
        spec = self.spec
        form_beats = sum(self._part_beats(_parse_entry(e)[0]) for e in spec["form"])
        fixed_beats = (spec.get("intro_bars", 2) + 1) * self.meter
        fixed_beats += sum(self._part_beats(n) for n in spec.get("pickup", []) + spec.get("coda", []))
        pass_s = _beats_to_seconds(form_beats, self.tempo)
        fixed_s = _beats_to_seconds(fixed_beats, self.tempo) + TAIL_SECONDS
        passes = max(1, round((spec.get("target", 130) - fixed_s) / pass_s))
        while passes > 1 and fixed_s + passes * pass_s > 178:
            passes -= 1
        while fixed_s + passes * pass_s < 95:
            passes += 1
        return spec.get("passes", passes)

    def _lay_out(self):
        spec = self.spec
        self.passes = self._choose_passes()
        self.intro_beats = Fraction(spec.get("intro_bars", 2) * self.meter)
        at = self.intro_beats
        self.segments = []
        for name in spec.get("pickup", []):
            self.segments.append(Segment(self.parts[name], 0, at, 0, name))
            at += self._part_beats(name)
        final = spec.get("final", {})
        for p in range(self.passes):
            for i, entry in enumerate(spec["form"]):
                name, transpose = _parse_entry(entry)
                if p == self.passes - 1 and i == len(spec["form"]) - 1:
                    name = final.get(name, name)
                self.segments.append(Segment(self.parts[name], transpose, at, p, f"{entry} {p + 1}"))
                at += self._part_beats(name)
        for name in spec.get("coda", []):
            self.segments.append(Segment(self.parts[name], 0, at, self.passes - 1, name))
            at += self._part_beats(name)
        self.music_end = at                      # end of the last written bar
        self.breaks = []
        if spec.get("breaks", True):
            self._place_breaks()
        self.outro_end = self.music_end + self.meter   # one bar of held closing chord
        self.end_seconds = _beats_to_seconds(self.outro_end, self.tempo) + TAIL_SECONDS

    def _place_breaks(self):
        """Two breaths near a third and two thirds of the song: bars where the melody stops and the
        drums fill, long enough that a moment with no melody onset within BREAK_SECONDS / 2 exists.
        The road breaks there; a boundary after a part that ends on a short pickup note is avoided,
        since the pickup belongs to what follows it."""
        bar_s = _beats_to_seconds(self.meter, self.tempo)
        length = Fraction(max(1, math.ceil(BREAK_SECONDS / bar_s)) * self.meter)
        pickups = set(self.spec.get("pickup", []))
        span = self.music_end - self.intro_beats
        candidates = []
        for i in range(1, len(self.segments)):
            prev = self.segments[i - 1]
            if prev.part.name in pickups:
                continue
            last = [n for n in prev.part.notes if n.key is not None][-1]
            penalty = 0 if last.length >= 1 else span / 4
            candidates.append((i, self.segments[i].start, penalty))
        chosen = []
        for share in (Fraction(1, 3), Fraction(2, 3)):
            target = self.intro_beats + share * span
            options = [(abs(t - target) + penalty, i) for i, t, penalty in candidates if i not in chosen]
            if options:
                chosen.append(min(options)[1])
        shift = Fraction(0)
        for i, seg in enumerate(self.segments):
            if i in chosen:
                self.breaks.append((seg.start + shift, length))
                shift += length
            seg.start += shift
        self.music_end += shift

    def intensity(self, pass_index):
        """1 = light, 2 = full, 3 = biggest; the first pass is light, the last the biggest."""
        if pass_index == 0 and self.passes > 1:
            return 1
        if pass_index == self.passes - 1 or pass_index % 2 == 0:
            return 3
        return 2

    def variation(self, pass_index):
        cycle = self.spec.get("variations", ["plain", "double", "octave", "double"])
        if pass_index == self.passes - 1 and self.passes > 1:
            return self.spec.get("last_variation", "double")
        return cycle[pass_index % len(cycle)]

    def lead_program(self, pass_index):
        leads = self.spec["leads"]
        return leads[pass_index % len(leads)]

    # ----- melody -----
    def _realise_melody(self):
        """The lead line as it sounds: list of (start beat, length beats, key, segment)."""
        self.melody = []
        self.doubled = []
        for seg in self.segments:
            keys = [n.key for n in seg.part.notes if n.key is not None]
            top = max(keys) + seg.transpose + self.shift if keys else 0
            kind = self.variation(seg.pass_index)
            octave = 12 if kind == "octave" and top + 12 <= 98 else 0
            for n in seg.part.notes:
                if n.key is None:
                    continue
                key = n.key + seg.transpose + self.shift + octave
                start = seg.start + n.start
                if kind == "busy" and n.length >= 1 and n.length % Fraction(1, 2) == 0 and n.length <= 2:
                    steps = int(n.length * 2)
                    for k in range(steps):
                        self.melody.append((start + Fraction(k, 2), Fraction(1, 2), key, seg))
                else:
                    self.melody.append((start, n.length, key, seg))
            if kind in ("double", "octave") or (kind == "busy" and self.spec.get("busy_double")):
                for n in seg.part.notes:
                    if n.key is None:
                        continue
                    base = n.key + seg.transpose + self.shift
                    if kind == "octave" and octave:
                        key = base                      # the lead went up: the double keeps the written octave
                    else:
                        key = base + 12 if base + 12 <= 100 else base - 12
                    self.doubled.append((seg.start + n.start, n.length, key, seg))
        self.melody.sort(key=lambda m: (m[0], m[2]))

    # ----- chords as absolute spans -----
    def chord_spans(self):
        """(start, length, chord, segment, last bar of its part) over the whole song, with the count-in
        and the closing bar added."""
        out = []
        first = self.segments[0]
        first_chord = first.part.spans[0][2].transposed(first.transpose)
        for b in range(int(self.intro_beats) // self.meter):
            out.append((Fraction(b * self.meter), Fraction(self.meter), first_chord, None, False))
        last_chord = first_chord
        for seg in self.segments:
            last_bar_start = (seg.part.bars - 1) * self.meter
            for start, length, chord in seg.part.spans:
                c = chord.transposed(seg.transpose)
                out.append((seg.start + start, length, c, seg, start >= last_bar_start))
                last_chord = c
        self.final_chord = last_chord
        return out

    # ----- the MIDI file -----
    def midi(self):
        spec = self.spec
        song = smf.MidiFile(DIVISION)
        conductor = song.add_track(spec["title"].encode("ascii", "replace").decode())
        conductor.tempo(0, self.tempo)
        conductor.time_signature(0, self.meter)
        for seg in self.segments:
            conductor.marker(self.tick(seg.start), seg.label)
        for start, _length in self.breaks:
            conductor.marker(self.tick(start), "break")

        def tick(beats):
            return self.tick(beats)

        lead = song.add_track("Melody")
        lead.control(0, LEAD, 7, spec.get("lead_volume", 110))
        lead.control(0, LEAD, 91, 40)
        current = None
        for seg in self.segments:
            program = self.lead_program(seg.pass_index)
            if program != current:
                lead.program(tick(seg.start), LEAD, program)
                current = program
        lead_velocity = spec.get("lead_velocity", 100)
        for start, length, key, seg in self.melody:
            accent = 8 if (start % self.meter) == 0 else 0
            lead.note(tick(start), self._sounding(length), LEAD, key, lead_velocity + accent)

        double = song.add_track("Double")
        double.program(0, DOUBLE, spec.get("double_program", 9))
        double.control(0, DOUBLE, 7, 70)
        double.control(0, DOUBLE, 91, 50)
        for start, length, key, _seg in self.doubled:
            double.note(tick(start), self._sounding(length), DOUBLE, key, 72)

        for voice, (channel, delay, program) in enumerate(
                zip((CANON1, CANON2), spec.get("canon", []), spec.get("canon_programs", (71, 68)))):
            canon = song.add_track(f"Round {voice + 2}")
            canon.program(0, channel, program)
            canon.control(0, channel, 7, 90)
            for start, length, key, seg in self.melody:
                shifted = start + delay
                if seg.pass_index > voice and shifted < self.music_end:
                    canon.note(tick(shifted), self._sounding(length), channel, key - 12 * (voice % 2), 82)

        comp = song.add_track("Chords")
        comp.program(0, COMP, spec.get("comp_program", 0))
        comp.control(0, COMP, 7, spec.get("comp_volume", 80))
        comp.control(0, COMP, 91, 50)
        pad = song.add_track("Pad")
        pad.program(0, PAD, spec.get("pad_program", 49))
        pad.control(0, PAD, 7, 60)
        pad.control(0, PAD, 91, 70)
        bass = song.add_track("Bass")
        bass.program(0, BASS, spec.get("bass_program", 33))
        bass.control(0, BASS, 7, 100)
        spans = self.chord_spans()
        for start, length, chord, seg, _last in spans:
            level = 1 if seg is None else self.intensity(seg.pass_index)
            self._comp(comp, chord, start, length, level)
            self._bass(bass, chord, start, length, level)
            if level == 3 and spec.get("pad", True):
                for key in chord.tones(spec.get("pad_low", 60), 3):
                    pad.note(tick(start), tick(length) - 20, PAD, key, 50)
        # Breaks: the chord before the break held softly under the drum fill.
        for start, length in self.breaks:
            chord = max((s for s in spans if s[0] < start), key=lambda s: s[0])[2]
            for key in chord.tones(spec.get("comp_low", 52), 3):
                comp.note(tick(start), tick(length) - 20, COMP, key, 48)
            bass.note(tick(start), tick(length) - 20, BASS, self._bass_root(chord), 70)
        # Closing bar: the final chord held.
        outro = self.music_end
        for key in self.final_chord.tones(spec.get("comp_low", 52)) + [self.final_chord.tones(spec.get("comp_low", 52))[0] + 12]:
            comp.note(tick(outro), tick(self.meter), COMP, key, 70)
        for key in self.final_chord.tones(spec.get("pad_low", 60), 3):
            pad.note(tick(outro), tick(self.meter), PAD, key, 55)
        bass.note(tick(outro), tick(self.meter), BASS, self._bass_root(self.final_chord), 95)
        last_melody_key = self.melody[-1][2]
        lead.note(tick(outro), tick(self.meter), LEAD, self._nearest_chord_tone(last_melody_key), 90)

        drums = song.add_track("Drums")
        drums.control(0, DRUMS, 7, spec.get("drum_volume", 100))
        drums.control(0, DRUMS, 91, 30)
        self._drums(drums, spans)

        end_tick = round(self.end_seconds * self.tempo / 60.0 * DIVISION)
        return song, end_tick

    def tick(self, beats):
        value = beats * DIVISION
        if Fraction(value).denominator != 1:
            raise ValueError(f"beat {beats} does not fall on a tick")
        return int(value)

    def _sounding(self, length):
        """Notes are played slightly detached so repeated keys are heard as separate onsets."""
        return max(self.tick(length) - max(24, self.tick(length) // 10), 30)

    def _bass_root(self, chord):
        return 36 + (chord.root - 36) % 12

    def _nearest_chord_tone(self, key):
        pcs = {(self.final_chord.root + i) % 12 for i in self.final_chord.intervals}
        for d in (0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5):
            if (key + d) % 12 == self.final_chord.root:
                return key + d
        for d in (0, -1, 1, -2, 2):
            if (key + d) % 12 in pcs:
                return key + d
        return key

    def _beats_in(self, start, length, step):
        k = Fraction(0)
        while k < length:
            yield start + k
            k += step

    def _comp(self, track, chord, start, length, level):
        spec = self.spec
        style = spec.get("comp", "block")
        low = spec.get("comp_low", 52)
        tones = chord.tones(low, 4 if len(chord.intervals) == 4 else 3)
        gain = {1: 0.8, 2: 1.0, 3: 1.1}[level]
        tick = self.tick
        if style == "pad" or (level == 1 and style in ("block", "offbeat")):
            for key in tones:
                track.note(tick(start), tick(length) - 20, COMP, key, 55 * gain)
            return
        if style == "arp":
            root = tones[0] - 12
            pattern = [root, root + chord.intervals[2], tones[0], tones[1], tones[2], tones[1]]
            for i, at in enumerate(self._beats_in(start, length, Fraction(1, 2))):
                track.note(tick(at), tick(Fraction(1, 2)) - 10, COMP, pattern[i % len(pattern)], 58 * gain)
            return
        for at in self._beats_in(start, length, Fraction(1)):
            pos = at % self.meter
            if style == "waltz" and pos == 0 and self.meter == 3:
                continue
            if style == "offbeat":
                at = at + Fraction(1, 2)
                dur = Fraction(1, 4)
            else:
                dur = Fraction(1, 2)
            velocity = (64 if pos == 0 else 56) * gain
            for key in tones:
                track.note(tick(at), tick(dur), COMP, key, velocity)

    def _bass(self, track, chord, start, length, level):
        style = self.spec.get("bass", "root")
        root = self._bass_root(chord)
        fifth = root + chord.intervals[2]
        if fifth > 50:
            fifth -= 12
        tick = self.tick
        if level == 1 and style != "octave":
            track.note(tick(start), tick(length) - 20, BASS, root, 80)
            return
        if style == "octave":
            for i, at in enumerate(self._beats_in(start, length, Fraction(1, 2))):
                track.note(tick(at), tick(Fraction(1, 2)) - 30, BASS, root + 12 * (i % 2), 88 if i % 2 == 0 else 76)
            return
        if style == "walk":
            line = [root, root + chord.intervals[1], fifth + 12 if fifth < root else fifth, root + 12]
            for i, at in enumerate(self._beats_in(start, length, Fraction(1))):
                track.note(tick(at), tick(Fraction(1)) - 40, BASS, line[i % 4], 90 if i == 0 else 80)
            return
        for at in self._beats_in(start, length, Fraction(1)):
            pos = at % self.meter
            if pos == 0:
                track.note(tick(at), tick(Fraction(1)) - 40, BASS, root, 95)
            elif (self.meter == 4 and pos == 2) or (self.meter == 2 and pos == 1):
                track.note(tick(at), tick(Fraction(1)) - 40, BASS, fifth, 85)
            elif self.meter == 3 and level == 3 and pos == 2:
                track.note(tick(at), tick(Fraction(1, 2)), BASS, fifth, 70)

    def _groove(self, level, bar_in_part, part_bars, last_part_of_pass):
        """Drum hits of one bar as (beat within bar, key, velocity)."""
        m = self.meter
        style = self.spec.get("groove", "rock")
        hits = []
        eighths = [Fraction(k, 2) for k in range(2 * m)]
        if style == "rock":
            if level == 1:
                hits += [(Fraction(b), HAT, 50) for b in range(m)] + [(Fraction(0), KICK, 70)]
            else:
                hits += [(e, HAT, 62 if e.denominator == 1 else 48) for e in eighths]
                hits += [(Fraction(b), KICK, 92) for b in range(0, m, 2)]
                hits += [(Fraction(b), SNARE, 82) for b in range(1, m, 2)]
                if level == 3:
                    hits += [(Fraction(5, 2), KICK, 80), (Fraction(m) - Fraction(1, 2), OPEN_HAT, 55)]
        elif style == "march":
            hits += [(e, HAT, 50 if e.denominator == 1 else 40) for e in eighths]
            hits += [(Fraction(0), KICK, 90 if level > 1 else 70)]
            if level > 1:
                hits += [(Fraction(b), SNARE, 80) for b in range(1, m, 2)]
            if level == 3:
                hits += [(Fraction(7, 4), SNARE, 55), (Fraction(3, 2), KICK, 70)]
        elif style == "galop":
            hits += [(Fraction(b), KICK, 90 if level > 1 else 72) for b in range(m)]
            hits += [(Fraction(b) + Fraction(1, 2), SNARE if level > 1 else HAT, 72) for b in range(m)]
            if level == 3:
                hits += [(Fraction(b) + Fraction(1, 2), OPEN_HAT, 45) for b in range(m)]
        elif style == "waltz":
            hits += [(Fraction(0), KICK, 85 if level > 1 else 60)]
            hits += [(Fraction(b), HAT, 55 if level > 1 else 40) for b in range(1, m)]
            if level > 1:
                hits += [(Fraction(b), SIDESTICK, 45) for b in range(1, m)]
            if level == 3:
                hits += [(Fraction(b) + Fraction(1, 2), HAT, 35) for b in range(m)]
        elif style == "soft":
            hits += [(e, SHAKER, 45 if e.denominator == 1 else 32) for e in eighths]
            if level > 1:
                hits += [(Fraction(b), KICK, 66) for b in range(0, m, 2)]
                hits += [(Fraction(b), SIDESTICK if level == 2 else SNARE, 52) for b in range(1, m, 2)]
            if level == 3:
                hits += [(Fraction(b), RIDE, 50) for b in range(m)]
        if self.spec.get("tambourine"):
            step = Fraction(1, 2) if level > 1 else Fraction(1)
            hits += [(b, TAMBOURINE, 58) for b in self._beats_in(Fraction(0), Fraction(m), step)]
        # A fill at the end of each part once the band is in.
        if level > 1 and part_bars >= 4 and bar_in_part == part_bars - 1:
            fill_beats = 2 if last_part_of_pass and m >= 2 else 1
            start = Fraction(m - fill_beats)
            hits = [h for h in hits if h[0] < start or h[1] in (KICK, TAMBOURINE)]
            toms = [TOM_TOP, TOM_HIGH, TOM_MID, TOM_LOW]
            for i, at in enumerate(self._beats_in(start, Fraction(fill_beats), Fraction(1, 2))):
                hits.append((at, SNARE if i % 2 == 0 and fill_beats == 1 else toms[i % 4], 72 + 4 * i))
        gain = self.spec.get("drum_gain", 1.0)
        return [(pos, key, vel * gain) for pos, key, vel in hits]

    def _drums(self, track, spans):
        m = self.meter
        tick = self.tick
        # Count-in: light groove so the player hears the pulse before the tune.
        for b in range(int(self.intro_beats) // m):
            for pos, key, vel in self._groove(1, 0, 1, False):
                track.note(tick(b * m + pos), 60, DRUMS, key, vel)
        for index, seg in enumerate(self.segments):
            level = self.intensity(seg.pass_index)
            nxt = self.segments[index + 1] if index + 1 < len(self.segments) else None
            last_of_pass = nxt is None or nxt.pass_index != seg.pass_index
            for bar in range(seg.part.bars):
                bar_start = seg.start + bar * m
                for pos, key, vel in self._groove(level, bar, seg.part.bars, last_of_pass):
                    track.note(tick(bar_start + pos), 60, DRUMS, key, vel)
            first_of_pass = index == 0 or self.segments[index - 1].pass_index != seg.pass_index
            if first_of_pass and level > 1:
                track.note(tick(seg.start), 240, DRUMS, CRASH, 90)
        for start, length in self.breaks:
            fill_start = start + length - self.meter
            for b in self._beats_in(start, fill_start - start, Fraction(1)):
                track.note(tick(b), 60, DRUMS, HAT, 40)
            toms = [TOM_TOP, TOM_TOP, TOM_HIGH, TOM_HIGH, TOM_MID, TOM_MID, TOM_LOW, TOM_LOW]
            for i, at in enumerate(self._beats_in(fill_start, Fraction(self.meter), Fraction(1, 2))):
                key = toms[i * len(toms) // (2 * self.meter)]
                track.note(tick(at), 60, DRUMS, key, 60 + 30 * i // (2 * self.meter))
            track.note(tick(start + length), 240, DRUMS, CRASH, 95)
            track.note(tick(start + length), 60, DRUMS, KICK, 95)
        track.note(tick(self.music_end), 240, DRUMS, CRASH, 100)
        track.note(tick(self.music_end), 60, DRUMS, KICK, 100)

    # ----- the beat map -----
    def beat_map(self, length_seconds):
        t = lambda beats: round(_beats_to_seconds(beats, self.tempo), 4)
        beats_total = int(math.ceil(self.outro_end))
        for (a, la, _ka, _sa), (b, _lb, _kb, _sb) in zip(self.melody, self.melody[1:]):
            if b < a + la:
                raise ValueError(f"{self.spec['file']}: melody notes overlap at beat {float(b)}")
        melody = []
        for start, length, key, seg in self.melody:
            melody.append({
                "time": t(start), "tick": self.tick(start), "beat": float(start),
                "pitch": key, "duration": round(t(start + length) - t(start), 4), "beats": float(length),
                "section": self.segments.index(seg),
            })
        rests = []
        cursor = Fraction(0)
        for start, length, _key, _seg in self.melody:
            if start - cursor >= Fraction(1, 2):
                rests.append({"time": t(cursor), "duration": round(t(start) - t(cursor), 4), "beats": float(start - cursor)})
            cursor = max(cursor, start + length)
        if self.outro_end - cursor >= Fraction(1, 2):
            rests.append({"time": t(cursor), "duration": round(t(self.outro_end) - t(cursor), 4),
                          "beats": float(self.outro_end - cursor)})
        # Gaps: every stretch of at least GAP_BEATS between two onsets (or before the first and after
        # the last), whether the melody is silent there or holds a long note: room for gold.
        gaps = []
        onsets = [Fraction(0)] + [m[0] for m in self.melody] + [self.outro_end]
        ends = [Fraction(0)] + [m[0] + m[1] for m in self.melody] + [self.outro_end]
        for i in range(len(onsets) - 1):
            a, b = onsets[i], onsets[i + 1]
            if b - a >= GAP_BEATS:
                silent_from = max(ends[i], a)
                gaps.append({"time": t(a), "duration": round(t(b) - t(a), 4), "beats": float(b - a),
                             "silent": b - silent_from >= (b - a) / 2,
                             "beat_times": [t(x) for x in range(int(math.floor(a)) + 1, int(math.ceil(b)))]})
        sections = [{
            "time": t(seg.start), "beat": float(seg.start), "part": seg.part.name, "label": seg.label,
            "pass": seg.pass_index, "transpose": seg.transpose, "bars": seg.part.bars,
            "intensity": self.intensity(seg.pass_index),
        } for seg in self.segments]
        return {
            "format": "songroad-beats-1",
            "file": self.spec["file"] + ".mp3",
            "title": self.spec["title"],
            "origin": self.spec["origin"],
            "tempo": self.tempo,
            "seconds_per_beat": round(60.0 / self.tempo, 6),
            "beats_per_bar": self.meter,
            "division": DIVISION,
            "length": round(length_seconds, 4),
            "music_end": t(self.outro_end),
            "first_onset": melody[0]["time"],
            "beats": [t(b) for b in range(beats_total + 1)],
            "bars": [t(b) for b in range(0, beats_total + 1, self.meter)],
            "sections": sections,
            "melody": melody,
            "breaks": [{"time": t(start + length / 2), "start": t(start), "end": t(start + length),
                        "beats": float(length)} for start, length in self.breaks],
            "rests": rests,
            "gaps": gaps,
        }
