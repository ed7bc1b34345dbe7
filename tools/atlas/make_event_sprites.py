#!/usr/bin/env python3
"""Draws the music event's and the leaderboard's own sprites as PNGs into tools/atlas/sprites/event/,
then packs them with the atlas tool into assets/Sprites/event.png and event.json (the event atlas):
the event popups' background panel, the reward step's gift box with its border, highlight and
"claimed" badge, the bar's step pin, the three medals and the avatar placeholder. Standard library
only. Run from the repository root after a build:

    python3 tools/atlas/make_event_sprites.py [path/to/atlas]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_ui_sprites import CLEAR, mix, pack, render, rounded_box, segment_distance  # noqa: E402

OUT = os.path.join(HERE, "sprites", "event")


def event_panel(size=128, radius=40, edge=6):
    """The event popups' card: a deep violet to blue gradient with a light rim; sliced."""
    top, bottom = (0.36, 0.2, 0.62), (0.14, 0.22, 0.5)

    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return CLEAR
        colour = mix(top, bottom, y / size)
        if d > -edge:
            colour = mix(colour, (1, 1, 1), 0.35)
        return colour + (1,)
    return lambda: render(size, size, shade)


def gift_box(size=96):
    """A present: a red box under its lid, tied with a gold ribbon."""
    def shade(x, y):
        u, v = x / size, y / size
        ribbon = abs(u - 0.5) < 0.07
        bow = math.hypot(u - 0.4, v - 0.2) < 0.09 or math.hypot(u - 0.6, v - 0.2) < 0.09
        lid = 0.14 <= u <= 0.86 and 0.26 <= v <= 0.4
        box = 0.2 <= u <= 0.8 and 0.4 <= v <= 0.88
        if bow or ((lid or box) and ribbon):
            return (1.0, 0.82, 0.25, 1)
        if lid:
            return (0.95, 0.35, 0.35, 1)
        if box:
            return (0.82, 0.22, 0.28, 1)
        return CLEAR
    return lambda: render(size, size, shade)


def ring(size=128, inner=0.38, outer=0.48, colour=(1.0, 0.85, 0.3)):
    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2) / size
        return colour + (1,) if inner <= r <= outer else CLEAR
    return lambda: render(size, size, shade)


def glow(size=128, colour=(1.0, 0.9, 0.45)):
    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2) / (size / 2)
        return colour + (max(0.0, 1 - r) ** 1.5,) if r < 1 else CLEAR
    return lambda: render(size, size, shade)


def finish_badge(size=96):
    """A claimed step: a green disc with a white tick."""
    def shade(x, y):
        u, v = x / size, y / size
        if math.hypot(u - 0.5, v - 0.5) > 0.48:
            return CLEAR
        # The tick: two strokes meeting low left of the middle.
        if segment_distance(u, v, (0.27, 0.52), (0.43, 0.68)) < 0.06 or segment_distance(u, v, (0.43, 0.68), (0.74, 0.34)) < 0.06:
            return (1, 1, 1, 1)
        return (0.25, 0.72, 0.38, 1)
    return lambda: render(size, size, shade)


def pin(size=64):
    """The bar's step marker: a gold disc with a dark note on it."""
    def shade(x, y):
        u, v = x / size, y / size
        r = math.hypot(u - 0.5, v - 0.5)
        if r > 0.48:
            return CLEAR
        note = math.hypot(u - 0.43, v - 0.64) < 0.11 or (0.5 <= u <= 0.57 and 0.24 <= v <= 0.64) or \
            (0.5 <= u <= 0.72 and 0.24 <= v <= 0.32)
        if note:
            return (0.2, 0.12, 0.38, 1)
        return (1.0, 0.8, 0.2, 1) if r < 0.42 else (0.85, 0.6, 0.1, 1)
    return lambda: render(size, size, shade)


def medal(colour, size=96):
    """A medal: a ribbon behind a round face with a lighter rim and a star."""
    face_colour, rim_colour = colour, mix(colour, (1, 1, 1), 0.45)

    def star(u, v):
        a = math.atan2(v - 0.6, u - 0.5)
        r = math.hypot(u - 0.5, v - 0.6)
        k = 0.5 + 0.5 * math.cos(5 * (a + math.pi / 2))
        return r < 0.09 + 0.07 * k

    def shade(x, y):
        u, v = x / size, y / size
        r = math.hypot(u - 0.5, v - 0.6)
        if r < 0.36:
            if star(u, v):
                return rim_colour + (1,)
            return (face_colour if r < 0.3 else rim_colour) + (1,)
        left = 0.22 <= u <= 0.44 and v <= 0.4 and abs((u - 0.33) - (v - 0.2) * 0.3) < 0.11
        right = 0.56 <= u <= 0.78 and v <= 0.4 and abs((u - 0.67) + (v - 0.2) * 0.3) < 0.11
        if (left or right) and v >= 0.02:
            return (0.3, 0.45, 0.85, 1) if left else (0.85, 0.3, 0.35, 1)
        return CLEAR
    return lambda: render(size, size, shade)


def avatar_holder(size=96):
    """Nobody's picture: a head and shoulders in grey on a lighter disc."""
    def shade(x, y):
        u, v = x / size, y / size
        if math.hypot(u - 0.5, v - 0.5) > 0.5:
            return CLEAR
        head = math.hypot(u - 0.5, v - 0.4) < 0.17
        body = math.hypot((u - 0.5) / 1.3, v - 0.95) < 0.3
        return (0.55, 0.58, 0.66, 1) if head or body else (0.84, 0.86, 0.9, 1)
    return lambda: render(size, size, shade)


SPRITES = {
    "bg_popup_note_event_normal": (128, 128, event_panel(), [44, 44, 44, 44]),
    "gift_box": (96, 96, gift_box(), None),
    "gift_border": (128, 128, ring(), None),
    "gift_highlight": (128, 128, glow(), None),
    "gift_finish": (96, 96, finish_badge(), None),
    "pin": (64, 64, pin(), None),
    "medal_gold": (96, 96, medal((1.0, 0.76, 0.15)), None),
    "medal_silver": (96, 96, medal((0.72, 0.74, 0.8)), None),
    "medal_bronze": (96, 96, medal((0.8, 0.5, 0.25)), None),
    "avatar_holder": (96, 96, avatar_holder(), None),
}


def main():
    pack(SPRITES, OUT, "event")


if __name__ == "__main__":
    main()
