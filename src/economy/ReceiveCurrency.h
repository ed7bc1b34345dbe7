#pragma once
#include <functional>

#include "core/Currency.h"
#include "platform/engine/Handle.h"
#include "services/PopupUI.h"

class Button;

// Announces one or two currency rewards that their window has already credited; its claim button
// flies the reward icons to the currency header, then closes it together with the reward window
// that opened it. Opened by UISupport::ShowReceiveCurrency.
class ReceiveCurrency : public PopupUI {
public:
    static inline Handle<ReceiveCurrency> instance;
    // Set by the reward window (daily gift, mystery-box reward, challenge) that opens the popup:
    // closed with it, 0.75 s after the claim.
    static inline std::function<void()> closeRewardWindow;

    Handle<GameObject> liveBar, goldBar, diamondBar;
    Handle<GameObject> transEarn1, transEarn2, transEffect;
    int itemCount1 = 1;
    int itemCount2 = 1;
    Currency earnType_1 = Currency::NONE;
    int earn_1 = 0;
    Currency earnType_2 = Currency::NONE;
    int earn_2 = 0;
    Handle<Button> btnClaim;

    void Init(Currency earnType1, int earn1, int count1, Currency earnType2, int earn2, int count2);
    void BtnClaim_Click();
    bool claimed() const { return claimed_; }

private:
    void ShowSlot(GameObject* slot, Currency currency, int amount);
    void Fly(GameObject* slot, Currency currency, int count);
    Sequence _Load();
    Sequence _LoadItem(float delay, Handle<GameObject> source, Currency currency);
    Sequence _DelayClose(float delay);

    bool claimed_ = false;
};
