#!/usr/bin/env python3
"""Draws the music-file browser's sprites (a row's face, a disc for an MP3, a folder, the folder
that leads back up) as PNGs into tools/atlas/sprites/files/, then packs them with the atlas tool
into assets/Sprites/files.png and files.json. Same look as the interface atlas. Standard library
only. Run from the repository root after a build:

    python3 tools/atlas/make_file_sprites.py [path/to/atlas]
"""

import math
import os

from make_ui_sprites import HERE, mix, pack, render, rounded_box

OUT = os.path.join(HERE, "sprites", "files")

FOLDER = (0.98, 0.76, 0.26)
FOLDER_DARK = (0.86, 0.58, 0.14)


def row_face(size=96, radius=26):
    """A row: a light card with a darker lip along its bottom edge, so that it reads as a button."""
    top, bottom, lip = (0.99, 0.99, 1.0), (0.88, 0.9, 0.96), (0.62, 0.66, 0.78)

    def shade(x, y):
        d = rounded_box(x, y, size, size, radius)
        if d > 0:
            return (1, 1, 1, 0)
        if y > size - 8 and d > -12:
            return lip + (1,)
        colour = mix(top, bottom, y / size)
        if d > -3:
            colour = tuple(c * 0.8 for c in colour)
        return colour + (1,)
    return render(size, size, shade)


def disc(size=96):
    """A compact disc: a silver face with a coloured ring and the hole in the middle."""
    c = size / 2

    def shade(x, y):
        r = math.hypot(x - c, y - c)
        if r > c - 2:
            return (1, 1, 1, 0)
        if r < size * 0.08:
            return (1, 1, 1, 0)
        if r < size * 0.16:
            return (0.55, 0.58, 0.66, 1)
        if r < size * 0.26:
            return (0.36, 0.5, 0.92, 1)
        # A sheen across the face.
        angle = math.atan2(y - c, x - c)
        k = 0.78 + 0.18 * math.cos(2 * angle)
        if r > c - 5:
            k *= 0.8
        return (k, k, min(1.0, k + 0.05), 1)
    return render(size, size, shade)


def box(x, y, x0, y0, x1, y1, radius):
    """Signed distance to a rounded box from (x0, y0) to (x1, y1), in pixels (y down)."""
    return rounded_box(x - x0, y - y0, x1 - x0, y1 - y0, radius)


def folder(size=96, arrow=False):
    """A folder: its tab on the upper left, the back in a deeper yellow, the front over it."""
    def shade(x, y):
        tab = box(x, y, size * 0.06, size * 0.16, size * 0.46, size * 0.36, size * 0.05)
        back = box(x, y, size * 0.06, size * 0.26, size * 0.94, size * 0.84, size * 0.07)
        front = box(x, y, size * 0.06, size * 0.36, size * 0.94, size * 0.84, size * 0.07)
        if min(tab, back) > 0:
            return (1, 1, 1, 0)
        if arrow and in_arrow(x, y, size):
            return (0.2, 0.26, 0.48, 1)
        if front <= 0:
            colour = FOLDER if front < -3 else tuple(c * 0.85 for c in FOLDER)
            return colour + (1,)
        return FOLDER_DARK + (1,)
    return render(size, size, shade)


def in_arrow(x, y, size):
    """An arrow pointing up, in the middle of the folder's body."""
    cx, top = size / 2, size * 0.42
    head = size * 0.18
    if top <= y <= top + head and abs(x - cx) <= (y - top) * 0.95:
        return True
    return top + head <= y <= size * 0.76 and abs(x - cx) <= size * 0.065


SPRITES = {
    "btn_unlocked": (96, 96, row_face, [36, 36, 36, 36]),
    "icon_cd": (96, 96, disc, None),
    "icon_folder": (96, 96, folder, None),
    "icon_folder_back": (96, 96, lambda: folder(arrow=True), None),
}


def main():
    pack(SPRITES, OUT, "files")


if __name__ == "__main__":
    main()
