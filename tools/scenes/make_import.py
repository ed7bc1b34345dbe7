#!/usr/bin/env python3
"""Writes the music import's templates in the look of the interface atlas:

  assets/Prefabs/Home/FileSelector.json  the file browser (a full window over the home scene: a
                                         scroll view whose content holds the title with its close
                                         button and the pooled rows, and the row template)
  assets/Prefabs/Popup/ImportMusic.json  the import popup (the picked file's name, the import
                                         button, a turning disc while it copies, a status line)
  assets/Prefabs/Popup/DeleteSong.json   the delete popup of a song row

The row pictures come from the browser's own atlas (files/..., tools/atlas/make_file_sprites.py).
Code finds every part by the names written here; every visible text is a localization key or
filled by code.

Run from anywhere: python3 tools/scenes/make_import.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_screens import button, close_button, popup  # noqa: E402
from scene_kit import GREEN, INK, RED, ROOT, WHITE, image, label, obj, rect, write  # noqa: E402

NAVY = [0.12, 0.14, 0.3, 1]
# The viewport's height; the browser's code lays the content out against it.
VIEW_HEIGHT = 1378
ROW_HEIGHT = 150


def file_row():
    """One row: its face is the button; the icon on the left, the name after it."""
    return obj("FileObject", [image("files/btn_unlocked", sliced=True), {"type": "Button"},
                              {"type": "FileObject", "atlas": "files"}], [
        obj("0.icon", [image("files/icon_folder", raycastTarget=False)], rect=rect([110, 110], [-430, 0])),
        obj("1.lb", label(None, 54, INK, alignment="MiddleLeft", fit=[30, 54]),
            rect={"stretch": True, "offsetMin": [160, 10], "offsetMax": [-40, -10]}),
    ], rect=rect([1030, ROW_HEIGHT]))


def file_selector():
    title = obj("Title", label("IMPORT_MUSIC", 66, WHITE, fit=[36, 66], bold=True), [
        close_button("BtnClose"),
    ], rect=rect([1030, 150]))
    # The close button stands at the title's right end, inside the window.
    title["children"][0]["rect"]["anchoredPosition"] = [-75, -40]
    content = obj("Content", [], [title], rect=rect([1080, VIEW_HEIGHT]))
    viewport = obj("Viewport", [image(None, [1, 1, 1, 0.01]), {"type": "Mask", "showMaskGraphic": False}], [content],
                   rect={"stretch": True})
    scroll = obj("1.Scroll", [{"type": "ScrollRect", "content": "@Window/1.Scroll/Viewport/Content",
                               "viewport": "@Window/1.Scroll/Viewport"}], [viewport],
                 rect=rect([1080, VIEW_HEIGHT], [0, 0]))
    window = obj("Window", [image("ui/bg_popup", NAVY, sliced=True)], [scroll],
                 rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 200], "offsetMax": [0, -185]})
    component = {"type": "FileSelector", "windowAnimation": "MOVE", "windowStartPos": "BOTTOM", "moveTime": 0.25,
                 "hasBtnClose": False, "mainFolder": [], "rowTemplate": "@Templates/FileObject"}
    return obj("FileSelector", [component], [
        window,
        obj("Templates", [], [file_row()], active=False, rect={}),
    ], rect={"stretch": True})


def name_line(name="3.Name", y=80):
    return obj(name, label(None, 56, INK, fit=[28, 56], bold=True), rect=rect([780, 110], [0, y]))


def import_music():
    extra = [
        name_line(),
        obj("5.RotateCircle", [image("files/icon_cd", raycastTarget=False)], active=False, rect=rect([130, 130], [0, -60])),
        obj("6.LbStatus", label(None, 44, INK, fit=[24, 44]), rect=rect([780, 70], [0, -150])),
    ]
    return popup("ImportMusic", {"type": "ImportMusic", "animate": "SLIDEDOWN", "moveTime": 0.3}, "IMPORT_MUSIC", 800,
                 message=False, extra=extra, buttons=[button("4.BtnImport", "IMPORT", (0, -280), (400, 130), GREEN)])


def delete_song():
    extra = [obj("Message", label("DELETE_SONG", 52, INK, fit=[26, 52]), rect=rect([780, 100], [0, 150])), name_line(y=20)]
    delete = button("4.BtnDelete", "DELETE", (0, -260), (400, 130), RED)
    # The row face takes the red cleanly (the green button's own colour would muddy it).
    delete["components"][0] = image("files/btn_unlocked", RED, sliced=True)
    return popup("DeleteSong", {"type": "DeleteSong", "animate": "SLIDEDOWN", "moveTime": 0.3}, "DELETE", 800,
                 message=False, extra=extra, buttons=[delete])


def main():
    write(os.path.join(ROOT, "assets", "Prefabs", "Home", "FileSelector.json"), file_selector())
    write(os.path.join(ROOT, "assets", "Prefabs", "Popup", "ImportMusic.json"), import_music())
    write(os.path.join(ROOT, "assets", "Prefabs", "Popup", "DeleteSong.json"), delete_song())


if __name__ == "__main__":
    main()
