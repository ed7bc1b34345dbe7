#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SongroadGame.h"
#include "core/Challenge.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "platform/app/TestDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "economy/ChallengeUI.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

// The result window of the first song's game scene, opened on run results set by hand.
class ResultScreen : public ::testing::Test {
protected:
    void SetUp() override {
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(StepToFirstSong(driver->app()));
        ASSERT_TRUE(driver->StepUntil([] { return EndGame::Instance && InfiniteRun::Instance; }, 20.0));
        song = &GSetting::ListSong[GSetting::SelectedId];
        song->StarBonus1 = 10;
        song->StarBonus2 = 20;
        song->StarBonus3 = 30;
    }
    void TearDown() override {
        driver.reset();
        TearDownGame();
        GSetting::IsTryPlay = false;
    }
    // Opens the window on a run that won (three stars) or died on the first road (none).
    void Open(bool won, int gold) {
        GameController& game = *GameController::Instance;
        game.isWin = won;
        game.totalGold = gold;
        game.totalScore = 1234;
        InfiniteRun::Instance->positionTimer = 1.0f;
        EndGame::Instance->Init();
    }
    void ShowAll() {
        ASSERT_TRUE(driver->StepUntil([] { return EndGame::Instance->AnimationDone(); }, 10.0));
        driver->Seconds(1.0);
    }
    std::string Label(const Handle<Text>& text) const { return text ? text->text() : std::string("?"); }
    int Gold() const { return PlayerData::Instance->Gold; }

    std::unique_ptr<TestDriver> driver;
    Song* song = nullptr;
};

TEST_F(ResultScreen, TheRunsGoldAndStarBonusArePaidOnceWhenItOpensAndShownAsTheStarsComeIn) {
    const int before = Gold();
    Open(true, 5);
    EXPECT_EQ(EndGame::Instance->starCount, 3);
    // Paid at once: leaving now loses nothing.
    EXPECT_EQ(Gold(), before + 35);
    ShowAll();
    EXPECT_EQ(Label(EndGame::Instance->lbGold), "35");
    EXPECT_EQ(Label(EndGame::Instance->lbTotalScore), "1234");
    EXPECT_EQ(Gold(), before + 35);
    // The same run opening again (a revive, then the end) pays only what is new.
    Open(true, 8);
    EXPECT_EQ(Gold(), before + 38);
    // A replay starts a new run, which is paid again.
    EndGame::Instance->Close();
    Open(true, 5);
    EXPECT_EQ(Gold(), before + 73);
}

TEST_F(ResultScreen, ARunWithoutAStarPaysNothingButShowsItsGold) {
    const int before = Gold();
    Open(false, 7);
    EXPECT_EQ(EndGame::Instance->starCount, 0);
    ShowAll();
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(Label(EndGame::Instance->lbGold), "7");
    EXPECT_EQ(EndGame::Instance->lastResult->goldCredited, 0);
}

TEST_F(ResultScreen, TheOfferIsTheFirstPayableLockedSongShownBeforeItsDash) {
    for (Song& s : GSetting::ListSong) {
        if (s.PriceType == Currency::ADS) {
            s.Name = "Two Parts - Remix";
            break;
        }
    }
    Open(true, 0);
    ASSERT_TRUE(EndGame::Instance->newSong);
    EXPECT_EQ(EndGame::Instance->newSong->PriceType == Currency::ADS || EndGame::isCanPay(*EndGame::Instance->newSong), true);
    EXPECT_EQ(Label(EndGame::Instance->lbNewSongName), EndGame::Instance->newSong->Name.substr(0, EndGame::Instance->newSong->Name.find('-')));
    // Stars unlock nothing while ActiveSongUnlock is off (the default).
    EXPECT_FALSE(EndGame::Instance->IsUnlockSong());
}

TEST_F(ResultScreen, ATryPlayWithThreeStarsUnlocksTheSongAndEndsTheTry) {
    const std::string path = song->Path;
    auto& unlocked = PlayerData::Instance->UnlockedLevel;
    unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), path), unlocked.end());
    GSetting::IsTryPlay = true;
    GSetting::TryPlayCount = 0;
    Open(true, 0);
    EXPECT_FALSE(GSetting::IsTryPlay);
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), path), unlocked.end());
    EXPECT_TRUE(EndGame::Instance->btnReplay->gameObject().activeSelf());
    EXPECT_FALSE(EndGame::Instance->btnReplayAds->gameObject().activeSelf());
}

// A run of the day's challenge song records its caps, and the result screen opens the challenge
// window for the caps it reached: in the game scene it offers the claim but neither a start nor a
// close button, and the claim pays at once.
TEST_F(ResultScreen, AChallengeRunOpensTheChallengeWindowOnTheResult) {
    song->MinChallenge = 900;
    song->ChallengeStep = 0;
    PlayerData& data = *PlayerData::Instance;
    data.CurrChallenge = song->Path;
    data.ListChallenged = {Challenge{song->Path, 0, 0, false, 0, 0}};
    GSetting::CurrentChallenge = data.GetCurrChallenge();
    const int gold = Gold();
    Open(true, 0);
    ShowAll();
    EXPECT_EQ(GSetting::CurrentChallenge->Cap, 3) << "1234 passes all three caps";
    ChallengeUI* window = ChallengeUI::Instance.get();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isShowing());
    EXPECT_FALSE(window->btnCloseSub->gameObject().activeSelf());
    EXPECT_FALSE(window->btnStartNow->gameObject().activeSelf());
    ASSERT_TRUE(window->btnClaim->gameObject().activeSelf());
    const int afterRun = Gold();
    window->BtnClaim_Click();
    EXPECT_EQ(Gold() - afterRun, 80 + 100 + 150);
    EXPECT_GE(afterRun, gold);
    GSetting::CurrentChallenge = nullptr;
}

} // namespace
