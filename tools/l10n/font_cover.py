"""Which characters a TrueType / OpenType font (or the first face of a collection) has glyphs
for, read from its character map. Standard library only, so the table check runs anywhere."""

import struct


def _face_offset(data):
    if data[:4] == b"ttcf":
        (first,) = struct.unpack_from(">I", data, 12)
        return first
    return 0


def _table(data, base, tag):
    (count,) = struct.unpack_from(">H", data, base + 4)
    for i in range(count):
        rec = base + 12 + 16 * i
        if data[rec:rec + 4] == tag:
            offset, length = struct.unpack_from(">II", data, rec + 8)
            return offset, length
    return None


def _format4(data, at, out):
    (seg_x2,) = struct.unpack_from(">H", data, at + 6)
    segs = seg_x2 // 2
    ends = at + 14
    starts = ends + seg_x2 + 2
    deltas = starts + seg_x2
    ranges = deltas + seg_x2
    for i in range(segs):
        (end,) = struct.unpack_from(">H", data, ends + 2 * i)
        (start,) = struct.unpack_from(">H", data, starts + 2 * i)
        (delta,) = struct.unpack_from(">h", data, deltas + 2 * i)
        range_at = ranges + 2 * i
        (range_offset,) = struct.unpack_from(">H", data, range_at)
        for c in range(start, end + 1):
            if c == 0xFFFF:
                continue
            if range_offset == 0:
                glyph = (c + delta) & 0xFFFF
            else:
                (glyph,) = struct.unpack_from(">H", data, range_at + range_offset + 2 * (c - start))
                if glyph:
                    glyph = (glyph + delta) & 0xFFFF
            if glyph:
                out.add(c)


def _format12(data, at, out):
    (groups,) = struct.unpack_from(">I", data, at + 12)
    for i in range(groups):
        start, end, glyph = struct.unpack_from(">III", data, at + 16 + 12 * i)
        for c in range(start, end + 1):
            if glyph + (c - start):
                out.add(c)


def covered(path):
    """The set of code points that the font maps to a real glyph."""
    with open(path, "rb") as f:
        data = f.read()
    base = _face_offset(data)
    found = _table(data, base, b"cmap")
    if found is None:
        return set()
    cmap, _ = found
    (count,) = struct.unpack_from(">H", data, cmap + 2)
    subtables = {}
    for i in range(count):
        platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        (fmt,) = struct.unpack_from(">H", data, cmap + offset)
        subtables.setdefault(fmt, cmap + offset)
        subtables.setdefault((platform, encoding, fmt), cmap + offset)
    out = set()
    if 12 in subtables:
        _format12(data, subtables[12], out)
    if 4 in subtables:
        _format4(data, subtables[4], out)
    return out
