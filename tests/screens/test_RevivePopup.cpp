// The revive offer in a run of the first song, with a scripted advertising network: what a death
// opens, what each answer of the video pays, the diamonds, the decline and the countdown; and the
// pause popup's hold on the music.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../economy/EconomyTestSupport.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "economy/PremiumShop.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "run/ContinuePlay.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/PauseGame.h"
#include "services/SuperpoweredSDK.h"
#include "screens/NoticeMessage.h"

namespace {

using economytest::EconomyTest;
using screentest::ScreenTest;
using Outcome = RewardedAdService::Outcome;

class RevivePopup : public EconomyTest {
public:
    void TearDown() override {
        for (const char* key : {"rc_ShowContinueWithoutDiamond"}) PlayerPrefs::DeleteKey(key);
        EconomyTest::TearDown();
    }
    // The run started, 6 s of song played (past the least play time of a revive), then a death.
    void DieInARun() {
        EnterRun();
        ASSERT_FALSE(HasFatalFailure());
        PlayAndDie(6.0);
    }
    // The same with that many diamonds, the video offered beside the diamonds as configured.
    void DieWithDiamonds(int diamonds) {
        PlayerPrefs::SetInt("rc_ShowContinueWithoutDiamond", 0);
        RemoteCfg::instance->LoadFromPrefs();
        PlayerData::Instance->SetIntValue("PlayerDiamond", diamonds);
        DieInARun();
    }
    // The touch starts (or, after a revive, resumes) the run; it plays `seconds`, then a death
    // opens the revive offer.
    void PlayAndDie(double seconds) {
        driver->TapCanvas({0.0f, 0.0f});
        ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
        GSetting::IsGodMode = true;
        driver->Seconds(seconds);
        GSetting::IsGodMode = false;
        GameController::Instance->ShowEndGame();
        ASSERT_TRUE(driver->StepUntil([] { return ContinuePlay::instance.alive(); }, 3.0));
        driver->Seconds(0.5);
        ASSERT_EQ(ContinuePlay::instance->countTime, 3);
    }
    // The decline fades in a second after the offer opened.
    void WaitForDecline() { ASSERT_TRUE(driver->StepUntil([this] { return driver->IsActive(Part("BtnNoThanks")); }, 2.0)); }
    std::string Part(const std::string& path) const { return PopupPath("ContinuePlay") + "/Window/" + path; }
    bool ResultShowing() const { return EndGame::Instance && EndGame::Instance->IsShowing(); }
    int Revives() const { return GameController::Instance->continuePlayCount; }
};

TEST_F(RevivePopup, ADeathPastFiveSecondsOffersTheReviveAndItsCountdownEndsInTheResult) {
    DieInARun();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(ResultShowing());
    EXPECT_TRUE(driver->IsActive(Part("BtnAds")));
    EXPECT_FALSE(driver->IsActive(Part("BtnDiamond"))) << "by default the revive is offered for a video only";
    EXPECT_FALSE(driver->IsActive(Part("BtnNoThanks")));
    WaitForDecline();
    // Back does nothing while the offer stands.
    driver->Back();
    driver->Frames(2);
    EXPECT_FALSE(PauseGame::instance);
    ASSERT_TRUE(driver->StepUntil([this] { return ResultShowing(); }, 4.0));
    EXPECT_TRUE(GameController::Instance->isShowEndGame);
    EXPECT_EQ(Revives(), 0);
    driver->Frames(30);
    EXPECT_FALSE(ContinuePlay::instance);
}

// What the network answers to the revive's video, and what that leaves.
struct VideoCase {
    const char* name;
    bool ready;
    ScriptedRewardedAdService::Script script;
    int revives;          // how often the run was put back
    bool notice;          // a notice tells the player why not
};

class ReviveVideo : public RevivePopup, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ReviveVideo, RevivesOnlyOnAWatchedVideoAndOnce) {
    const VideoCase& c = GetParam();
    DieInARun();
    ASSERT_FALSE(HasFatalFailure());
    const int revivesCounted = AchievementData::GetInt(AchievementType::REVIVE);
    network->ready = c.ready;
    if (!c.script.empty()) network->Queue(c.script);
    ASSERT_TRUE(driver->Tap(Part("BtnAds")));
    driver->Seconds(3.5);
    EXPECT_EQ(Revives(), c.revives);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), revivesCounted + c.revives);
    EXPECT_EQ(NoticeMessage::instance.alive(), c.notice);
    if (c.revives > 0) {
        EXPECT_FALSE(ContinuePlay::instance);
        EXPECT_FALSE(ResultShowing());
        EXPECT_TRUE(driver->IsActive("Canvas/BtnPlay")) << "the revived run waits for the touch";
        return;
    }
    // No revive: the offer stands, its countdown held while the notice shows, then running again.
    ASSERT_TRUE(ContinuePlay::instance);
    EXPECT_FALSE(ResultShowing());
    if (c.notice) {
        EXPECT_TRUE(ContinuePlay::instance->isContinueClick);
        ASSERT_TRUE(driver->Tap(PopupPath("NoticeMessage") + "/Window/0.BtnClose"));
        driver->Frames(2);
    }
    EXPECT_FALSE(ContinuePlay::instance->isContinueClick);
    EXPECT_EQ(ContinuePlay::instance->countTime, 3);
    ASSERT_TRUE(driver->StepUntil([this] { return ResultShowing(); }, 5.0));
    EXPECT_EQ(Revives(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReviveVideo,
    ::testing::Values(VideoCase{"Watched", true, {{Outcome::Completed, 0.5f}}, 1, false},
                      VideoCase{"WatchedAndReportedTwice", true, {{Outcome::Completed, 0.5f}, {Outcome::Completed, 0.7f}}, 1, false},
                      VideoCase{"Skipped", true, {{Outcome::Skipped, 0.5f}}, 0, true},
                      VideoCase{"SkippedThenCompletedLate", true, {{Outcome::Skipped, 0.5f}, {Outcome::Completed, 0.8f}}, 0, true},
                      VideoCase{"Failed", true, {{Outcome::Failed, 3.0f}}, 0, false},
                      VideoCase{"NoneReady", false, {}, 0, true}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST_F(RevivePopup, TheDiamondRevivePaysItsPriceOnceOrOpensTheShopWhenShort) {
    PlayerData& data = *PlayerData::Instance;
    DieWithDiamonds(1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(driver->IsActive(Part("BtnDiamond")));
    EXPECT_EQ(driver->Find(Part("BtnDiamond/value"))->GetComponent<Text>()->text(), "x2");
    // One diamond of two: the currency shop opens and the offer waits hidden, its countdown held.
    ASSERT_TRUE(driver->Tap(Part("BtnDiamond")));
    driver->Seconds(1.0);
    ASSERT_TRUE(PremiumShop::Instance && PremiumShop::Instance->isShowing());
    EXPECT_FALSE(driver->IsActive(PopupPath("ContinuePlay") + "/Window"));
    driver->Seconds(4.0);
    EXPECT_FALSE(ResultShowing());
    PremiumShop::Instance->BtnCloseSub_Click();
    driver->Seconds(1.5);
    ASSERT_TRUE(ContinuePlay::instance);
    EXPECT_TRUE(driver->IsActive(PopupPath("ContinuePlay") + "/Window"));
    // Enough now: two are paid, once, and the run comes back.
    data.SetIntValue("PlayerDiamond", 5);
    ASSERT_TRUE(driver->Tap(Part("BtnDiamond")));
    driver->Tap(Part("BtnDiamond"));
    driver->Seconds(1.0);
    EXPECT_EQ(data.Diamond, 3);
    EXPECT_EQ(Revives(), 1);
    EXPECT_FALSE(ResultShowing());
}

// Each revive raises the next one's price along the configured list (2, 5, 11 by default), and
// from the third offer on (two revives made) only diamonds revive: the video button is gone.
TEST_F(RevivePopup, EachReviveRaisesThePriceAndTheVideoGoesFromTheThirdOffer) {
    PlayerData& data = *PlayerData::Instance;
    DieWithDiamonds(100);
    ASSERT_FALSE(HasFatalFailure());
    struct Offer {
        const char* price;
        bool video;
    };
    int paid = 0;
    for (const Offer& offer : {Offer{"x2", true}, Offer{"x5", true}, Offer{"x11", false}}) {
        SCOPED_TRACE(offer.price);
        ASSERT_TRUE(driver->IsActive(Part("BtnDiamond")));
        EXPECT_EQ(driver->Find(Part("BtnDiamond/value"))->GetComponent<Text>()->text(), offer.price);
        EXPECT_EQ(driver->IsActive(Part("BtnAds")), offer.video);
        if (!offer.video) break;
        ASSERT_TRUE(driver->Tap(Part("BtnDiamond")));
        driver->Seconds(1.0);
        paid += std::stoi(std::string(offer.price + 1));
        EXPECT_EQ(data.Diamond, 100 - paid);
        // The revived run goes on at the touch, and dies again.
        ASSERT_TRUE(driver->IsActive("Canvas/BtnPlay"));
        PlayAndDie(2.0);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(Revives(), 2);
}

TEST_F(RevivePopup, TheDeclineOpensTheResultAtOnce) {
    DieInARun();
    ASSERT_FALSE(HasFatalFailure());
    WaitForDecline();
    ASSERT_TRUE(driver->Tap(Part("BtnNoThanks")));
    driver->Frames(3);
    EXPECT_TRUE(ResultShowing());
    EXPECT_TRUE(GameController::Instance->isShowEndGame);
    EXPECT_EQ(Revives(), 0);
}

TEST_F(ScreenTest, PauseHoldsTheMusicWhereItStoppedAndResumePlaysOnFromThere) {
    EnterRun();
    driver->TapCanvas({0.0f, 0.0f});
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    // The unsteered ball would meet a ball of another colour before long.
    GSetting::IsGodMode = true;
    driver->Seconds(2.0);
    InfiniteRun& run = *InfiniteRun::Instance;
    SuperpoweredSDK& music = *SuperpoweredSDK::Instance;
    driver->Back();
    driver->Frames(1);
    const float at = ui->musicTimer;
    const float roadAt = run.positionTimer;
    EXPECT_NEAR(at, roadAt, 0.05f) << "the music is where the road is";
    // The music fades out (and, silent, is rewound); the place it stopped at is kept.
    driver->Seconds(3.0);
    EXPECT_EQ(music.GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(ui->musicTimer, at);
    EXPECT_FLOAT_EQ(run.positionTimer, roadAt);
    ASSERT_TRUE(driver->Tap(PopupPath("PauseGame") + "/Window/BtnResume"));
    // Seeked back to it: the music starts there a frame before the run moves on.
    driver->Frames(1);
    EXPECT_NEAR(music.GetPosition(), at, 1.0f / 60.0f + 1e-3f);
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    driver->Seconds(1.0);
    EXPECT_NEAR(music.GetPosition(), at + 1.0f, 0.05f);
    EXPECT_NEAR(music.GetPosition() - at, run.positionTimer - roadAt, 0.05f);
    GSetting::IsGodMode = false;
}

TEST_F(ScreenTest, ThePausePopupsCloseButtonResumesTheRun) {
    EnterRun();
    driver->TapCanvas({0.0f, 0.0f});
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    driver->Back();
    driver->Seconds(1.0);
    ASSERT_TRUE(driver->Tap(PopupPath("PauseGame") + "/Window/0.BtnClose"));
    ASSERT_TRUE(driver->StepUntil([] { return GameController::Instance->isPlaying; }, 2.0));
    EXPECT_FALSE(ui->isPausePopupShow);
    driver->Seconds(1.0);
    EXPECT_FALSE(PauseGame::instance);
}

} // namespace

namespace {

// The result screen's try-play replay video, by what the network answers.
struct ReplayCase {
    const char* name;
    ScriptedRewardedAdService::Script script;
    bool replayed;
};

class ResultVideo : public RevivePopup, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ResultVideo, TheTryPlayReplayComesOnlyAfterAWatchedVideoAndOnce) {
    const ReplayCase& c = GetParam();
    DieInARun();
    ASSERT_FALSE(HasFatalFailure());
    WaitForDecline();
    ASSERT_TRUE(driver->Tap(Part("BtnNoThanks")));
    ASSERT_TRUE(driver->StepUntil([this] { return ResultShowing(); }, 2.0));
    GSetting::IsTryPlay = false;
    // Each replay lays the run out again and counts a play.
    const int plays = AchievementData::GetInt(AchievementType::PLAY_COUNT);
    const int opened = EndGame::Instance->openCount;
    network->Queue(c.script);
    EndGame::Instance->BtnReplayAds_Click();
    driver->Seconds(1.5);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::PLAY_COUNT) - plays, c.replayed ? 1 : 0);
    EXPECT_EQ(GSetting::IsTryPlay, c.replayed);
    EXPECT_EQ(ResultShowing(), !c.replayed);
    EXPECT_EQ(EndGame::Instance->openCount, opened);
    GSetting::IsTryPlay = false;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ResultVideo,
    ::testing::Values(ReplayCase{"Watched", {{Outcome::Completed, 0.3f}}, true},
                      ReplayCase{"WatchedAndReportedTwice", {{Outcome::Completed, 0.3f}, {Outcome::Completed, 0.6f}}, true},
                      ReplayCase{"Skipped", {{Outcome::Skipped, 0.3f}}, false},
                      ReplayCase{"Failed", {{Outcome::Failed, 0.3f}}, false}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

} // namespace
