#!/usr/bin/env python3
"""Draws the reward windows' own sprites (the daily gift's coin piles, one diamond, the two chests of
the fifth day, the slot card, the video mark; the mystery box's body, lid, bow and glow; the result
screen's backdrops) as PNGs into
tools/atlas/sprites/rewards/, then packs them with the atlas tool into assets/Sprites/rewards.png
and rewards.json. The windows look a sprite up in the "ui", "home", "shop" and "rewards" atlases
in turn. Standard library only. Run from the repository root after a build:

    python3 tools/atlas/make_reward_sprites.py [path/to/atlas]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_shop_sprites import CLEAR, coin, diamond, stack  # noqa: E402
from make_ui_sprites import pack, render, rounded_box  # noqa: E402

OUT = os.path.join(HERE, "sprites", "rewards")

WOOD = (0.62, 0.36, 0.18)
WOOD_DARK = (0.45, 0.25, 0.12)
BAND = (0.98, 0.8, 0.3)
PURPLE = (0.55, 0.35, 0.85)
PURPLE_DARK = (0.4, 0.22, 0.68)


def pile(n, width=128, height=128):
    """n coins heaped from the bottom: a wider heap for a later day."""
    r = 26
    spots = [(64, 96), (38, 100), (90, 100), (64, 70), (40, 76), (88, 76), (64, 46)]
    return stack(width, height, [coin(x, y, r) for x, y in spots[:n + (n > 1) + (n > 3)]])


def chest(fill, size=160):
    """A chest with its lid ajar and its treasure showing between lid and body."""
    def shade(x, y):
        u, v = x / size, y / size
        body = 0.12 <= u <= 0.88 and 0.5 <= v <= 0.88
        lid = 0.1 <= u <= 0.9 and 0.22 <= v <= 0.4 and math.hypot((u - 0.5) / 0.4, (v - 0.4) / 0.2) <= 1.05
        band = abs(u - 0.5) < 0.07 and (body or lid)
        lock = math.hypot(u - 0.5, v - 0.56) < 0.055
        rim = body and (v > 0.84 or u < 0.16 or u > 0.84)
        if lock:
            return (0.3, 0.2, 0.1, 1)
        if band:
            return BAND + (1,)
        if rim:
            return WOOD_DARK + (1,)
        if body or lid:
            return WOOD + (1,)
        treasure = fill(u, v)
        return treasure if treasure else CLEAR
    return lambda: render(size, size, shade)


def gold_treasure(u, v):
    if 0.4 <= v <= 0.52 and 0.16 <= u <= 0.84:
        for cx in (0.26, 0.42, 0.58, 0.74):
            if math.hypot(u - cx, v - 0.47) < 0.09:
                return (1.0, 0.78, 0.15, 1)
    return None


def diamond_treasure(u, v):
    if 0.38 <= v <= 0.52 and 0.16 <= u <= 0.84:
        for cx in (0.3, 0.5, 0.7):
            if abs(u - cx) + abs(v - 0.46) * 1.4 < 0.09:
                return (0.35, 0.8, 1.0, 1) if u < cx else (0.2, 0.6, 0.95, 1)
    return None


def slot_card(size=96, radius=26):
    """The card of one day: warm paper with a golden rim; images tint it."""
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return CLEAR
        if d > -5:
            return (0.96, 0.74, 0.3, 1)
        return (1.0, 0.97, 0.88, 1)
    return render(size, size, shade)


def box_body(width=240, height=170):
    def shade(x, y):
        u, v = x / width, y / height
        if not (0.04 <= u <= 0.96 and 0.0 <= v <= 0.96):
            return CLEAR
        if abs(u - 0.5) < 0.08:
            return BAND + (1,)
        if u < 0.1 or u > 0.9 or v > 0.88:
            return PURPLE_DARK + (1,)
        return PURPLE + (1,)
    return render(width, height, shade)


def box_lid(width=270, height=90):
    def shade(x, y):
        u, v = x / width, y / height
        if not (0.0 <= u <= 1.0 and 0.1 <= v <= 1.0):
            return CLEAR
        if abs(u - 0.5) < 0.075:
            return BAND + (1,)
        if v > 0.8:
            return PURPLE_DARK + (1,)
        return (0.62, 0.42, 0.92, 1)
    return render(width, height, shade)


def bow(size=120):
    def shade(x, y):
        u, v = (x - size / 2) / (size / 2), (y - size / 2) / (size / 2)
        loops = math.hypot((u - 0.45) / 0.5, v / 0.4) < 1 or math.hypot((u + 0.45) / 0.5, v / 0.4) < 1
        knot = math.hypot(u, v) < 0.22
        if knot:
            return (0.95, 0.62, 0.12, 1)
        return BAND + (1,) if loops else CLEAR
    return render(size, size, shade)


def glow(size=256):
    def shade(x, y):
        u, v = x - size / 2, y - size / 2
        r = math.hypot(u, v) / (size / 2)
        if r >= 1:
            return CLEAR
        a = math.atan2(v, u)
        ray = 0.5 + 0.5 * math.cos(a * 12)
        alpha = (1 - r) * (0.35 + 0.45 * ray)
        return (1.0, 0.92, 0.55, alpha)
    return render(size, size, shade)


def video_mark(width=84, height=64, radius=16):
    """The mark of a button paid by a rewarded video: a play triangle on a light card."""
    def shade(x, y):
        if rounded_box(x, y, width, height, radius) > 0:
            return CLEAR
        u, v = (x - width / 2) / (height / 2), (y - height / 2) / (height / 2)
        if -0.3 <= u <= 0.45 and abs(v) <= 0.45 * (0.45 - u) / 0.75:
            return (0.25, 0.5, 0.85, 1)
        return (1, 1, 1, 0.92)
    return render(width, height, shade)


def result_background(top, bottom, glow_colour, glow_strength, width=72, height=128):
    """The result screen's full-screen backdrop: a vertical blend with a soft glow behind the stars."""
    def shade(x, y):
        u, v = x / width, y / height
        base = [top[i] + (bottom[i] - top[i]) * v for i in range(3)]
        d = math.hypot((u - 0.5) * 1.2, (v - 0.28) * 1.6)
        g = max(0.0, 1.0 - d / 0.6) ** 2 * glow_strength
        return tuple(base[i] + (glow_colour[i] - base[i]) * g for i in range(3)) + (1,)
    return render(width, height, shade)


SPRITES = {
    "gold_daily_x1": (128, 128, pile(1), None),
    "gold_daily_x2": (128, 128, pile(2), None),
    "gold_daily_x3": (128, 128, pile(3), None),
    "gold_daily_x4": (128, 128, pile(4), None),
    "icon_diamond_x1": (64, 64, stack(64, 64, [diamond(32, 32, 60)]), None),
    "gold_chest": (160, 160, chest(gold_treasure), None),
    "diamond_chest": (160, 160, chest(diamond_treasure), None),
    "daily_slot": (96, 96, slot_card, [30, 30, 30, 30]),
    "box_body": (240, 170, box_body, None),
    "box_lid": (270, 90, box_lid, None),
    "box_bow": (120, 120, bow, None),
    "box_glow": (256, 256, glow, None),
    "icon_video": (84, 64, video_mark, None),
    # One or two stars: night blue; three stars: a warm glow on deep violet; no star: a cold, dim blue.
    "bg_result": (72, 128, lambda: result_background((0.1, 0.12, 0.26), (0.04, 0.05, 0.12), (0.35, 0.4, 0.7), 0.4), None),
    "bg_result_win": (72, 128, lambda: result_background((0.2, 0.08, 0.36), (0.06, 0.04, 0.16), (0.98, 0.72, 0.3), 0.75),
                      None),
    "bg_result_lose": (72, 128, lambda: result_background((0.1, 0.13, 0.2), (0.03, 0.04, 0.07), (0.3, 0.38, 0.5), 0.35),
                       None),
}


def main():
    pack(SPRITES, OUT, "rewards")


if __name__ == "__main__":
    main()
