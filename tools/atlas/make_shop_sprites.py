#!/usr/bin/env python3
"""Draws the shop's own sprites (stacked currency icons for the larger packs, unlimited lives, the
skin badges, the road tile border, the tab backgrounds, the lock) as PNGs into
tools/atlas/sprites/shop/, then packs them with the atlas tool into assets/Sprites/shop.png and
shop.json. The shop looks a sprite up in the "ui", "home" and "shop" atlases in turn. Standard
library only. Run from the repository root after a build:

    python3 tools/atlas/make_shop_sprites.py [path/to/atlas]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_ui_sprites import CLEAR, pack, render, rounded_box  # noqa: E402

OUT = os.path.join(HERE, "sprites", "shop")


def coin(cx, cy, r):
    def shade(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r:
            return None
        k = 0.8 if d > r - max(3, r * 0.2) else 1.0
        return (1.0 * k, 0.78 * k, 0.15 * k, 1)
    return shade


def diamond(cx, cy, s):
    def shade(x, y):
        u, v = abs(x - cx) / (s * 0.42), (y - (cy - s * 0.12)) / (s * 0.5)
        top = -0.3 <= v <= 0 and u <= 1 + v * 0.8
        bottom = 0 <= v <= 1 and u <= 1 - v
        if not (top or bottom):
            return None
        return (0.35, 0.8, 1.0, 1) if x < cx else (0.2, 0.6, 0.95, 1)
    return shade


def heart(cx, cy, s):
    def shade(x, y):
        u, v = (x - cx) / (s * 0.5), (y - (cy - s * 0.05)) / (s * 0.5)
        lobes = math.hypot(u - 0.42, v + 0.12) < 0.46 or math.hypot(u + 0.42, v + 0.12) < 0.46
        point = v >= -0.05 and abs(u) <= 0.86 * (1 - (v + 0.05) / 0.95)
        return (0.92, 0.25, 0.32, 1) if lobes or point else None
    return shade


def stack(width, height, parts):
    """Parts drawn back to front: the last one listed is on top."""
    def shade(x, y):
        for part in reversed(parts):
            c = part(x, y)
            if c:
                return c
        return CLEAR
    return lambda: render(width, height, shade)


def spread(kind, n, width, height, size):
    step = (width - size) / max(1, n - 1)
    return stack(width, height, [kind(size / 2 + i * step, height / 2 + (i % 2) * 4 - 2, size) for i in range(n)])


def infinity(size=96):
    def shade(x, y):
        u, v = (x - size / 2) / (size * 0.22), (y - size / 2) / (size * 0.22)
        # Two rings side by side.
        d = min(abs(math.hypot(u - 1, v) - 0.8), abs(math.hypot(u + 1, v) - 0.8))
        return (0.92, 0.25, 0.32, 1) if d < 0.28 else CLEAR
    return render(size, size, shade)


def badge(colour, inner):
    size = 96

    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2)
        if r > size / 2 - 1:
            return CLEAR
        if inner(x / size, y / size):
            return (1, 1, 1, 1)
        return colour + (1,)
    return lambda: render(size, size, shade)


def ball_mark(u, v):
    return math.hypot(u - 0.5, v - 0.5) < 0.24


def road_mark(u, v):
    # A road running away: a trapezoid with a gap in the middle.
    if not 0.22 <= v <= 0.8:
        return False
    half = 0.08 + (v - 0.22) * 0.4
    return abs(u - 0.5) <= half and abs(u - 0.5) >= 0.03


def note_mark(u, v):
    return math.hypot(u - 0.42, v - 0.66) < 0.12 or (0.5 <= u <= 0.56 and 0.25 <= v <= 0.66) or (0.5 <= u <= 0.72 and 0.25 <= v <= 0.33)


def frame(size=96, radius=20, edge=8):
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        return (1.0, 0.84, 0.3, 1) if -edge <= d <= 0 else CLEAR
    return render(size, size, shade)


def tab(colour, size=96, radius=28):
    def shade(x, y):
        return colour + (1,) if rounded_box(x, y, size, size, radius) <= 0 else CLEAR
    return render(size, size, shade)


def lock(size=64):
    def shade(x, y):
        u, v = x / size, y / size
        body = 0.2 <= u <= 0.8 and 0.45 <= v <= 0.9
        r = math.hypot(u - 0.5, v - 0.45)
        shackle = 0.17 <= r <= 0.26 and v <= 0.45
        hole = math.hypot(u - 0.5, v - 0.65) < 0.06
        if body and not hole:
            return (0.95, 0.95, 0.97, 1)
        return (0.95, 0.95, 0.97, 1) if shackle else CLEAR
    return render(size, size, shade)


def shop_panel(size=96, radius=32, band=12):
    """The currency lists' panel: the popup's white panel inside a wide gold band, so that the
    currency shop reads as the shop; images tint it."""
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return CLEAR
        if d > -band:
            t = -d / band
            return (0.98 - 0.08 * t, 0.78 - 0.1 * t, 0.3 - 0.05 * t, 1)
        return (1, 1, 1, 1)
    return render(size, size, shade)


SPRITES = {
    "icon_live": (64, 64, stack(64, 64, [heart(32, 32, 60)]), None),
    "icon_live_x2": (96, 64, spread(heart, 2, 96, 64, 56), None),
    "icon_live_x3": (128, 64, spread(heart, 3, 128, 64, 56), None),
    "icon_gold_x2": (96, 64, spread(lambda cx, cy, s: coin(cx, cy, s / 2), 2, 96, 64, 58), None),
    "icon_gold_x3": (128, 64, spread(lambda cx, cy, s: coin(cx, cy, s / 2), 3, 128, 64, 58), None),
    "icon_diamond_x2": (96, 64, spread(diamond, 2, 96, 64, 60), None),
    "icon_diamond_x3": (128, 64, spread(diamond, 3, 128, 64, 60), None),
    "icon_diamond_x4": (128, 96, spread(diamond, 4, 128, 96, 64), None),
    "icon_infinity": (96, 96, lambda: infinity(96), None),
    "icon_note": (96, 96, badge((0.55, 0.4, 0.9), note_mark), None),
    "icon_earn_song": (96, 96, badge((0.3, 0.7, 0.45), note_mark), None),
    "achi_7": (96, 96, badge((0.3, 0.55, 0.9), ball_mark), None),
    "achi_8": (96, 96, badge((0.9, 0.55, 0.25), road_mark), None),
    "road_border": (96, 96, frame, [28, 28, 28, 28]),
    "transparent": (8, 8, lambda: render(8, 8, lambda x, y: CLEAR), None),
    "btn_bg_6": (96, 96, lambda: tab((0.3, 0.75, 0.4)), [30, 30, 30, 30]),
    "btn_bg_8": (96, 96, lambda: tab((0.3, 0.55, 0.9)), [30, 30, 30, 30]),
    "icon_lock": (64, 64, lock, None),
    "bg_shop_other": (96, 96, shop_panel, [40, 40, 40, 40]),
}


def main():
    pack(SPRITES, OUT, "shop")


if __name__ == "__main__":
    main()
