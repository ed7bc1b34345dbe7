#!/usr/bin/env python3
"""Writes the screen service's canvas (assets/Prefabs/UI/UISupport.json) and every popup template
(assets/Prefabs/Popup/<name>.json) in the look of the interface atlas (assets/Sprites/ui).

The canvas holds, bottom to top: the scene windows' layer, the two loading screens (the plain one and
the game scene's with its tutorial labels and download bar), the popups' layer, the currency header,
the effect layer with its icon templates, and the input-blocking overlay. Code finds every part by the
names written here. Every visible text is a localization key.

Run from anywhere: python3 tools/scenes/make_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, INK, PAPER, RED, ROOT, WHITE, image, label, obj, rect, write  # noqa: E402,F401


def button(name, key, pos, size=(360, 130), color=GREEN):
    return obj(name, [image("ui/btn_green", color, sliced=True), {"type": "Button"}], [
        obj("Label", label(key, 54, fit=[28, 54], bold=True), rect={"stretch": True, "offsetMin": [20, 10], "offsetMax": [-20, -10]}),
    ], rect=rect(list(size), list(pos)))


def close_button(name="0.BtnClose"):
    return obj(name, [image("ui/btn_close"), {"type": "Button"}],
               rect={"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [110, 110], "anchoredPosition": [-30, -30]})


def popup(name, component, title, height=900, message=None, buttons=(), close=True, extra=(), title_color=INK):
    """A dimmed full-screen popup with its window: title, message, buttons, close button."""
    children = [obj("1.Title", label(title, 66, title_color, fit=[36, 66], bold=True),
                    rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-200, 120],
                          "anchoredPosition": [0, -50]})]
    if message is not False:
        children.append(obj("Message", label(message, 52, INK, fit=[26, 52]),
                            rect={"stretch": True, "offsetMin": [60, 220], "offsetMax": [-60, -190]}))
    children += list(extra)
    children += list(buttons)
    if close:
        children.append(close_button())
    return obj(name, [image(None, [0, 0, 0, 0.6]), component], [
        obj("Window", [image("ui/bg_popup", PAPER, sliced=True)], children, rect=rect([900, height])),
    ], rect={"stretch": True})



def bottom(k, n):
    """Where button k of n stands along the window's bottom."""
    xs = {1: [0], 2: [-200, 200], 3: [-270, 0, 270]}[n]
    return (xs[k], 0)


def row(*buttons, y=-330):
    """Buttons spread along one line of the window."""
    out = []
    for k, (name, key, color) in enumerate(buttons):
        x, _ = bottom(k, len(buttons))
        out.append(button(name, key, (x, y), color=color))
    return out


# Where the update prompt sends the player: the game's page on its store.
STORE_ADDRESS = "https://songroad.example/download"


def hidden_button(name, anchor):
    """A tap counter with nothing to see, near a corner of the credits."""
    # Paper on paper, clear of the rounded corners: the window's fade-in gives it full alpha.
    return obj(name, [image(None, PAPER), {"type": "Button"}],
               rect={"anchorMin": anchor, "anchorMax": anchor, "size": [180, 180],
                     "anchoredPosition": [140 if anchor[0] == 0 else -140, 140 if anchor[1] == 0 else -140]})


def credit():
    """The credits: the whole window is its close button; its page slides up from below."""
    container = obj("Container", [], [
        obj("1.Title", label("CREDITS", 66, INK, fit=[36, 66], bold=True),
            rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-200, 120], "anchoredPosition": [0, -50]}),
        obj("Message", label("CREDITS_TEXT", 48, INK, fit=[24, 48]),
            rect={"stretch": True, "offsetMin": [60, 200], "offsetMax": [-60, -190]}),
        obj("Version", [{"type": "Text", "text": "", "size": 40, "color": INK, "alignment": "MiddleCenter", "raycastTarget": False}],
            rect=rect([600, 60], [0, -560])),
        hidden_button("BtnShowFirebaseId", [0, 0]),
        hidden_button("BtnSwitchContentMode", [1, 0]),
    ], rect={"stretch": True})
    component = {"type": "Credit", "animate": "FADEIN", "moveTime": 0.25, "hasBtnClose": False,
                 "btnShowFirebaseId": "@Window/Container/BtnShowFirebaseId",
                 "btnSwitchContentMode": "@Window/Container/BtnSwitchContentMode"}
    return obj("Credit", [image(None, [0, 0, 0, 0.6]), component], [
        obj("Window", [image("ui/bg_popup", PAPER, sliced=True), {"type": "Button"}], [container], rect=rect([900, 1300])),
    ], rect={"stretch": True})


def popups():
    """The screen service's popups; the reward and rating popups come from make_economy.py, the
    music import's from make_import.py, the revive offer from make_revive.py, the achievement
    popups from make_challenge.py, the language popup from make_settings.py, the music event's from
    make_event.py."""
    notice = popup("NoticeMessage", {"type": "NoticeMessage", "animate": "SLIDEDOWN", "moveTime": 0.25, "hasBtnClose": False},
                   "NOTICE", 720, message=None, close=False)
    window = notice["children"][0]
    window["children"][1]["name"] = "2.Message"
    window["children"].append(button("0.BtnClose", "OK", (0, -230), (360, 130)))
    return {
        "NoticeMessage": notice,
        "PauseGame": popup("PauseGame", {"type": "PauseGame", "animate": "SLIDEDOWN", "moveTime": 0.3}, "PAUSED", 820,
                           message=False, buttons=[button("BtnResume", "RESUME", (0, 60), (480, 150)),
                                                   button("BtnExit", "EXIT", (0, -150), (480, 150), RED)]),
        "ForceUpdate": popup("ForceUpdate", {"type": "ForceUpdate", "animate": "SLIDEDOWN", "moveTime": 0.3, "hasBtnClose": False,
                                             "storeAddress": STORE_ADDRESS},
                             "NewVersion", 900, message="UPDATE_TEXT", close=False,
                             buttons=row(("BtnUpdate", "UpdateNow", GREEN)) + [close_button("BtnClose")]),
        "SystemMessage": popup("SystemMessage", {"type": "SystemMessage", "animate": "SLIDEDOWN", "moveTime": 0.25, "hasBtnClose": False},
                               "NOTICE", 800, message=None, close=False,
                               buttons=row(("BtnCopy", "COPY", BLUE)) + [close_button("BtnClose")]),
        "QuitGame": popup("QuitGame", {"type": "QuitGame", "animate": "SLIDEDOWN", "moveTime": 0.3}, "EXIT", 600, message=False),
        "Credit": credit(),
    }


def bar(name, icon, anchor, pos, value="0"):
    children = [
        obj("Icon", [image(icon)], rect=rect([90, 90], [-95, 0])),
        obj("Value", [{"type": "Text", "text": value, "size": 52, "color": WHITE, "alignment": "MiddleCenter",
                       "bestFit": [24, 55], "bold": True, "raycastTarget": False}], rect=rect([170, 90], [40, 0])),
    ]
    if name == "LiveBar":
        children.append(obj("CountDown", [{"type": "Text", "text": "", "size": 30, "color": WHITE, "alignment": "MiddleCenter",
                                           "raycastTarget": False}], active=False, rect=rect([170, 40], [40, -32])))
    # A tap on a bar opens its free panel.
    return obj(name, [image("ui/rounded_rect", [0, 0, 0, 0.45], sliced=True), {"type": "Button"}], children,
               rect={"anchorMin": anchor, "anchorMax": anchor, "size": [320, 110], "anchoredPosition": pos})


def free_panel(name, icon):
    return obj(name, [image("ui/bg_popup", PAPER, sliced=True)], [
        obj("Icon", [image(icon)], rect=rect([120, 120], [-250, 0])),
        button("BtnWatch", "WATCH_VIDEO", (110, 0), (420, 120)),
    ], active=False, rect={"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1], "size": [760, 200],
                           "anchoredPosition": [0, -20]})


def effect_icon(name, sprite, extra=()):
    # 5.5 layer units at scale 0.2 on a layer scaled by 64: the 70 units of a counter bar's icon.
    return obj(name, [image(sprite, raycastTarget=False)] + list(extra), rect=rect([5.5, 5.5]))


def canvas():
    black = obj("1.BlackBackground", [image(None, [0, 0, 0, 1])], [
        obj("Loading", label("LOADING", 60, fit=[30, 60]), rect=rect([800, 100], [0, -760])),
    ], active=False, rect={"stretch": True})
    # The loading parts take the background's colour when it fades, so each carries its own in its sprite.
    tutorial = obj("2.TutorialBackground", [image("ui/bg_loading")], [
        obj("Hands", [], [
            obj("Ball", [image("ui/ball_2", raycastTarget=False)], rect=rect([200, 200], [0, 120])),
            obj("Hand", [image("ui/icon_touch", raycastTarget=False)], rect=rect([150, 150], [0, -120])),
        ], rect={"stretch": True}),
        obj("Label", [], [
            obj("LbTutorial1", label("TUTORIAL_STEER", 56, fit=[28, 56]), rect=rect([940, 110], [0, 560])),
            obj("LbTutorial2", label("TUTORIAL_COLOR", 48, fit=[24, 48]), rect=rect([940, 100], [0, 440])),
            obj("LbDownloading", label("DOWNLOADING", 48, fit=[24, 48]), rect=rect([800, 80], [0, -640])),
            obj("LbLoading", label("LOADING", 48, fit=[24, 48]), rect=rect([800, 80], [0, -640])),
        ], rect={"stretch": True}),
        obj("Loading", [image("ui/bar_bg", sliced=True, raycastTarget=False)], [
            obj("Fill", [image("ui/bar_fill", imageType="Filled", fillAmount=0, raycastTarget=False)],
                rect={"stretch": True, "offsetMin": [4, 4], "offsetMax": [-4, -4]}),
            obj("Pin", [image("ui/icon_star", raycastTarget=False)], rect=rect([64, 64], [-355, 0])),
        ], rect=rect([760, 36], [0, -730])),
    ], active=False, rect={"stretch": True})
    header = obj("Header", [], [
        bar("LiveBar", "ui/icon_heart", [0, 0.5], [195, 0], "\u221E"),
        bar("GoldBar", "ui/icon_gold", [1, 0.5], [-195, 0]),
        bar("DiamondBar", "ui/icon_diamond", [0.5, 0.5], [0, 0]),
        free_panel("LivePanel", "ui/icon_heart"),
        free_panel("CoinPanel", "ui/icon_gold"),
        free_panel("DiamondPanel", "ui/icon_diamond"),
    ], rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 150], "anchoredPosition": [0, -30]})
    effects = obj("FlatEffect", [{"type": "FlatEffect", "goldPrefab": "@FlatEffect/Templates/Gold",
                                  "misteryPrefab": "@FlatEffect/Templates/Mistery", "livePrefab": "@FlatEffect/Templates/Live",
                                  "diamondPrefab": "@FlatEffect/Templates/Diamond", "notePrefab": "@FlatEffect/Templates/Note",
                                  "snowDrop": "@FlatEffect/SnowDrop"}], [
        obj("Templates", [], [
            effect_icon("Gold", "ui/icon_gold", [{"type": "EarnGoldEffect"}]),
            effect_icon("Mistery", "ui/icon_diamond"),
            effect_icon("Live", "ui/icon_heart"),
            effect_icon("Diamond", "ui/icon_diamond"),
            effect_icon("Note", "ui/icon_check"),
        ], active=False, rect={}),
        obj("SnowDrop", [], active=False, rect={}),
    ], rect={"size": [0, 0], "scale": 64})
    overlay = obj("AdsSupport", [image(None, [0, 0, 0, 0.35])], active=False, rect={"stretch": True})
    return obj("UISupport", [{"type": "Canvas", "sortOrder": 10}, {"type": "UISupport"}], [
        obj("SceneUI", [], rect={"stretch": True}),
        black, tutorial,
        obj("PopupUI", [], rect={"stretch": True}),
        header, effects, overlay,
    ], rect={"stretch": True})


def main():
    write(os.path.join(ROOT, "assets", "Prefabs", "UI", "UISupport.json"), canvas())
    for name, data in popups().items():
        write(os.path.join(ROOT, "assets", "Prefabs", "Popup", name + ".json"), data)


if __name__ == "__main__":
    main()
