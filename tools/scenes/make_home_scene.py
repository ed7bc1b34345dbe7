#!/usr/bin/env python3
"""Writes the home scene assets/Scenes/1.Home.json and its templates under assets/Prefabs/Home/:
the song row (SongItem.json); the shop panel (ShopPanel.json) comes from make_economy.py.

The scene: a background, the three panels side by side (shop, home, settings; the code slides
them; the settings page comes from tools/scenes/make_settings.py), and the tab bar. The home
panel is the song list, a masked scroll view whose content starts with the list header ("Head":
the last song, its replay buttons and the side buttons) and holds the pooled rows. Sprites come
from the interface atlas (ui/...) and the home atlas (songlist/..., made by
tools/atlas/make_song_sprites.py). Every visible text is a localization key or filled by code.

Run from anywhere: python3 tools/scenes/make_home_scene.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, INK, PAPER, RED, ROOT, WHITE, image, label, obj, rect, write  # noqa: E402

HOME = os.path.join(ROOT, "assets", "Prefabs", "Home")
PURPLE = [0.62, 0.36, 0.92, 1]
DIM = [1, 1, 1, 0.7]


def text(value, size, color=WHITE, alignment="MiddleCenter", fit=None, bold=False):
    """A text filled in by code (its template value is only a placeholder for the layout)."""
    t = {"type": "Text", "text": value, "size": size, "color": color, "alignment": alignment, "raycastTarget": False}
    if fit:
        t["bestFit"] = fit
    if bold:
        t["bold"] = True
    return [t]


def at(size, pos, anchor=None, pivot=None):
    r = rect(list(size), list(pos), anchor)
    if pivot:
        r["pivot"] = pivot
    return r


def button(name, key, pos, size, color=GREEN, sprite="ui/btn_green", children=(), active=True, label_size=46):
    kids = []
    if key:
        kids.append(obj("Label", label(key, label_size, fit=[22, label_size], bold=True),
                        rect={"stretch": True, "offsetMin": [14, 6], "offsetMax": [-14, -6]}))
    kids += list(children)
    return obj(name, [image(sprite, color, sliced=True), {"type": "Button"}], kids, active=active, rect=at(size, pos))


# ------------------------------------------------------------------------------------------------
# The song row

def note_event_banner():
    """The music event's banner: progress bar with three steps, the event song, the days left."""
    steps = []
    for k, x in enumerate([-250, 0, 250]):
        steps.append(obj(str(k + 1), [], [
            obj("Gift", [image("ui/icon_diamond", [1, 1, 1, 0.5])], [
                obj("Border", [image("ui/rounded_rect", [1, 1, 1, 0.6], sliced=True, raycastTarget=False)], active=False, rect={"stretch": True}),
                obj("Highlight", [image("ui/icon_star", raycastTarget=False)], active=False, rect=at([40, 40], [30, 30])),
                obj("Finish", [image("ui/icon_check", raycastTarget=False)], active=False, rect=at([44, 44], [30, -30])),
            ], rect=at([80, 80], [0, 30])),
            obj("Notes", text("0", 34, WHITE, bold=True), rect=at([160, 44], [0, -38])),
            obj("Pin", [image("ui/icon_check", raycastTarget=False)], active=False, rect=at([36, 36], [0, -80])),
        ], rect=at([160, 160], [x + 130, 20])))
    return obj("ObjNoteEvent", [image(None, [1, 1, 1, 0]), {"type": "Button"}], [
        obj("Title", label("MUSIC_EVENT", 46, GOLD, fit=[24, 46], bold=True), rect=at([360, 60], [-300, 90])),
        obj("SongName", text("", 40, WHITE, fit=[20, 40], bold=True), rect=at([360, 50], [-300, 30])),
        obj("SongName1", text("", 40, WHITE, fit=[20, 40], bold=True), rect=at([360, 50], [-300, 0])),
        obj("SongAuthor", text("", 32, DIM, fit=[18, 32]), rect=at([360, 44], [-300, -20])),
        obj("Time", text("", 32, WHITE, fit=[18, 32]), rect=at([360, 44], [-300, -90])),
        obj("Bar", [image("ui/rounded_rect", [0, 0, 0, 0.45], sliced=True, raycastTarget=False)], rect=at([560, 24], [130, -95])),
        obj("Fill", [image("ui/rounded_rect", GOLD, imageType="Filled", fillAmount=0, raycastTarget=False)], rect=at([556, 20], [130, -95])),
        obj("Step", [], steps, rect={"stretch": True}),
    ], active=False, rect={"stretch": True})


def song_row():
    stars = obj("Stars", [], [
        obj(str(k), [image("songlist/star_empty", raycastTarget=False)], rect=at([64, 64], [k * 72, 0])) for k in range(3)
    ], rect=at([220, 70], [-300, -55], pivot=[0, 0.5]))
    unlock = button("BtnUnlock", None, (345, 40), (250, 110), GOLD, children=[
        obj("icon", [image("ui/icon_gold", raycastTarget=False)], rect=at([64, 64], [-70, 0])),
        obj("value", text("0", 50, WHITE, fit=[24, 50], bold=True), rect=at([140, 80], [30, 0])),
    ], active=False)
    unlock_ads = button("BtnUnlockAds", None, (345, 40), (250, 110), GREEN, children=[
        obj("coin", [image("rewards/icon_video", raycastTarget=False)], rect=at([66, 50], [-80, 0])),
        obj("cointxt", label("Free", 44, fit=[20, 44], bold=True), rect=at([150, 80], [25, 0])),
    ], active=False)
    unlock_note = button("BtnUnlockNote", None, (345, 40), (250, 110), PURPLE, children=[
        obj("icon", [image("ui/icon_check", raycastTarget=False)], rect=at([60, 60], [-80, 0])),
        obj("value", text("0", 48, WHITE, fit=[22, 48], bold=True), rect=at([150, 80], [25, 0])),
    ], active=False)
    login = button("BtnFacebookLogin", "LOGIN", (345, 0), (250, 110), BLUE, children=[
        obj("Achievement", [], [obj("Lb", text("+5", 40, GOLD, bold=True), rect=at([120, 50], [0, 0]))], rect=at([120, 50], [0, -80])),
    ], active=False)
    component = {
        "type": "SongObject",
        "starimag": "ui/icon_star", "songunable": "songlist/song_bg", "sonddesable": "songlist/song_bg_locked",
        "songunlock": "songlist/song_border", "songlock": "songlist/song_border_locked",
        "diamod": "ui/icon_diamond", "gold": "ui/icon_gold", "live": "ui/icon_heart",
        "coin": "@BtnUnlockAds/coin", "cointxt": "@BtnUnlockAds/cointxt", "col": [1, 1, 1, 1],
    }
    children = [
        obj("Border", [image("songlist/song_border", sliced=True, raycastTarget=False)], rect={"stretch": True}),
        obj("Id", text("1", 60, DIM, bold=True), rect=at([110, 90], [-435, 0])),
        obj("SongName", text("Song", 54, WHITE, "MiddleLeft", fit=[26, 54], bold=True), rect=at([500, 80], [-300, 50], pivot=[0, 0.5])),
        obj("Level", text("EASY", 40, DIM, "MiddleLeft") + [{"type": "LocalizedText", "key": "EASY"}],
            rect=at([400, 60], [-300, -50], pivot=[0, 0.5])),
        stars,
        obj("ObjUnlockBySong", [], [
            obj("Require", text("", 36, GOLD, "MiddleLeft", fit=[18, 36]), rect=at([420, 50], [0, 0], pivot=[0, 0.5])),
            obj("SongName", text("", 36, WHITE, "MiddleLeft", fit=[18, 36]), rect=at([420, 50], [0, -46], pivot=[0, 0.5])),
        ], active=False, rect=at([420, 100], [-300, -40], pivot=[0, 0.5])),
        button("BtnPlay", "PLAY", (345, 0), (250, 120), GREEN),
        button("BtnTry", "TRY", (345, -75), (220, 80), BLUE, active=False, label_size=38),
        unlock, unlock_ads, unlock_note,
        button("BtnRanking", "LEADERBOARD", (200, -90), (200, 70), BLUE, active=False, label_size=30),
        login,
        obj("ComingSoon", label("COMING_SOON", 42, DIM, fit=[20, 42], bold=True), active=False, rect=at([260, 100], [345, 0])),
        obj("Challenge", [image("songlist/song_challenge", sliced=True, raycastTarget=False)], [
            obj("Challenge", [image("songlist/song_challenge_title", sliced=True, raycastTarget=False)], [
                obj("Lb", label("CHALLENGE", 28, fit=[14, 28], bold=True), rect={"stretch": True}),
            ], rect={"stretch": True, "offsetMin": [6, 6], "offsetMax": [-6, -6]}),
        ], active=False, rect=at([220, 56], [130, -6], [0, 1], pivot=[0.5, 1])),
        obj("NoteEvent", [image("songlist/song_event_marker", sliced=True, raycastTarget=False)], [
            obj("Lb", label("MUSIC_EVENT", 26, fit=[14, 26], bold=True), rect={"stretch": True, "offsetMin": [8, 4], "offsetMax": [-8, -4]}),
        ], active=False, rect=at([220, 52], [360, -6], [0, 1], pivot=[0.5, 1])),
        obj("ObjNoteEventId", [image("ui/icon_check", raycastTarget=False)], active=False, rect=at([56, 56], [-435, 0])),
        obj("ObjLabel", [image("songlist/label_new", sliced=True, raycastTarget=False)], [
            obj("Lb", label("NEW", 30, fit=[14, 30], bold=True), rect={"stretch": True, "offsetMin": [8, 4], "offsetMax": [-8, -4]}),
        ], active=False, rect=at([140, 52], [-390, -6], [1, 1], pivot=[0.5, 1])),
        note_event_banner(),
    ]
    return obj("SongItem", [image("songlist/song_bg", sliced=True), component], children, rect=at([1000, 275], [0, 0]))


# ------------------------------------------------------------------------------------------------
# The scene

def side_button(name, key, pos, sprite, color=WHITE, extra=(), active=True):
    return obj(name, [image("ui/bg_popup", [0.2, 0.24, 0.42, 0.95], sliced=True), {"type": "Button"}], [
        obj("Icon", [image(sprite, color, raycastTarget=False)], rect=at([70, 70], [0, 14])),
        obj("Label", label(key, 24, fit=[12, 24], bold=True), rect=at([140, 36], [0, -44])),
    ] + list(extra), active=active, rect=at([150, 130], pos))


def list_head():
    claim = [
        obj("ClaimDot", [image("ui/icon_heart", RED, raycastTarget=False)], [
            obj("Count", text("", 26, WHITE, bold=True), rect={"stretch": True}),
        ], active=False, rect=at([44, 44], [58, 48])),
    ]
    group = obj("GroupBtn", [], [
        side_button("BtnFreeItem", "FREE_ITEMS", (-440, 40), "ui/icon_gold"),
        side_button("BtnAchievement", "ACHIEVEMENTS", (440, 40), "ui/icon_star", extra=claim),
        # Shown by the home screen once the day's challenge is active.
        side_button("BtnChallenge", "CHALLENGE", (-440, -100), "ui/icon_check", active=False),
        side_button("BtnNoteEvent", "MUSIC_EVENT", (440, -100), "ui/icon_diamond"),
    ], rect=at([1080, 380], [0, 0]))
    return obj("Head", [], [
        obj("HeadLoggedOut", [], [
            obj("LbLastSong", label("LAST_SONG", 34, DIM, fit=[18, 34]), rect=at([600, 44], [0, 120])),
            obj("LastSongName", text("", 56, WHITE, fit=[26, 56], bold=True), rect=at([600, 76], [0, 60])),
            button("BtnLetgo", "LETS_GO", (0, -55), (420, 130), GREEN, label_size=56),
            obj("BtnCD", [image("songlist/disc"), {"type": "Button"}], [
                obj("Label", label("LETS_GO", 40, INK, fit=[20, 40], bold=True), rect=at([200, 60], [0, 0])),
            ], active=False, rect=at([420, 420], [0, -150])),
            group,
        ], rect={"stretch": True}),
        obj("HeadLoggedIn", [], [
            obj("Avatar", [{"type": "RawImage"}], rect=at([120, 120], [0, 60])),
            side_button("BtnFreeItem", "FREE_ITEMS", (-440, 40), "ui/icon_gold"),
            side_button("BtnAchievement", "ACHIEVEMENTS", (440, 40), "ui/icon_star"),
        ], active=False, rect={"stretch": True}),
    ], rect=at([1080, 380], [0, 0]))


def home_panel():
    content = obj("Content", [], [list_head()], rect=at([1080, 1920], [0, 0]))
    # The viewport runs from under the currency header (y 810) as far down again, behind the tab
    # bar: the content's top then rests where the list's own geometry puts it (y 810 - H / 2).
    viewport = obj("Viewport", [image(None, [1, 1, 1, 0.01]), {"type": "Mask", "showMaskGraphic": False}], [content],
                   rect=at([1080, 1620], [0, 0]))
    scroll = obj("LevelScroll", [{"type": "ScrollRect", "content": "@Canvas/Panels/HomePanel/LevelScroll/Viewport/Content",
                                  "viewport": "@Canvas/Panels/HomePanel/LevelScroll/Viewport"}], [viewport],
                 rect={"stretch": True})
    return obj("HomePanel", [], [scroll], rect={"stretch": True})


def tab(name, key, x, on):
    return obj(name, [image("songlist/tab_on" if on else "songlist/tab_off", sliced=True), {"type": "Button"}], [
        obj("Label", label(key, 44, fit=[22, 44], bold=True), rect={"stretch": True, "offsetMin": [16, 10], "offsetMax": [-16, -10]}),
    ], rect=at([330, 140], [x, 0]))


def scene():
    tabs = obj("TabBar", [image(None, [0.06, 0.07, 0.14, 0.94])], [
        tab("BtnShop", "SHOP", -360, False), tab("BtnHome", "HOME", 0, True), tab("BtnSettings", "SETTINGS", 360, False),
    ], rect={"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 190], "anchoredPosition": [0, 0]})
    canvas = obj("Canvas", [{"type": "Canvas", "sortOrder": 0}], [
        obj("Background", [image("songlist/background", sliced=True, raycastTarget=False)], rect={"stretch": True}),
        obj("Panels", [], [
            {"name": "ShopPanel", "prefab": "Prefabs/Home/ShopPanel"},
            home_panel(),
            {"name": "SettingPanel", "prefab": "Prefabs/Home/SettingPanel"},
        ], rect={"stretch": True}),
        tabs,
        {"name": "DailyReward", "prefab": "Prefabs/Home/DailyReward"},
    ], rect={"stretch": True})
    head = "@Canvas/Panels/HomePanel/LevelScroll/Viewport/Content/Head/"
    refs = {
        "type": "HomeController",
        "ActiveHome": "songlist/tab_on", "Activeshop": "songlist/tab_on", "ActiveSetting": "songlist/tab_on",
        "dehome": "songlist/tab_off", "desshop": "songlist/tab_off", "desetting": "songlist/tab_off",
        "uiAtlas": "songlist",
        "Background": "@Canvas/Background",
        "btnPlay": "@Canvas/BtnPlay",
        "objHead": head + "HeadLoggedOut",
        "objHeadLoggedIn": head + "HeadLoggedIn",
        "objGroupBtn": head + "HeadLoggedOut/GroupBtn",
        "btnFreeItem": head + "HeadLoggedOut/GroupBtn/BtnFreeItem",
        "btnAchievement": head + "HeadLoggedOut/GroupBtn/BtnAchievement",
        "btnFreeItemLoggedIn": head + "HeadLoggedIn/BtnFreeItem",
        "btnAchievementLoggedIn": head + "HeadLoggedIn/BtnAchievement",
        "btnLetgo": head + "HeadLoggedOut/BtnLetgo",
        "btnCD": head + "HeadLoggedOut/BtnCD",
        "btnChallenge": head + "HeadLoggedOut/GroupBtn/BtnChallenge",
        "btnNoteEvent": head + "HeadLoggedOut/GroupBtn/BtnNoteEvent",
        "lastSongName": head + "HeadLoggedOut/LastSongName",
        "btnHome": "@Canvas/TabBar/BtnHome",
        "btnShop": "@Canvas/TabBar/BtnShop",
        "btnSettings": "@Canvas/TabBar/BtnSettings",
        "homeTrans": "@Canvas/Panels/HomePanel",
        "shopTrans": "@Canvas/Panels/ShopPanel",
        "settingTrans": "@Canvas/Panels/SettingPanel",
        "levelScroll": "@Canvas/Panels/HomePanel/LevelScroll",
        "songPrefab": "@Templates/SongItem",
        "achievementClaimDot": head + "HeadLoggedOut/GroupBtn/BtnAchievement/ClaimDot",
        "achievementCount": head + "HeadLoggedOut/GroupBtn/BtnAchievement/ClaimDot/Count",
        "sprAvatar": head + "HeadLoggedIn/Avatar",
    }
    # The big play button of the first song: kept in the scene for the flow, hidden in this look.
    canvas["children"].append(button("BtnPlay", "PLAY", (0, -700), (420, 140), GREEN, active=False))
    return {"objects": [
        canvas,
        obj("Templates", [], [{"name": "SongItem", "prefab": "Prefabs/Home/SongItem"}], active=False),
        obj("HomeController", [refs]),
    ]}


def main():
    write(os.path.join(ROOT, "assets", "Scenes", "1.Home.json"), scene())
    write(os.path.join(HOME, "SongItem.json"), song_row())


if __name__ == "__main__":
    main()
