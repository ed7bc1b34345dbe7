#!/usr/bin/env python3
"""Draws the settings page's sprites (the sound, music and vibration icons, each on and off, and
the language popup's two button backgrounds btn_bg_0 and btn_bg_1) as PNGs into
tools/atlas/sprites/settings/, then packs them with the atlas tool into
assets/Sprites/settings.png and settings.json. White icons that images may tint; an "off" icon is
the same picture dimmed and struck through. Standard library only. Run from the repository root
after a build:

    python3 tools/atlas/make_settings_sprites.py [path/to/atlas]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_ui_sprites import CLEAR, mix, pack, render, rounded_box, segment_distance  # noqa: E402

OUT = os.path.join(HERE, "sprites", "settings")
ON = (1, 1, 1, 1)
OFF = (0.62, 0.64, 0.72, 1)
STRIKE = (0.95, 0.35, 0.32, 1)


def speaker(u, v):
    body = 0.16 <= u <= 0.34 and 0.38 <= v <= 0.62
    cone = 0.34 <= u <= 0.55 and abs(v - 0.5) <= 0.12 + (u - 0.34) * 1.2
    r = math.hypot(u - 0.5, v - 0.5)
    waves = u > 0.6 and abs(v - 0.5) < (u - 0.5) * 1.1 and (0.2 <= r <= 0.26 or 0.32 <= r <= 0.38)
    return body or cone or waves


def note(u, v):
    heads = math.hypot(u - 0.3, v - 0.74) < 0.11 or math.hypot(u - 0.7, v - 0.66) < 0.11
    stems = (0.37 <= u <= 0.43 and 0.25 <= v <= 0.74) or (0.77 <= u <= 0.83 and 0.17 <= v <= 0.66)
    beam = 0.37 <= u <= 0.83 and abs(v - (0.25 - (u - 0.37) * 0.17)) < 0.07
    return heads or stems or beam


def phone(u, v):
    body = 0.34 <= u <= 0.66 and 0.2 <= v <= 0.8
    screen = 0.39 <= u <= 0.61 and 0.27 <= v <= 0.68
    lines = (0.2 <= u <= 0.26 or 0.74 <= u <= 0.8) and 0.36 <= v <= 0.64 and int(v * 18) % 3 != 0
    return (body and not screen) or lines


def icon(mark, on, size=96):
    def shade(x, y):
        u, v = x / size, y / size
        if not on and segment_distance(u, v, (0.16, 0.84), (0.84, 0.16)) < 0.055:
            return STRIKE
        return (ON if on else OFF) if mark(u, v) else CLEAR
    return lambda: render(size, size, shade)


def language_button(top, bottom, rim, size=96, radius=30):
    """A rounded button face with a lit top and a rim, sliced to any width."""
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return CLEAR
        if d > -4:
            return rim + (1,)
        return mix(top, bottom, y / size) + (1,)
    return lambda: render(size, size, shade)


SLICE = [34, 34, 34, 34]
SPRITES = {
    "icon_sound": (96, 96, icon(speaker, True), None),
    "icon_sound_off": (96, 96, icon(speaker, False), None),
    "icon_music": (96, 96, icon(note, True), None),
    "icon_music_off": (96, 96, icon(note, False), None),
    "icon_vibrate": (96, 96, icon(phone, True), None),
    "icon_vibrate_off": (96, 96, icon(phone, False), None),
    # The chosen language: green and lit; the others: the page's deep blue.
    "btn_bg_0": (96, 96, language_button((0.42, 0.86, 0.36), (0.16, 0.62, 0.22), (0.75, 0.95, 0.7)), SLICE),
    "btn_bg_1": (96, 96, language_button((0.3, 0.36, 0.6), (0.2, 0.24, 0.44), (0.55, 0.6, 0.85)), SLICE),
}


def main():
    pack(SPRITES, OUT, "settings")


if __name__ == "__main__":
    main()
