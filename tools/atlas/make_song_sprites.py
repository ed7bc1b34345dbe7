#!/usr/bin/env python3
"""Draws the home screen's sprites (song row pictures and borders, markers, labels, tab faces, the
music-event banner) as PNGs into tools/atlas/sprites/songlist/, then packs them with the atlas tool
into assets/Sprites/songlist.png and songlist.json. Same look as the interface atlas (rounded white
shapes that images tint, a few coloured pictures). Standard library only. Run from the repository
root after a build:

    python3 tools/atlas/make_song_sprites.py [path/to/atlas]
"""

import json
import math
import os
import subprocess
import sys

from make_ui_sprites import ROOT, HERE, mix, render, rounded_box, star_icon, write_png

OUT = os.path.join(HERE, "sprites", "songlist")


def card(top, bottom, size=96, radius=30, rim=None, rim_width=0):
    """A rounded card with a vertical gradient, optionally a rim of another colour."""
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return (1, 1, 1, 0)
        if rim and d > -rim_width:
            return rim + (1,)
        return mix(top, bottom, y / size) + (1,)
    return render(size, size, shade)


def frame(colour, size=96, radius=30, width=7):
    """Only the rim of a rounded card: a row border."""
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0 or d < -width:
            return (1, 1, 1, 0)
        return colour + (1,)
    return render(size, size, shade)


def disc(colour, size=128, hole=(0.1, 0.1, 0.15)):
    """A record: the song picture of a row and the record-styled replay button."""
    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        if r > 0.98:
            return (1, 1, 1, 0)
        if r < 0.12:
            return hole + (1,)
        if r < 0.36:
            return colour + (1,)
        groove = 0.1 if int(r * 18) % 2 == 0 else 0.0
        return (0.12 + groove, 0.12 + groove, 0.17 + groove, 1)
    return render(size, size, shade)


def tag(colour, size=96, radius=24):
    return card(colour, mix(colour, (0, 0, 0), 0.25), size, radius)


def tab(on, size=96):
    top = (1.0, 0.84, 0.3) if on else (0.32, 0.36, 0.5)
    bottom = (0.95, 0.6, 0.15) if on else (0.22, 0.25, 0.38)
    return card(top, bottom, size, 34)


BLUE = (0.35, 0.55, 0.95)
NAVY = (0.17, 0.2, 0.36)
GREY = (0.4, 0.42, 0.5)
GOLD = (1.0, 0.8, 0.25)
PURPLE = (0.62, 0.36, 0.92)
THEMES = [(0.95, 0.45, 0.4), (0.35, 0.7, 0.95), (0.45, 0.85, 0.5), (0.95, 0.75, 0.3),
          (0.75, 0.45, 0.95), (0.95, 0.5, 0.75), (0.4, 0.85, 0.85), (0.85, 0.85, 0.9)]
SLICED = [36, 36, 36, 36]

SPRITES = {
    # Row backgrounds (the row's own image) and borders.
    "song_bg": (lambda: card((0.24, 0.28, 0.5), (0.16, 0.18, 0.34)), SLICED),
    "song_bg_locked": (lambda: card((0.2, 0.21, 0.28), (0.14, 0.15, 0.2)), SLICED),
    "song_border": (lambda: frame((0.55, 0.75, 1.0)), SLICED),
    "song_border_locked": (lambda: frame(GREY), SLICED),
    "song_unlock_event": (lambda: frame(GOLD, width=9), SLICED),
    "song_note_event": (lambda: card((0.5, 0.3, 0.85), (0.3, 0.15, 0.55), rim=GOLD, rim_width=6), SLICED),
    "facebook_loggedin": (lambda: card((0.25, 0.4, 0.75), (0.18, 0.28, 0.58)), SLICED),
    # Markers and labels.
    "song_challenge": (lambda: tag((0.95, 0.45, 0.3)), [30, 30, 30, 30]),
    "song_challenge_title": (lambda: tag((1.0, 0.65, 0.3)), [30, 30, 30, 30]),
    "song_event_marker": (lambda: tag(PURPLE), [30, 30, 30, 30]),
    "label_hot": (lambda: tag((0.92, 0.28, 0.3)), [30, 30, 30, 30]),
    "label_new": (lambda: tag((0.95, 0.95, 0.92)), [30, 30, 30, 30]),
    # Tabs, selected and not.
    "tab_on": (lambda: tab(True), SLICED),
    "tab_off": (lambda: tab(False), SLICED),
    # Record pictures: the replay button and the songs' pictures.
    "disc": (lambda: disc(GOLD), None),
    "disc_locked": (lambda: disc(GREY), None),
    "star_empty": (lambda: star_icon(64, (0.32, 0.34, 0.46)), None),
    "background": (lambda: card((0.1, 0.12, 0.24), (0.05, 0.05, 0.12), radius=4), [8, 8, 8, 8]),
}
# Theme pictures and event-song pictures: row backgrounds tinted by the theme, dark enough for
# white text; the event songs' have a gold rim.
for k, colour in enumerate(THEMES):
    SPRITES["song_%d" % k] = (lambda c=colour: card(mix(NAVY, c, 0.45), mix(NAVY, c, 0.2)), SLICED)
    SPRITES["song_event_song_%d" % k] = (lambda c=colour: card(mix(NAVY, c, 0.45), mix(NAVY, c, 0.2), rim=GOLD, rim_width=6),
                                         SLICED)


def main():
    os.makedirs(OUT, exist_ok=True)
    borders = {}
    for name, (draw, border) in SPRITES.items():
        pixels = draw()
        side = int(math.sqrt(len(pixels) // 4))
        write_png(os.path.join(OUT, name + ".png"), side, side, pixels)
        if border:
            borders[name] = border
    with open(os.path.join(OUT, "borders.json"), "w") as f:
        json.dump(borders, f, indent=1, sort_keys=True)
        f.write("\n")
    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test", "bin", "atlas")
    out_dir = os.path.join(ROOT, "assets", "Sprites")
    subprocess.run([tool, OUT, os.path.join(out_dir, "songlist")], check=True)


if __name__ == "__main__":
    main()
