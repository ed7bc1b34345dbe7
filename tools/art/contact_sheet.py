#!/usr/bin/env python3
"""Lays every generated picture out on one contact sheet for a person to judge: the seven skies as
unfolded cubes (seams show where faces meet), the ball skins in the four colours with their flat
sprites, each road tile twice along its length with the four ball sprites on it, gates, pickups,
effect sprites on dark and light ground, and the shop pictures.

    python3 tools/art/contact_sheet.py [OUT.png]      (default: build/art/contact_sheet.png)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artlib import read_png, write_png  # noqa: E402
import skies  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TEX = os.path.join(ROOT, "assets", "Textures")


class Sheet:
    def __init__(self, width, height, background=(40, 40, 44)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(background) * (width * height))

    def blit(self, image, x0, y0, size=None):
        """Draws image (w, h, rgba) scaled to `size` (w, h) with its top-left at (x0, y0), alpha-blended."""
        iw, ih, data = image
        ow, oh = size or (iw, ih)
        for oy in range(oh):
            y = y0 + oy
            if not 0 <= y < self.h:
                continue
            sy = min(ih - 1, oy * ih // oh)
            for ox in range(ow):
                x = x0 + ox
                if not 0 <= x < self.w:
                    continue
                sx = min(iw - 1, ox * iw // ow)
                s = (sy * iw + sx) * 4
                a = data[s + 3] / 255.0
                d = (y * self.w + x) * 3
                for k in range(3):
                    self.px[d + k] = int(data[s + k] * a + self.px[d + k] * (1 - a) + 0.5)

    def rect(self, x0, y0, w, h, colour):
        for y in range(max(0, y0), min(self.h, y0 + h)):
            for x in range(max(0, x0), min(self.w, x0 + w)):
                d = (y * self.w + x) * 3
                self.px[d:d + 3] = bytes(colour)


def load(rel):
    return read_png(os.path.join(TEX, rel + ".png"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "art", "contact_sheet.png")
    W = 1800
    sheet = Sheet(W, 2350)
    y = 10
    # skies: the cross layout   . up . .  /  left front right back  /  . down . .
    face = 100
    slots = {"up": (1, 0), "left": (0, 1), "front": (1, 1), "right": (2, 1), "back": (3, 1), "down": (1, 2)}
    x = 10
    for theme in skies.THEMES:
        if x + 4 * face > W:
            x = 10
            y += 3 * face + 14
        for name, (cx, cy) in slots.items():
            sheet.blit(load(f"SkyBox/{theme}_{name}"), x + cx * face, y + cy * face, (face, face))
        x += 4 * face + 30
    y += 3 * face + 24
    # balls: per skin a row: 4 textures, then 4 front sprites, then 4 side sprites
    cell = 56
    for s in range(8):
        x = 10
        for c in range(4):
            sheet.blit(load(f"Ball/ball_{s}_{c}"), x, y, (cell, cell))
            x += cell + 4
        x += 20
        for suffix in ("f", "l"):
            for c in range(4):
                sheet.blit(load(f"BallSprite/ball_{s}_{c}_{suffix}"), x, y, (cell, cell))
                x += cell + 4
            x += 20
        # the same sprites on each road, for contrast
        for r in range(5):
            road = load(f"Road/road_{r}")
            sheet.blit(road, x, y, (4 * 34, cell))
            for c in range(4):
                sheet.blit(load(f"BallSprite/ball_{s}_{c}_f"), x + 2 + c * 34, y + 12, (32, 32))
            x += 4 * 34 + 10
        y += cell + 6
    y += 14
    # roads, each twice along its length so the seam shows, with balls standing in three lanes
    x = 10
    rw, rh = 180, 180
    for name in ["road_0", "road_1", "road_2", "road_3", "road_4", "roadcg"]:
        road = load(f"Road/{name}")
        sheet.blit(road, x, y, (rw, rh))
        sheet.blit(road, x, y + rh, (rw, rh))
        for lane, c in zip((-3.5, 0.0, 3.5), (0, 1, 2)):
            cx = x + int((lane / 11.5 + 0.5) * rw) - 20
            sheet.blit(load(f"BallSprite/ball_0_{c}_f"), cx, y + 60, (40, 40))
        sheet.blit(load("BallSprite/ball_0_3_f"), x + rw // 2 - 20, y + rh + 80, (40, 40))
        x += rw + 16
    # gates and pickups, then effect sprites on dark and on light ground
    gx = x + 10
    gy = y
    for i, name in enumerate(["Gate/color_gate", "Gate/troll_gate", "Gate/white_gate", "Gate/end_gate",
                              "Items/gold", "Items/mystery_box"]):
        sheet.blit(load(name), gx + (i % 3) * 134, gy + (i // 3) * 134, (128, 128))
    gy += 2 * 134 + 10
    effects = ["Particles/glow", "Particles/spark", "Particles/ring", "Particles/dust", "Particles/beam",
               "Particles/shard", "Particles/trail", "Ball/shadow", "Items/arrow"]
    for row, ground in enumerate([(10, 10, 14), (200, 200, 205)]):
        for i, name in enumerate(effects):
            sheet.rect(gx + i * 46, gy + row * 48, 44, 44, ground)
            sheet.blit(load(name), gx + i * 46 + 2, gy + row * 48 + 2, (40, 40))
    y += 2 * rh + 20
    # shop pictures
    x = 10
    for s in range(1, 9):
        sheet.blit(read_png(os.path.join(ROOT, "tools/atlas/sprites/ui", f"ball_{s}.png")), x, y, (96, 96))
        x += 100
    for r in range(5):
        sheet.blit(read_png(os.path.join(ROOT, "tools/atlas/sprites/home", f"road_{r}.png")), x, y, (96, 96))
        x += 100
    y += 104
    x = 10
    for r in range(5):
        sheet.blit(read_png(os.path.join(ROOT, "tools/atlas/sprites/home", f"road_buy_{r}.png")), x, y, (200, 200))
        x += 210
    y += 210
    sheet.h = min(sheet.h, y + 10)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_png(out, sheet.w, sheet.h, sheet.px[:sheet.w * sheet.h * 3], 3)
    print(out)


if __name__ == "__main__":
    main()
