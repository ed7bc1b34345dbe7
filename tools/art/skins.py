"""The looks of the eight ball skins, as functions of a direction on the ball (a unit vector in the
ball's own space) and the ball colour. Shared by the sphere textures (Textures/Ball/) and the flat
sprites (Textures/BallSprite/), so both show the same pattern."""

import math

from artlib import clamp, mix, scale, smoothstep, fbm3, hash3, normalize, dot

WHITE = (1.0, 1.0, 1.0)

# Twelve evenly spread directions (an icosahedron's corners) for the dotted skin.
_PHI = (1 + 5 ** 0.5) / 2
ICOSA = [normalize(p) for p in [
    (0, 1, _PHI), (0, -1, _PHI), (0, 1, -_PHI), (0, -1, -_PHI),
    (1, _PHI, 0), (-1, _PHI, 0), (1, -_PHI, 0), (-1, -_PHI, 0),
    (_PHI, 0, 1), (-_PHI, 0, 1), (_PHI, 0, -1), (-_PHI, 0, -1)]]


def _gem_points():
    pts = []
    for i in range(26):
        a = hash3(i, 1, 7, 91) * 2 - 1
        b = hash3(i, 2, 7, 91) * 2 * math.pi
        r = math.sqrt(1 - a * a)
        pts.append((r * math.cos(b), a, r * math.sin(b)))
    return pts


GEM = _gem_points()


def _star_shape(px, py, points=5, outer=1.0, inner=0.45):
    """Distance-like inside test for a straight-edged star centred at the origin, one point up: > 0 inside."""
    r = math.hypot(px, py)
    if r < 1e-6:
        return 1.0
    sector = 2 * math.pi / points
    phi = abs(((math.atan2(px, py) + sector / 2) % sector) - sector / 2)  # 0 on a point's axis
    # the edge from the point (outer, 0) to the inner corner (inner, sector / 2), met by the ray at phi
    p1 = (outer, 0.0)
    p2 = (inner * math.cos(sector / 2), inner * math.sin(sector / 2))
    e = (p2[0] - p1[0], p2[1] - p1[1])
    d = (math.cos(phi), math.sin(phi))
    edge = (p1[0] * e[1] - p1[1] * e[0]) / (d[0] * e[1] - d[1] * e[0])
    return edge - r


def skin(index, d, base):
    """Colour of skin `index` at direction d for ball colour `base` (r, g, b)."""
    x, y, z = d
    light = mix(base, WHITE, 0.55)
    dark = scale(base, 0.55)
    if index == 0:  # glossy: the colour, a soft top light and one thin ring that shows the roll
        c = mix(scale(base, 0.9), mix(base, WHITE, 0.2), smoothstep(-0.6, 0.9, y))
        ring = 1 - smoothstep(0.05, 0.09, abs(x))
        return mix(c, light, ring * 0.9)
    if index == 1:  # white polka dots
        best = max(dot(d, p) for p in ICOSA)
        spot = smoothstep(0.90, 0.915, best)
        return mix(base, WHITE, spot)
    if index == 2:  # beach ball: six segments, white caps
        lon = math.atan2(x, z)
        # half a segment turned, so that the texture's own wrap falls inside a segment
        t = (lon + math.pi) / (2 * math.pi) * 6 + 0.5
        seg = int(math.floor(t)) % 6
        c = base if seg % 2 == 0 else light
        # a soft dark seam between segments
        f = t % 1.0
        seam = 1 - smoothstep(0.0, 0.06, min(f, 1 - f))
        c = mix(c, dark, seam * 0.6 * (1 - abs(y)))
        cap = smoothstep(0.86, 0.88, abs(y))
        return mix(c, WHITE, cap)
    if index == 3:  # gem: facets in shades of the colour with bright edges
        ds = sorted(((dot(d, p), i) for i, p in enumerate(GEM)), reverse=True)
        (d1, i1), (d2, _) = ds[0], ds[1]
        shade = 0.78 + 0.4 * hash3(i1, 3, 3, 5)
        c = scale(base, shade)
        edge = 1 - smoothstep(0.0, 0.035, d1 - d2)
        return mix(c, mix(base, WHITE, 0.75), edge)
    if index == 4:  # planet: flowing bands
        t = y * 5.5 + 1.2 * fbm3(x * 2.5, y * 2.5, z * 2.5, 3, 44)
        band = 0.5 + 0.5 * math.sin(t * math.pi)
        c = mix(scale(base, 0.72), mix(base, WHITE, 0.3), band)
        return c
    if index == 5:  # marble: bold white veins through the colour
        n = fbm3(x * 1.6 + 5, y * 1.6, z * 1.6, 3, 17)
        vein = abs(math.sin((x * 1.2 + y * 2.0 + n * 2.2) * math.pi))
        w = 1 - smoothstep(0.03, 0.16, vein)
        c = mix(scale(base, 0.85), base, n)
        return mix(c, mix(base, WHITE, 0.8), w)
    if index == 6:  # star ball: a white star with a golden rim on four sides
        c = mix(scale(base, 0.92), mix(base, WHITE, 0.15), smoothstep(-0.5, 0.9, y))
        for ax, az in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            facing = x * ax + z * az
            if facing > 0.4:
                across = z * ax - x * az
                s = _star_shape(across / 0.5, y / 0.5)
                rim = smoothstep(-0.1, -0.06, s)
                core = smoothstep(0.0, 0.03, s)
                c = mix(c, (1.0, 0.82, 0.25), rim)
                c = mix(c, WHITE, core)
        return c
    if index == 7:  # neon: dark core with glowing lines of latitude and longitude
        lat = math.asin(clamp(y, -1, 1))
        lon = math.atan2(x, z)
        g1 = abs(((lat / (math.pi / 6)) % 1.0) - 0.5)
        g2 = abs(((lon / (math.pi / 4)) % 1.0) - 0.5)
        line = max(smoothstep(0.36, 0.47, g1), smoothstep(0.38, 0.48, g2) * (1 - abs(y) ** 4))
        core = scale(base, 0.35)
        c = mix(core, base, smoothstep(0.2, 0.4, line))
        return mix(c, mix(base, WHITE, 0.6), smoothstep(0.42, 0.5, line))
    raise ValueError(index)


SKIN_NAMES = ["glossy", "polka dots", "beach", "gem", "planet", "marble", "star", "neon"]
