#!/usr/bin/env python3
"""Writes the revive offer's template (assets/Prefabs/Popup/ContinuePlay.json): a full-screen window
over the run with the balances, the title and the stars, the three countdown styles (a big number in
a ring, with a bar that empties as the seconds go), the video and diamond buttons and the faint
decline under them. ContinuePlay finds every part by the names written here; the configuration picks
the style and which buttons show. Every visible text is a localization key or filled in by code.

Run from anywhere: python3 tools/scenes/make_revive.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, NIGHT, ORANGE, ROOT, WHITE, image, label, obj, rect, text, write  # noqa: E402

# The rim round the texts that stand on the dark background.
RIM = [0.04, 0.04, 0.14, 1]
BUTTON_RIM = [0.05, 0.3, 0.1, 1]


def balance(name, icon, x):
    return obj(name, [image("ui/bg_pill", [0, 0, 0, 0.45], sliced=True)], [
        obj("Icon", [image(icon)], rect=rect([84, 84], [-95, 0])),
        obj("Value", [text("0", 54, outline=RIM, bold=True, alignment="MiddleLeft")], rect=rect([200, 80], [50, 0])),
    ], rect=rect([320, 110], [x, 0]))


def style(name, ring, active):
    """One look of the countdown: the seconds in a ring, the bar under it."""
    return obj(name, [], [
        obj("Ring", [image("ui/bg_pill", ring, sliced=True)], rect=rect([360, 360], [0, 40])),
        obj("CountDown", [text("3", 220, outline=RIM, bold=True)], rect=rect([340, 300], [0, 40])),
        obj("Bar", [image("ui/bar_bg", [0, 0, 0, 0.5], sliced=True)], rect=rect([520, 34], [0, -190])),
        obj("Circle1", [image("ui/bar_fill", ring, imageType="Filled", fillAmount=1)], rect=rect([520, 34], [0, -190])),
    ], active=active, rect=rect([600, 500], [0, 60]))


def revive_button(name, color, icon, key, pos, value=None):
    children = [
        obj("bg_1", [image("ui/btn_green", [1, 1, 1, 0.25], sliced=True)], rect={"stretch": True, "offsetMin": [-12, -12], "offsetMax": [12, 12]}),
        obj("bg_2", [image("ui/btn_green", color, sliced=True)], rect=rect(stretch=True)),
        obj("icon", [image(icon)], rect=rect([96, 96], [-200, 0])),
        obj("lb", label(key, 66, fit=[34, 66], bold=True), rect=rect([380, 120], [40, 0])),
    ]
    if value is not None:
        children[3]["rect"] = rect([300, 120], [0, 0])
        children.append(obj("value", [text(value, 60, outline=RIM, bold=True)], rect=rect([160, 110], [200, 0])))
    return obj(name, [image(None, [1, 1, 1, 0]), {"type": "Button"}], children, rect=rect([640, 170], list(pos)))


def continue_play():
    stars = obj("Stars", [], [
        obj("ShineStars", [], [
            obj(str(k), [image("ui/icon_star", GOLD)], rect=rect([110, 110], [(k - 1) * 140, 0])) for k in range(3)
        ], rect=rect(stretch=True)),
    ], rect=rect([480, 130], [0, 520]))
    description = obj("Description", label("CONTINUE_TEXT", 46, fit=[26, 46]), rect=rect([880, 130], [0, 380]))
    description["components"][0]["outline"] = RIM
    description["components"][0]["outlineWidth"] = 4
    title = obj("1.Title", label("CONTINUE_TITLE", 96, fit=[48, 96], bold=True), rect=rect([900, 140], [0, 680]))
    title["components"][0]["outline"] = RIM
    title["components"][0]["outlineWidth"] = 8
    no_thanks = obj("BtnNoThanks", [image(None, [1, 1, 1, 0]), {"type": "Button"}], [
        obj("Lb", label("NO_THANKS", 54, fit=[30, 54]), rect=rect(stretch=True)),
    ], active=False, rect=rect([520, 110], [0, -800]))
    window = obj("Window", [image("ui/bg_loading", NIGHT)], [
        obj("Background", [image("ui/bg_popup", [0.12, 0.13, 0.26, 1], sliced=True)], active=False, rect=rect([960, 1500], [0, 0])),
        obj("Currency", [], [balance("Diamon", "ui/icon_diamond", -190), balance("Gold", "ui/icon_gold", 190)],
            rect={"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [800, 120], "anchoredPosition": [0, -110]}),
        title,
        stars,
        obj("Mistery", [image("ui/icon_mistery")], active=False, rect=rect([120, 120], [330, 520])),
        description,
        style("Style1", GREEN, True),
        style("Style2", ORANGE, False),
        style("Style3", BLUE, False),
        revive_button("BtnAds", GREEN, "ui/icon_heart", "REVIVE", (0, -395)),
        revive_button("BtnDiamond", BLUE, "ui/icon_diamond", "REVIVE", (0, -600), value="x2"),
        no_thanks,
    ], rect=rect(stretch=True))
    component = {"type": "ContinuePlay", "animate": "FADEIN", "moveTime": 0.3, "hasBtnClose": False,
                 "bgContinue": "ui/bg_loading"}
    return obj("ContinuePlay", [component], [window], rect=rect(stretch=True))


def main():
    write(os.path.join(ROOT, "assets", "Prefabs", "Popup", "ContinuePlay.json"), continue_play())


if __name__ == "__main__":
    main()
