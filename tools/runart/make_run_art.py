#!/usr/bin/env python3
"""Makes the run scene's own looks: the ball's colour textures (one per palette colour, with a
light band so that the roll shows) under assets/Textures/Ball/, and the small materials of the
ball, its shadow, its trail and bursts, the end gate and the fades under assets/Materials/Run/.

Run from anywhere: python3 tools/runart/make_run_art.py
Everything is drawn here from plain colours; nothing is read from elsewhere.
"""
import json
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


MATERIALS = {
    "Ball": {"shader": "Lit", "color": [1, 1, 1, 1], "texture": "Textures/Ball/ball_0"},
    "Shadow": {"shader": "Unlit", "color": [0, 0, 0, 0.5], "transparent": True, "depthWrite": False},
    "Trail": {"shader": "Unlit", "color": [1, 1, 1, 1], "transparent": True, "blend": "additive",
              "cull": "off", "depthWrite": False},
    "Burst": {"shader": "Particles", "color": [1, 1, 1, 1], "transparent": True, "blend": "additive",
              "depthWrite": False},
    "EndGate": {"shader": "Lit", "color": [1, 1, 1, 1], "colors": {"_EmissionColor": [0.6, 0.6, 0.6, 1]}},
}


def main():
    textures = os.path.join(ROOT, "assets", "Textures", "Ball")
    materials = os.path.join(ROOT, "assets", "Materials", "Run")
    os.makedirs(textures, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for k, colour in enumerate(PALETTE):
        with open(os.path.join(textures, "ball_%d.png" % k), "wb") as f:
            f.write(ball(colour))
    for name, material in MATERIALS.items():
        with open(os.path.join(materials, name + ".json"), "w") as f:
            json.dump(material, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
