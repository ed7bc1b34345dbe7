#pragma once
#include <string>
#include <vector>

#include "core/Currency.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SequenceHandle.h"
#include "services/SettingUI.h"

class Button;
class Text;

// The daily gift window of the home screen: five slots for five days in a row, slots 1 to 4 worth
// a growing amount and slot 5 a chest worth a random amount, in gold (in diamonds with
// ActiveDiamond on). The day bookkeeping of the player data opens the slots; the window shows
// which are open, claimed or locked, pays every open slot at once on a claim (twice after a
// rewarded video) and counts down to the next local midnight. The home screen opens it on the
// first visit of a day when a slot is waiting.
//
// Each slot is credited in one commit with its claimed mark, under a claim key of the day and the
// slot, so a restart can neither lose a paid slot's mark nor pay it again. When the countdown
// runs out, or the window opens after the midnight it counted to, the day check runs first, so
// the window never shows yesterday's slots.
class DailyReward : public SettingUI {
public:
    static inline Handle<DailyReward> Instance;
    static constexpr int SlotCount = 5;

    Handle<Text> lbCountDown;
    Handle<GameObject> giftParent;
    bool isShowClock = false;
    // The next midnight, in saved-time seconds.
    double targetClock = 0.0;
    // Whole seconds left.
    int countDown = 0;
    // Seconds since the last tick.
    float timer = 0.0f;
    Handle<Button> btnClaim;
    Handle<Button> btnDoubleReward;
    bool isDoubleReward = false;
    // Each slot's icon, where its flying coins start.
    std::vector<Handle<GameObject>> iconTrans;

    // "lbCountDown", "giftParent", "btnClaim", "btnDoubleReward" and the window settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;
    void OnDestroy() override;
    // The countdown tick while the window is shown.
    void Update() override;

    void Init();
    // Lays the slots, buttons and countdown out from the player data; false when all five were
    // claimed, which restarts the series and closes the window.
    bool LoadData();
    void Claim();
    void BtnReward_Click();
    void BtnDoubleReward_Click();
    void OnRewardAdsDone();
    void BtnCloseSub_Click();
    void ShowCountDown();

    // The amount of slot 0..3 from the configuration; slot 4 is drawn when paid.
    static int SlotAmount(int slot);
    // "hh : mm : ss" for a number of seconds (hours without a leading zero from 10 hours on).
    static std::string CountDownText(int seconds);
    // The claim key of a slot paid on a day (the day's midnight, in saved-time seconds).
    static std::string ClaimKey(double dayStart, int slot);
    static Currency GiftCurrency();

private:
    Sequence AutoClose();
    void LayOutSlot(int slot, int unlocked, int received);
    void Fly(int slot, int count);
    static double Now();

    SequenceHandle autoClose_;
};
