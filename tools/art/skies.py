"""The seven sky themes, each a colour for every direction of the sky (y up, z forward, x right).
The cube faces are cut from these functions, so neighbouring faces meet without a seam."""

import math

from artlib import clamp, mix, scale, add, smoothstep, gradient, fbm3, hash3, normalize, dot, periodic_noise1, rgb255

# The faces in the skybox slot order with the viewer's right and up on each (u right, v up):
# front +z, back -z, left -x, right +x, up +y (top of the picture towards -z), down -y (top towards +z).
FACES = [
    ("front", (0, 0, 1), (1, 0, 0), (0, 1, 0)),
    ("back", (0, 0, -1), (-1, 0, 0), (0, 1, 0)),
    ("left", (-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ("right", (1, 0, 0), (0, 0, -1), (0, 1, 0)),
    ("up", (0, 1, 0), (1, 0, 0), (0, 0, -1)),
    ("down", (0, -1, 0), (1, 0, 0), (0, 0, 1)),
]


def face_direction(face, u, v):
    _, f, r, up = FACES[face]
    a, b = 2 * u - 1, 2 * v - 1
    return normalize((f[0] + a * r[0] + b * up[0], f[1] + a * r[1] + b * up[1], f[2] + a * r[2] + b * up[2]))


def stars(d, density, seed, size=0.11):
    """A sparse field of soft points; 0..1."""
    x, y, z = d[0] * density, d[1] * density, d[2] * density
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    h = hash3(ix, iy, iz, seed)
    if h < 0.55:
        return 0.0
    px = ix + 0.3 + 0.4 * hash3(ix, iy, iz, seed + 1)
    py = iy + 0.3 + 0.4 * hash3(ix, iy, iz, seed + 2)
    pz = iz + 0.3 + 0.4 * hash3(ix, iy, iz, seed + 3)
    dist2 = (x - px) ** 2 + (y - py) ** 2 + (z - pz) ** 2
    return math.exp(-dist2 / (size * size)) * (0.4 + 0.6 * (h - 0.55) / 0.45)


def glow(d, centre, tightness, power=1.0):
    c = max(0.0, dot(d, centre))
    return c ** tightness * power


def _azimuth(d):
    return math.atan2(d[0], d[2])


SUN_FRONT = normalize((0.25, 0.12, 1.0))


def theme_twilight(d):
    y = d[1]
    sky = gradient([(-1.0, rgb255(20, 10, 40)), (-0.05, rgb255(60, 24, 80)), (0.0, rgb255(255, 140, 90)),
                    (0.08, rgb255(240, 90, 120)), (0.25, rgb255(110, 40, 130)), (0.6, rgb255(35, 20, 80)),
                    (1.0, rgb255(12, 10, 40))], y)
    sun = glow(d, SUN_FRONT, 40, 0.6) + glow(d, SUN_FRONT, 6, 0.15)
    sky = add(sky, scale(rgb255(255, 170, 110), sun))
    if y > -0.02:
        # long thin clouds lit from below near the horizon
        n = fbm3(d[0] * 3, d[1] * 14, d[2] * 3, 4, 7)
        band = smoothstep(0.55, 0.75, n) * smoothstep(0.0, 0.05, y) * (1 - smoothstep(0.12, 0.35, y))
        sky = mix(sky, rgb255(255, 150, 140), band * 0.55)
        s = stars(d, 90, 11) * smoothstep(0.2, 0.6, y)
        sky = add(sky, (s, s, s))
    return sky


def theme_nebula(d):
    base = mix(rgb255(6, 6, 22), rgb255(14, 10, 40), 0.5 + 0.5 * d[1])
    n = fbm3(d[0] * 2.2, d[1] * 2.2, d[2] * 2.2, 4, 3)
    m = fbm3(d[0] * 3.1 + 9, d[1] * 3.1, d[2] * 3.1, 3, 5)
    cloud = smoothstep(0.45, 0.8, n)
    c = add(base, scale(mix(rgb255(200, 40, 160), rgb255(40, 90, 220), m), cloud * 0.75))
    c = add(c, scale(rgb255(255, 200, 255), smoothstep(0.7, 0.9, n) * 0.25))
    s = stars(d, 80, 21) + stars(d, 150, 22, 0.13) * 0.7
    return add(c, (s, s, s))


def theme_aurora(d):
    y = d[1]
    c = gradient([(-1.0, rgb255(2, 12, 22)), (-0.02, rgb255(6, 30, 44)), (0.0, rgb255(20, 70, 80)),
                  (0.2, rgb255(8, 36, 56)), (1.0, rgb255(4, 10, 28))], y)
    if y > -0.05:
        az = _azimuth(d)
        wave = 0.18 + 0.1 * math.sin(az * 3 + 1) + 0.08 * (periodic_noise1(az / (2 * math.pi) * 12, 12, 4) - 0.5)
        h = y - wave
        curtain = math.exp(-max(0.0, h) * 9) * smoothstep(-0.06, 0.0, h) if h > -0.06 else 0.0
        rays = 0.55 + 0.45 * fbm3(d[0] * 14, 0.0, d[2] * 14, 3, 8)
        col = mix(rgb255(40, 255, 150), rgb255(160, 80, 255), smoothstep(0.0, 0.3, h))
        c = add(c, scale(col, curtain * rays * 0.85))
        s = stars(d, 100, 31) * smoothstep(0.05, 0.3, y)
        c = add(c, (s, s, s))
    else:
        # a faint mirror of the lights on the still water below
        r = (d[0], -y, d[2])
        az = _azimuth(r)
        wave = 0.18 + 0.1 * math.sin(az * 3 + 1)
        c = add(c, scale(rgb255(40, 200, 140), 0.2 * math.exp(-abs(-y - wave) * 10) * (1 - smoothstep(0.0, 0.5, -y))))
    return c


def theme_desert(d):
    y = d[1]
    sky = gradient([(-0.02, rgb255(255, 120, 60)), (0.1, rgb255(250, 90, 70)), (0.35, rgb255(160, 50, 90)),
                    (1.0, rgb255(50, 20, 70))], y)
    sun_dir = normalize((-0.15, 0.1, 1.0))
    cd = dot(d, sun_dir)
    disc = smoothstep(0.9935, 0.9945, cd)
    sky = mix(sky, rgb255(255, 230, 140), disc)
    sky = add(sky, scale(rgb255(255, 160, 80), glow(d, sun_dir, 30, 0.35)))
    az = _azimuth(d) / (2 * math.pi)
    ridge = 0.03 + 0.09 * periodic_noise1(az * 9, 9, 2) + 0.035 * periodic_noise1(az * 29, 29, 3)
    near = 0.0 + 0.05 * periodic_noise1(az * 5 + 0.3, 5, 6)
    # two ranges of hills, their outlines softened over about a texel
    far_hills = mix(rgb255(110, 40, 70), rgb255(150, 55, 75), smoothstep(-0.1, ridge, y))
    sky = mix(sky, far_hills, 1 - smoothstep(ridge - 0.003, ridge + 0.001, y))
    near_hills = mix(rgb255(40, 14, 30), rgb255(70, 24, 44), smoothstep(-0.3, near, y))
    sky = mix(sky, near_hills, 1 - smoothstep(near - 0.003, near + 0.001, y))
    return sky


def theme_synthwave(d):
    y = d[1]
    if y >= 0:
        c = gradient([(0.0, rgb255(255, 60, 170)), (0.15, rgb255(150, 30, 150)), (0.5, rgb255(40, 10, 70)),
                      (1.0, rgb255(10, 4, 30))], y)
        sun_dir = normalize((0.0, 0.16, 1.0))
        cd = dot(d, sun_dir)
        if cd > 0.975:
            t = (d[1] - 0.0) / 0.32
            sun = mix(rgb255(255, 230, 90), rgb255(255, 70, 140), clamp(1 - t * 1.6))
            stripe = 1.0
            if d[1] < sun_dir[1]:
                k = (sun_dir[1] - d[1]) / 0.2
                stripe = 0.0 if (k * 7) % 1.0 > 0.7 - 0.25 * k else 1.0
            edge = smoothstep(0.975, 0.977, cd)
            c = mix(c, sun, edge * stripe)
        c = add(c, scale(rgb255(255, 80, 180), glow(d, sun_dir, 12, 0.25)))
        s = stars(d, 100, 41) * smoothstep(0.25, 0.6, y)
        return add(c, (s, s, s))
    # the neon floor: a grid on a plane below, fading into the horizon haze
    t = 1.0 / max(-y, 1e-4)
    gx, gz = d[0] * t * 1.2, d[2] * t * 1.2
    fx = abs((gx % 1.0) - 0.5)
    fz = abs((gz % 1.0) - 0.5)
    width = 0.03 * min(t, 25.0) ** 0.5
    line = max(smoothstep(0.5 - width, 0.5, fx), smoothstep(0.5 - width, 0.5, fz))
    fade = 1 - smoothstep(0.0, 0.9, 1.0 - min(1.0, -y * 6))
    floor = mix(rgb255(20, 4, 40), rgb255(80, 20, 110), smoothstep(-0.2, 0.0, y))
    c = mix(floor, rgb255(255, 60, 200), line * fade)
    haze = 1 - smoothstep(0.0, 0.07, -y)
    return mix(c, rgb255(255, 60, 170), haze)


def theme_day(d):
    y = d[1]
    sky = gradient([(-1.0, rgb255(20, 70, 130)), (-0.02, rgb255(40, 120, 180)), (0.0, rgb255(190, 225, 250)),
                    (0.2, rgb255(90, 170, 240)), (1.0, rgb255(30, 90, 200))], y)
    sun_dir = normalize((0.4, 0.45, 1.0))
    sky = add(sky, scale(rgb255(255, 250, 220), glow(d, sun_dir, 200, 0.9) + glow(d, sun_dir, 8, 0.12)))
    if y > 0.0:
        # clouds on a dome: squash by height so they flatten near the horizon
        t = 1.0 / (y + 0.15)
        n = fbm3(d[0] * t * 1.1, 3.0, d[2] * t * 1.1, 5, 61)
        cover = smoothstep(0.5, 0.72, n) * smoothstep(0.0, 0.12, y)
        shade = 0.82 + 0.18 * smoothstep(0.5, 0.8, n)
        sky = mix(sky, scale((1.0, 1.0, 1.0), shade), cover * 0.9)
    else:
        # sea: a darker blue with glitter under the sun
        r = (d[0], -y, d[2])
        spark = glow(r, sun_dir, 60, 0.5) * (0.6 + 0.4 * fbm3(d[0] * 40, 0, d[2] * 40, 2, 62))
        sky = add(sky, (spark, spark, spark * 0.9))
    return sky


def theme_galaxy(d):
    base = rgb255(4, 4, 12)
    band_axis = normalize((0.35, 1.0, -0.25))
    off = dot(d, band_axis)
    band = math.exp(-(off * off) / 0.03)
    dust = fbm3(d[0] * 4, d[1] * 4, d[2] * 4, 4, 71)
    lanes = smoothstep(0.5, 0.62, fbm3(d[0] * 7 + 3, d[1] * 7, d[2] * 7, 4, 72))
    c = add(base, scale(mix(rgb255(120, 100, 190), rgb255(255, 210, 170), dust), band * (0.35 + 0.5 * dust)))
    c = mix(c, base, lanes * band * 0.7)
    s = stars(d, 70, 73) + stars(d, 160, 74, 0.13) * (0.6 + band)
    c = add(c, (s, s, s * 1.1))
    # a ringed planet above the road, to the right
    p = normalize((0.55, 0.35, 0.75))
    cd = dot(d, p)
    radius = 0.12
    ang = math.acos(clamp(cd, -1, 1))
    if ang < radius * 1.9:
        # the planet's local frame
        right = normalize((p[2], 0, -p[0]))
        up = (p[1] * right[2] - p[2] * right[1], p[2] * right[0] - p[0] * right[2], p[0] * right[1] - p[1] * right[0])
        lx, ly = dot(d, right) / radius, dot(d, up) / radius
        # ring: an ellipse tilted across the planet
        rx, ry = lx * 0.94 + ly * 0.34, (-lx * 0.34 + ly * 0.94) * 3.2
        rr = math.hypot(rx, ry)
        ring = smoothstep(1.3, 1.36, rr) * (1 - smoothstep(1.72, 1.8, rr))
        front = ry < 0
        r2 = lx * lx + ly * ly
        if r2 < 1.0:
            nz = math.sqrt(1 - r2)
            light = clamp(0.15 + 0.85 * (-0.6 * lx + 0.5 * ly + 0.62 * nz))
            bands = 0.5 + 0.5 * math.sin(ly * 9 + 2 * fbm3(lx * 3, ly * 3, 0, 2, 75))
            body = mix(rgb255(230, 120, 80), rgb255(255, 200, 140), bands)
            c = scale(body, light)
            if front:
                c = mix(c, rgb255(240, 220, 200), ring * 0.85)
        else:
            c = mix(c, rgb255(230, 210, 190), ring * 0.8)
    return c


THEMES = {
    1: ("twilight", theme_twilight),
    2: ("nebula", theme_nebula),
    3: ("aurora", theme_aurora),
    4: ("desert dusk", theme_desert),
    5: ("synthwave", theme_synthwave),
    6: ("sunny sea", theme_day),
    7: ("galaxy", theme_galaxy),
}
