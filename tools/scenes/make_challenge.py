#!/usr/bin/env python3
"""Writes the templates of the day's challenge window and of the achievement windows in the look of
the interface atlas: the challenge window (assets/Prefabs/Popup/ChallengeUI.json), the achievement
list with its row (AchievementUI.json), the toast that announces unlocks (AchievementNotice.json)
and the single-unlock popup (AchievementUnlock.json). The challenge window and the list are made in
the current scene's canvas on their first opening; code finds every part by the names written here.
Every visible text is a localization key or is filled in by code.

Run from anywhere: python3 tools/scenes/make_challenge.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, INK, NIGHT, PAPER, ROOT, WHITE, image, label, obj, rect, value, write  # noqa: E402
from make_screens import button, popup  # noqa: E402

SHADE = [0, 0, 0, 0.6]
CARD = [1, 1, 1, 1]
MUTED = [0.45, 0.45, 0.52, 1]
TOAST = [0.22, 0.27, 0.5, 1]


def reward(name, icon, pos, active=True):
    """An icon with its amount beneath."""
    return obj(name, [], [
        obj("Icon", [image(icon, raycastTarget=False)], rect=rect([90, 90], [0, 20])),
        value("Value", 40, INK, box=[200, 56], pos=[0, -50]),
    ], active=active, rect=rect([200, 160], list(pos)))


def cap(k, x, icon):
    """One cap on the progress bar: its point, score, reward, reached glow and claimed mark."""
    return obj("Cap%d" % k, [], [
        obj("Effect", [image("ui/icon_star", [1, 0.85, 0.3, 0.55], raycastTarget=False)], active=False, rect=rect([170, 170])),
        obj("Dot", [image("ui/icon_star", [0.8, 0.78, 0.72, 1], raycastTarget=False)], rect=rect([70, 70])),
        obj("Point", [image("ui/icon_star", GOLD, raycastTarget=False)], active=False, rect=rect([80, 80])),
        value("Score", 44, INK, box=[240, 60], pos=[0, 80]),
        obj("EarnStatus", [image("ui/rounded_rect", [1, 0.9, 0.55, 1], sliced=True, raycastTarget=False)], [
            obj("Icon", [image(icon, raycastTarget=False)], rect=rect([90, 90], [0, 10])),
        ], active=False, rect=rect([210, 180], [0, -170])),
        reward("Earn", icon, (0, -170)),
        obj("Done", [image("ui/icon_check", GREEN, raycastTarget=False)], active=False, rect=rect([90, 90], [70, -120])),
    ], rect=rect([200, 200], [x, 0]))


def challenge_ui():
    start = obj("BtnStartNow", [image("ui/btn_green", GREEN, sliced=True), {"type": "Button"}], [
        obj("Label", label("START_NOW", 56, fit=[28, 56], bold=True), rect={"stretch": True, "offsetMin": [20, 10], "offsetMax": [-20, -10]}),
        obj("Ads", [image("ui/bg_pill", BLUE, sliced=True, raycastTarget=False)], [
            obj("Label", label("WATCH_VIDEO", 30, fit=[16, 30], bold=True), rect={"stretch": True, "offsetMin": [12, 4], "offsetMax": [-12, -4]}),
        ], active=False, rect=rect([260, 56], [0, -95])),
        obj("NoAds", [], rect=rect([10, 10])),
    ], rect=rect([520, 150], [0, -450]))
    third = cap(3, 360, "ui/icon_gold")
    # The third cap pays one or two rewards: the second one's icon stands beside the first.
    earn3 = third["children"][5]
    earn3["children"][0]["rect"] = rect([80, 80], [-45, 20])
    earn3["children"].append(obj("Icon2", [image("ui/icon_heart", raycastTarget=False)], rect=rect([80, 80], [45, 20])))
    panel = obj("Panel", [image("ui/bg_popup", PAPER, sliced=True)], [
        obj("1.Title", label("DAILY_CHALLENGE", 66, INK, fit=[36, 66], bold=True), rect=rect([760, 110], [0, 560])),
        obj("SongBanner", [image("ui/rounded_rect", NIGHT, sliced=True)], [
            obj("Disc", [image("ui/icon_star", GOLD, raycastTarget=False)], rect=rect([90, 90], [-330, 0])),
        ], rect=rect([820, 150], [0, 410])),
        value("SongName", 54, WHITE, box=[620, 110], pos=[40, 410]),
        value("Description", 44, INK, box=[820, 130], pos=[0, 250]),
        obj("Progress", [image("ui/bar_bg", [0.8, 0.78, 0.72, 1], sliced=True)], [
            obj("Fill", [image("ui/bar_fill", GOLD, imageType="Filled", fillAmount=0, raycastTarget=False)], rect={"stretch": True}),
            cap(1, -360, "ui/icon_gold"), cap(2, 0, "ui/icon_gold"), third,
        ], rect=rect([720, 36], [0, 40])),
        start,
        button("BtnClaim", "CLAIM", (-215, -450), (390, 150)),
        button("BtnDoubleRewards", "DOUBLE_REWARDS", (215, -450), (390, 150), BLUE),
        obj("0.BtnCloseSub", [image("ui/btn_close"), {"type": "Button"}], rect=rect([110, 110], [420, 600])),
    ], rect=rect([960, 1320], [0, -40]))
    component = {"type": "ChallengeUI", "windowAnimation": "MOVE", "windowStartPos": "TOP", "moveTime": 0.2}
    return obj("ChallengeUI", [component], [
        obj("Window", [image(None, SHADE)], [panel], active=False, rect={"stretch": True}),
    ], rect={"stretch": True})


def achievement_row():
    """One row of the list (AchievementObject): icon, name, progress, and the reward by its state."""
    return obj("Row", [image("ui/rounded_rect", CARD, sliced=True), {"type": "AchievementObject"}], [
        obj("IconBg", [image("ui/rounded_rect", [0.93, 0.9, 0.82, 1], sliced=True, raycastTarget=False)], rect=rect([150, 150], [-385, 0])),
        obj("Icon", [image("ui/icon_star", raycastTarget=False)], rect=rect([120, 120], [-385, 0])),
        value("Name", 44, INK, box=[430, 70], pos=[-65, 35], alignment="MiddleLeft"),
        value("LbLockStatus", 38, MUTED, box=[430, 56], pos=[-65, -35], alignment="MiddleLeft"),
        obj("Earn", [], [
            obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([60, 60], [-45, 45])),
            value("Value", 38, INK, box=[130, 56], pos=[30, 45]),
        ], active=False, rect=rect([240, 190], [340, 0])),
        obj("EarnLock", [], [
            obj("Icon", [image("ui/icon_gold", [1, 1, 1, 0.55], raycastTarget=False)], rect=rect([70, 70], [-50, 0])),
            value("Value", 40, MUTED, box=[130, 60], pos=[30, 0]),
        ], active=False, rect=rect([240, 190], [340, 0])),
        obj("EarnSpecial", [image("ui/icon_ball", raycastTarget=False)], active=False, rect=rect([70, 70], [340, 45])),
        obj("EarnSpecialLock", [image("ui/icon_ball", [1, 1, 1, 0.55], raycastTarget=False)], active=False, rect=rect([90, 90], [340, 0])),
        button("BtnClaim", "CLAIM", (340, -30), (220, 90)),
        obj("Done", [image("ui/icon_check", GREEN, raycastTarget=False)], [
            obj("Label", label("DONE", 34, GREEN, bold=True), rect=rect([200, 50], [0, -60])),
        ], active=False, rect=rect([90, 90], [340, 25])),
        button("BtnSpecial", "RateNow", (130, -35), (200, 80), BLUE),
    ], rect=rect([960, 195]))


def achievement_ui():
    login = obj("BtnFacebookLogin", [image("ui/btn_green", BLUE, sliced=True), {"type": "Button"}], [
        obj("Label", label("LOGIN", 46, fit=[24, 46], bold=True), rect=rect([260, 110], [-70, 0])),
        obj("Achievement", [image("ui/bg_pill", [0, 0, 0, 0.3], sliced=True, raycastTarget=False)], [
            obj("Icon", [image("ui/icon_diamond", raycastTarget=False)], rect=rect([56, 56], [-40, 0])),
            value("Lb", 38, WHITE, box=[90, 56], pos=[30, 0]),
        ], rect=rect([170, 76], [140, 0])),
    ], rect=rect([460, 130], [-240, 0]), )
    login["rect"] = {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [460, 130], "anchoredPosition": [-240, -560]}
    ranking = button("BtnRanking", "LEADERBOARD", (240, 0), (460, 130), GOLD)
    ranking["rect"] = {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [460, 130], "anchoredPosition": [240, -560]}
    window = obj("Window", [image(None, NIGHT)], [
        obj("1.Title", label("ACHIEVEMENTS", 72, WHITE, fit=[36, 72], bold=True),
            rect={"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [800, 120], "anchoredPosition": [0, -400]}),
        login, ranking,
        obj("ObjRanking", [image("ui/rounded_rect", PAPER, sliced=True)], [
            obj("Avatar", [image("ui/icon_ball", raycastTarget=False)], rect=rect([120, 120], [-340, 0])),
            obj("GlobalLabel", label("GLOBAL_RANK", 36, INK, fit=[18, 36]), rect=rect([300, 50], [-80, 30])),
            value("RankGlobal", 40, INK, box=[200, 50], pos=[-80, -30]),
            obj("FriendLabel", label("FRIEND_RANK", 36, INK, fit=[18, 36]), rect=rect([300, 50], [240, 30])),
            value("RankFriend", 40, INK, box=[200, 50], pos=[240, -30]),
        ], active=False, rect={"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [960, 160], "anchoredPosition": [0, -560]}),
        obj("ViewPort", [image(None, [1, 1, 1, 0.01]), {"type": "Mask", "showMaskGraphic": False},
                         {"type": "ScrollRect", "content": "@Window/ViewPort/Contents", "viewport": "@Window/ViewPort",
                          "horizontal": False}], [
            obj("Contents", [], rect=rect([960, 0])),
        ], rect={"stretch": True, "offsetMin": [40, 200], "offsetMax": [-40, -690]}),
        obj("0.BtnCloseSub", [image("ui/btn_close"), {"type": "Button"}],
            rect={"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [110, 110], "anchoredPosition": [-70, -400]}),
    ], active=False, rect={"stretch": True})
    component = {"type": "AchievementUI", "windowAnimation": "MOVE", "windowStartPos": "RIGHT", "moveTime": 0.2}
    return obj("AchievementUI", [component], [
        window,
        obj("Templates", [], [achievement_row()], active=False, rect={"stretch": True}),
    ], rect={"stretch": True})


def achievement_notice():
    toast = obj("Window", [image("ui/rounded_rect", GOLD, sliced=True)], [
        obj("Face", [image("ui/rounded_rect", TOAST, sliced=True, raycastTarget=False)], rect={"stretch": True, "offsetMin": [6, 6], "offsetMax": [-6, -6]}),
        obj("Badge", [image("ui/icon_star", GOLD, raycastTarget=False)], rect=rect([110, 110], [-360, 0])),
        obj("Title", label("NEW_ACHIEVEMENTS", 46, WHITE, fit=[24, 46], bold=True), rect=rect([620, 64], [20, 70])),
        value("Name", 42, WHITE, box=[420, 64], pos=[-60, 30], alignment="MiddleLeft"),
        obj("EarnType", [image("ui/icon_gold", raycastTarget=False)], rect=rect([64, 64], [-240, -35])),
        value("Status", 40, GOLD, box=[200, 56], pos=[-100, -35], alignment="MiddleLeft"),
        obj("BtnClaim", [image("ui/btn_green", GREEN, sliced=True), {"type": "Button"}], [
            obj("Label", label("CLAIM", 40, fit=[20, 40], bold=True), rect={"stretch": True, "offsetMin": [14, 8], "offsetMax": [-14, -8]}),
        ], rect=rect([230, 96], [325, -17])),
    ], rect={"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "size": [940, 250], "anchoredPosition": [0, -200]})
    # Nothing but the toast takes input: the rest of the screen goes on being used.
    return obj("AchievementNotice", [{"type": "AchievementNotice"}], [toast], rect={"stretch": True})


def achievement_unlock():
    return popup("AchievementUnlock", {"type": "AchievementUnlock", "animate": "SLIDEDOWN", "moveTime": 0.3},
                 "ACHIEVEMENT_UNLOCKED", 900, message=None,
                 buttons=[button("BtnClaim", "CLAIM", (0, -300), (420, 140))])


def main():
    templates = {"ChallengeUI": challenge_ui(), "AchievementUI": achievement_ui(),
                 "AchievementNotice": achievement_notice(), "AchievementUnlock": achievement_unlock()}
    for name, data in templates.items():
        write(os.path.join(ROOT, "assets", "Prefabs", "Popup", name + ".json"), data)


if __name__ == "__main__":
    main()
