#!/usr/bin/env python3
"""Writes the economy's window templates in the look of the interface atlas: the home screen's shop
panel (assets/Prefabs/Home/ShopPanel.json, nested in the home scene), the currency popup
(assets/Prefabs/Popup/PremiumShop.json) and the reward and rating popups (ReceiveCurrency,
ReceiveSpecial, RateUs). Code finds every part by the names written here; every visible text is a
localization key or is filled in by code.

Run from anywhere: python3 tools/scenes/make_economy.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import BLUE, GOLD, GREEN, INK, PAPER, RED, ROOT, WHITE, image, label, obj, rect, value, write  # noqa: E402
from make_screens import button, close_button, popup  # noqa: E402

DARK = [0.12, 0.13, 0.22, 1]
PANEL = [0.2, 0.22, 0.36, 1]


def pay_button(name, pos, size=(300, 120), color=GREEN):
    """A button with a currency icon and a price."""
    return obj(name, [image("ui/btn_green", color, sliced=True), {"type": "Button"}], [
        obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([70, 70], [-80, 0])),
        value("Value", 48, box=[170, 90], pos=[35, 0]),
    ], rect=rect(list(size), list(pos)))


def ads_button(name, pos, size=(300, 120), key="WATCH_VIDEO"):
    return obj(name, [image("ui/btn_green", BLUE, sliced=True), {"type": "Button"}], [
        obj("Label", label(key, 40, fit=[20, 40], bold=True), rect={"stretch": True, "offsetMin": [16, 8], "offsetMax": [-16, -8]}),
        obj("Value", [], [value("Lb", 36, box=[80, 50])], active=False, rect=rect([80, 50], [110, 40])),
    ], rect=rect(list(size), list(pos)))


def currency_row():
    """One currency row (ShopObject): icon, amount, kind, a pay button or a video button."""
    return obj("Row", [image("ui/rounded_rect", PAPER, sliced=True), {"type": "ShopObject"}], [
        obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([100, 100], [-350, 0])),
        value("Value", 54, INK, box=[300, 70], pos=[-110, 22]),
        obj("Type", label(None, 36, INK, fit=[18, 36]), rect=rect([300, 50], [-110, -35])),
        pay_button("BtnPay", (260, 0)),
        ads_button("BtnPayADS", (260, 0)),
        obj("LbReceived", label("RECEIVED", 44, GREEN, bold=True), active=False, rect=rect([300, 100], [260, 0])),
        obj("Support", [], [obj("Line_2", [image(None, [0.8, 0.78, 0.72, 1], raycastTarget=False)], rect=rect([880, 4], [0, -104]))],
            rect={"stretch": True}),
    ], rect=rect([960, 195]))


def skin_tile(name, kind, size):
    return obj(name, [image(None, [0, 0, 0, 0]), {"type": "Button"}, {"type": kind}], [
        obj("Border", [image("ui/rounded_rect", [1, 1, 1, 1], sliced=True, raycastTarget=False)], rect={"stretch": True}),
        obj("Item", [image("ui/ball_1", raycastTarget=False)], rect={"stretch": True, "offsetMin": [18, 18], "offsetMax": [-18, -18]}),
        obj("Lock", [image("ui/rounded_rect", [0, 0, 0, 0.6], sliced=True, raycastTarget=False)], [
            obj("Icon", [image("shop/icon_lock", raycastTarget=False)], rect=rect([48, 48])),
        ], rect=rect([70, 70], [size[0] / 2 - 45, size[1] / 2 - 45])),
    ], rect=rect(list(size)))


def tab(name, key, x):
    return obj(name, [image("ui/btn_green", BLUE, sliced=True), {"type": "Button"}], [
        obj("Label", label(key, 48, fit=[24, 48], bold=True), rect={"stretch": True, "offsetMin": [16, 8], "offsetMax": [-16, -8]}),
    ], rect=rect([320, 120], [x, 0]))


def skin_buttons(prefix_y):
    return [
        pay_button("BtnUnlock", (0, prefix_y), (380, 140)),
        ads_button("BtnUnlockADS", (0, prefix_y), (380, 140)),
        button("BtnSelect", "SELECT", (0, prefix_y), (380, 140)),
        obj("Selected", [image("ui/rounded_rect", [0, 0, 0, 0.35], sliced=True)], [
            obj("Label", label("SELECTED", 50, GOLD, bold=True), rect={"stretch": True}),
        ], rect=rect([380, 140], [0, prefix_y])),
        obj("Description", label(None, 44, WHITE, fit=[22, 44]), rect=rect([900, 140], [0, prefix_y])),
    ]


def title(name, key):
    return obj(name, [], [
        obj("Label", label(key, 60, GOLD, bold=True), rect=rect([900, 100])),
    ], rect=rect([900, 100]))


def shop_panel():
    ball = obj("BallShop", [], [
        obj("BallList", [{"type": "GridLayoutGroup", "cellSize": [260, 260], "spacing": [30, 30], "columns": 3}],
            rect=rect([840, 900], [0, 60])),
    ] + skin_buttons(-680), rect={"stretch": True})
    road = obj("RoadShop", [], [
        obj("Demo", [], [
            obj("DemoRoad", [image("home/road_buy_0")], rect=rect([560, 760])),
            obj("Lock", [image("ui/rounded_rect", [0, 0, 0, 0.6], sliced=True)], [
                obj("Icon", [image("shop/icon_lock", raycastTarget=False)], rect=rect([80, 80])),
            ], rect=rect([120, 120], [220, 320])),
        ], rect=rect([560, 760], [0, 330])),
        obj("Viewport", [image(None, [0, 0, 0, 0.01]), {"type": "Mask"}], [
            obj("RoadList", [], rect=rect([1250, 240])),
        ], rect=rect([1080, 260], [0, -250])),
    ] + skin_buttons(-500), rect={"stretch": True})
    # The road tab's unlock buttons stand where the code places them (y -17), over the road picture's foot.
    for child in road["children"]:
        if child["name"] in ("BtnSelect", "Selected", "Description"):
            child["rect"]["anchoredPosition"] = [0, -500]
    treasure = obj("TreasureShop", [], [
        obj("Viewport", [image(None, [0, 0, 0, 0.01]), {"type": "Mask"}], [
            # The code lays the rows out upwards from below the list's middle: the list's frame sits low.
            obj("Frame", [], [
                obj("ShopList", [], [title("TitleDiamond", "Diamonds"), title("TitleGold", "Golds"), title("TitleLive", "Lives")],
                    rect=rect([1000, 2000])),
            ], rect=rect([1080, 1500], [0, -560])),
        ], rect=rect([1080, 1500], [0, -80])),
    ], rect={"stretch": True})
    templates = obj("Templates", [], [
        skin_tile("BallTile", "BallShopObject", (260, 260)),
        skin_tile("RoadTile", "RoadShopObject", (230, 230)),
        currency_row(),
    ], active=False, rect={"stretch": True})
    tabs = obj("TabBar", [], [tab("BtnBall", "Ball", -340), tab("BtnRoad", "Road", 0), tab("BtnTreasure", "TREASURE", 340)],
               rect=rect([1080, 140], [0, 640]))
    manager = {"type": "ShopManager",
               "ballTemplate": "@Templates/BallTile", "roadTemplate": "@Templates/RoadTile", "rowTemplate": "@Templates/Row",
               "ballList": "@BallShop/BallList", "roadList": "@RoadShop/Viewport/RoadList",
               "shopList": "@TreasureShop/Viewport/Frame/ShopList",
               "ballDescription": "@BallShop/Description", "roadDescription": "@RoadShop/Description",
               "btnBallSelect": "@BallShop/BtnSelect", "btnRoadSelect": "@RoadShop/BtnSelect",
               "objBallSelected": "@BallShop/Selected", "objRoadSelected": "@RoadShop/Selected",
               "demoRoadItem": "@RoadShop/Demo/DemoRoad",
               "titleDiamond": "@TreasureShop/Viewport/Frame/ShopList/TitleDiamond",
               "titleGold": "@TreasureShop/Viewport/Frame/ShopList/TitleGold",
               "titleLive": "@TreasureShop/Viewport/Frame/ShopList/TitleLive"}
    return obj("ShopPanel", [image(None, DARK), manager], [ball, road, treasure, tabs, templates], rect={"stretch": True})


def premium_shop():
    return obj("PremiumShop", [image(None, [0, 0, 0, 0.9]),
                               {"type": "PremiumShop", "windowAnimation": "MOVE", "windowStartPos": "TOP", "moveTime": 0.2,
                                "shopList": "@Window/Background/ViewPort/ShopList", "viewPort": "@Window/Background/ViewPort",
                                "rowTemplate": "@Window/Templates/Row", "sprCurrency": "@Window/Balance/Icon",
                                "lbCurrency": "@Window/Balance/Value", "title": "@Window/Background/Title",
                                "popupBg": "@Window/Background", "bg_shop_other": "shop/bg_shop_other"}], [
        obj("Window", [], [
            obj("Background", [image("ui/bg_popup", PAPER, sliced=True)], [
                obj("Title", label(None, 66, INK, fit=[30, 66], bold=True), rect=rect([800, 110], [0, 620])),
                obj("ViewPort", [image(None, [0, 0, 0, 0.01]), {"type": "Mask"}], [
                    obj("ShopList", [], rect=rect([960, 0])),
                ], rect=rect([980, 1100], [0, -95])),
            ], rect=rect([1020, 1400], [0, 30])),
            obj("Balance", [image("ui/rounded_rect", [0, 0, 0, 0.45], sliced=True)], [
                obj("Icon", [image("ui/icon_diamond", raycastTarget=False)], rect=rect([80, 80], [-90, 0])),
                value("Value", 50, box=[180, 80], pos=[40, 0]),
            ], rect=rect([340, 110], [0, 530])),
            obj("0.BtnClose", [image("ui/btn_close"), {"type": "Button"}], rect=rect([110, 110], [460, 700])),
            obj("Templates", [], [currency_row()], active=False, rect={"stretch": True}),
        ], rect={"stretch": True}),
    ], rect={"stretch": True})


def balance_bar(name, icon, x):
    return obj(name, [image("ui/rounded_rect", [0, 0, 0, 0.45], sliced=True)], [
        obj("Icon", [image(icon, raycastTarget=False)], rect=rect([64, 64], [-70, 0])),
        value("Value", 40, box=[150, 70], pos=[35, 0]),
    ], rect=rect([260, 90], [x, 200]))


def earn_slot(name, x):
    return obj(name, [], [
        obj("Icon", [image("ui/icon_gold", raycastTarget=False)], rect=rect([80, 80], [0, 30])),
        value("Value", 56, INK, box=[220, 80], pos=[0, -50]),
    ], rect=rect([220, 200], [x, -100]))


def receive_currency():
    p = popup("ReceiveCurrency", {"type": "ReceiveCurrency", "animate": "SLIDEDOWN", "moveTime": 0.3}, "YOU_RECEIVED", 900,
              message=False, close=False, extra=[
                  balance_bar("Live", "ui/icon_heart", -280), balance_bar("Gold", "ui/icon_gold", 0),
                  balance_bar("Diamond", "ui/icon_diamond", 280),
                  obj("Effect", [image("ui/icon_star", [1, 0.9, 0.5, 0.35], raycastTarget=False)], rect=rect([520, 520], [0, -60])),
                  earn_slot("Earn1", -100), earn_slot("Earn2", 100),
              ], buttons=[button("BtnClaim", "CLAIM", (0, -340), (420, 140))])
    return p


def receive_special():
    return popup("ReceiveSpecial", {"type": "ReceiveSpecial", "animate": "SLIDEDOWN", "moveTime": 0.3}, "NEW_ITEM", 1000,
                 message=False, extra=[
                     obj("Effect", [image("ui/icon_star", [1, 0.9, 0.5, 0.35], raycastTarget=False)], [
                         obj("EarnType", [image("ui/ball_1", raycastTarget=False)], rect=rect([300, 300])),
                     ], rect=rect([560, 560], [0, 20])),
                 ], buttons=[obj("BtnSelect", [image("ui/btn_green", GREEN, sliced=True), {"type": "Button"}], [
                     obj("Lb", label(None, 54, fit=[28, 54], bold=True), rect={"stretch": True, "offsetMin": [20, 10], "offsetMax": [-20, -10]}),
                 ], rect=rect([420, 140], [0, -380]))])


def rate_us():
    p = popup("RateUs", {"type": "RateUs", "animate": "SLIDEDOWN", "moveTime": 0.3, "hasBtnClose": False}, "RATE_US", 1000,
              message=None, close=False, buttons=[
                  button("BtnYes", "RateNow", (-200, -260), (380, 140)),
                  button("BtnNo", "LATER", (200, -260), (380, 140), BLUE),
                  obj("DontAsk", [image(None, [0, 0, 0, 0]), {"type": "Button"}], [
                      obj("Label", label("DONT_ASK", 40, RED), rect={"stretch": True}),
                  ], rect=rect([600, 90], [0, -420])),
              ])
    window = p["children"][0]
    for child in window["children"]:
        if child["name"] == "Message":
            child["rect"] = {"stretch": True, "offsetMin": [60, 380], "offsetMax": [-60, -190]}
    return p


def main():
    write(os.path.join(ROOT, "assets", "Prefabs", "Home", "ShopPanel.json"), shop_panel())
    popups = {"PremiumShop": premium_shop(), "ReceiveCurrency": receive_currency(), "ReceiveSpecial": receive_special(),
              "RateUs": rate_us()}
    for name, data in popups.items():
        write(os.path.join(ROOT, "assets", "Prefabs", "Popup", name + ".json"), data)


if __name__ == "__main__":
    main()
