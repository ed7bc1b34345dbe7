/*
 * Checks the daily challenge from the score that raises its caps to the claims that pay for them.
 * Two figures on the record drive the window: Cap is the highest cap reached, Earn the number
 * already claimed, and the caps between them are claimable. A plain claim and a claim doubled by a
 * video share claim keys that belong to a cap and a day, so a cap is paid once whichever comes
 * first. Balances change as soon as a claim is made, while the icons, the header's figure and the
 * closing of the window follow as time is driven.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "core/Challenge.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "economy/ChallengeUI.h"
#include "economy/ReceiveCurrency.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/UISupport.h"

namespace {

using economytest::EconomyTest;

// The first song as the day's challenge, with caps 300 / 600 / 900 under the default rewards
// (80 and 100 gold, then 150 gold and 10 lives).
class ChallengeTest : public EconomyTest {
public:
    // The song's numbers are set and the record is stored before the challenge is looked up and
    // the home scene entered, so both start from them.
    void SetUp() override {
        EconomyTest::SetUp();
        SelectFirstSong();
        song = &GSetting::ListSong[static_cast<std::size_t>(GSetting::SelectedId)];
        song->MinChallenge = 900;
        song->ChallengeStep = 100;
        data = PlayerData::Instance.get();
        data->CurrChallenge = song->Path;
        data->ListChallenged = {Challenge{song->Path, 0, 0, false, 0, 0}};
        GSetting::CurrentChallenge = data->GetCurrChallenge();
        EnterHome();
    }
    Challenge& challenge() { return *GSetting::CurrentChallenge; }
    // Changes the current record in memory; a test that reloads the state calls SaveChallenged
    // first, so that the values reach the store.
    void SetProgress(int cap, int earn) {
        challenge().Cap = cap;
        challenge().Earn = earn;
    }
    ChallengeUI* OpenWindow() {
        ChallengeUI* window = ChallengeUI::Open();
        driver->Seconds(0.5);
        return window;
    }
    // Takes the parents into account, so a button inside a hidden group counts as hidden even if
    // its own flag is on.
    static bool Shown(const Handle<Button>& b) { return b && b->gameObject().activeInHierarchy(); }

    Song* song = nullptr;
    PlayerData* data = nullptr;
};

TEST_F(ChallengeTest, CapsComeFromTheSongAndARunOnlyRaisesThem) {
    struct Case {
        int minChallenge, step, scoreStep;
        ChallengeUI::Caps caps;
    };
    // The top cap is MinChallenge + ChallengeStep * ScoreStep: 900 + 100 * 2 = 1100. The first is
    // a third of it cut to a whole number, 366, and the second twice that cut figure, 732, where
    // two thirds of 1100 would give 733. The third is the top itself, so 10 gives 3, 6 and 10, not
    // 9.
    for (const Case& c : std::vector<Case>{{900, 100, 0, {300, 600, 900}}, {10, 0, 0, {3, 6, 10}}, {900, 100, 2, {366, 732, 1100}}}) {
        Song s;
        s.MinChallenge = c.minChallenge;
        s.ChallengeStep = c.step;
        Challenge ch;
        ch.ScoreStep = c.scoreStep;
        const ChallengeUI::Caps caps = ChallengeUI::CapsOf(s, ch);
        EXPECT_EQ(caps.cap1, c.caps.cap1);
        EXPECT_EQ(caps.cap2, c.caps.cap2);
        EXPECT_EQ(caps.cap3, c.caps.cap3);
    }
    // Meeting a cap exactly reaches it, so 600 gives cap 2. A score of 100 is under the first cap,
    // 300, and 950 passes 900, which also marks the challenge done.
    ChallengeUI::CheckChallenge(600, true);
    EXPECT_EQ(challenge().Cap, 2);
    ChallengeUI::CheckChallenge(100, true);
    EXPECT_EQ(challenge().Cap, 2) << "a poorer run keeps what was reached";
    EXPECT_FALSE(challenge().IsDone);
    ChallengeUI::CheckChallenge(950, true);
    EXPECT_EQ(challenge().Cap, 3);
    EXPECT_TRUE(challenge().IsDone);
    EXPECT_NE(PlayerPrefs::GetString("Chanllenged").find(song->Path), std::string::npos);

    // A run of another song changes nothing.
    SetProgress(0, 0);
    const int other = GSetting::SelectedId == 0 ? 1 : 0;
    ASSERT_LT(other, static_cast<int>(GSetting::ListSong.size()));
    GSetting::SelectedId = other;
    ChallengeUI::CheckChallenge(5000, true);
    EXPECT_EQ(challenge().Cap, 0);
}

TEST_F(ChallengeTest, APlainClaimCreditsAtOnceAndClosingMidWayLosesNothing) {
    SetProgress(2, 0);
    const int gold = data->Gold;
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(Shown(window->btnClaim));
    EXPECT_TRUE(Shown(window->btnDoubleRewards));
    EXPECT_FALSE(Shown(window->btnStartNow));
    window->BtnClaim_Click();
    // Caps 1 and 2 pay 80 + 100 = 180 before any time is driven, so closing the window can cut
    // short just the display. Earn has caught up with Cap by then, which leaves a later tap
    // nothing to pay.
    EXPECT_EQ(data->Gold, gold + 180) << "both caps credited on the tap";
    EXPECT_EQ(challenge().Earn, 2);
    window->BtnCloseSub_Click();
    driver->Seconds(3.0);
    EXPECT_EQ(data->Gold, gold + 180);
    // Claimed again (a second tap, a reopened window): nothing more.
    window->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 180);
}

TEST_F(ChallengeTest, ClaimingTwoCapsClosesTheWindowAfterTheIcons) {
    SetProgress(2, 0);
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    window->BtnClaim_Click();
    // The checks at 2.0 s and 2.6 s close in on the 2.25 s delay from both sides.
    driver->Seconds(2.0);
    EXPECT_TRUE(window->isShowing()) << "still open while the icons fly";
    driver->Seconds(0.6);
    EXPECT_FALSE(window->isShowing()) << "closed 2.25 s after the claim";
}

TEST_F(ChallengeTest, ClaimingTheThirdCapPaysBothRewardsAndItsPopupClosesTheWindow) {
    SetProgress(3, 2);
    const int gold = data->Gold, lives = data->Live;
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    window->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 150);
    EXPECT_EQ(data->Live, lives + 10);
    driver->Seconds(0.5);
    ReceiveCurrency* popup = ReceiveCurrency::instance.get();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->earn_1, 150);
    EXPECT_EQ(popup->earn_2, 10);
    popup->BtnClaim_Click();
    driver->Seconds(2.0);
    EXPECT_FALSE(window->isShowing());
}

// The popup shows both entries of one currency; both are paid, on a plain and on a doubled claim.
TEST_F(ChallengeTest, AThirdCapWithTwoRewardsOfOneCurrencyPaysBoth) {
    // Both entries are gold: 150 + 40 = 190, or 380 doubled. If the two were credited separately
    // under one claim key, the second would be refused as already paid.
    screentest::Configure(RemoteKey::ChallengeReward3, R"([{"EarnType":"GOLD","Earn":150},{"EarnType":"GOLD","Earn":40}])");
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "plain");
        // A day of its own for each: the day's claims are the day's.
        PlayerPrefs::SetString("LastLoginDay", doubled ? "86400" : "0");
        SetProgress(3, 2);
        const int gold = data->Gold;
        ChallengeUI* window = OpenWindow();
        ASSERT_TRUE(window);
        if (doubled) {
            window->OnDoubleRewardsAdsDone();
        } else {
            window->BtnClaim_Click();
        }
        EXPECT_EQ(data->Gold, gold + (doubled ? 380 : 190));
        driver->Seconds(0.5);
        if (ReceiveCurrency* popup = ReceiveCurrency::instance.get()) popup->BtnClaim_Click();
        driver->Seconds(2.0);
    }
}

TEST_F(ChallengeTest, TheDoubledClaimPaysTwiceTheUnclaimedCapsInOnePopup) {
    struct Case {
        int cap, earn, gold, lives;
    };
    // The pay is twice the caps above Earn. From 0 to 3 that is 2 * (80 + 100 + 150) = 660 gold
    // and 20 lives, from 2 to 3 it is 300 and 20, and for cap 2 alone 200 and no lives.
    for (const Case& c : std::vector<Case>{{3, 0, 660, 20}, {3, 2, 300, 20}, {2, 1, 200, 0}}) {
        SCOPED_TRACE("cap " + std::to_string(c.cap) + " earn " + std::to_string(c.earn));
        // Each case is a day of its own.
        PlayerPrefs::SetString("LastLoginDay", std::to_string(1000 + c.cap * 10 + c.earn));
        SetProgress(c.cap, c.earn);
        const int gold = data->Gold, lives = data->Live;
        ChallengeUI* window = OpenWindow();
        ASSERT_TRUE(window);
        network->Queue({{RewardedAdService::Outcome::Completed, 0.5f}});
        window->BtnDoubleRewards_Click();
        driver->Seconds(1.5);
        EXPECT_EQ(data->Gold - gold, c.gold);
        EXPECT_EQ(data->Live - lives, c.lives);
        EXPECT_EQ(challenge().Earn, c.cap);
        ReceiveCurrency* popup = ReceiveCurrency::instance.get();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->earn_1, c.gold);
        EXPECT_EQ(popup->earn_2, c.lives);
        popup->BtnClaim_Click();
        driver->Seconds(2.0);
        EXPECT_FALSE(window->isShowing());
    }
}

TEST_F(ChallengeTest, ASkippedDoublingVideoLeavesTheChallengeAsItWas) {
    SetProgress(2, 0);
    const int gold = data->Gold;
    ChallengeUI* window = OpenWindow();
    network->Queue({{RewardedAdService::Outcome::Skipped, 0.5f}});
    window->BtnDoubleRewards_Click();
    driver->Seconds(1.5);
    EXPECT_EQ(data->Gold, gold);
    EXPECT_EQ(challenge().Earn, 0);
}

// The claim was paid but the game stopped before the challenge record was saved: the next start
// shows the cap as unclaimed again, and its claim pays only what was not paid yet.
TEST_F(ChallengeTest, ARestartBetweenThePaymentAndTheSavedClaimPaysNothingTwice) {
    SetProgress(2, 0);
    const int gold = data->Gold;
    // Pays cap 1 under its key while Earn stays 0, the state that a stop between the two steps
    // leaves behind. The later claim covers caps 1 and 2: the key refuses the first and the second
    // adds 100, so the gold ends 80 + 100 = 180 up. Earn still moves to 2.
    ASSERT_TRUE(data->Credit(Currency::GOLD, 80, "challenge", ChallengeUI::ClaimKey(1)));
    data->SaveChallenged();
    // Start again from the saved store.
    data->LoadAllValue();
    // The reload reads the records afresh, so the current challenge has to be looked up again
    // among them.
    GSetting::CurrentChallenge = data->GetCurrChallenge();
    ASSERT_TRUE(GSetting::CurrentChallenge);
    EXPECT_EQ(challenge().Earn, 0);
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    window->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 180) << "cap 1 once, cap 2 now";
    EXPECT_EQ(challenge().Earn, 2);
}

// A doubled cap whose credit is refused (it was paid before a restart) lets the header go again,
// so the next change of balance shows at once.
TEST_F(ChallengeTest, ARefusedDoubledCreditDoesNotHoldTheHeaderBack) {
    SetProgress(1, 0);
    // 160 is the doubled first reward, 2 * 80, paid in advance under the cap's key so that the
    // doubled claim's own credit is refused.
    ASSERT_TRUE(data->Credit(Currency::GOLD, 160, "challenge", ChallengeUI::ClaimKey(1)));
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    window->OnDoubleRewardsAdsDone();
    driver->Seconds(3.0);
    UISupport* ui = UISupport::Instance.get();
    ASSERT_TRUE(ui && ui->lbGold);
    data->SetIntValue("PlayerGold", data->Gold + 7);
    EXPECT_EQ(ui->lbGold->text(), std::to_string(data->Gold));
}

// The header keeps its old figure while a plain claim's icons fly, and once they have landed the
// next change of balance shows at once.
TEST_F(ChallengeTest, APlainClaimHoldsTheHeaderOnlyUntilItsIconsLand) {
    SetProgress(2, 0);
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    UISupport* ui = UISupport::Instance.get();
    ASSERT_TRUE(ui && ui->lbGold);
    const std::string before = ui->lbGold->text();
    window->BtnClaim_Click();
    EXPECT_EQ(ui->lbGold->text(), before) << "old figure on the tap";
    driver->Seconds(3.0);
    EXPECT_EQ(ui->lbGold->text(), std::to_string(data->Gold)) << "new figure once the icons have landed";
    data->SetIntValue("PlayerGold", data->Gold + 7);
    EXPECT_EQ(ui->lbGold->text(), std::to_string(data->Gold));
}

TEST_F(ChallengeTest, WindowStatesFollowTheRecordAndTheScene) {
    struct Case {
        const char* what;
        int cap, earn;
        bool start, claim;
    };
    // Claim shows when Cap is above Earn. Start shows when everything reached is claimed and a cap
    // is still left, so cap 1 with earn 1 has it and cap 3 with earn 3 has neither.
    const std::vector<Case> cases = {
        {"nothing reached", 0, 0, true, false},
        {"all claimed", 3, 3, false, false},
        {"reached and claimed", 1, 1, true, false},
        {"reached, unclaimed", 2, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProgress(c.cap, c.earn);
        ChallengeUI* window = OpenWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(Shown(window->btnStartNow), c.start);
        EXPECT_EQ(Shown(window->btnClaim), c.claim);
        EXPECT_EQ(Shown(window->btnDoubleRewards), c.claim);
        EXPECT_TRUE(Shown(window->btnCloseSub));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(window->objDone[k]->activeSelf(), k < c.earn) << k;
        window->BtnCloseSub_Click();
        driver->Seconds(0.5);
    }
    // The result screen's window: no close and no start button.
    EnterOther();
    SetProgress(2, 1);
    ChallengeUI* run = OpenWindow();
    ASSERT_TRUE(run);
    EXPECT_FALSE(Shown(run->btnCloseSub));
    EXPECT_FALSE(Shown(run->btnStartNow));
    EXPECT_TRUE(Shown(run->btnClaim));
}

TEST_F(ChallengeTest, NoWindowForASongMissingFromTheCatalogue) {
    challenge().Path = "not_in_the_catalogue.mp3";
    EXPECT_EQ(ChallengeUI::Open(), nullptr);
}

TEST_F(ChallengeTest, AnUnreadableThirdRewardPaysTheDefault) {
    // The text is valid JSON, but EarnType is a number where the other rewards give a currency
    // name, and Earn is absent. ThirdReward then returns the default pair.
    PlayerPrefs::SetString("rc_ChallengeReward3", "[{\"EarnType\": 5}]");
    RemoteCfg::instance->LoadFromPrefs();
    const auto rewards = ChallengeUI::ThirdReward();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0], (ChallengeUI::Reward{Currency::GOLD, 150}));
    EXPECT_EQ(rewards[1], (ChallengeUI::Reward{Currency::LIVE, 10}));
}

// A doubled claim asked for, then the saved state read again before its video paid (as after a
// restart): the plain claim pays the caps once, and the video's late completion pays nothing more.
TEST_F(ChallengeTest, AClaimBetweenTheVideoRequestAndItsPaymentIsPaidOnce) {
    SetProgress(2, 0);
    data->SaveChallenged();
    const int gold = data->Gold;
    ChallengeUI* window = OpenWindow();
    ASSERT_TRUE(window);
    network->Queue({{RewardedAdService::Outcome::Completed, 1.0f}});
    // The video needs 1 s and no time is driven before the plain claim, so the request is still
    // open when caps 1 and 2 are paid. On completion Earn equals Cap, which leaves nothing to
    // double and no popup to create.
    window->BtnDoubleRewards_Click();
    data->LoadAllValue();
    GSetting::CurrentChallenge = data->GetCurrChallenge();
    ASSERT_TRUE(GSetting::CurrentChallenge);
    EXPECT_EQ(challenge().Earn, 0) << "nothing was paid before the video ended";
    window->BtnClaim_Click();
    EXPECT_EQ(data->Gold, gold + 180);
    driver->Seconds(2.0);
    EXPECT_EQ(data->Gold, gold + 180) << "the doubling finds nothing left to pay";
    EXPECT_FALSE(ReceiveCurrency::instance) << "and shows no reward";
}

} // namespace
