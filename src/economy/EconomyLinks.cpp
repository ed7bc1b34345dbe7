/*
 * Fills the slots and tables of UISupport, AdsManager and WindowLinks with functions of the
 * economy's windows, so that callers of those three can open, query or close the windows without
 * including their headers. Registration touches no window. The stored functions that need a live
 * one look it up through Instance or GetComponent when they are called, and do nothing or report
 * false when it is absent. Windows can thus come and go with the scenes after a single
 * registration.
 */
#include "economy/EconomyLinks.h"

#include "economy/AchievementNotice.h"
#include "economy/AchievementUI.h"
#include "economy/AchievementUnlock.h"
#include "economy/ChallengeUI.h"
#include "economy/DailyReward.h"
#include "economy/LeaderboardUI.h"
#include "economy/MisteryBoxReward.h"
#include "economy/NoteEventTry.h"
#include "economy/NoteEventUI.h"
#include "economy/PremiumShop.h"
#include "economy/RateUs.h"
#include "economy/ReceiveCurrency.h"
#include "economy/ReceiveSpecial.h"
#include "economy/ShopManager.h"
#include "economy/ShopUI.h"
#include "economy/UnlockEventSong.h"
#include "services/AdsManager.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

namespace {

using Answer = UISupport::BackKeyAnswer;

// A home window that closes on the key when it shows, together with the other windows of the
// home screen.
template <class W>
Answer CloseOnBack(UISupport&) {
    // Instance is read at each key press, so a missing or hidden window answers Pass. Closing goes
    // through the handler of the close button, and the key therefore runs the same cleanup as a
    // tap: for the leaderboard, recycling the rows and showing the header again.
    W* window = W::Instance.get();
    if (!window || !window->isShowing()) return Answer::Pass;
    window->BtnCloseSub_Click();
    return Answer::Closed;
}

} // namespace

void RegisterEconomyLinks() {
    const auto anywhere = UISupport::OpensAnywhere;
    UISupport::RegisterPopup<NoteEventUI>(UISupport::POPUP_NOTE_EVENT_UI, anywhere);
    UISupport::RegisterPopup<NoteEventTry>(UISupport::POPUP_NOTE_EVENT_TRY, anywhere);
    UISupport::RegisterPopup<RateUs>(UISupport::POPUP_RATE_US, anywhere);
    UISupport::RegisterPopup<UnlockEventSong>(UISupport::POPUP_UNLOCK_EVENT_SONG, anywhere);
    UISupport::RegisterPopup<AchievementUnlock>(UISupport::POPUP_ACHIEVEMENT_UNLOCK, anywhere);
    // The result tells the caller whether the popup carried an AchievementNotice to fill. The two
    // reward openers below return nothing and leave a popup without their component as it is.
    UISupport::openers.achievementNotice = [](GameObject& popup, const Achievement* achievement) {
        AchievementNotice* notice = popup.GetComponent<AchievementNotice>();
        if (notice) notice->Init(achievement);
        return notice != nullptr;
    };
    UISupport::openers.receiveCurrency = [](GameObject& popup, Currency earnType1, int earn1, int count1, Currency earnType2, int earn2,
                                            int count2) {
        if (ReceiveCurrency* window = popup.GetComponent<ReceiveCurrency>()) window->Init(earnType1, earn1, count1, earnType2, earn2, count2);
    };
    UISupport::openers.receiveSpecial = [](GameObject& popup, Currency earnType, int earnId) {
        if (ReceiveSpecial* window = popup.GetComponent<ReceiveSpecial>()) window->Init(earnType, earnId);
    };

    UISupport::SetBackKey(UISupport::BackKeySlot::CurrencyShop, CloseOnBack<PremiumShop>);
    UISupport::SetBackKey(UISupport::BackKeySlot::Leaderboard, CloseOnBack<LeaderboardUI>);
    UISupport::SetBackKey(UISupport::BackKeySlot::DailyGift, CloseOnBack<DailyReward>);
    UISupport::SetBackKey(UISupport::BackKeySlot::Achievements, CloseOnBack<AchievementUI>);
    UISupport::SetBackKey(UISupport::BackKeySlot::Challenge, CloseOnBack<ChallengeUI>);

    // The video pays through the shop that exists when the payout runs, which need not be the one
    // that asked for it. With no shop at that moment nothing is unlocked.
    AdsManager::SetPayout(VIDEOREWARD::UNLOCK_BALL, [](const AdsManager::Request&) {
        if (ShopManager* shop = ShopManager::Instance.get()) shop->OnBallUnlockAdsDone();
    });
    AdsManager::SetPayout(VIDEOREWARD::UNLOCK_ROAD, [](const AdsManager::Request&) {
        if (ShopManager* shop = ShopManager::Instance.get()) shop->OnRoadUnlockAdsDone();
    });

    WindowLinks::OpenCurrencyShop = [](ShopType shopType, Currency currency) { PremiumShop::Open(shopType, currency); };
    WindowLinks::OpenChallenge = [] { ChallengeUI::Open(); };
    WindowLinks::CheckChallenge = [](int score, bool isResult) { ChallengeUI::CheckChallenge(score, isResult); };
    // True means only that a box window existed and its Init ran. Init may still have ended early,
    // dropping the boxes, when no result screen was showing.
    WindowLinks::OpenMisteryBoxReward = [] {
        MisteryBoxReward* box = MisteryBoxReward::Instance.get();
        if (box) box->Init();
        return box != nullptr;
    };
    WindowLinks::ShopsOnScreen = [] {
        std::vector<std::string> shops;
        // The list can hold neither name, one or both, the treasure shop first. The premium window
        // goes by one of two names, picked by isFreeShop at the time of the call.
        if (const ShopManager* shop = ShopManager::Instance.get(); shop && shop->IsTreasureOnScreen()) shops.emplace_back("treasure_shop");
        if (const PremiumShop* premium = PremiumShop::Instance.get(); premium && premium->IsOnScreen()) {
            shops.emplace_back(premium->isFreeShop ? "free_shop" : "currency_shop");
        }
        return shops;
    };
    WindowLinks::ItemGranted = [](const ShopItem& item) {
        if (ShopManager* shop = ShopManager::Instance.get()) shop->OnItemGranted(item);
        if (PremiumShop* premium = PremiumShop::Instance.get()) premium->OnItemGranted(item);
    };
}
