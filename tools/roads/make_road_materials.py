#!/usr/bin/env python3
"""Makes the road skins: one small texture per skin under assets/Textures/Road/ and the material
files under assets/Materials/Road/ that the road builder loads (Road_0 ... Road_4, RoadCG).

Run from anywhere: python3 tools/roads/make_road_materials.py
The textures are drawn here from plain colours; nothing is read from elsewhere.
"""
import json
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WIDTH, HEIGHT = 64, 128

# (file name, base colour, edge colour, band colour); RoadCG is a plain grey for screen recording.
SKINS = [
    ("Road_0", (46, 52, 84), (240, 240, 255), (60, 68, 110)),
    ("Road_1", (92, 36, 60), (255, 214, 120), (120, 48, 80)),
    ("Road_2", (24, 78, 70), (200, 255, 230), (32, 100, 90)),
    ("Road_3", (70, 50, 20), (255, 240, 200), (96, 70, 30)),
    ("Road_4", (30, 30, 30), (0, 230, 255), (48, 48, 48)),
    ("RoadCG", (128, 128, 128), (128, 128, 128), (128, 128, 128)),
]


def png(width, height, rows):
    """PNG bytes of RGBA rows given top row first."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw(base, edge, band):
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            colour = base
            # A darker band across the road every half texture, so the scroll of the road shows.
            if (y // 8) % 8 == 0:
                colour = band
            # Edge lines, the same at the top and bottom so the texture tiles along the road.
            if x < 3 or x >= WIDTH - 3:
                colour = edge
            row.extend((*colour, 255))
        rows.append(row)
    return rows


def main():
    textures = os.path.join(ROOT, "assets", "Textures", "Road")
    materials = os.path.join(ROOT, "assets", "Materials", "Road")
    os.makedirs(textures, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for name, base, edge, band in SKINS:
        texture = name.lower()
        with open(os.path.join(textures, texture + ".png"), "wb") as out:
            out.write(png(WIDTH, HEIGHT, draw(base, edge, band)))
        material = {"shader": "Lit", "color": [1, 1, 1, 1], "texture": "Textures/Road/" + texture}
        with open(os.path.join(materials, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(material, out, indent=2)
            out.write("\n")


if __name__ == "__main__":
    main()
