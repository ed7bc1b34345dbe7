#!/usr/bin/env python3
"""Draws the interface's simple sprites (panels, buttons, rounded rectangles, a few icons) as PNGs
into tools/atlas/sprites/ui/, then packs them with the atlas tool into assets/Sprites/ui.png and
ui.json. Standard library only. Run from the repository root after a build:

    python3 tools/atlas/make_ui_sprites.py [path/to/atlas]
"""

import json
import math
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "sprites", "ui")
SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 for a point in pixel units (y down); supersampled."""
    pixels = []
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                rgb = [c / acc[3] for c in acc[:3]]
            else:
                rgb = [1.0, 1.0, 1.0]
            pixels += [round(c * 255) for c in rgb] + [round(a * 255)]
    return pixels


CLEAR = (1, 1, 1, 0)


def mix(a, b, k):
    """The colour k of the way from a to b."""
    return tuple(x + (y - x) * k for x, y in zip(a, b))


def segment_distance(u, v, a, b):
    """Distance from (u, v) to the segment from a to b."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(u - (ax + t * dx), v - (ay + t * dy))


def rounded_box(x, y, w, h, radius):
    """Signed distance to a rounded rectangle centred in a w x h picture (negative inside)."""
    qx = abs(x - w / 2) - (w / 2 - radius)
    qy = abs(y - h / 2) - (h / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def panel(size=96, radius=32, edge=6):
    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return (1, 1, 1, 0)
        # A light rim inside the edge, white fill; images tint it.
        k = 0.86 if d > -edge else 1.0
        return (k, k, k, 1)
    return render(size, size, shade)


def button(size=96, radius=28):
    """The green button: a lit top, a darker lip along the bottom edge and a thin light rim, so that
    it reads as something to press on any background; white labels stand on it."""
    top, bottom, lip = (0.42, 0.86, 0.36), (0.16, 0.62, 0.22), (0.09, 0.42, 0.14)

    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return (1, 1, 1, 0)
        if y > size - 9 and d > -14:
            return lip + (1,)
        colour = mix(top, bottom, y / size)
        if d > -3:  # rim
            colour = tuple(min(1.0, c * 0.75 + 0.25) for c in colour)
        return colour + (1,)
    return render(size, size, shade)


def pill(size=96, rim=3):
    """The counters' capsule: a dark, nearly opaque fill that keeps the road out from under the
    figures, with a faint light rim; sliced, its round ends keep their shape at any width."""
    radius = size / 2 - 1

    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return (1, 1, 1, 0)
        if d > -rim:
            return (0.85, 0.85, 1.0, 0.55)
        return (0.06, 0.07, 0.17, 0.86)
    return render(size, size, shade)


def ball_icon(size=64):
    """A white shaded ball that images tint with a palette colour (the tutorial's picture)."""
    def shade(x, y):
        u, v = (x - size / 2) / (size / 2 - 1), (y - size / 2) / (size / 2 - 1)
        r2 = u * u + v * v
        if r2 > 1:
            return (1, 1, 1, 0)
        z = math.sqrt(1 - r2)
        light = max(0.0, -0.4 * u - 0.5 * v + 0.77 * z)
        k = 0.55 + 0.45 * light
        spec = max(0.0, light) ** 24
        c = min(1.0, k + spec * 0.6)
        return (c, c, c, 1)
    return render(size, size, shade)


def mistery_icon(size=64):
    """The mystery box: a violet box under its lid, tied with a gold ribbon and bow; not the
    diamond, which is a currency of its own."""
    box, lid, ribbon = (0.55, 0.27, 0.85), (0.68, 0.4, 0.95), (1.0, 0.8, 0.2)

    def shade(x, y):
        u, v = x / size, y / size
        in_lid = 0.12 <= u <= 0.88 and 0.30 <= v <= 0.45
        in_box = 0.18 <= u <= 0.82 and 0.45 <= v <= 0.92
        # The bow: two loops above the lid.
        loops = any(math.hypot((u - cx) / 0.13, (v - 0.22) / 0.09) <= 1 for cx in (0.38, 0.62))
        if not (in_lid or in_box or loops):
            return (1, 1, 1, 0)
        if loops or abs(u - 0.5) < 0.07:
            return ribbon + (1,)
        colour = lid if in_lid else box
        if in_box and (u < 0.22 or u > 0.78 or v > 0.88):
            colour = tuple(c * 0.8 for c in colour)
        return colour + (1,)
    return render(size, size, shade)


def rounded_rect(size=32, radius=12):
    return render(size, size, lambda x, y: (1, 1, 1, 1) if rounded_box(x, y, size, size, radius) <= 0 else (1, 1, 1, 0))


def circle_icon(size, colour, inner=None):
    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2)
        if r > size / 2 - 1:
            return (1, 1, 1, 0)
        if inner and inner(x, y):
            return (1, 1, 1, 1)
        return colour + (1,)
    return render(size, size, shade)


def close_icon(size=64):
    def cross(x, y):
        u, v = x - size / 2, y - size / 2
        return abs(u - v) < 6 and abs(u) < size * 0.22 or abs(u + v) < 6 and abs(u) < size * 0.22
    return circle_icon(size, (0.85, 0.25, 0.25), cross)


def check_icon(size=64):
    def tick(x, y):
        u, v = x / size, y / size
        a = abs((v - 0.55) - (u - 0.28)) < 0.08 and 0.25 < u < 0.45
        b = abs((v - 0.72) + (u - 0.45) * 1.3) < 0.09 and 0.42 < u < 0.78
        return a or b
    return circle_icon(size, (0.25, 0.7, 0.35), tick)


def star_icon(size=64, colour=(1.0, 0.82, 0.2)):
    points = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        r = size * (0.48 if i % 2 == 0 else 0.2)
        points.append((size / 2 + r * math.cos(ang), size / 2 + r * math.sin(ang) + size * 0.03))

    def inside(x, y):
        c = False
        for i in range(len(points)):
            (x1, y1), (x2, y2) = points[i], points[i - 1]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return render(size, size, lambda x, y: colour + (1,) if inside(x, y) else (1, 1, 1, 0))


def coin_icon(size=64):
    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2)
        if r > size / 2 - 1:
            return (1, 1, 1, 0)
        k = 0.8 if r > size / 2 - 7 else 1.0
        return (1.0 * k, 0.78 * k, 0.15 * k, 1)
    return render(size, size, shade)


def diamond_icon(size=64):
    def shade(x, y):
        u, v = abs(x - size / 2) / (size * 0.42), (y - size * 0.38) / (size * 0.5)
        top = -0.3 <= v <= 0 and u <= 1 + v * 0.8
        bottom = 0 <= v <= 1 and u <= 1 - v
        if not (top or bottom):
            return (1, 1, 1, 0)
        return (0.35, 0.8, 1.0, 1) if x < size / 2 else (0.2, 0.6, 0.95, 1)
    return render(size, size, shade)


def heart_icon(size=64):
    def shade(x, y):
        # Two circles over a point: the classic heart, in the lives' red.
        u, v = (x - size / 2) / (size * 0.5), (y - size * 0.45) / (size * 0.5)
        lobes = math.hypot(u - 0.42, v + 0.12) < 0.46 or math.hypot(u + 0.42, v + 0.12) < 0.46
        point = v >= -0.05 and abs(u) <= 0.86 * (1 - (v + 0.05) / 0.95)
        return (0.92, 0.25, 0.32, 1) if lobes or point else (1, 1, 1, 0)
    return render(size, size, shade)


def loading_backdrop(width=32, height=128):
    # A night-blue gradient: the game scene's loading screen is tinted white, so its colour is here.
    def shade(x, y):
        k = y / height
        return (0.06 + 0.06 * k, 0.08 + 0.07 * k, 0.18 + 0.12 * k, 1)
    return render(width, height, shade)


def bar_back(size=32, radius=12):
    return render(size, size, lambda x, y: (0.0, 0.0, 0.0, 0.45) if rounded_box(x, y, size, size, radius) <= 0 else (1, 1, 1, 0))


def bar_fill(size=32, radius=12):
    def shade(x, y):
        if rounded_box(x, y, size, size, radius) > 0:
            return (1, 1, 1, 0)
        k = 1.0 - 0.25 * (y / size)
        return (1.0 * k, 0.8 * k, 0.22 * k, 1)
    return render(size, size, shade)


def touch_icon(size=96):
    # A fingertip with a ring around it: where to hold and drag.
    def shade(x, y):
        r = math.hypot(x - size / 2, y - size / 2)
        if r < size * 0.18:
            return (1, 1, 1, 1)
        if size * 0.34 < r < size * 0.46:
            return (1, 1, 1, 0.7)
        return (1, 1, 1, 0)
    return render(size, size, shade)


SPRITES = {
    "bg_popup": (96, 96, panel, [40, 40, 40, 40]),
    "btn_green": (96, 96, button, [36, 36, 36, 36]),
    "rounded_rect": (32, 32, rounded_rect, [14, 14, 14, 14]),
    "btn_close": (64, 64, close_icon, None),
    "icon_check": (64, 64, check_icon, None),
    "icon_star": (64, 64, star_icon, None),
    "icon_gold": (64, 64, coin_icon, None),
    "icon_diamond": (64, 64, diamond_icon, None),
    "icon_mistery": (64, 64, mistery_icon, None),
    "icon_ball": (64, 64, ball_icon, None),
    "bg_pill": (96, 96, pill, [46, 46, 46, 46]),
    "icon_heart": (64, 64, heart_icon, None),
    "bg_loading": (32, 128, loading_backdrop, None),
    "bar_bg": (32, 32, bar_back, [14, 14, 14, 14]),
    "bar_fill": (32, 32, bar_fill, [14, 14, 14, 14]),
    "icon_touch": (96, 96, touch_icon, None),
}


def pack(sprites, out, atlas):
    """Draws each sprite into out/, writes their slice borders, and packs them into assets/Sprites/<atlas>."""
    os.makedirs(out, exist_ok=True)
    borders = {}
    for name, (w, h, draw, border) in sprites.items():
        write_png(os.path.join(out, name + ".png"), w, h, draw())
        if border:
            borders[name] = border
    with open(os.path.join(out, "borders.json"), "w") as f:
        json.dump(borders, f, indent=1, sort_keys=True)
        f.write("\n")
    tool = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test", "bin", "atlas")
    out_dir = os.path.join(ROOT, "assets", "Sprites")
    os.makedirs(out_dir, exist_ok=True)
    subprocess.run([tool, out, os.path.join(out_dir, atlas)], check=True)


def main():
    pack(SPRITES, OUT, "ui")


if __name__ == "__main__":
    main()
