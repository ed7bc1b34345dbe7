#pragma once
#include "core/Currency.h"
#include "platform/engine/Handle.h"
#include "services/PopupUI.h"

class Button;
class Image;

// Announces a skin that was just unlocked (a road or a ball; a song too) and offers to select it
// at once. Opened by UISupport::ShowReceiveSpecial for every skin unlocked while the home screen
// exists.
class ReceiveSpecial : public PopupUI {
public:
    static inline Handle<ReceiveSpecial> instance;

    Handle<GameObject> transEffect;
    Handle<Image> sprEarnType;
    Handle<Button> btnSelect;
    Handle<Button> btnCloseSub;
    Currency EarnType = Currency::NONE;
    int EarnId = 0;

    void Init(Currency earnType, int earnId);
    void BtnSelect_Click();
    void BtnCloseSub_Click();

private:
    Sequence _Load();
    void ShowHeader();
    // After a ball: the shop's ball preview back in front with its circle, or kept hidden while
    // the currency popup is up.
    void RestoreBallPreview();
};
