#!/usr/bin/env python3
"""Writes the templates of the scenes around the run, in the look of the interface atlas
(assets/Sprites/ui):

  assets/Prefabs/UI/Splash.json      the first scene: the title over the road's colours
  assets/Prefabs/UI/InitScreen.json  "0.Init"'s loading screen with the start-up controller
  assets/Prefabs/UI/EndGame.json     the result window the game scene places

Code finds every part by the names written here. Every visible text but the game's name is a
localization key. Run from anywhere: python3 tools/scenes/make_main_road.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, INK, NIGHT, ORANGE, ROOT, WHITE, image, label, obj, rect, text  # noqa: E402
from scene_kit import write as write_json  # noqa: E402

DIM = [0.45, 0.45, 0.55, 1]
OUT = os.path.join(ROOT, "assets", "Prefabs", "UI")


def canvas(name, order, components, children):
    return obj(name, [{"type": "Canvas", "sortOrder": order}] + components, children, rect=rect(stretch=True))


def title(y):
    return obj("Title", [text("Songroad", 150, WHITE)], rect=rect([1000, 220], [0, y]))


def balls(y):
    return obj("Balls", [], [
        obj("Ball%d" % k, [image("ui/ball_%d" % k, raycastTarget=False)], rect=rect([110, 110], [(k - 2.5) * 150, 0]))
        for k in range(1, 5)
    ], rect=rect([800, 120], [0, y]))


def splash():
    return canvas("Splash", 0, [{"type": "loading"}], [
        obj("Background", [image(None, NIGHT)], rect=rect(stretch=True)),
        title(160),
        balls(-60),
    ])


def init_screen():
    return canvas("InitScreen", 0, [{
        "type": "InitController", "isRelease": True, "isTest": False, "isDisableEndlessMode": True,
        "isActiveAds": True, "isActiveTouchTip": True, "maxThemeId": 7, "loadingSpr": "",
        "sprLoadingBg": "@Background", "sprLoading": "@Loading",
    }], [
        obj("Background", [image(None, NIGHT)], rect=rect(stretch=True)),
        title(160),
        balls(-60),
        obj("Loading", [image("ui/rounded_rect", [1, 1, 1, 0.15], sliced=True, raycastTarget=False)], [
            obj("Label", label("LOADING", 60), rect=rect(stretch=True)),
        ], rect=rect([520, 120], [0, -420])),
    ])


def button(name, key, pos, size=(300, 130), color=GREEN, icon=None):
    children = []
    if icon:
        children.append(obj("Icon", [image(icon, raycastTarget=False)], rect=rect([70, 70], [-size[0] / 2 + 60, 0])))
    children.append(obj("Label", label(key, 50), rect={"stretch": True, "offsetMin": [100 if icon else 16, 8],
                                                        "offsetMax": [-16, -8]}))
    return obj(name, [image("ui/btn_green", color, sliced=True), {"type": "Button"}], children,
               rect=rect(list(size), list(pos)))


def end_game():
    # Each slot shows an empty star; the earned ones come in over it (they start unseen, so a run
    # without a star keeps its three empty slots).
    slots = [obj("Slot%d" % k, [image("ui/icon_star", [0.2, 0.2, 0.28, 0.55], raycastTarget=False)],
                 rect=rect([190, 190], [x, 0])) for k, x in enumerate([-230, 0, 230])]
    stars = slots + [obj("Star%d" % k, [image("ui/icon_star", [1, 1, 1, 0], raycastTarget=False)],
                         rect=rect([190, 190], [x, 0])) for k, x in enumerate([-230, 0, 230])]
    panel = obj("Panel", [image("ui/bg_popup", [1, 1, 1, 1], sliced=True)], [
        obj("SongName", [text("", 72, INK)], rect=rect([860, 110], [0, 600])),
        obj("Stars", [], stars, rect=rect([700, 200], [0, 420])),
        obj("ScoreTitle", label("SCORE", 48, DIM), rect=rect([500, 70], [0, 270])),
        obj("TotalScore", [text("0", 120, INK)], rect=rect([700, 150], [0, 170])),
        obj("NewRecord", label("NEW_RECORD", 56, ORANGE), rect=rect([700, 80], [0, 60])),
        obj("BestScore", [text("", 50, DIM)], rect=rect([700, 80], [0, 60])),
        # The figure grows from its left edge as it counts up, so it never reaches over the coin.
        obj("GoldLine", [image("ui/rounded_rect", [0, 0, 0, 0.08], sliced=True)], [
            obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([80, 80], [-120, 0])),
            obj("Value", [text("0", 64, INK, "MiddleLeft")], rect=dict(rect([230, 90], [-60, 0]), pivot=[0, 0.5])),
        ], rect=rect([380, 110], [0, -60])),
        obj("NoteLine", [], [
            obj("Icon", [image("ui/icon_check", raycastTarget=False)], rect=rect([70, 70], [-90, 0])),
            obj("Value", [text("0", 56, INK, "MiddleLeft")], rect=rect([220, 80], [60, 0])),
        ], active=False, rect=rect([380, 90], [0, -170])),
        obj("Description", [text("", 48, INK)], rect=rect([860, 80], [0, -220])),
        obj("TryPlayTitle", [text("", 64, ORANGE)], active=False, rect=rect([860, 90], [0, -230])),
        obj("TryPlayDescription", [text("", 44, INK)], active=False, rect=rect([860, 120], [0, -330])),
        obj("NewSong", [image("ui/rounded_rect", [0, 0, 0, 0.08], sliced=True)], [
            obj("Name", [text("", 52, INK, "MiddleLeft")], rect=rect([480, 100], [-160, 0])),
            obj("BtnUnlock", [image("ui/btn_green", ORANGE, sliced=True), {"type": "Button"}], [
                obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([64, 64], [-70, 0])),
                obj("Value", [text("", 48)], rect=rect([150, 80], [30, 0])),
            ], rect=rect([280, 110], [260, 0])),
            obj("BtnPlay", [image("ui/btn_green", GREEN, sliced=True), {"type": "Button"}], [
                obj("Label", label("PLAY", 48), rect=rect(stretch=True)),
            ], active=False, rect=rect([280, 110], [260, 0])),
        ], rect=rect([860, 140], [0, -330])),
        obj("UnlockedSong", [], [
            obj("Song1", [image("ui/rounded_rect", [0, 0, 0, 0.08], sliced=True), {"type": "Button"}], [
                obj("SongName", [text("", 50, INK, "MiddleLeft")], rect=rect([560, 90], [-110, 0])),
                obj("Level", [text("", 44, ORANGE)], rect=rect([220, 90], [280, 0])),
            ], rect=rect([860, 150], [0, 95])),
            obj("Song2", [image("ui/rounded_rect", [0, 0, 0, 0.08], sliced=True), {"type": "Button"}], [
                obj("SongName", [text("", 50, INK, "MiddleLeft")], rect=rect([560, 90], [-110, 0])),
                obj("Level", [text("", 44, ORANGE)], rect=rect([220, 90], [280, 0])),
            ], rect=rect([860, 150], [0, -95])),
        ], active=False, rect=rect([860, 400], [0, -400])),
    ], rect=rect([980, 1400], [0, 120]))
    buttons = obj("Buttons", [], [
        button("BtnHome", "HOME", [-330, 0], color=BLUE),
        button("BtnReplay", "REPLAY", [0, 0], color=GREEN),
        button("BtnReplayAds", "REPLAY", [0, 0], color=ORANGE, icon="rewards/icon_video"),
        button("BtnShare", "SHARE", [330, 0], color=BLUE),
    ], rect=rect([1000, 140], [0, -720]))
    refs = {
        "type": "EndGame", "starimg": "ui/icon_star", "goldim": "ui/icon_gold", "diamondim": "ui/icon_diamond",
        "liveim": "ui/icon_heart", "watchimg": "rewards/icon_video", "moveTime": 0.3,
        "bgEndGameWin": "rewards/bg_result_win", "bgEndGameLose": "rewards/bg_result_lose",
        "window": "@Window",
        "lbSongName": "@Window/Panel/SongName", "lbTotalScore": "@Window/Panel/TotalScore",
        "lbBestScore": "@Window/Panel/BestScore", "lbGold": "@Window/Panel/GoldLine/Value",
        "lbNote": "@Window/Panel/NoteLine/Value", "objNewRecord": "@Window/Panel/NewRecord",
        "objNote": "@Window/Panel/NoteLine",
        "star0": "@Window/Panel/Stars/Star0", "star1": "@Window/Panel/Stars/Star1", "star2": "@Window/Panel/Stars/Star2",
        "btnHome": "@Window/Buttons/BtnHome", "btnReplay": "@Window/Buttons/BtnReplay",
        "btnReplayAds": "@Window/Buttons/BtnReplayAds", "btnShare": "@Window/Buttons/BtnShare",
        "lbDescription": "@Window/Panel/Description", "objNewSong": "@Window/Panel/NewSong",
        "btnNewSongPlay": "@Window/Panel/NewSong/BtnPlay", "btnNewSongUnlock": "@Window/Panel/NewSong/BtnUnlock",
        "lbNewSongName": "@Window/Panel/NewSong/Name",
        "lbTryPlayTitle": "@Window/Panel/TryPlayTitle", "lbTryPlayDescription": "@Window/Panel/TryPlayDescription",
        "objUnlockedSong": "@Window/Panel/UnlockedSong", "objUnlockedSong_1": "@Window/Panel/UnlockedSong/Song1",
        "objUnlockedSong_2": "@Window/Panel/UnlockedSong/Song2",
        "btnUnlockedSong_1": "@Window/Panel/UnlockedSong/Song1", "btnUnlockedSong_2": "@Window/Panel/UnlockedSong/Song2",
    }
    return obj("EndGame", [refs], [
        obj("Window", [], [
            obj("Background", [image("rewards/bg_result", [1, 1, 1, 0.92])], rect=rect(stretch=True)),
            panel,
            buttons,
        ], rect=rect(stretch=True)),
    ], rect=rect(stretch=True))


def write(name, tree):
    write_json(os.path.join(OUT, name + ".json"), tree)


def main():
    write("Splash", splash())
    write("InitScreen", init_screen())
    write("EndGame", end_game())


if __name__ == "__main__":
    main()
