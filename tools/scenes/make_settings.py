#!/usr/bin/env python3
"""Writes the settings page of the home screen (assets/Prefabs/Home/SettingPanel.json, nested in
the home scene as its right-hand panel) and the language popup
(assets/Prefabs/Popup/ChooseLanguage.json), in the look of the interface atlas and the settings
sprites (assets/Sprites/settings, drawn by tools/atlas/make_settings_sprites.py).

The page: its title, then a card holding the rows. The code places the rows of the rate, policy
and credits buttons (lower when the vibration row shows) and hides the test builds' row in
release builds, so those rows stand in one "Rows" container whose local heights the code sets.
Two invisible buttons count taps in the card's top corners. The popup: a panel that slides in
from above with its title, close button and the grid "Flags" where the code puts one copy of
"Item" per language. Every caption is a localization key; states and names are filled by code.

Run from anywhere: python3 tools/scenes/make_settings.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, RED, ROOT, WHITE, image, label, obj, rect, value, write  # noqa: E402
from make_screens import close_button  # noqa: E402

CARD = [0.2, 0.24, 0.42, 0.95]
PANEL = [0.14, 0.16, 0.3, 1]
STRIP = [0, 0, 0, 0.28]
DIM = [1, 1, 1, 0.75]
ROW_WIDTH, ROW_HEIGHT = 880, 110
# Local heights of the rows inside "Rows"; the code moves the rate, policy and credit rows.
SWITCH_ROWS = {"SoundRow": 500, "MusicRow": 360, "LanguageRow": 220, "VibrateRow": 80}
LINK_ROWS = {"RateRow": -50, "PolicyRow": -240, "CreditRow": -620}
DEBUG_ROW = -450


def caption(key, x=-250, width=360, size=46):
    return obj("Caption", label(key, size, WHITE, "MiddleLeft", fit=[20, size], bold=True), rect=rect([width, 90], [x, 0]))


def push_button(name, size, pos, color=BLUE, children=()):
    return obj(name, [image("ui/btn_green", color, sliced=True), {"type": "Button"}], list(children), rect=rect(list(size), list(pos)))


def switch_row(name, key, button, state, icon, active=True):
    """A switch: its caption, its state ("On" / "Off") and the button with the icon."""
    return obj(name, [image("ui/rounded_rect", STRIP, sliced=True, raycastTarget=False)], [
        caption(key),
        value(state, 44, GOLD, box=(200, 80), pos=(110, 0), smallest=18),
        push_button(button, (190, 96), (330, 0), children=[
            obj("Icon", [image(icon, raycastTarget=False)], rect=rect([76, 76])),
        ]),
    ], active=active, rect=rect([ROW_WIDTH, ROW_HEIGHT], [0, SWITCH_ROWS[name]]))


def language_row():
    return obj("LanguageRow", [image("ui/rounded_rect", STRIP, sliced=True, raycastTarget=False)], [
        caption("LANGUAGE"),
        push_button("BtnLanguage", (420, 96), (220, 0), children=[
            value("LbLanguage", 42, WHITE, box=(380, 80), smallest=18),
        ]),
    ], rect=rect([ROW_WIDTH, ROW_HEIGHT], [0, SWITCH_ROWS["LanguageRow"]]))


def link_row(name, button, color, children):
    return obj(name, [], [push_button(button, (ROW_WIDTH, ROW_HEIGHT), (0, 0), color, children)],
               rect=rect([ROW_WIDTH, ROW_HEIGHT], [0, LINK_ROWS[name]]))


def wide_label(key, size=50):
    return obj("Label", label(key, size, fit=[22, size], bold=True), rect={"stretch": True, "offsetMin": [30, 8], "offsetMax": [-30, -8]})


def debug_row():
    """What only test builds show: god mode, the music import and the music event's reset."""
    return obj("DebugRow", [], [
        obj("GodModeRow", [], [
            obj("Caption", label("GOD_MODE", 34, DIM, fit=[16, 34], bold=True), rect=rect([280, 40], [0, 34])),
            push_button("BtnGodMode", (240, 70), (0, -22), RED, [value("LbGodMode", 36, WHITE, box=(220, 60), smallest=18)]),
        ], rect=rect([280, ROW_HEIGHT], [-300, 0])),
        push_button("BtnSelect", (270, 90), (0, 0), RED, [wide_label("IMPORT_MUSIC", 34)]),
        push_button("BtnRemoveNoteEvent", (270, 90), (300, 0), RED, [wide_label("RESET_EVENT", 34)]),
    ], rect=rect([ROW_WIDTH, ROW_HEIGHT], [0, DEBUG_ROW]))


def hidden_button(name, x):
    """A tap counter with nothing to see, in a top corner of the card."""
    return obj(name, [image(None, [1, 1, 1, 0]), {"type": "Button"}],
               rect={"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "size": [160, 120], "anchoredPosition": [x, -60]})


def setting_panel():
    rows = obj("Rows", [], [
        switch_row("SoundRow", "SOUND", "BtnSound", "LbSound", "settings/icon_sound"),
        switch_row("MusicRow", "MUSIC", "BtnMusic", "LbMusic", "settings/icon_music"),
        language_row(),
        switch_row("VibrateRow", "VIBRATION", "BtnVibrate", "LbVibrate", "settings/icon_vibrate", active=False),
        link_row("RateRow", "BtnRate", GREEN, [
            obj("Title", label("SupportUs", 48, WHITE, "MiddleLeft", fit=[22, 48], bold=True), rect=rect([460, 90], [-170, 0])),
            obj("LbRate", label("RateNow", 42, GOLD, "MiddleRight", fit=[20, 42], bold=True), rect=rect([360, 90], [220, 0])),
        ]),
        link_row("PolicyRow", "BtnPolicy", BLUE, [wide_label("PRIVACY_POLICY")]),
        debug_row(),
        link_row("CreditRow", "BtnCredit", BLUE, [wide_label("CREDITS")]),
    ], rect=rect([ROW_WIDTH, 0], [0, 60]))
    card = obj("Page", [image("ui/bg_popup", CARD, sliced=True)], [
        rows,
        value("LbVersion", 30, DIM, box=(240, 44), pos=(330, 650), smallest=18),
        hidden_button("BtnShowFirebaseId", -380),
        hidden_button("BtnSwitchContentMode", 380),
    ], rect=rect([960, 1400], [0, -20]))
    base = "@Page/Rows/"
    manager = {
        "type": "SettingManager",
        "btnSound": base + "SoundRow/BtnSound", "btnMusic": base + "MusicRow/BtnMusic",
        "btnVibrate": base + "VibrateRow/BtnVibrate", "btnLanguage": base + "LanguageRow/BtnLanguage",
        "btnRate": base + "RateRow/BtnRate", "btnPolicy": base + "PolicyRow/BtnPolicy",
        "btnCredit": base + "CreditRow/BtnCredit", "btnSelect": base + "DebugRow/BtnSelect",
        "btnGodMode": base + "DebugRow/GodModeRow/BtnGodMode", "btnRemoveNoteEvent": base + "DebugRow/BtnRemoveNoteEvent",
        "btnShowFirebaseId": "@Page/BtnShowFirebaseId", "btnSwitchContentMode": "@Page/BtnSwitchContentMode",
        "lbSound": base + "SoundRow/LbSound", "lbMusic": base + "MusicRow/LbMusic", "lbVibrate": base + "VibrateRow/LbVibrate",
        "lbLanguage": base + "LanguageRow/BtnLanguage/LbLanguage", "lbVersion": "@Page/LbVersion",
        "lbRate": base + "RateRow/BtnRate/LbRate", "lbGodMode": base + "DebugRow/GodModeRow/BtnGodMode/LbGodMode",
        "SoundOn": "settings/icon_sound", "MusicOn": "settings/icon_music", "uiAtlas": "settings",
    }
    # The page is the panel's second child: the settings tab shows it.
    return obj("SettingPanel", [manager], [
        obj("Title", label("SETTINGS", 72, WHITE, fit=[36, 72], bold=True), rect=rect([800, 100], [0, 735])),
        card,
    ], rect={"stretch": True})


def choose_language():
    item = obj("Item", [image(None, [1, 1, 1, 0]), {"type": "Button"}], [
        obj("Bg", [image("settings/btn_bg_1", sliced=True, raycastTarget=False)], rect={"stretch": True}),
        obj("Lb", [{"type": "Text", "text": "", "size": 48, "color": WHITE, "alignment": "MiddleCenter",
                    "bestFit": [20, 48], "bold": True, "raycastTarget": False}],
            rect={"stretch": True, "offsetMin": [16, 8], "offsetMax": [-16, -8]}),
    ], active=False, rect=rect([400, 110]))
    # A dark panel, as the page's card: the other languages' buttons, drawn half transparent, stay
    # readable on it.
    panel = obj("Panel", [image("ui/bg_popup", PANEL, sliced=True)], [
        obj("1.Title", label("CHOOSE_LANGUAGE", 66, WHITE, fit=[30, 66], bold=True),
            rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [-240, 120], "anchoredPosition": [0, -50]}),
    ], rect=rect([920, 1440], [0, 0]))
    container = obj("Container", [], [
        panel,
        obj("Flags", [{"type": "GridLayoutGroup", "cellSize": [400, 110], "spacing": [30, 22], "columns": 2}],
            rect=rect([830, 1034], [0, -70])),
        item,
        dict(close_button("BtnClose"), rect={"size": [110, 110], "anchoredPosition": [400, 660]}),
    ], rect={"stretch": True})
    component = {"type": "ChooseLanguage", "animate": "NONE", "moveTime": 0.3, "hasBtnClose": False, "atlas": "settings"}
    return obj("ChooseLanguage", [image(None, [0, 0, 0, 0.6]), component], [
        obj("Window", [], [container], rect={"stretch": True}),
    ], rect={"stretch": True})


def main():
    write(os.path.join(ROOT, "assets", "Prefabs", "Home", "SettingPanel.json"), setting_panel())
    write(os.path.join(ROOT, "assets", "Prefabs", "Popup", "ChooseLanguage.json"), choose_language())


if __name__ == "__main__":
    main()
