#pragma once
#include "core/ShopItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Button;
class Image;
class Text;

// One currency row of the shop's treasure tab and of the currency popup: its reward (icon,
// amount, kind) and one pay button, in another currency or by rewarded video. A free row whose
// amount was taken shows "received" until its time comes back.
class ShopObject : public Component {
public:
    ShopItem itemInfor;
    Handle<Image> icon;
    Handle<Text> earn;
    Handle<Text> earnType;
    Handle<Button> btnPay;
    Handle<Button> btnPayADS;
    Handle<Text> payADSValue;
    Handle<GameObject> lbReceived;
    bool IsFreeShop = false;
    bool isLoaded = false;
    int flatEffectCount = 1;

    void Init(bool isFreeShop);
    void BtnPay_Click();
    void BtnPayADS_Click();
    void CheckFlatEffect();

    // The tier of a gold, diamond or lives row: its place among the treasure rows of its kind, from 1.
    static int TierOf(const ShopItem& item);
};
