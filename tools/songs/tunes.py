"""The tunes, written out note by note: public-domain melodies (composers long dead, or traditional).

Each entry gives the melody and chords of its parts in the bar notation of theory.py, the form the
arranger repeats, and the band: General MIDI programs of the lead (one per pass, cycling), the
accompaniment styles and the drum groove. "shift" moves the written melody by semitones.
"first" marks the song packaged with the game; the rest go to the download mirror.
"""

# General MIDI programs used below.
PIANO, BRIGHT_PIANO, EPIANO, HARPSICHORD, CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBES, MARIMBA, XYLOPHONE = 0, 1, 4, 6, 8, 9, 10, 11, 12, 13
ORGAN, ACCORDION, NYLON, STEEL_GUITAR, CLEAN_GUITAR = 16, 21, 24, 25, 27
ACOUSTIC_BASS, FINGER_BASS, PICK_BASS, SYNTH_BASS = 32, 33, 34, 38
VIOLIN, CELLO, PIZZICATO, HARP, STRINGS, SLOW_STRINGS = 40, 42, 45, 46, 48, 49
TRUMPET, TROMBONE, TUBA, BRASS, ALTO_SAX, OBOE, BASSOON, CLARINET, PICCOLO, FLUTE, RECORDER = 56, 57, 58, 61, 65, 68, 70, 71, 72, 73, 74
SQUARE_LEAD, SAW_LEAD, CALLIOPE, STEEL_DRUMS = 80, 81, 82, 114

TUNES = [
    {
        "file": "jingle_bells",
        "first": True,
        "title": "Jingle Bells",
        "origin": "James Lord Pierpont (1822-1893), published 1857",
        "tempo": 126, "meter": 4, "shift": 0,
        "parts": {
            "verse": (
                "D4:1 B4:1 A4:1 G4:1 | D4:3 D4:.5 D4:.5 | D4:1 B4:1 A4:1 G4:1 | E4:4 |"
                "E4:1 C5:1 B4:1 A4:1 | F#4:4 | D5:1 D5:1 C5:1 A4:1 | B4:4 |"
                "D4:1 B4:1 A4:1 G4:1 | D4:4 | D4:1 B4:1 A4:1 G4:1 | E4:3 E4:1 |"
                "E4:1 C5:1 B4:1 A4:1 | D5:1 D5:1 D5:1 D5:1 | E5:1 D5:1 C5:1 A4:1 | G4:2 D5:2",
                "G G G C Am D7 D7 G G G G C Am D7 D7 G"),
            "chorus": (
                "B4:1 B4:1 B4:2 | B4:1 B4:1 B4:2 | B4:1 D5:1 G4:1.5 A4:.5 | B4:4 |"
                "C5:1 C5:1 C5:1.5 C5:.5 | C5:1 B4:1 B4:1 B4:.5 B4:.5 | B4:1 A4:1 A4:1 B4:1 | A4:2 D5:2 |"
                "B4:1 B4:1 B4:2 | B4:1 B4:1 B4:2 | B4:1 D5:1 G4:1.5 A4:.5 | B4:4 |"
                "C5:1 C5:1 C5:1.5 C5:.5 | C5:1 B4:1 B4:1 B4:.5 B4:.5 | D5:1 D5:1 C5:1 A4:1 | G4:4",
                "G G G G C G A7 D7 G G G G C G D7 G"),
        },
        "form": ["verse", "chorus"],
        "leads": [GLOCKENSPIEL, BRIGHT_PIANO],
        "variations": ["plain", "double"],
        "double_program": CELESTA,
        "comp": "block", "comp_program": PIANO, "bass": "walk", "bass_program": ACOUSTIC_BASS,
        "groove": "rock", "tambourine": True,
    },
    {
        "file": "ode_to_joy",
        "title": "Ode to Joy",
        "origin": "Ludwig van Beethoven (1770-1827), Symphony No. 9, 1824",
        "tempo": 120, "meter": 4, "shift": 12,
        "parts": {
            "A": ("F#4:1 F#4:1 G4:1 A4:1 | A4:1 G4:1 F#4:1 E4:1 | D4:1 D4:1 E4:1 F#4:1 | F#4:1.5 E4:.5 E4:2",
                  "D A7 D D,A"),
            "A2": ("F#4:1 F#4:1 G4:1 A4:1 | A4:1 G4:1 F#4:1 E4:1 | D4:1 D4:1 E4:1 F#4:1 | E4:1.5 D4:.5 D4:2",
                   "D A7 D A,D"),
            "B": ("E4:1 E4:1 F#4:1 D4:1 | E4:1 F#4:.5 G4:.5 F#4:1 D4:1 | E4:1 F#4:.5 G4:.5 F#4:1 E4:1 | D4:1 E4:1 A3:2",
                  "A,D A7,D A7,D D,A7"),
        },
        "form": ["A", "A2", "B", "A2", "B", "A2"],
        "leads": [FLUTE, TRUMPET, CLARINET],
        "double_program": VIOLIN,
        "comp": "block", "comp_program": STRINGS, "comp_low": 50, "bass": "root", "bass_program": FINGER_BASS,
        "groove": "rock",
    },
    {
        "file": "fur_elise",
        "title": "Fur Elise (opening)",
        "origin": "Ludwig van Beethoven (1770-1827), Bagatelle WoO 59, c. 1810",
        "tempo": 132, "meter": 3, "shift": 0,
        "parts": {
            "P": ("R:2 E5:.5 D#5:.5", "Am"),
            "A": ("E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 R:.5 C4:.5 E4:.5 A4:.5 | B4:1 R:.5 E4:.5 G#4:.5 B4:.5 |"
                  "C5:1 R:.5 E4:.5 E5:.5 D#5:.5 | E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 R:.5 C4:.5 E4:.5 A4:.5 |"
                  "B4:1 R:.5 E4:.5 C5:.5 B4:.5 | A4:1 R:1 E5:.5 D#5:.5",
                  "E7 Am E Am E7 Am E Am"),
            "A2": ("E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 R:.5 C4:.5 E4:.5 A4:.5 | B4:1 R:.5 E4:.5 G#4:.5 B4:.5 |"
                   "C5:1 R:.5 E4:.5 E5:.5 D#5:.5 | E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 R:.5 C4:.5 E4:.5 A4:.5 |"
                   "B4:1 R:.5 E4:.5 C5:.5 B4:.5 | A4:1 R:.5 B4:.5 C5:.5 D5:.5",
                   "E7 Am E Am E7 Am E Am"),
            "B": ("E5:1.5 G4:.5 F5:.5 E5:.5 | D5:1.5 F4:.5 E5:.5 D5:.5 | C5:1.5 E4:.5 D5:.5 C5:.5 |"
                  "B4:1 R:.5 E4:.5 E5:.5 R:.5 | R:.5 E5:.5 E6:.5 R:.5 R:.5 D#5:.5 | E5:.5 R:.5 R:.5 D#5:.5 E5:.5 D#5:.5 |"
                  "E5:.5 D#5:.5 E5:.5 D#5:.5 E5:.5 D#5:.5",
                  "C G Am E E E E"),
            "Afin": ("E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 R:.5 C4:.5 E4:.5 A4:.5 | B4:1 R:.5 E4:.5 G#4:.5 B4:.5 |"
                     "C5:1 R:.5 E4:.5 E5:.5 D#5:.5 | E5:.5 D#5:.5 E5:.5 B4:.5 D5:.5 C5:.5 | A4:1 R:.5 C4:.5 E4:.5 A4:.5 |"
                     "B4:1 R:.5 E4:.5 C5:.5 B4:.5 | A4:3",
                     "E7 Am E Am E7 Am E Am"),
        },
        "pickup": ["P"],
        "form": ["A", "A2", "B", "A"],
        "final": {"A": "Afin"},
        "leads": [PIANO, EPIANO, MUSIC_BOX],
        "variations": ["plain", "double", "plain", "double"],
        "last_variation": "plain",
        "double_program": STRINGS,
        "comp": "arp", "comp_program": PIANO, "comp_low": 45, "comp_volume": 70,
        "bass": "root", "bass_program": ACOUSTIC_BASS, "pad": True, "pad_low": 52,
        "groove": "waltz", "drum_gain": 0.8,
    },
    {
        "file": "greensleeves",
        "title": "Greensleeves",
        "origin": "Traditional English, 16th century",
        "tempo": 132, "meter": 3, "shift": 0,
        "parts": {
            "P": ("R:2 A4:1", "Am"),
            "V": ("C5:2 D5:1 | E5:1.5 F#5:.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:.5 B4:1 | C5:2 A4:1 | A4:1.5 G#4:.5 A4:1 |"
                  "B4:2 G#4:1 | E4:2 A4:1 | C5:2 D5:1 | E5:1.5 F#5:.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:.5 B4:1 |"
                  "C5:1.5 B4:.5 A4:1 | G#4:1.5 F#4:.5 G#4:1 | A4:3 | A4:2 R:1",
                  "Am C G Em Am F E E Am C G Em Am E Am Am"),
            "R": ("G5:3 | G5:1.5 F#5:.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:.5 B4:1 | C5:2 A4:1 | A4:1.5 G#4:.5 A4:1 |"
                  "B4:2 G#4:1 | E4:3 | G5:3 | G5:1.5 F#5:.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:.5 B4:1 |"
                  "C5:1.5 B4:.5 A4:1 | G#4:1.5 F#4:.5 G#4:1 | A4:3 | A4:2 A4:1",
                  "C Em G Em Am F E E C Em G Em Am E Am Am"),
            "Rfin": ("G5:3 | G5:1.5 F#5:.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:.5 B4:1 | C5:2 A4:1 | A4:1.5 G#4:.5 A4:1 |"
                     "B4:2 G#4:1 | E4:3 | G5:3 | G5:1.5 F#5:.5 E5:1 | D5:2 B4:1 | G4:1.5 A4:.5 B4:1 |"
                     "C5:1.5 B4:.5 A4:1 | G#4:1.5 F#4:.5 G#4:1 | A4:3 | A4:3",
                     "C Em G Em Am F E E C Em G Em Am E Am Am"),
        },
        "pickup": ["P"],
        "form": ["V", "R"],
        "final": {"R": "Rfin"},
        "leads": [RECORDER, NYLON, FLUTE],
        "double_program": HARP,
        "comp": "arp", "comp_program": NYLON, "comp_low": 45, "bass": "root", "bass_program": CELLO,
        "groove": "waltz", "drum_gain": 0.75,
    },
    {
        "file": "canon_in_d",
        "title": "Canon in D",
        "origin": "Johann Pachelbel (1653-1706), c. 1680-1706",
        "tempo": 100, "meter": 4, "shift": 0,
        "parts": {
            "V1": ("F#5:2 E5:2 | D5:2 C#5:2 | B4:2 A4:2 | B4:2 C#5:2", "D,A Bm,F#m G,D G,A"),
            "V2": ("D5:2 C#5:2 | B4:2 A4:2 | G4:2 F#4:2 | G4:2 E4:2", "D,A Bm,F#m G,D G,A"),
            "V3": ("D4:1 F#4:1 A4:1 G4:1 | F#4:1 D4:1 F#4:1 E4:1 | D4:1 B3:1 D4:1 A4:1 | G4:1 B4:1 A4:1 G4:1",
                   "D,A Bm,F#m G,D G,A"),
            "V4": ("D5:.5 C#5:.5 D5:.5 D4:.5 C#4:.5 A4:.5 E4:.5 F#4:.5 | D4:.5 D5:.5 C#5:.5 B4:.5 C#5:.5 F#5:.5 A5:.5 B5:.5 |"
                   "G5:.5 F#5:.5 E5:.5 G5:.5 F#5:.5 E5:.5 D5:.5 C#5:.5 | B4:.5 A4:.5 G4:.5 F#4:.5 E4:.5 G4:.5 F#4:.5 E4:.5",
                   "D,A Bm,F#m G,D G,A"),
            "END": ("F#5:4", "D"),
        },
        "form": ["V1", "V2", "V3", "V4", "V3+12", "V4"],
        "coda": ["END"],
        "leads": [VIOLIN, FLUTE, HARPSICHORD],
        "variations": ["plain", "double", "plain"],
        "double_program": SLOW_STRINGS,
        "comp": "arp", "comp_program": HARP, "comp_low": 50, "bass": "root", "bass_program": CELLO,
        "groove": "soft",
    },
    {
        "file": "turkish_march",
        "title": "Turkish March",
        "origin": "Wolfgang Amadeus Mozart (1756-1791), Rondo alla Turca, Piano Sonata K. 331, 1783",
        "tempo": 116, "meter": 2, "shift": 0,
        "parts": {
            "P": ("R:1 B4:.25 A4:.25 G#4:.25 A4:.25", "Am"),
            "A1": ("C5:.5 R:.5 D5:.25 C5:.25 B4:.25 C5:.25 | E5:.5 R:.5 F5:.25 E5:.25 D#5:.25 E5:.25 |"
                   "B5:.25 A5:.25 G#5:.25 A5:.25 B5:.25 A5:.25 G#5:.25 A5:.25 | C6:1 A5:.5 C6:.5 |"
                   "B5:.5 A5:.5 G#5:.5 A5:.5 | B5:.5 A5:.5 G#5:.5 A5:.5 | B5:.5 A5:.5 G#5:.5 F#5:.5 |"
                   "E5:1 B4:.25 A4:.25 G#4:.25 A4:.25",
                   "Am Am Am Am E E E E"),
            "A": ("C5:.5 R:.5 D5:.25 C5:.25 B4:.25 C5:.25 | E5:.5 R:.5 F5:.25 E5:.25 D#5:.25 E5:.25 |"
                  "B5:.25 A5:.25 G#5:.25 A5:.25 B5:.25 A5:.25 G#5:.25 A5:.25 | C6:1 A5:.5 B5:.5 |"
                  "C6:.5 B5:.5 A5:.5 G#5:.5 | A5:.5 E5:.5 F5:.5 D5:.5 | C5:1 B4:1 | A4:1 B4:.25 A4:.25 G#4:.25 A4:.25",
                  "Am Am Am Am Am,E Am,Dm Am,E Am"),
            "B": ("E5:.5 F5:.5 G5:.5 G5:.5 | A5:.25 G5:.25 F5:.25 E5:.25 D5:1 | E5:.5 F5:.5 G5:.5 G5:.5 |"
                  "A5:.25 G5:.25 F5:.25 E5:.25 D5:1 | C5:.5 D5:.5 E5:.5 E5:.5 | F5:.25 E5:.25 D5:.25 C5:.25 B4:1 |"
                  "C5:.5 D5:.5 E5:.5 E5:.5 | F5:.25 E5:.25 D5:.25 C5:.25 B4:.25 A4:.25 G#4:.25 A4:.25",
                  "C G C G Am E Am E"),
            "Afin": ("C5:.5 R:.5 D5:.25 C5:.25 B4:.25 C5:.25 | E5:.5 R:.5 F5:.25 E5:.25 D#5:.25 E5:.25 |"
                     "B5:.25 A5:.25 G#5:.25 A5:.25 B5:.25 A5:.25 G#5:.25 A5:.25 | C6:1 A5:.5 B5:.5 |"
                     "C6:.5 B5:.5 A5:.5 G#5:.5 | A5:.5 E5:.5 F5:.5 D5:.5 | C5:1 B4:1 | A4:2",
                     "Am Am Am Am Am,E Am,Dm Am,E Am"),
        },
        "pickup": ["P"],
        "form": ["A1", "A", "B", "A"],
        "final": {"A": "Afin"},
        "leads": [PIANO, HARPSICHORD, XYLOPHONE, BRIGHT_PIANO],
        "variations": ["plain", "double", "plain", "double"],
        "double_program": PICCOLO,
        "comp": "offbeat", "comp_program": PIANO, "comp_low": 52, "bass": "root", "bass_program": PICK_BASS,
        "groove": "march",
    },
    {
        "file": "twinkle_twinkle",
        "title": "Twinkle Twinkle Little Star",
        "origin": "French folk melody \"Ah! vous dirai-je, maman\", printed 1761",
        "tempo": 108, "meter": 4, "shift": 12,
        "parts": {
            "T": ("C4:1 C4:1 G4:1 G4:1 | A4:1 A4:1 G4:2 | F4:1 F4:1 E4:1 E4:1 | D4:1 D4:1 C4:2 |"
                  "G4:1 G4:1 F4:1 F4:1 | E4:1 E4:1 D4:2 | G4:1 G4:1 F4:1 F4:1 | E4:1 E4:1 D4:2 |"
                  "C4:1 C4:1 G4:1 G4:1 | A4:1 A4:1 G4:2 | F4:1 F4:1 E4:1 E4:1 | D4:1 D4:1 C4:2",
                  "C F,C F,C G,C C,F C,G C,F C,G C F,C F,C G,C"),
        },
        "form": ["T"],
        "leads": [MUSIC_BOX, VIBES, MARIMBA, CELESTA, GLOCKENSPIEL],
        "variations": ["plain", "double", "busy", "octave", "busy"],
        "last_variation": "double",
        "double_program": FLUTE,
        "comp": "arp", "comp_program": HARP, "comp_low": 48, "bass": "root", "bass_program": ACOUSTIC_BASS,
        "groove": "soft",
    },
    {
        "file": "frere_jacques",
        "title": "Frere Jacques",
        "origin": "Traditional French round, 18th century",
        "tempo": 116, "meter": 4, "shift": 0,
        "parts": {
            "F": ("G4:1 A4:1 B4:1 G4:1 | G4:1 A4:1 B4:1 G4:1 | B4:1 C5:1 D5:2 | B4:1 C5:1 D5:2 |"
                  "D5:.5 E5:.5 D5:.5 C5:.5 B4:1 G4:1 | D5:.5 E5:.5 D5:.5 C5:.5 B4:1 G4:1 | G4:1 D4:1 G4:2 | G4:1 D4:1 G4:2",
                  "G G G G G G G G"),
        },
        "form": ["F", "F"],
        "canon": [8, 16],
        "canon_programs": [CLARINET, BASSOON],
        "leads": [OBOE, ACCORDION, FLUTE],
        "variations": ["plain", "plain", "double"],
        "double_program": GLOCKENSPIEL,
        "comp": "block", "comp_program": ACCORDION, "comp_volume": 60, "bass": "root", "bass_program": TUBA,
        "groove": "march",
    },
    {
        "file": "mountain_king",
        "title": "In the Hall of the Mountain King",
        "origin": "Edvard Grieg (1843-1907), Peer Gynt, 1875",
        "tempo": 138, "meter": 4, "shift": 0,
        "parts": {
            "A": ("B3:.5 C#4:.5 D4:.5 E4:.5 F#4:.5 D4:.5 F#4:1 | F4:.5 C#4:.5 F4:1 E4:.5 C4:.5 E4:1 |"
                  "B3:.5 C#4:.5 D4:.5 E4:.5 F#4:.5 D4:.5 F#4:.5 B4:.5 | A4:.5 F#4:.5 D4:.5 F#4:.5 A4:2",
                  "Bm C#,C Bm D"),
            "A2": ("B3:.5 C#4:.5 D4:.5 E4:.5 F#4:.5 D4:.5 F#4:1 | F4:.5 C#4:.5 F4:1 E4:.5 C4:.5 E4:1 |"
                   "B3:.5 C#4:.5 D4:.5 E4:.5 F#4:.5 D4:.5 F#4:.5 B4:.5 | A4:.5 F#4:.5 D4:.5 F#4:.5 B3:2",
                   "Bm C#,C Bm D,Bm"),
            "B": ("F#4:.5 G#4:.5 A#4:.5 B4:.5 C#5:.5 A#4:.5 C#5:1 | D5:.5 A#4:.5 D5:1 C#5:.5 A#4:.5 C#5:1 |"
                  "F#4:.5 G#4:.5 A#4:.5 B4:.5 C#5:.5 A#4:.5 C#5:.5 F#5:.5 | E5:.5 C#5:.5 A#4:.5 C#5:.5 E5:2",
                  "F# Daug,F# F# F#7"),
        },
        "form": ["A", "A2", "B", "B", "A", "A2"],
        "leads": [BASSOON, PIZZICATO, SAW_LEAD],
        "variations": ["plain", "octave", "octave"],
        "double_program": CELLO,
        "comp": "offbeat", "comp_program": PIZZICATO, "comp_low": 47, "bass": "root", "bass_program": PICK_BASS,
        "groove": "rock",
    },
    {
        "file": "brahms_lullaby",
        "title": "Brahms' Lullaby",
        "origin": "Johannes Brahms (1833-1897), Wiegenlied Op. 49 No. 4, 1868",
        "tempo": 104, "meter": 3, "shift": 12,
        "parts": {
            "P": ("R:2 E4:.5 E4:.5", "C"),
            "L": ("G4:2 E4:.5 E4:.5 | G4:2 E4:.5 G4:.5 | C5:1 B4:1.5 A4:.5 | A4:1 G4:1 D4:.5 E4:.5 |"
                  "F4:1 D4:1 D4:.5 E4:.5 | F4:2 D4:.5 F4:.5 | B4:.5 A4:.5 G4:1 B4:1 | C5:2 C4:.5 C4:.5 |"
                  "C5:2 A4:.5 F4:.5 | G4:2 E4:.5 C4:.5 | F4:1 G4:1 A4:1 | G4:2 C4:.5 C4:.5 |"
                  "C5:2 A4:.5 F4:.5 | G4:2 E4:.5 C4:.5 | F4:1 E4:1 D4:1 | C4:2 E4:.5 E4:.5",
                  "C C C,G7 G7 G7 G7 G7 C F C G7 C F C G7 C"),
            "Lfin": ("G4:2 E4:.5 E4:.5 | G4:2 E4:.5 G4:.5 | C5:1 B4:1.5 A4:.5 | A4:1 G4:1 D4:.5 E4:.5 |"
                     "F4:1 D4:1 D4:.5 E4:.5 | F4:2 D4:.5 F4:.5 | B4:.5 A4:.5 G4:1 B4:1 | C5:2 C4:.5 C4:.5 |"
                     "C5:2 A4:.5 F4:.5 | G4:2 E4:.5 C4:.5 | F4:1 G4:1 A4:1 | G4:2 C4:.5 C4:.5 |"
                     "C5:2 A4:.5 F4:.5 | G4:2 E4:.5 C4:.5 | F4:1 E4:1 D4:1 | C4:3",
                     "C C C,G7 G7 G7 G7 G7 C F C G7 C F C G7 C"),
        },
        "pickup": ["P"],
        "form": ["L"],
        "final": {"L": "Lfin"},
        "leads": [MUSIC_BOX, CELESTA, FLUTE, HARP],
        "variations": ["plain", "double", "busy", "double"],
        "double_program": VIBES,
        "comp": "waltz", "comp_program": HARP, "comp_low": 48, "bass": "root", "bass_program": ACOUSTIC_BASS,
        "groove": "waltz", "drum_gain": 0.7,
    },
    {
        "file": "can_can",
        "title": "Can-Can (Galop Infernal)",
        "origin": "Jacques Offenbach (1819-1880), Orpheus in the Underworld, 1858",
        "tempo": 144, "meter": 2, "shift": 0,
        "parts": {
            "C": ("C5:2 | D5:.5 F5:.5 E5:.5 D5:.5 | G5:1 G5:1 | G5:.5 A5:.5 E5:.5 F5:.5 | D5:1 D5:1 |"
                  "D5:.5 F5:.5 E5:.5 D5:.5 | C5:.5 C6:.5 B5:.5 A5:.5 | G5:.5 F5:.5 E5:.5 D5:.5 |"
                  "C5:2 | D5:.5 F5:.5 E5:.5 D5:.5 | G5:1 G5:1 | G5:.5 A5:.5 E5:.5 F5:.5 | D5:1 D5:1 |"
                  "D5:.5 F5:.5 E5:.5 D5:.5 | C5:.5 G5:.5 D5:.5 E5:.5 | C5:1 R:1",
                  "C G7 C C G7 G7 C G7 C G7 C C G7 G7 C,G7 C"),
        },
        "form": ["C", "C", "C+5", "C"],
        "leads": [TRUMPET, CLARINET, XYLOPHONE],
        "variations": ["plain", "double", "octave"],
        "double_program": PICCOLO,
        "comp": "offbeat", "comp_program": BRASS, "comp_volume": 70, "comp_low": 52, "bass": "octave", "bass_program": TUBA,
        "groove": "galop",
    },
    {
        "file": "william_tell",
        "title": "William Tell Overture (finale)",
        "origin": "Gioachino Rossini (1792-1868), William Tell, 1829",
        "tempo": 144, "meter": 2, "shift": 12,
        "parts": {
            "W": ("B3:.25 B3:.25 B3:.5 B3:.25 B3:.25 B3:.5 | B3:.25 B3:.25 E4:.5 F#4:.5 G#4:.5 |"
                  "B3:.25 B3:.25 B3:.5 B3:.25 B3:.25 E4:.5 | G#4:.25 G#4:.25 F#4:.5 D#4:.5 B3:.5 |"
                  "B3:.25 B3:.25 B3:.5 B3:.25 B3:.25 B3:.5 | B3:.25 B3:.25 E4:.5 F#4:.5 G#4:.5 |"
                  "E4:.5 G#4:.5 B4:1 | A4:.5 F#4:.5 D#4:.5 B3:.5",
                  "E E E E,B7 E E E B7"),
            "W2": ("B3:.25 B3:.25 B3:.5 B3:.25 B3:.25 B3:.5 | B3:.25 B3:.25 E4:.5 F#4:.5 G#4:.5 |"
                   "B3:.25 B3:.25 B3:.5 B3:.25 B3:.25 E4:.5 | G#4:.25 G#4:.25 F#4:.5 D#4:.5 B3:.5 |"
                   "B3:.25 B3:.25 B3:.5 B3:.25 B3:.25 B3:.5 | B3:.25 B3:.25 E4:.5 F#4:.5 G#4:.5 |"
                   "F#4:.5 A4:.5 G#4:.5 F#4:.5 | E4:1 R:1",
                   "E E E E,B7 E E B7 E"),
        },
        "form": ["W", "W2", "W+5", "W2+5", "W", "W2"],
        "leads": [TRUMPET, BRASS, STRINGS],
        "variations": ["plain", "double", "plain"],
        "double_program": TRUMPET,
        "comp": "offbeat", "comp_program": STRINGS, "comp_low": 52, "bass": "octave", "bass_program": PICK_BASS,
        "groove": "galop",
    },
    {
        "file": "eine_kleine_nachtmusik",
        "title": "Eine kleine Nachtmusik",
        "origin": "Wolfgang Amadeus Mozart (1756-1791), Serenade No. 13 K. 525, 1787",
        "tempo": 132, "meter": 4, "shift": 12,
        "parts": {
            "N": ("G4:1 R:.5 D4:.5 G4:1 R:.5 D4:.5 | G4:.5 D4:.5 G4:.5 B4:.5 D5:2 |"
                  "C5:1 R:.5 A4:.5 C5:1 R:.5 A4:.5 | C5:.5 A4:.5 F#4:.5 A4:.5 D4:2 |"
                  "G4:1 G4:.5 B4:.5 A4:.5 G4:.5 G4:.5 F#4:.5 | F#4:1 F#4:.5 A4:.5 C5:.5 F#4:.5 A4:.5 G4:.5 |"
                  "G4:.5 B4:.5 D5:.5 B4:.5 A4:.5 C5:.5 F#4:.5 A4:.5 | G4:2 R:2",
                  "G G D7 D7 G D7 G,D7 G"),
        },
        "form": ["N", "N", "N-5", "N"],
        "leads": [VIOLIN, STRINGS, HARPSICHORD],
        "variations": ["plain", "double", "octave"],
        "double_program": FLUTE,
        "comp": "block", "comp_program": STRINGS, "comp_volume": 65, "comp_low": 48, "bass": "root", "bass_program": CELLO,
        "groove": "rock", "drum_gain": 0.85,
    },
    {
        "file": "blue_danube",
        "title": "The Blue Danube",
        "origin": "Johann Strauss II (1825-1899), waltz Op. 314, 1866",
        "tempo": 168, "meter": 3, "shift": 0,
        "parts": {
            "D": ("D4:1 D4:1 F#4:1 | A4:3 | R:1 A5:1 A5:1 | R:1 F#5:1 F#5:1 | D4:1 D4:1 F#4:1 | A4:3 |"
                  "R:1 A5:1 A5:1 | R:1 G5:1 G5:1 | C#4:1 C#4:1 E4:1 | B4:3 | R:1 B5:1 B5:1 | R:1 G5:1 G5:1 |"
                  "C#4:1 C#4:1 E4:1 | B4:3 | R:1 B5:1 B5:1 | R:1 F#5:1 F#5:1 | D4:1 D4:1 F#4:1 | A4:1 D5:2 |"
                  "R:1 D6:1 D6:1 | R:1 A5:1 A5:1 | D4:1 D4:1 F#4:1 | A4:1 D5:2 | R:1 D6:1 D6:1 | R:1 B5:1 B5:1 |"
                  "E4:1 E4:1 G4:1 | B4:3 | B4:1 G#4:1 A4:1 | F#5:2 E5:1 | G#4:1 A4:1 E5:1 | A4:2 R:1",
                  "D D D D D D A7 A7 A7 A7 A7 A7 A7 A7 A7 D D D D D D D D G Em Em E7 D A7 A7"),
            "Dfin": ("D4:1 D4:1 F#4:1 | A4:3 | R:1 A5:1 A5:1 | R:1 F#5:1 F#5:1 | D4:1 D4:1 F#4:1 | A4:3 |"
                     "R:1 A5:1 A5:1 | R:1 G5:1 G5:1 | C#4:1 C#4:1 E4:1 | B4:3 | R:1 B5:1 B5:1 | R:1 G5:1 G5:1 |"
                     "C#4:1 C#4:1 E4:1 | B4:3 | R:1 B5:1 B5:1 | R:1 F#5:1 F#5:1 | D4:1 D4:1 F#4:1 | A4:1 D5:2 |"
                     "R:1 D6:1 D6:1 | R:1 A5:1 A5:1 | D4:1 D4:1 F#4:1 | A4:1 D5:2 | R:1 D6:1 D6:1 | R:1 B5:1 B5:1 |"
                     "E4:1 E4:1 G4:1 | B4:3 | B4:1 G#4:1 A4:1 | F#5:2 E5:1 | E5:2 C#5:1 | D5:3",
                     "D D D D D D A7 A7 A7 A7 A7 A7 A7 A7 A7 D D D D D D D D G Em Em E7 D A7 D"),
        },
        "form": ["D"],
        "final": {"D": "Dfin"},
        "leads": [STRINGS, FLUTE, VIOLIN, CLARINET],
        "variations": ["plain", "double", "plain", "double"],
        "double_program": GLOCKENSPIEL,
        "comp": "waltz", "comp_program": STRINGS, "comp_volume": 70, "comp_low": 50, "bass": "root", "bass_program": CELLO,
        "groove": "waltz", "drum_gain": 0.8,
    },
    {
        "file": "minuet_in_g",
        "title": "Minuet in G",
        "origin": "Christian Petzold (1677-1733), Minuet BWV Anh. 114, c. 1725",
        "tempo": 138, "meter": 3, "shift": 0,
        "parts": {
            "M": ("D5:1 G4:.5 A4:.5 B4:.5 C5:.5 | D5:1 G4:1 G4:1 | E5:1 C5:.5 D5:.5 E5:.5 F#5:.5 | G5:1 G4:1 G4:1 |"
                  "C5:1 D5:.5 C5:.5 B4:.5 A4:.5 | B4:1 C5:.5 B4:.5 A4:.5 G4:.5 | F#4:1 G4:.5 A4:.5 B4:.5 G4:.5 | A4:3 |"
                  "D5:1 G4:.5 A4:.5 B4:.5 C5:.5 | D5:1 G4:1 G4:1 | E5:1 C5:.5 D5:.5 E5:.5 F#5:.5 | G5:1 G4:1 G4:1 |"
                  "C5:1 D5:.5 C5:.5 B4:.5 A4:.5 | B4:1 C5:.5 B4:.5 A4:.5 G4:.5 | A4:1 B4:.5 A4:.5 G4:.5 F#4:.5 | G4:3",
                  "G G C G C G D7 D G G C G C G D7 G"),
        },
        "form": ["M", "M+5"],
        "leads": [HARPSICHORD, FLUTE, MARIMBA],
        "variations": ["plain", "double", "plain"],
        "double_program": RECORDER,
        "comp": "waltz", "comp_program": HARPSICHORD, "comp_volume": 65, "comp_low": 48, "bass": "root", "bass_program": CELLO,
        "groove": "waltz", "drum_gain": 0.75,
    },
]
