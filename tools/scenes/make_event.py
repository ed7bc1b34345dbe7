#!/usr/bin/env python3
"""Writes the music event's popups and the leaderboard window (assets/Prefabs/Popup/NoteEventUI.json,
NoteEventTry.json, UnlockEventSong.json, LeaderboardUI.json) in the look of the interface: the paper
window of the other popups with ink texts and green buttons, and the event's own violet card (the
event atlas, assets/Sprites/event, drawn by tools/atlas/make_event_sprites.py) behind the event song.
Code finds every part by the names written here; every visible text is a localization key or is
filled in by code.

Run from anywhere: python3 tools/scenes/make_event.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, INK, PAPER, ROOT, WHITE, image, label, obj, rect, write  # noqa: E402
from make_screens import button, close_button, popup  # noqa: E402

POPUPS = os.path.join(ROOT, "assets", "Prefabs", "Popup")
SOFT = [0.9, 0.87, 0.8, 1]
VIOLET = [0.36, 0.22, 0.62, 1]

# The bar's length and where each step stands along it (its share of the bar).
BAR = 720
STEPS = (0.33, 0.66, 1.0)


def filled(name, size=48, color=INK, box=(600, 80), pos=(0, 0), bold=False, fit=None):
    """A text that code fills in."""
    return obj(name, label(None, size, color, fit=fit or [max(18, size // 2), size], bold=bold), rect=rect(list(box), list(pos)))


def window(name, component, key, height, children):
    """The event's popups: the screen service's popup shell with a violet title over `children`."""
    return popup(name, component, key, height, message=False, close=False, extra=children, title_color=VIOLET)


def song_card(pos, size=(780, 300), names=True):
    """The event's violet card with the song's texts laid over it (filled in by code)."""
    children = [obj("Card", [image("event/bg_popup_note_event_normal", sliced=True, raycastTarget=False)],
                    rect=rect(list(size), list(pos)))]
    x, y = pos
    if names:
        children += [
            filled("SongName", 60, WHITE, (size[0] - 80, 90), (x, y + 40), bold=True),
            filled("SongName1", 66, WHITE, (size[0] - 80, 110), (x, y), bold=True),
            filled("SongAuthor", 44, [0.85, 0.85, 1, 1], (size[0] - 80, 70), (x, y - 55)),
        ]
    return children


def step(number, share):
    """One reward step on the bar: its gift above, its pin on the bar, its note count below."""
    # Whole even units: half-pixel edges on a half-size screen would show the atlas neighbour.
    x = 2 * round((-BAR / 2 + BAR * share) / 2)
    return obj(str(number), [], [
        obj("Gift", [image("ui/rounded_rect", [0.92, 0.89, 0.98, 1], sliced=True, raycastTarget=False)], [
            obj("Highlight", [image("event/gift_highlight", raycastTarget=False)], active=False, rect=rect([190, 190])),
            obj("Border", [image("event/gift_border", raycastTarget=False)], active=False, rect=rect([150, 150])),
            obj("Box", [image("event/gift_box", raycastTarget=False)], rect=rect([100, 100])),
            obj("Finish", [image("event/gift_finish", raycastTarget=False)], active=False, rect=rect([90, 90])),
        ], rect=rect([120, 120], [0, 110])),
        obj("Pin", [image("event/pin", raycastTarget=False)], active=False, rect=rect([64, 64], [0, 0])),
        filled("Notes", 40, INK, (160, 56), (0, -70), bold=True),
    ], rect=rect([160, 320], [x, 0]))


def note_event_ui():
    progress = obj("Progress", [], song_card((0, 310)) + [
        obj("Back", [image("ui/bar_bg", [0.82, 0.8, 0.76, 1], sliced=True, raycastTarget=False)], rect=rect([BAR, 40], [0, -40])),
        obj("Fill", [image("ui/bar_fill", imageType="Filled", fillAmount=0, raycastTarget=False)],
            rect=rect([BAR - 8, 32], [0, -40])),
        obj("Step", [], [step(i + 1, share) for i, share in enumerate(STEPS)], rect=rect([BAR, 320], [0, -40])),
    ], rect={"stretch": True})
    remain = obj("RemainTime", [image("ui/rounded_rect", [0.36, 0.22, 0.62, 0.12], sliced=True, raycastTarget=False)], [
        obj("Caption", label("TIME_LEFT", 40, INK, fit=[20, 40]), rect=rect([260, 70], [-150, 0])),
        filled("Time", 44, VIOLET, (300, 70), (130, 0), bold=True),
    ], rect=rect([640, 80], [0, 520]))
    claim = obj("BtnClaim", [image("ui/btn_green", [1, 1, 1, 1], sliced=True), {"type": "Button"}], [
        obj("Label", label("CLAIM", 56, fit=[28, 56], bold=True), rect={"stretch": True, "offsetMin": [20, 10], "offsetMax": [-20, -10]}),
    ], rect=rect([440, 140], [0, -600]))
    double = obj("BtnDoubleRewards", [image("ui/btn_green", BLUE, sliced=True), {"type": "Button"}], [
        obj("Label", label("DOUBLE_REWARDS", 44, fit=[22, 44], bold=True), rect={"stretch": True, "offsetMin": [16, 8], "offsetMax": [-16, -8]}),
    ], active=False, rect=rect([300, 120], [260, -600]))
    children = [
        remain,
        progress,
        filled("Status", 48, INK, (780, 70), (0, -250), bold=True),
        obj("Congratulations", label("CONGRATULATIONS", 56, GREEN, fit=[28, 56], bold=True), active=False,
            rect=rect([780, 80], [0, -320])),
        obj("Description", label("NoteEventNothingEarn", 42, INK, fit=[20, 42]), rect=rect([780, 120], [0, -430])),
        claim, double, close_button(),
    ]
    component = {"type": "NoteEventUI", "animate": "SLIDEDOWN", "moveTime": 0.3, "hasBtnClose": False}
    return window("NoteEventUI", component, "MUSIC_EVENT", 1460, children)


def song_popup(name, component, key, message, buttons):
    """The try-play and won-song popups: the event's card with the song, a line, the buttons."""
    shadow = filled("SongNameShadow", 66, [0, 0, 0, 0.45], (700, 110), (4, 156), bold=True)
    children = [obj("Background", [image("event/bg_popup_note_event_normal", sliced=True, raycastTarget=False)],
                    rect=rect([780, 360], [0, 110])),
                shadow,
                filled("SongName", 66, WHITE, (700, 110), (0, 160), bold=True),
                filled("SongAuthor", 44, [0.85, 0.85, 1, 1], (700, 70), (0, 60))]
    if message:
        children.append(obj("Message", label(message, 44, INK, fit=[22, 44]), rect=rect([780, 120], [0, -150])))
    children += buttons + [close_button()]
    return window(name, component, key, 1000, children)


def note_event_try():
    component = {"type": "NoteEventTry", "animate": "SLIDEDOWN", "moveTime": 0.3, "hasBtnClose": False}
    return song_popup("NoteEventTry", component, "MUSIC_EVENT", "EVENT_TRY_TEXT",
                      [button("BtnJoinEvent", "JOIN_EVENT", (0, -330), (480, 140))])


def unlock_event_song():
    component = {"type": "UnlockEventSong", "animate": "SLIDEDOWN", "moveTime": 0.3, "hasBtnClose": False}
    return song_popup("UnlockEventSong", component, "NEW_SONG_UNLOCKED", None,
                      [button("BtnPlay", "PLAY", (0, -300), (480, 140))])


def tab(name, key, x, sprite):
    return obj(name, [image(sprite, sliced=True), {"type": "Button"}], [
        obj("Label", label(key, 48, WHITE, fit=[24, 48], bold=True), rect={"stretch": True, "offsetMin": [16, 8], "offsetMax": [-16, -8]}),
    ], rect=rect([380, 120], [x, 0]))


def leaderboard_row():
    """One ranked player (LeaderboardObject): medal or rank, avatar, name, score."""
    return obj("Row", [image("ui/rounded_rect", [1, 1, 1, 1], sliced=True), {"type": "LeaderboardObject"}], [
        obj("Top", [image("event/medal_gold", raycastTarget=False)], rect=rect([110, 110], [-400, 0])),
        filled("Id", 52, INK, (130, 90), (-400, 0), bold=True),
        obj("Avatar", [image("ui/rounded_rect", SOFT, sliced=True, raycastTarget=False)], [
            obj("Mask", [image("ui/rounded_rect", [1, 1, 1, 1], sliced=True, raycastTarget=False), {"type": "Mask"}], [
                obj("Pic", [{"type": "RawImage", "raycastTarget": False}], rect={"stretch": True}),
            ], rect={"stretch": True, "offsetMin": [6, 6], "offsetMax": [-6, -6]}),
        ], rect=rect([150, 150], [-250, 0])),
        obj("Name", label(None, 48, INK, alignment="MiddleLeft", fit=[22, 48], bold=True), rect=rect([500, 70], [100, 30])),
        obj("Score", label(None, 40, [0.4, 0.4, 0.5, 1], alignment="MiddleLeft", fit=[20, 40]), rect=rect([500, 60], [100, -40])),
    ], rect=rect([920, 200]))


def leaderboard_ui():
    your = obj("YourScore", [], [
        obj("Line1", [image(None, VIOLET, raycastTarget=False)], rect=rect([820, 4], [0, 60])),
        obj("Caption", label("YOUR_SCORE", 40, INK, fit=[20, 40]), rect=rect([600, 56], [0, 20])),
        filled("MyScore", 56, VIOLET, (800, 80), (0, -40), bold=True),
        obj("Line2", [image(None, VIOLET, raycastTarget=False)], rect=rect([820, 4], [0, -90])),
    ], rect=rect([900, 200], [0, 470]))
    content = obj("Content", [], rect=rect([960, 1060]))
    view = obj("ViewPort", [image(None, [1, 1, 1, 0.01]), {"type": "Mask", "showMaskGraphic": False}], [content],
               rect=rect([960, 1060], [0, -250]))
    scroll = obj("Scroll", [{"type": "ScrollRect", "content": "@Window/Scroll/ViewPort/Content",
                             "viewport": "@Window/Scroll/ViewPort"}], [view], rect={"stretch": True})
    loading = obj("Loading", label("LOADING", 48, INK, fit=[24, 48]), active=False, rect=rect([600, 80], [0, -230]))
    tabs = obj("Tabs", [], [tab("BtnGlobal", "GLOBAL", -200, "shop/btn_bg_6"), tab("BtnFriend", "FRIENDS", 200, "shop/btn_bg_8")],
               rect=rect([900, 120], [0, 640]))
    children = [
        filled("Title", 66, VIOLET, (820, 110), (0, 800), bold=True),
        tabs, your, scroll, loading, close_button(),
        obj("Templates", [], [leaderboard_row()], active=False, rect={"stretch": True}),
    ]
    component = {"type": "LeaderboardUI", "windowAnimation": "MOVE", "windowStartPos": "TOP", "moveTime": 0.25,
                 "lbTitle": "@Window/Title", "lbMyScore": "@Window/YourScore/MyScore",
                 "viewPort": "@Window/Scroll/ViewPort", "contents": "@Window/Scroll/ViewPort/Content",
                 "itemPrefab": "@Window/Templates/Row", "btnGlobal": "@Window/Tabs/BtnGlobal",
                 "btnFriend": "@Window/Tabs/BtnFriend", "objLoading": "@Window/Loading"}
    return obj("LeaderboardUI", [image(None, [0, 0, 0, 0.75]), component], [
        obj("Window", [image("ui/bg_popup", PAPER, sliced=True)], children, rect=rect([1000, 1800])),
    ], rect={"stretch": True})


def templates():
    return {
        "NoteEventUI": note_event_ui(),
        "NoteEventTry": note_event_try(),
        "UnlockEventSong": unlock_event_song(),
        "LeaderboardUI": leaderboard_ui(),
    }


def main():
    for name, data in templates().items():
        write(os.path.join(POPUPS, name + ".json"), data)


if __name__ == "__main__":
    main()
