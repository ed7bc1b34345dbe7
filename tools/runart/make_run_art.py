#!/usr/bin/env python3
"""Makes the run scene's own looks: the ball's colour textures (one per palette colour, with a
light band so that the roll shows) under assets/Textures/Ball/. The materials of the ball, its
shadow, trail and bursts and of the end gate are the art generator's (tools/art/make_art.py).

Run from anywhere: python3 tools/runart/make_run_art.py
Everything is drawn here from plain colours; nothing is read from elsewhere.
"""
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SIZE = 32

# The run palette in order (purple, yellow, cyan, pink): the ball texture k is palette colour k.
PALETTE = [(141, 19, 250), (245, 223, 15), (57, 219, 242), (246, 50, 127)]


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ball(colour):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            light = 1.35 if SIZE // 2 - 3 <= x < SIZE // 2 + 3 else 1.0
            row += [min(255, int(c * light)) for c in colour] + [255]
        rows.append(row)
    return png(SIZE, SIZE, rows)


def main():
    textures = os.path.join(ROOT, "assets", "Textures", "Ball")
    os.makedirs(textures, exist_ok=True)
    for k, colour in enumerate(PALETTE):
        with open(os.path.join(textures, "ball_%d.png" % k), "wb") as f:
            f.write(ball(colour))


if __name__ == "__main__":
    main()
