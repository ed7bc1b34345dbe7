#!/usr/bin/env python3
"""Writes the reward windows' templates in the look of the interface atlas: the daily gift
(assets/Prefabs/Home/DailyReward.json, nested in the home scene) and the mystery-box reward
(assets/Prefabs/UI/MisteryBoxReward.json, nested in the game scene above the result window).
Code finds every part by the names written here; every visible text is a localization key or is
filled in by code. The windows' own pictures come from assets/Sprites/rewards.png
(tools/atlas/make_reward_sprites.py).

Run from anywhere: python3 tools/scenes/make_rewards.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GREEN, INK, ORANGE, PAPER, ROOT, WHITE, image, label, obj, rect, text, value, write  # noqa: E402
from make_screens import button, close_button  # noqa: E402

SHADE = [0, 0, 0, 0.65]
CHECK_GREEN = [0.3, 0.78, 0.42, 1]


def title(key):
    return obj("1.Title", label(key, 70, INK, fit=[36, 70], bold=True),
               rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-220, 120],
                     "anchoredPosition": [0, -45]})


def check_mark(size=100, pos=(0, 5)):
    """The claimed mark: a green disc with a white tick over the card's picture."""
    return obj("check", [image("ui/rounded_rect", CHECK_GREEN, sliced=True, raycastTarget=False)], [
        obj("Tick", [image("ui/icon_check", WHITE, raycastTarget=False)], rect=rect([size - 24, size - 24])),
    ], active=False, rect=rect([size, size], list(pos)))


def video_button(name, key, pos, size=(400, 140), color=BLUE):
    """A button paid by a rewarded video: the video mark before its caption."""
    return obj(name, [image("ui/btn_green", color, sliced=True), {"type": "Button"}], [
        obj("Video", [image("rewards/icon_video", raycastTarget=False)],
            rect={"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [74, 56], "anchoredPosition": [62, 0]}),
        obj("Label", label(key, 48, fit=[24, 48], bold=True),
            rect={"stretch": True, "offsetMin": [104, 10], "offsetMax": [-20, -10]}),
    ], rect=rect(list(size), list(pos)))


def full_window(parts, size):
    """The window as its base moves it: the dimmed screen, and on it the paper panel with the parts.
    It starts hidden; showing it slides it in from the top."""
    return obj("Window", [image(None, SHADE)], [
        obj("Panel", [image("ui/bg_popup", PAPER, sliced=True)], parts, rect=rect(size, [0, 40])),
    ], active=False, rect={"stretch": True})


# ---- The daily gift ----------------------------------------------------------------------------

def day_card(i, x):
    return obj("Day%d" % (i + 1), [image("rewards/daily_slot", WHITE, sliced=True)], [
        obj("day", label(None, 40, INK, fit=[20, 40], bold=True), rect=rect([180, 60], [0, 100])),
        obj("icon", [image("rewards/gold_daily_x%d" % (i + 1), raycastTarget=False)], rect=rect([140, 140], [0, 5])),
        value("value", 48, ORANGE, [180, 64], [0, -100]),
        check_mark(),
    ], rect=rect([200, 290], [x, 0]))


def chest_card():
    return obj("Day5", [], [
        obj("image", [image("rewards/daily_slot", WHITE, sliced=True)], rect={"stretch": True}),
        obj("chest", [image("rewards/gold_chest", raycastTarget=False)], rect=rect([230, 230], [-230, -5])),
        obj("day", label(None, 44, INK, fit=[22, 44], bold=True), rect=rect([420, 70], [140, 50])),
        obj("Name", label(None, 46, ORANGE, fit=[22, 46], bold=True), rect=rect([460, 80], [140, -35])),
        check_mark(110, (-230, -5)),
    ], rect=rect([860, 270], [0, -330]))


def daily_reward():
    gifts = obj("Gifts", [], [day_card(i, -327 + i * 218) for i in range(4)] + [chest_card()],
                rect=rect([880, 600], [0, 230]))
    countdown = obj("CountDown", [image("ui/rounded_rect", [0, 0, 0, 0.08], sliced=True)], [
        obj("Caption", label("NEXT_GIFT", 42, INK, "MiddleRight", fit=[20, 42]), rect=rect([400, 80], [-170, 0])),
        value("Value", 50, INK, [300, 80], [200, 0], "MiddleLeft"),
    ], rect=rect([760, 96], [0, -300]))
    window = full_window([
        title("DAILY_GIFT"),
        gifts,
        countdown,
        button("BtnClaim", "CLAIM", (-220, -450), (400, 140), GREEN),
        video_button("BtnDoubleReward", "DOUBLE_REWARDS", (220, -450), (420, 140)),
        close_button(),
    ], [960, 1160])
    refs = {
        "type": "DailyReward", "windowAnimation": "MOVE", "windowStartPos": "TOP", "moveTime": 0.25,
        "lbCountDown": "@Window/Panel/CountDown/Value", "giftParent": "@Window/Panel/Gifts",
        "btnClaim": "@Window/Panel/BtnClaim", "btnDoubleReward": "@Window/Panel/BtnDoubleReward",
    }
    return obj("DailyReward", [refs], [window], rect={"stretch": True})


# ---- The mystery box ---------------------------------------------------------------------------

def box_picture():
    """The box with its lid; "box_open" lifts and tips the lid and lights the glow behind."""
    states = {"box_open": {"length": 0.5, "loop": False, "tracks": [
        {"path": "Lid", "property": "anchoredPosition", "keys": [[0, 0, 95], [0.25, 25, 150], [0.5, 50, 170]]},
        {"path": "Lid", "property": "rotation", "keys": [[0, 0], [0.5, -22]]},
        {"path": "Glow", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
        {"path": "Glow", "property": "scale", "keys": [[0, 0.6], [0.5, 1.2]]},
    ]}}
    return obj("Box", [{"type": "Animator", "states": states}], [
        obj("Glow", [image("rewards/box_glow", [1, 1, 1, 0], raycastTarget=False)], rect=rect([560, 560], [0, 60])),
        obj("Body", [image("rewards/box_body", raycastTarget=False)], rect=rect([300, 212], [0, -40])),
        obj("Lid", [image("rewards/box_lid", raycastTarget=False)], [
            obj("Bow", [image("rewards/box_bow", raycastTarget=False)], rect=rect([130, 130], [0, 70])),
        ], rect=rect([336, 112], [0, 95])),
    ], rect=rect([400, 400], [0, 110]))


def earn_slot(name, x):
    return obj(name, [image("ui/rounded_rect", [0, 0, 0, 0.08], sliced=True)], [
        obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([90, 90], [-110, 0])),
        value("Value", 60, ORANGE, [200, 90], [90, 0], "MiddleLeft"),
    ], rect=rect([380, 150], [x, 0]))


def mistery_box_reward():
    badge = obj("BoxNumber", [image("ui/rounded_rect", [0.88, 0.3, 0.3, 1], sliced=True)], [
        obj("Times", [text("×", 44, bold=True)], rect=rect([40, 80], [-30, 0])),
        value("Value", 50, WHITE, [70, 80], [20, 0]),
    ], active=False, rect=rect([140, 90], [170, 260]))
    window = full_window([
        title("MYSTERY_BOX"),
        box_picture(),
        badge,
        obj("Description1", label(None, 44, INK, fit=[22, 44]), rect=rect([820, 80], [0, -110])),
        obj("Description2", label(None, 44, INK, fit=[22, 44]), active=False, rect=rect([820, 80], [0, -110])),
        obj("Earn", [], [earn_slot("0", -205), earn_slot("1", 205)], active=False, rect=rect([820, 150], [0, -180])),
        button("BtnOpenNow", "OpenNow", (0, -390), (460, 140), GREEN),
        video_button("BtnOpenNowAds", "OpenNow", (0, -390), (480, 140), GREEN),
        video_button("BtnDoubleReward", "DOUBLE_REWARDS", (0, -390), (480, 140), BLUE),
        close_button("BtnCloseSub"),
    ], [940, 1120])
    refs = {
        "type": "MisteryBoxReward", "windowAnimation": "MOVE", "windowStartPos": "TOP", "moveTime": 0.25,
        "lbDescription1": "@Window/Panel/Description1", "lbDescription2": "@Window/Panel/Description2",
        "tranBoxNumber": "@Window/Panel/BoxNumber", "boxAnimator": "@Window/Panel/Box",
        "btnOpenNow": "@Window/Panel/BtnOpenNow", "btnOpenNowAds": "@Window/Panel/BtnOpenNowAds",
        "btnDoubleReward": "@Window/Panel/BtnDoubleReward", "objEarn": "@Window/Panel/Earn",
        "btnCloseSub": "@Window/Panel/BtnCloseSub",
    }
    return obj("MisteryBoxReward", [refs], [window], rect={"stretch": True})


def main():
    prefabs = os.path.join(ROOT, "assets", "Prefabs")
    write(os.path.join(prefabs, "Home", "DailyReward.json"), daily_reward())
    write(os.path.join(prefabs, "UI", "MisteryBoxReward.json"), mistery_box_reward())


if __name__ == "__main__":
    main()
