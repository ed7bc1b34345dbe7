#!/usr/bin/env python3
"""Draws the achievement pictures (one round badge per kind of counter: stars, songs, gold, the ball,
friends, notifications, sharing, rating, revives, lives, mystery boxes) as PNGs into
tools/atlas/sprites/achievement/, then packs them with the atlas tool into
assets/Sprites/achievement.png and achievement.json. The achievement windows look a picture up in
the "achievement", "shop" and "ui" atlases in turn. Standard library only. Run from the repository
root after a build:

    python3 tools/atlas/make_achievement_sprites.py [path/to/atlas]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_shop_sprites import badge, ball_mark, note_mark  # noqa: E402
from make_ui_sprites import pack, segment_distance  # noqa: E402

OUT = os.path.join(HERE, "sprites", "achievement")


def star_mark(u, v, r=0.3):
    """A five-pointed star centred in the badge, a point upwards."""
    x, y = u - 0.5, 0.52 - v
    d = math.hypot(x, y)
    phi = (math.degrees(math.atan2(y, x)) - 90) % 72
    a = math.radians(min(phi, 72 - phi))  # 0 at a point, 36 degrees at a notch
    inner = r * 0.42
    # The straight edge from a point (r, 0) to the next notch (inner, 36 degrees), in polar form.
    edge = r * inner * math.sin(math.radians(36)) / (r * math.sin(a) + inner * math.sin(math.radians(36) - a))
    return d <= edge


def three_stars(u, v):
    return any(star_mark(u - dx, v - dy, 0.16) for dx, dy in ((-0.2, 0.06), (0.0, -0.08), (0.2, 0.06)))


def ring_mark(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return 0.14 <= d <= 0.26


def plus_mark(u, v):
    return (abs(u - 0.5) <= 0.07 and 0.25 <= v <= 0.75) or (abs(v - 0.5) <= 0.07 and 0.25 <= u <= 0.75)


def heart_mark(u, v):
    x, y = (u - 0.5) / 0.3, (v - 0.47) / 0.3
    lobes = math.hypot(x - 0.42, y + 0.12) < 0.46 or math.hypot(x + 0.42, y + 0.12) < 0.46
    point = y >= -0.05 and abs(x) <= 0.86 * (1 - (y + 0.05) / 0.95)
    return lobes or point


def friends_mark(u, v):
    heads = math.hypot(u - 0.38, v - 0.38) < 0.09 or math.hypot(u - 0.62, v - 0.38) < 0.09
    bodies = (math.hypot(u - 0.38, v - 0.72) < 0.16 or math.hypot(u - 0.62, v - 0.72) < 0.16) and v <= 0.72
    return heads or bodies


def bell_mark(u, v):
    dome = math.hypot(u - 0.5, v - 0.5) < 0.2 and v <= 0.5
    skirt = 0.5 <= v <= 0.66 and abs(u - 0.5) <= 0.2 + (v - 0.5) * 0.5
    clapper = math.hypot(u - 0.5, v - 0.73) < 0.06
    return dome or skirt or clapper


def share_mark(u, v):
    dots = [(0.33, 0.5), (0.66, 0.32), (0.66, 0.68)]
    if any(math.hypot(u - x, v - y) < 0.08 for x, y in dots):
        return True
    for (x0, y0), (x1, y1) in ((dots[0], dots[1]), (dots[0], dots[2])):
        if segment_distance(u, v, (x0, y0), (x1, y1)) < 0.03:
            return True
    return False


def gift_mark(u, v):
    box = 0.27 <= u <= 0.73 and 0.42 <= v <= 0.75
    lid = 0.23 <= u <= 0.77 and 0.33 <= v <= 0.42
    bow = math.hypot(u - 0.42, v - 0.28) < 0.07 or math.hypot(u - 0.58, v - 0.28) < 0.07
    ribbon = abs(u - 0.5) <= 0.04
    return (box or lid or bow) and not (ribbon and (box or lid))


def score_mark(u, v):
    bars = [(0.3, 0.6), (0.45, 0.45), (0.6, 0.32)]
    return any(abs(u - x) <= 0.06 and top <= v <= 0.72 for x, top in bars)


def sprite(colour, mark):
    return (96, 96, badge(colour, mark), None)


SPRITES = {
    "achi_0": sprite((0.45, 0.5, 0.6), ball_mark),
    "achi_1": sprite((0.95, 0.62, 0.2), three_stars),
    "achi_3": sprite((0.85, 0.5, 0.15), star_mark),
    "achi_4": sprite((0.85, 0.3, 0.35), plus_mark),
    "achi_5": sprite((0.55, 0.4, 0.9), note_mark),
    "achi_13": sprite((0.3, 0.6, 0.85), bell_mark),
    "achi_14": sprite((0.25, 0.7, 0.6), share_mark),
    "achi_15": sprite((0.3, 0.45, 0.85), friends_mark),
    "achi_17": sprite((0.4, 0.65, 0.3), score_mark),
    "achi_18": sprite((0.95, 0.7, 0.15), star_mark),
    "achi_19": sprite((0.3, 0.7, 0.45), note_mark),
    "achi_20": sprite((0.95, 0.72, 0.2), ring_mark),
    "achi_21": sprite((0.9, 0.3, 0.4), heart_mark),
    "icon_giftbox": sprite((0.6, 0.35, 0.8), gift_mark),
}


def main():
    pack(SPRITES, OUT, "achievement")


if __name__ == "__main__":
    main()
