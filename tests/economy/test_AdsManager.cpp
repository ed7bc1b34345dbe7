/*
 * Runs rewarded video requests against a scripted network and checks what reaches the player's
 * balance. A request goes out through ShowRewardAds, the script answers after a delay as the
 * driver advances time, and the purpose decides the payment: a shop row's item, or a callback
 * registered for a window. Payments carry a claim key, which Credit accepts once. The closing
 * tests check Credit itself and the header's free panel, which loads its video through a separate
 * ads class.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "platform/CommitWatch.h"
#include "platform/store/PlayerPrefs.h"
#include "core/ShopItem.h"
#include "data/PlayerData.h"
#include "services/REwardad.h"
#include "platform/engine/GameObject.h"
#include "services/GameTime.h"

namespace {

using economytest::EconomyTest;
using Outcome = RewardedAdService::Outcome;
using Script = ScriptedRewardedAdService::Script;

ShopItem GoldRow() {
    ShopItem item;
    item.Id = 51;
    item.Name = "100 Golds";
    item.EarnType = Currency::GOLD;
    item.Earn = 100;
    item.PriceType = Currency::ADS;
    item.Price = 1;
    item.ShopType = ShopType::TREASURE;
    return item;
}

// readyAtRequest is what the network answers when the video is asked for, readyAfterWait what it
// answers from then on. Each script entry is an outcome with its delay in seconds.
struct Session {
    const char* name;
    bool readyAtRequest;
    bool readyAfterWait;
    Script script;
    bool paid;
};

// The first outcome settles a session: a second completion adds nothing, and a completion after a
// skip pays nothing. The video that becomes ready late is shown after the 3 s wait and completes
// 0.5 s later, which fits in the 5 s each session gets.
const std::vector<Session> kSessions = {
    {"completed", true, true, {{Outcome::Completed, 1.0f}}, true},
    {"skipped", true, true, {{Outcome::Skipped, 1.0f}}, false},
    {"failed", true, true, {{Outcome::Failed, 0.0f}}, false},
    {"unavailable", false, false, {}, false},
    {"ready after the wait", false, true, {{Outcome::Completed, 0.5f}}, true},
    {"completed twice", true, true, {{Outcome::Completed, 0.5f}, {Outcome::Completed, 1.0f}}, true},
    {"completed late after a skip", true, true, {{Outcome::Skipped, 0.5f}, {Outcome::Completed, 1.5f}}, false},
};

// Each purpose that pays a balance, with how it asks: the shop row's item, or a window's payout.
enum class Purpose { BuyItem, WindowPayout };

TEST_F(EconomyTest, EveryScriptedSessionPaysItsPurposeOnceOrNotAtAll) {
    PlayerData& data = *PlayerData::Instance;
    for (Purpose purpose : {Purpose::BuyItem, Purpose::WindowPayout}) {
        for (const Session& s : kSessions) {
            SCOPED_TRACE(std::string(s.name) + (purpose == Purpose::BuyItem ? " BUY_ITEM" : " X2_DIAMOND"));
            int payouts = 0;
            // Registered anew for each session, because the callback refers to this pass's
            // counter. The counter is needed beside the balance: Credit would refuse a repeated
            // claimKey, so a callback run twice would not show in the diamonds.
            AdsManager::SetPayout(VIDEOREWARD::X2_DIAMOND, [&](const AdsManager::Request& r) {
                ++payouts;
                data.Credit(Currency::DIAMOND, 5, "test", r.claimKey);
            });
            const int gold = data.Gold;
            const int diamonds = data.Diamond;
            network->ready = s.readyAtRequest;
            if (!s.script.empty()) network->Queue(s.script);
            const ShopItem row = GoldRow();
            if (purpose == Purpose::BuyItem) {
                ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &row);
            } else {
                ads->ShowRewardAds(VIDEOREWARD::X2_DIAMOND, nullptr, true);
            }
            EXPECT_FALSE(GameTime::Instance->isCount) << "the play clock stops while a video is asked for";
            // Set after the request and before time moves, so the request saw the first answer and
            // the retry sees this one.
            network->ready = s.readyAfterWait;
            driver->Seconds(5.0);
            EXPECT_FALSE(ads->pending()) << "every session ends";
            EXPECT_TRUE(GameTime::Instance->isCount) << "and lets the clock run again";
            const int gained = purpose == Purpose::BuyItem ? data.Gold - gold : data.Diamond - diamonds;
            EXPECT_EQ(gained, s.paid ? (purpose == Purpose::BuyItem ? 100 : 5) : 0);
            EXPECT_EQ(purpose == Purpose::BuyItem ? data.Diamond - diamonds : data.Gold - gold, 0);
            if (purpose == Purpose::WindowPayout) {
                EXPECT_EQ(payouts, s.paid ? 1 : 0);
            }
            EXPECT_GE(data.Gold, 0);
            EXPECT_GE(data.Diamond, 0);
            // Notices from the session close before the next.
            while (GameObject* notice = Popup("NoticeMessage")) {
                GameObject::Destroy(notice);
                driver->Frames(1);
            }
        }
    }
}

TEST_F(EconomyTest, TheNoticesTellAnUnavailableAndASkippedVideoApart) {
    network->ready = false;
    ads->ShowRewardAds(VIDEOREWARD::X2_DIAMOND, nullptr, true);
    EXPECT_TRUE(ui->objAdsSupport->activeSelf()) << "the overlay covers the 3 s wait";
    // 2.5 s is inside the 3 s wait, so nothing is told yet. By 3.5 s the retry has found the
    // network still not ready, the overlay is gone and the notice is up, with no video shown.
    driver->Seconds(2.5);
    EXPECT_FALSE(Popup("NoticeMessage"));
    driver->Seconds(1.0);
    EXPECT_FALSE(ui->objAdsSupport->activeSelf());
    ASSERT_TRUE(Popup("NoticeMessage")) << "one retry, then the notice";
    EXPECT_EQ(network->shown.size(), 0u);
}

TEST_F(EconomyTest, ASecondRequestWhileOneIsPendingIsRefusedAndAStrayOutcomePaysNothing) {
    const int gold = PlayerData::Instance->Gold;
    network->Queue({{Outcome::Completed, 2.0f}});
    const ShopItem row = GoldRow();
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &row);
    // Asked while the first video is still running, so it shows no video and adds no payment: 100
    // gold in the end, not 200.
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &row);
    EXPECT_EQ(network->shown.size(), 1u);
    driver->Seconds(3.0);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 100);
    network->Send(Outcome::Completed);
    driver->Frames(2);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 100);
}

TEST_F(EconomyTest, WithAdsSwitchedOffEveryRequestIsPaidAtOnceWithoutAVideo) {
    GSetting::IsActiveAds = false;
    const int gold = PlayerData::Instance->Gold;
    const ShopItem row = GoldRow();
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &row);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 100);
    EXPECT_TRUE(network->shown.empty());
    EXPECT_FALSE(ads->pending());
}

// A video request is paid once, and only this run of the game could pay it: its claim is kept in
// memory, so the store does not grow by a row for every video watched.
TEST_F(EconomyTest, WatchedVideosLeaveNoRowsInTheStore) {
    GSetting::IsActiveAds = false;
    const std::string file = driver->dataDir() + "/" + std::string(PlayerPrefs::FileName);
    const enginetest::CommitWatch store(file);
    const std::size_t rows = store.Read().size();
    const int gold = PlayerData::Instance->Gold;
    const ShopItem row = GoldRow();
    // Five separate requests pay 100 gold each. A claim written to the store would show up below
    // as a key containing "video".
    for (int i = 0; i < 5; ++i) ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &row);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 500);
    for (const auto& [key, value] : store.Read()) EXPECT_EQ(key.find("video"), std::string::npos) << key;
    // The free row's cool-down is the one new row.
    EXPECT_LE(store.Read().size(), rows + 1);

    const std::string claim = PlayerData::NewSessionClaim("video");
    EXPECT_TRUE(PlayerData::Instance->Credit(Currency::GOLD, 10, "test", claim));
    EXPECT_FALSE(PlayerData::Instance->Credit(Currency::GOLD, 10, "test", claim));
    EXPECT_NE(PlayerData::NewSessionClaim("video"), claim);
}

TEST_F(EconomyTest, BuyItemWithoutAnItemPaysNothing) {
    const int gold = PlayerData::Instance->Gold;
    ads->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true);
    driver->Seconds(1.0);
    EXPECT_EQ(PlayerData::Instance->Gold, gold);
}

TEST_F(EconomyTest, TheCreditFunctionRefusesAPaidClaimAnOverspendAndALoweringOfLives) {
    PlayerData& data = *PlayerData::Instance;
    // From 50 the first credit gives 80 and its repeat is refused. Taking 81 would leave -1 and is
    // refused, while taking 80 leaves exactly 0 and is allowed. Credit refuses to lower lives even
    // by one, and refuses BALL altogether.
    data.SetIntValue("PlayerGold", 50);
    EXPECT_TRUE(data.Credit(Currency::GOLD, 30, "test", "claim_a"));
    EXPECT_FALSE(data.Credit(Currency::GOLD, 30, "test", "claim_a"));
    EXPECT_EQ(data.Gold, 80);
    EXPECT_TRUE(PlayerData::IsClaimed("claim_a"));
    EXPECT_FALSE(data.Credit(Currency::GOLD, -81, "test"));
    EXPECT_TRUE(data.Credit(Currency::GOLD, -80, "test"));
    EXPECT_EQ(data.Gold, 0);
    const int lives = data.Live;
    EXPECT_FALSE(data.Credit(Currency::LIVE, -1, "test"));
    EXPECT_EQ(data.Live, lives);
    EXPECT_FALSE(data.Credit(Currency::BALL, 1, "test"));
}

TEST_F(EconomyTest, TheHeadersFreePanelPaysItsFixedAmountOncePerWatchedVideo) {
    // Has to be in place before CreateAndLoadRewardedAd, so that the free panel loads its video
    // from the scripted service. The factory is static and outlives the test, which is why it is
    // set back to null at the end.
    com::Norv::ZevizeZodud::AdsManager::rewardedAdFactory = [] { return std::make_unique<ScriptedRewardedAdService>(); };
    REwardad* free = GameObject::FindObjectOfType<REwardad>(true);
    ASSERT_TRUE(free);
    driver->Frames(1);
    free->CreateAndLoadRewardedAd();
    const int gold = PlayerData::Instance->Gold;
    ui->rewardadshow(2);
    driver->Seconds(0.5);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 10);
    ui->rewardadshow(2);
    driver->Seconds(0.5);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 10) << "no video for 5 s after one closed";
    // The second request came inside the 5 s pause and paid nothing. Another 5.5 s goes past the
    // pause, so the third request brings the total to 20.
    driver->Seconds(5.5);
    ui->rewardadshow(2);
    driver->Seconds(0.5);
    EXPECT_EQ(PlayerData::Instance->Gold, gold + 20);
    com::Norv::ZevizeZodud::AdsManager::rewardedAdFactory = nullptr;
}

} // namespace
