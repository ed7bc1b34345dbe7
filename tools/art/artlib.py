"""Small drawing kit for the art generators: PNG writing and reading, colour arithmetic, hashed value
noise (plain, tiling in 2D, and 3D on directions), and supersampled shading of a picture.
Python standard library only, deterministic: the same call always gives the same bytes."""

import math
import struct
import zlib

# ---------------------------------------------------------------------------------------------- PNG


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(data, width, height, bpp):
    """Chooses for each row the filter with the smallest sum of absolute bytes (the usual heuristic)."""
    stride = width * bpp
    out = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = data[y * stride:(y + 1) * stride]
        candidates = [bytes(row)]
        sub = bytearray(stride)
        up = bytearray(stride)
        avg = bytearray(stride)
        pae = bytearray(stride)
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            x = row[i]
            sub[i] = (x - a) & 255
            up[i] = (x - b) & 255
            avg[i] = (x - ((a + b) >> 1)) & 255
            pae[i] = (x - _paeth(a, b, c)) & 255
        candidates += [bytes(sub), bytes(up), bytes(avg), bytes(pae)]
        best = min(range(5), key=lambda k: sum(v if v < 128 else 256 - v for v in candidates[k]))
        out.append(best)
        out += candidates[best]
        prev = row
    return bytes(out)


def write_png(path, width, height, pixels, channels=4):
    """pixels: bytes/bytearray of width*height*channels, top row first. channels 3 (RGB) or 4 (RGBA)."""
    colour_type = {3: 2, 4: 6}[channels]
    raw = _filter_rows(pixels, width, height, channels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read_png(path):
    """Reads the 8-bit, non-interlaced RGB/RGBA/grey PNGs this kit writes. Returns (w, h, rgba bytearray)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos = 8
    idat = b""
    width = height = colour_type = 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace:
                raise ValueError(path + ": only 8-bit non-interlaced PNGs are read")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[colour_type]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                row[i] = (row[i] + _paeth(a, b, c)) & 255
        rows.append(row)
        prev = row
    out = bytearray()
    for row in rows:
        for x in range(width):
            p = row[x * bpp:(x + 1) * bpp]
            if bpp == 1:
                out += bytes((p[0], p[0], p[0], 255))
            elif bpp == 2:
                out += bytes((p[0], p[0], p[0], p[1]))
            elif bpp == 3:
                out += bytes((p[0], p[1], p[2], 255))
            else:
                out += p
    return width, height, out


# ------------------------------------------------------------------------------------------- colour


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def scale(c, k):
    return tuple(x * k for x in c)


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def rgb255(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def gradient(stops, t):
    """stops: [(t, (r,g,b)), ...] sorted by t; linear between them, held at the ends."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return stops[-1][1]


# -------------------------------------------------------------------------------------------- noise

_MASK = 0xFFFFFFFF


def hash3(x, y, z, seed=0):
    """An integer lattice point to a float in [0, 1)."""
    h = (x * 374761393 + y * 668265263 + z * 2147483647 + seed * 144665) & _MASK
    h = ((h ^ (h >> 13)) * 1274126177) & _MASK
    h ^= h >> 16
    return h / 4294967296.0


def _fade(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise3(x, y, z, seed=0):
    ix, iy, iz = math.floor(x), math.floor(y), math.floor(z)
    fx, fy, fz = _fade(x - ix), _fade(y - iy), _fade(z - iz)
    h = hash3
    c000 = h(ix, iy, iz, seed)
    c100 = h(ix + 1, iy, iz, seed)
    c010 = h(ix, iy + 1, iz, seed)
    c110 = h(ix + 1, iy + 1, iz, seed)
    c001 = h(ix, iy, iz + 1, seed)
    c101 = h(ix + 1, iy, iz + 1, seed)
    c011 = h(ix, iy + 1, iz + 1, seed)
    c111 = h(ix + 1, iy + 1, iz + 1, seed)
    x00 = c000 + (c100 - c000) * fx
    x10 = c010 + (c110 - c010) * fx
    x01 = c001 + (c101 - c001) * fx
    x11 = c011 + (c111 - c011) * fx
    y0 = x00 + (x10 - x00) * fy
    y1 = x01 + (x11 - x01) * fy
    return y0 + (y1 - y0) * fz


def fbm3(x, y, z, octaves=4, seed=0, lacunarity=2.0, gain=0.5):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise3(x, y, z, seed + o * 31)
        norm += amp
        amp *= gain
        x, y, z = x * lacunarity + 17.3, y * lacunarity + 5.1, z * lacunarity + 11.7
    return total / norm


def tile_noise2(x, y, period, seed=0):
    """Value noise on a lattice that repeats every `period` cells in x and y (seamless tiles)."""
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = _fade(x - ix), _fade(y - iy)
    x0, x1 = ix % period, (ix + 1) % period
    y0, y1 = iy % period, (iy + 1) % period
    a = hash3(x0, y0, 0, seed)
    b = hash3(x1, y0, 0, seed)
    c = hash3(x0, y1, 0, seed)
    d = hash3(x1, y1, 0, seed)
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return top + (bottom - top) * fy


def tile_fbm2(u, v, period, octaves=4, seed=0):
    """fBm over a unit square that tiles: u, v in [0, 1), `period` cells at the first octave."""
    total, amp, norm, p = 0.0, 1.0, 0.0, period
    for o in range(octaves):
        total += amp * tile_noise2(u * p, v * p, p, seed + o * 31)
        norm += amp
        amp *= 0.5
        p *= 2
    return total / norm


def periodic_noise1(t, period, seed=0):
    """1D value noise repeating every `period` cells (for profiles around the horizon)."""
    i = math.floor(t)
    f = _fade(t - i)
    a = hash3(i % period, 0, 0, seed)
    b = hash3((i + 1) % period, 0, 0, seed)
    return a + (b - a) * f


def normalize(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


# ------------------------------------------------------------------------------------------ shading


def render(width, height, shade, samples=1, channels=4):
    """shade(u, v) -> (r, g, b) or (r, g, b, a), components 0..1, with u to the right and v up (v = 0 at the
    bottom of the picture, as textures are sampled). Returns top-row-first bytes for write_png."""
    out = bytearray(width * height * channels)
    n = samples * samples
    i = 0
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    u = (px + (sx + 0.5) / samples) / width
                    v = 1.0 - (py + (sy + 0.5) / samples) / height
                    c = shade(u, v)
                    a = c[3] if len(c) > 3 else 1.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            a = acc[3] / n
            if acc[3] > 0:
                rgb = (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3])
            else:
                rgb = (1.0, 1.0, 1.0)  # fully transparent texels stay white so tinting never darkens edges
            out[i] = int(clamp(rgb[0]) * 255 + 0.5)
            out[i + 1] = int(clamp(rgb[1]) * 255 + 0.5)
            out[i + 2] = int(clamp(rgb[2]) * 255 + 0.5)
            if channels == 4:
                out[i + 3] = int(clamp(a) * 255 + 0.5)
            i += channels
    return out
