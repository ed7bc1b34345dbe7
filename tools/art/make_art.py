#!/usr/bin/env python3
"""Draws every texture of the run scene and writes the material files that use them:

  assets/Textures/Ball/ball_<skin>_<colour>.png        sphere skins (8 skins x 4 ball colours), 128x128
  assets/Textures/BallSprite/ball_<skin>_<colour>_f.png / _l.png   flat ball pictures, 128x128
  assets/Textures/Road/road_0..4.png, roadcg.png       road tiles, 256x256, seamless along the road
  assets/Textures/SkyBox/<theme>_<face>.png            seven sky themes, six faces each, 512x512
  assets/Textures/Gate/, Items/, Particles/, Common/   gates, pickups, effect sprites, plain colours
  assets/Materials/...                                 the JSON materials the renderer loads
  tools/atlas/sprites/ui/ball_<id>.png, tools/atlas/sprites/home/road_<n>.png, road_buy_<n>.png
                                                       shop pictures for the interface atlases

and packs the shop pictures into assets/Sprites/ui.png/.json and home.png/.json with the atlas tool
(build/test/bin/atlas, or --atlas PATH).

Standard library only; deterministic. Run from anywhere:  python3 tools/art/make_art.py [--jobs N] [--only PREFIX]
The list of what is made, with resource paths, is in tools/art/README.md.
"""

import argparse
import json
import math
import os
import subprocess
import sys
from multiprocessing import Pool

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artlib import (add, clamp, dot, fbm3, gradient, hash3, mix, normalize, render, rgb255, scale,  # noqa: E402
                    smoothstep, tile_fbm2, tile_noise2, write_png)
import skies  # noqa: E402
import skins  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# The four ball colours, in palette order (GSetting.Colors): purple, yellow, cyan, pink.
PALETTE = [rgb255(141, 19, 250), rgb255(245, 223, 15), rgb255(57, 219, 242), rgb255(246, 50, 127)]
BALL_SKINS = 8
ROAD_SKINS = 5
SKY_SIZE = 512
BALL_SIZE = 128
ROAD_SIZE = 256
WHITE = (1.0, 1.0, 1.0)


# -------------------------------------------------------------------------------------------- balls


def ball_texel(skin, colour, u, v):
    # The sphere's mapping: u runs round the ball (u = 0 and 1 meet), v from the bottom pole to the top.
    lat = math.pi * (v - 0.5)
    lon = -2 * math.pi * u
    d = (math.cos(lat) * math.sin(lon), math.sin(lat), math.cos(lat) * math.cos(lon))
    return skins.skin(skin, d, PALETTE[colour])


def ball_sprite_texel(skin, colour, side, u, v):
    """The ball seen flat from the front (or from its side for a sliding ball), shaded as a sphere."""
    x, y = u * 2 - 1, v * 2 - 1
    r2 = x * x + y * y
    if r2 > 0.94 * 0.94:
        return (1.0, 1.0, 1.0, 0.0)
    x, y = x / 0.94, y / 0.94
    r2 = x * x + y * y
    nz = math.sqrt(max(0.0, 1 - r2))
    n = (x, y, -nz)  # towards the viewer, who looks along +z
    d = (n[2], n[1], -n[0]) if side else n
    c = skins.skin(skin, d, PALETTE[colour])
    light = normalize((-0.45, 0.6, -0.65))
    diffuse = max(0.0, dot(n, light))
    shade = 0.55 + 0.55 * diffuse
    c = scale(c, shade)
    # a specular highlight and a dark rim keep the ball round and readable on any road
    h = normalize((light[0], light[1], light[2] - 1))
    spec = max(0.0, dot(n, h)) ** 40
    c = add(c, (spec * 0.8, spec * 0.8, spec * 0.8))
    rim = smoothstep(0.86, 1.0, math.sqrt(r2))
    c = mix(c, scale(PALETTE[colour], 0.35), rim * 0.7)
    alpha = 1 - smoothstep(0.985, 1.0, math.sqrt(r2))
    return (c[0], c[1], c[2], alpha)


# -------------------------------------------------------------------------------------------- roads
# u runs across the road (0 left edge, 1 right edge; the road is 11.5 units wide), v along it. The
# tile repeats along v, so every pattern below repeats exactly at v = 0 and 1.


def _edges(u, width=0.035, glow=0.05):
    """The edge line and the halo inside it, 0..1, at u across the road."""
    e = min(u, 1 - u)
    line = 1 - smoothstep(width * 0.7, width, e)
    halo = (1 - smoothstep(width, width + glow, e)) * 0.5 if glow > 0 else 0.0
    return line, halo


def road_texel(skin, u, v):
    if skin == 0:  # midnight: navy asphalt, white edges, faint forward chevrons
        n = tile_fbm2(u, v, 16, 3, 101)
        c = mix(rgb255(22, 26, 52), rgb255(34, 40, 74), n)
        x = abs(u - 0.5)
        t = ((v * 2) - x * 0.9) % 1.0
        chev = (1 - smoothstep(0.04, 0.06, abs(t - 0.5))) * (1 - smoothstep(0.3, 0.42, x))
        c = mix(c, rgb255(60, 70, 120), chev * 0.55)
        line, halo = _edges(u)
        c = mix(c, rgb255(120, 200, 255), halo * 0.6)
        return mix(c, rgb255(240, 248, 255), line)
    if skin == 1:  # black marble with golden edges
        n = tile_fbm2(u, v, 4, 5, 111)
        vein = abs(math.sin((u * 3 + v * 2 + n * 4.0) * math.pi * 2))
        w = (1 - smoothstep(0.0, 0.1, vein)) * 0.5
        c = mix(rgb255(18, 18, 22), rgb255(40, 40, 48), tile_fbm2(u, v, 8, 3, 112))
        c = mix(c, rgb255(120, 120, 135), w)
        line, halo = _edges(u, 0.045, 0.03)
        c = mix(c, rgb255(255, 190, 70), halo * 0.5)
        gold = mix(rgb255(200, 140, 30), rgb255(255, 220, 120), 0.5 + 0.5 * math.sin(v * 2 * math.pi * 4))
        return mix(c, gold, line)
    if skin == 2:  # neon grid: black with green lines
        c = mix(rgb255(6, 12, 10), rgb255(12, 22, 18), tile_fbm2(u, v, 8, 2, 121))
        gu = abs(((u * 8) % 1.0) - 0.5)
        gv = abs(((v * 8) % 1.0) - 0.5)
        line = max(smoothstep(0.44, 0.49, gu), smoothstep(0.44, 0.49, gv))
        glow = max(smoothstep(0.3, 0.5, gu), smoothstep(0.3, 0.5, gv)) * 0.25
        c = mix(c, rgb255(40, 255, 120), max(line * 0.75, glow))
        eline, halo = _edges(u, 0.04, 0.06)
        c = mix(c, rgb255(40, 255, 120), halo * 0.7)
        return mix(c, rgb255(200, 255, 220), eline)
    if skin == 3:  # carbon weave with orange edges
        cu, cv = int(u * 16) % 16, int(v * 16) % 16
        fu, fv = (u * 16) % 1.0, (v * 16) % 1.0
        horizontal = (cu + cv) % 2 == 0
        f = fv if horizontal else fu
        sheen = 0.5 + 0.5 * math.cos((f - 0.5) * math.pi * 1.6)
        c = mix(rgb255(22, 22, 24), rgb255(58, 58, 64), sheen * (0.9 if horizontal else 0.7))
        line, halo = _edges(u, 0.04, 0.05)
        stripe = 1 - smoothstep(0.006, 0.012, abs(min(u, 1 - u) - 0.075))
        c = mix(c, rgb255(255, 120, 20), max(halo * 0.4, stripe * 0.9))
        return mix(c, rgb255(255, 150, 40), line)
    if skin == 4:  # lava rock: dark basalt with glowing cracks
        # cracks: the edges of a tiling Voronoi pattern
        p = 5
        x, y = u * p, v * p
        ix, iy = math.floor(x), math.floor(y)
        d1 = d2 = 9.0
        for oy in (-1, 0, 1):
            for ox in (-1, 0, 1):
                cx, cy = ix + ox, iy + oy
                hx = hash3(cx % p, cy % p, 0, 141)
                hy = hash3(cx % p, cy % p, 1, 141)
                dd = math.hypot(x - (cx + 0.15 + 0.7 * hx), y - (cy + 0.15 + 0.7 * hy))
                if dd < d1:
                    d1, d2 = dd, d1
                elif dd < d2:
                    d2 = dd
        edge = d2 - d1
        wobble = tile_fbm2(u, v, 10, 3, 142)
        crack = 1 - smoothstep(0.03, 0.08 + wobble * 0.05, edge)
        rock = mix(rgb255(26, 20, 22), rgb255(48, 38, 38), tile_fbm2(u, v, 12, 4, 143))
        heat = mix(rgb255(255, 70, 10), rgb255(255, 200, 60), 1 - smoothstep(0.0, 0.05, edge))
        c = mix(rock, heat, crack)
        c = mix(c, rgb255(255, 90, 20), (1 - smoothstep(0.05, 0.18, edge)) * 0.25)
        line, halo = _edges(u, 0.03, 0.04)
        return mix(c, rgb255(255, 200, 120), line)
    if skin == 5:  # the recording road: flat mid grey with white edges, nothing that distracts
        line, _ = _edges(u, 0.03, 0.0)
        return mix(rgb255(96, 96, 104), rgb255(235, 235, 240), line)
    raise ValueError(skin)


# ----------------------------------------------------------------------------------------- objects


def _sd_round_box(x, y, hx, hy, r):
    qx, qy = abs(x) - hx + r, abs(y) - hy + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def _sd_question(x, y):
    """Distance to a question mark in a unit box centred at the origin (x right, y up)."""
    # the hook: an arc round (0, 0.22) from the left over the top down to its lowest point
    ang = math.atan2(y - 0.22, x)
    arc = abs(math.hypot(x, y - 0.22) - 0.26) - 0.085
    if -math.pi < ang < -math.pi / 2:
        arc = 9.0
    stem = _sd_round_box(x, y + 0.12, 0.085, 0.13, 0.04)
    point = math.hypot(x, y + 0.45) - 0.1
    return min(arc, stem, point)


def object_texel(kind, u, v):
    x, y = u * 2 - 1, v * 2 - 1
    if kind == "color_gate":
        # tinted by the gate colour in code: light, with bright vertical energy bars and a frame
        bars = 0.5 + 0.5 * math.cos(u * 2 * math.pi * 6)
        c = mix(rgb255(170, 170, 170), WHITE, bars ** 3)
        frame = 1 - smoothstep(0.86, 0.9, max(abs(x), abs(y)))
        c = mix(WHITE, c, frame)
        scan = 0.9 + 0.1 * math.sin(v * 2 * math.pi * 16)
        return scale(c, scan)
    if kind == "troll_gate":
        # like the colour gate, with diagonal warning stripes so a changing gate is told apart
        stripe = ((u + v) * 6) % 1.0
        c = WHITE if stripe < 0.5 else rgb255(150, 150, 150)
        frame = 1 - smoothstep(0.86, 0.9, max(abs(x), abs(y)))
        q = _sd_question(x * 1.3, y * 1.3)
        c = mix(c, rgb255(40, 40, 40), 1 - smoothstep(-0.01, 0.02, q))
        return mix(WHITE, c, frame)
    if kind == "white_gate":
        # a pale gate with a diamond lattice; takes no colour
        a = abs(((u + v) * 5) % 1.0 - 0.5)
        b = abs(((u - v) * 5) % 1.0 - 0.5)
        lattice = max(smoothstep(0.42, 0.48, a), smoothstep(0.42, 0.48, b))
        c = mix(rgb255(225, 232, 245), WHITE, lattice)
        frame = 1 - smoothstep(0.86, 0.9, max(abs(x), abs(y)))
        return mix(rgb255(190, 210, 240), c, frame)
    if kind == "end_gate":
        # chequered finish banner with a gold frame
        cu, cv = int(u * 8), int(v * 4)
        c = WHITE if (cu + cv) % 2 == 0 else rgb255(20, 20, 24)
        frame = max(abs(x), abs(y) * 1.0)
        border = smoothstep(0.86, 0.88, frame)
        gold = mix(rgb255(210, 150, 30), rgb255(255, 225, 110), 0.5 + 0.5 * math.sin(u * 40))
        return mix(c, gold, border)
    if kind == "gold":
        r = math.hypot(x, y)
        if r > 0.98:
            return rgb255(190, 130, 20)
        c = mix(rgb255(255, 220, 80), rgb255(230, 160, 20), smoothstep(0.0, 0.9, r))
        rim = smoothstep(0.74, 0.78, r) * (1 - smoothstep(0.9, 0.94, r))
        c = mix(c, rgb255(255, 240, 150), rim)
        groove = smoothstep(0.70, 0.72, r) * (1 - smoothstep(0.74, 0.76, r))
        c = mix(c, rgb255(170, 110, 10), groove)
        s = skins._star_shape(x / 0.55, y / 0.55)
        c = mix(c, rgb255(255, 250, 200), smoothstep(0.0, 0.03, s))
        c = mix(c, rgb255(190, 120, 10), smoothstep(-0.06, -0.03, s) * (1 - smoothstep(0.0, 0.03, s)))
        # a diagonal shine
        shine = 1 - smoothstep(0.0, 0.12, abs(x + y + 0.5))
        return mix(c, WHITE, shine * 0.35)
    if kind == "mystery_box":
        # a violet box face with a gold ribbon cross and a white question mark
        c = mix(rgb255(90, 40, 200), rgb255(150, 80, 255), smoothstep(-1, 1, y))
        edge = _sd_round_box(x, y, 0.96, 0.96, 0.1)
        c = mix(c, rgb255(60, 20, 140), smoothstep(-0.08, -0.02, edge))
        ribbon = min(abs(x), abs(y))
        c = mix(c, rgb255(255, 205, 60), 1 - smoothstep(0.12, 0.14, ribbon))
        c = mix(c, rgb255(255, 240, 150), 1 - smoothstep(0.03, 0.05, ribbon))
        badge = math.hypot(x, y) - 0.42
        c = mix(c, rgb255(110, 50, 230), 1 - smoothstep(-0.02, 0.0, badge))
        c = mix(c, rgb255(255, 205, 60), (1 - smoothstep(-0.02, 0.0, abs(badge) - 0.04)))
        q = _sd_question(x / 0.62, y / 0.62)
        return mix(c, WHITE, 1 - smoothstep(-0.02, 0.02, q))
    raise ValueError(kind)


def sprite_texel(kind, u, v):
    """White pictures with alpha for effects and overlays (tinted in code or by the material)."""
    x, y = u * 2 - 1, v * 2 - 1
    r = math.hypot(x, y)
    if kind == "glow":
        a = math.exp(-r * r * 4.5) * (1 - smoothstep(0.9, 1.0, r))
        return (1, 1, 1, a)
    if kind == "spark":
        arms = math.exp(-abs(x) * 18) * math.exp(-abs(y) * 2.2) + math.exp(-abs(y) * 18) * math.exp(-abs(x) * 2.2)
        a = clamp(arms + math.exp(-r * r * 30)) * (1 - smoothstep(0.9, 1.0, r))
        return (1, 1, 1, a)
    if kind == "ring":
        a = math.exp(-((r - 0.78) ** 2) / 0.004) + 0.25 * math.exp(-((r - 0.78) ** 2) / 0.03)
        return (1, 1, 1, clamp(a) * (1 - smoothstep(0.96, 1.0, r)))
    if kind == "dust":
        a = (1 - smoothstep(0.2, 0.95, r)) * 0.9
        return (1, 1, 1, a)
    if kind == "beam":
        a = math.exp(-x * x * 40) * (1 - smoothstep(0.3, 1.0, abs(y))) * 1.0
        a = clamp(a + 0.4 * math.exp(-x * x * 6) * (1 - smoothstep(0.0, 1.0, abs(y))))
        return (1, 1, 1, a)
    if kind == "shard":
        # a small rounded square of confetti, for the death burst
        a = 1 - smoothstep(-0.04, 0.04, _sd_round_box(x, y, 0.62, 0.62, 0.18))
        return (1, 1, 1, a)
    if kind == "trail":
        # u along the trail, v across it: bright core, soft sides
        a = math.exp(-((v - 0.5) ** 2) / 0.045) * 0.95
        return (1, 1, 1, a)
    if kind == "shadow":
        a = (1 - smoothstep(0.15, 1.0, r)) ** 1.5 * 0.9
        return (1, 1, 1, a)
    if kind == "arrow":
        # a chunky arrow pointing down with a dark outline, for the tutorial
        tri = max(abs(x) - (y + 0.85) * 0.95, -0.85 - y, y - 0.05)
        shaft = _sd_round_box(x, y - 0.42, 0.26, 0.42, 0.06)
        dd = min(tri, shaft)
        inside = 1 - smoothstep(-0.02, 0.02, dd)
        outline = 1 - smoothstep(0.06, 0.1, dd)
        c = mix(rgb255(30, 30, 40), WHITE, inside)
        return (c[0], c[1], c[2], max(inside, outline))
    raise ValueError(kind)


def solid(colour, u, v):
    return colour


# ------------------------------------------------------------------------------------- shop sprites


def shop_ball_texel(skin, u, v):
    """The shop tile of a ball skin: the skin in its first colour, seen from the front, on clear ground."""
    return ball_sprite_texel(skin, (skin * 3 + 2) % 4 if skin else 0, False, u, v)


def shop_road_texel(skin, big, u, v):
    """A road skin in perspective, running away from the viewer, on a transparent ground."""
    # the road's trapezoid: wide at the bottom, narrow at the top
    top, bottom = 0.16, 0.46
    half = bottom + (top - bottom) * v
    x = u - 0.5
    if abs(x) > half or v > 0.96:
        return (1, 1, 1, 0)
    ru = (x / half + 1) / 2
    depth = 1.0 / (1.0 - 0.7 * v)  # farther rows cover more of the tile
    rv = (depth - 1.0) * (1.6 if big else 1.2)
    c = road_texel(skin, clamp(ru, 0.0, 0.999), rv % 1.0)
    fade = 1 - smoothstep(0.8, 0.96, v)
    edge_alpha = 1 - smoothstep(half - 0.006, half, abs(x))
    return (c[0], c[1], c[2], fade * edge_alpha)


# ----------------------------------------------------------------------------------------- the jobs

KINDS = {
    "ball": ball_texel,
    "ballsprite": ball_sprite_texel,
    "road": road_texel,
    "object": object_texel,
    "sprite": sprite_texel,
    "solid": solid,
    "shopball": shop_ball_texel,
    "shoproad": shop_road_texel,
}


def _sky_texel(theme, face, u, v):
    return skies.THEMES[theme][1](skies.face_direction(face, u, v))


KINDS["sky"] = _sky_texel


def jobs():
    """(output path relative to the repository, width, height, channels, samples, kind, args)."""
    out = []
    for s in range(BALL_SKINS):
        for c in range(4):
            out.append((f"assets/Textures/Ball/ball_{s}_{c}.png", BALL_SIZE, BALL_SIZE, 3, 2, "ball", (s, c)))
            out.append((f"assets/Textures/BallSprite/ball_{s}_{c}_f.png", BALL_SIZE, BALL_SIZE, 4, 2, "ballsprite",
                        (s, c, False)))
            out.append((f"assets/Textures/BallSprite/ball_{s}_{c}_l.png", BALL_SIZE, BALL_SIZE, 4, 2, "ballsprite",
                        (s, c, True)))
    for r in range(ROAD_SKINS):
        out.append((f"assets/Textures/Road/road_{r}.png", ROAD_SIZE, ROAD_SIZE, 3, 2, "road", (r,)))
    out.append(("assets/Textures/Road/roadcg.png", 64, 64, 3, 2, "road", (5,)))
    for theme in skies.THEMES:
        for face, (name, *_rest) in enumerate(skies.FACES):
            out.append((f"assets/Textures/SkyBox/{theme}_{name}.png", SKY_SIZE, SKY_SIZE, 3, 1, "sky", (theme, face)))
    for kind, folder, size in [("color_gate", "Gate", 128), ("troll_gate", "Gate", 128), ("white_gate", "Gate", 128),
                               ("end_gate", "Gate", 128), ("gold", "Items", 128), ("mystery_box", "Items", 128)]:
        out.append((f"assets/Textures/{folder}/{kind}.png", size, size, 3, 2, "object", (kind,)))
    for kind, folder, w, h in [("glow", "Particles", 64, 64), ("spark", "Particles", 64, 64),
                               ("ring", "Particles", 64, 64), ("dust", "Particles", 32, 32),
                               ("beam", "Particles", 32, 64), ("shard", "Particles", 32, 32),
                               ("trail", "Particles", 32, 32), ("shadow", "Ball", 64, 64),
                               ("arrow", "Items", 64, 64)]:
        out.append((f"assets/Textures/{folder}/{kind}.png", w, h, 4, 2, "sprite", (kind,)))
    out.append(("assets/Textures/Common/black.png", 4, 4, 3, 1, "solid", ((0.0, 0.0, 0.0),)))
    out.append(("assets/Textures/Common/white.png", 4, 4, 3, 1, "solid", ((1.0, 1.0, 1.0),)))
    for s in range(BALL_SKINS):
        out.append((f"tools/atlas/sprites/ui/ball_{s + 1}.png", 128, 128, 4, 2, "shopball", (s,)))
    for r in range(ROAD_SKINS):
        out.append((f"tools/atlas/sprites/home/road_{r}.png", 96, 96, 4, 2, "shoproad", (r, False)))
        out.append((f"tools/atlas/sprites/home/road_buy_{r}.png", 160, 160, 4, 2, "shoproad", (r, True)))
    return out


def run_job(job):
    path, w, h, channels, samples, kind, args = job
    fn = KINDS[kind]
    pixels = render(w, h, lambda u, v: fn(*args, u, v), samples, channels)
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    write_png(full, w, h, pixels, channels)
    return path


# -------------------------------------------------------------------------------------- materials


def materials():
    """Resource path -> material JSON (the renderer's Material file format)."""
    m = {}
    for r in range(ROAD_SKINS):
        m[f"Materials/Road/Road_{r}"] = {"shader": "Unlit", "color": [1, 1, 1, 1],
                                         "texture": f"Textures/Road/road_{r}"}
    m["Materials/Road/RoadCG"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/Road/roadcg"}
    m["Materials/Sky/SkyBox"] = {"shader": "Skybox", "textures": {
        slot: f"Textures/SkyBox/1_{name}" for slot, (name, *_r) in
        zip(["_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"], skies.FACES)}}
    m["Materials/Ball/Ball"] = {"shader": "Lit", "color": [1, 1, 1, 1], "texture": "Textures/Ball/ball_0_0"}
    # The flat ball that stands in for the sphere when 3D balls are faked with pictures; the road
    # object puts its skin's picture in.
    m["Materials/Ball/BallSprite"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/BallSprite/ball_0_0_f",
                                      "transparent": True, "depthWrite": False, "cull": "off"}
    m["Materials/Ball/Shadow"] = {"shader": "Unlit", "color": [1, 1, 1, 0.5], "texture": "Textures/Ball/shadow",
                                  "transparent": True, "depthWrite": False, "cull": "off"}
    m["Materials/Ball/Trail"] = {"shader": "Particles", "color": [1, 1, 1, 1], "texture": "Textures/Particles/trail",
                                 "transparent": True, "blend": "alpha", "cull": "off", "depthWrite": False}
    # Gates are opaque and unlit: the gate code writes its colour with alpha 0 into "_Color" (and into
    # "_EmissionColor", which unlit surfaces leave alone), so the texture's bars keep showing in the colour.
    m["Materials/Gate/ColorGate"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/Gate/color_gate",
                                     "cull": "off"}
    m["Materials/Gate/TrollGate"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/Gate/troll_gate",
                                     "cull": "off"}
    m["Materials/Gate/WhiteGate"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/Gate/white_gate",
                                     "cull": "off"}
    m["Materials/Gate/EndGate"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/Gate/end_gate",
                                   "cull": "off"}
    m["Materials/Items/Gold"] = {"shader": "Lit", "color": [1, 1, 1, 1], "texture": "Textures/Items/gold",
                                 "colors": {"_EmissionColor": [0.2, 0.14, 0.02, 1]}}
    m["Materials/Items/MysteryBox"] = {"shader": "Lit", "color": [1, 1, 1, 1], "texture": "Textures/Items/mystery_box",
                                       "colors": {"_EmissionColor": [0.15, 0.08, 0.25, 1]}}
    m["Materials/Items/Arrow"] = {"shader": "Unlit", "color": [1, 1, 1, 1], "texture": "Textures/Items/arrow",
                                  "transparent": True, "depthWrite": False, "cull": "off", "fog": False}
    for name, tex, blend in [("Glow", "glow", "additive"), ("Spark", "spark", "additive"), ("Ring", "ring", "additive"),
                             ("Beam", "beam", "additive"), ("Dust", "dust", "alpha"), ("Shard", "shard", "alpha")]:
        m[f"Materials/Particles/{name}"] = {"shader": "Particles", "color": [1, 1, 1, 1],
                                            "texture": f"Textures/Particles/{tex}", "transparent": True,
                                            "blend": blend, "depthWrite": False, "cull": "off"}
    return m


def write_materials():
    written = []
    for path, body in materials().items():
        full = os.path.join(ASSETS, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            json.dump(body, f, indent=2)
            f.write("\n")
        written.append(path)
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--only", default="", help="make only the outputs whose path starts with this")
    parser.add_argument("--atlas", default=os.path.join(ROOT, "build", "test", "bin", "atlas"),
                        help="the atlas tool that packs the shop pictures into assets/Sprites/")
    args = parser.parse_args()
    todo = [j for j in jobs() if j[0].startswith(args.only)]
    # the slowest first, so the pool ends together
    todo.sort(key=lambda j: -(j[1] * j[2] * j[4] * j[4]))
    with Pool(args.jobs) as pool:
        for path in pool.imap_unordered(run_job, todo):
            print(path)
    if not args.only:
        for path in write_materials():
            print(path)
    pack_atlases(args.atlas)


def pack_atlases(tool):
    """Packs the shop pictures into the interface atlases with the atlas tool, when it has been built."""
    if not os.path.exists(tool):
        print(f"atlas tool {tool} not built: the shop pictures are not packed (build the target 'atlas')")
        return
    for atlas in ("ui", "home"):
        subprocess.run([tool, os.path.join(ROOT, "tools", "atlas", "sprites", atlas),
                        os.path.join(ASSETS, "Sprites", atlas)], check=True)


if __name__ == "__main__":
    main()
