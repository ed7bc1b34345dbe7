"""The pieces every scene and template generator builds with: the repository root, the interface's
palette, the node and component builders (rect, image, text, obj, label) and the JSON writer.

A generator imports what it needs: from scene_kit import ROOT, WHITE, label, obj, rect, write
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The interface's palette.
WHITE = [1, 1, 1, 1]
INK = [0.18, 0.18, 0.26, 1]
PAPER = [0.97, 0.95, 0.9, 1]
GREEN = [0.3, 0.75, 0.4, 1]
RED = [0.88, 0.38, 0.33, 1]
BLUE = [0.3, 0.55, 0.9, 1]
GOLD = [1.0, 0.82, 0.25, 1]
ORANGE = [0.95, 0.6, 0.25, 1]
NIGHT = [0.09, 0.1, 0.2, 1]


def rect(size=None, pos=None, anchor=None, stretch=False):
    r = {}
    if stretch:
        r["stretch"] = True
    if anchor is not None:
        r["anchorMin"] = anchor
        r["anchorMax"] = anchor
    if size is not None:
        r["size"] = size
    if pos is not None:
        r["anchoredPosition"] = pos
    return r


def image(sprite=None, color=WHITE, **extra):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size=56, color=WHITE, alignment="MiddleCenter", outline=None, bold=False, fit=None):
    """fit: the smallest size a longer translation may shrink to (best fit up to `size`)."""
    t = {"type": "Text", "text": value, "size": size, "color": color, "alignment": alignment, "raycastTarget": False}
    if fit:
        t["bestFit"] = [fit, size]
    if outline:
        t["outline"] = outline
        t["outlineWidth"] = max(3, round(size / 12))
    if bold:
        t["bold"] = True
    return t


def obj(name, components=(), children=(), active=True, **keys):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(keys)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def label(key, size=56, color=WHITE, alignment="MiddleCenter", fit=None, bold=False):
    """A text shown through the localization table (key None: filled in by code). fit: [smallest,
    largest] size a longer translation may take."""
    t = {"type": "Text", "text": key or "", "size": size, "color": color, "alignment": alignment, "raycastTarget": False}
    if fit:
        t["bestFit"] = fit
    if bold:
        t["bold"] = True
    components = [t]
    if key:
        components.append({"type": "LocalizedText", "key": key})
    return components


def value(name, size, color=WHITE, box=(200, 80), pos=(0, 0), alignment="MiddleCenter", smallest=20):
    """A bold text filled in by code (a number, a name), fitted down to `smallest`."""
    return obj(name, [{"type": "Text", "text": "", "size": size, "color": color, "alignment": alignment,
                       "bestFit": [smallest, size], "bold": True, "raycastTarget": False}], rect=rect(list(box), list(pos)))


def write(path, data):
    """Writes one template or scene as indented JSON, making its folder."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")
