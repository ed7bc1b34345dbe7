#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "E2ESupport.h"
#include "SongroadGame.h"
#include "core/Challenge.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "platform/app/TestDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "economy/ChallengeUI.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "economy/AchievementNotice.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRaycaster.h"
#include "platform/engine/GameObject.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

constexpr const char* kNotice = "UISupport/PopupUI/AchievementNotice(Clone)";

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
    void Open(bool won, int gold) { e2etest::OpenResult(won, gold, 1234); }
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

// The song's old record against this run (score 1234; won: three stars, else none): the
// best-score line or the new-record mark, a first play (the unlock's record, best score -1)
// counted as a new song, and the saved record keeping the best of each field.
struct RecordCase {
    const char* name;
    float oldPercent;
    int oldStars;
    int oldBest;
    bool won;
    bool newRecord;
    int savedStars;
    int savedBest;
};

class ResultRecord : public ResultScreen, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ResultRecord, ShowsTheBestOrTheNewRecordAndSavesTheBestOfEach) {
    const RecordCase& c = GetParam();
    PlayerData& data = *PlayerData::Instance;
    const std::string path = song->Path;
    data.SetSongScore(path, c.oldPercent, c.oldStars, c.oldBest);
    const bool firstPlay = c.oldBest == -1;
    const int songsBefore = AchievementData::GetInt(AchievementType::PLAY_SONG_COUNT);
    Open(c.won, 0);
    EndGame& end = *EndGame::Instance;
    const float progress = InfiniteRun::Instance->GetProgress();
    EXPECT_EQ(end.isNewSong, firstPlay);
    EXPECT_EQ(end.isNewRecord, c.newRecord);
    EXPECT_EQ(end.objNewRecord->activeSelf(), c.newRecord);
    EXPECT_EQ(end.lbBestScore->gameObject().activeSelf(), !c.newRecord);
    if (!c.newRecord) {
        EXPECT_EQ(Label(end.lbBestScore), LocalizationManager::GetString("Best Score") + ":" + std::to_string(c.oldBest));
    }
    EXPECT_EQ(data.GetSongBestScore(path), c.savedBest);
    EXPECT_EQ(data.GetSongStar(path), c.savedStars);
    EXPECT_FLOAT_EQ(data.GetSongPercent(path), std::max(progress, c.oldPercent));
    ShowAll();
    EXPECT_EQ(AchievementData::GetInt(AchievementType::PLAY_SONG_COUNT) - songsBefore, firstPlay ? 1 : 0)
        << "only a song without a record counts as a new song played";
}

INSTANTIATE_TEST_SUITE_P(
    OldRecords, ResultRecord,
    ::testing::Values(RecordCase{"FirstPlay", 0.0f, 0, -1, true, true, 3, 1234},
                      RecordCase{"LowerBest", 0.95f, 2, 1000, true, true, 3, 1234},
                      RecordCase{"HigherBest", 0.95f, 1, 2000, true, false, 3, 2000},
                      RecordCase{"SameBest", 0.2f, 3, 1234, false, false, 3, 1234},
                      RecordCase{"NoStarAfterThree", 0.99f, 3, 5000, false, false, 3, 5000},
                      RecordCase{"FirstPlayWithoutAStar", 0.0f, 0, -1, false, true, 0, 1234}),
    [](const auto& info) { return std::string(info.param.name); });

// An achievement unlocked by the run is announced without covering the result's buttons: its
// notice waits below the edge while they are there, the home button takes the tap, and at home
// the notice comes up.
TEST_F(ResultScreen, AnAchievementNoticeWaitsUntilTheResultsButtonsAreGone) {
    Open(true, 0);
    ShowAll();
    // The run's counters unlocked something (a first song played, its score): a notice is made.
    ASSERT_TRUE(driver->StepUntil([this] { return driver->Find(kNotice) != nullptr; }, 5.0)) << "no notice to see";
    driver->Seconds(1.0);
    GameObject* window = driver->Find(std::string(kNotice) + "/Window");
    ASSERT_TRUE(window) << "the notice went unseen";
    EXPECT_EQ(RectTransform::Of(*window).anchoredPosition().y, AchievementNotice::HiddenOffset) << "it came up over the buttons";
    GameObject* home = &EndGame::Instance->btnHome->gameObject();
    EXPECT_TRUE(UIRaycaster::Locate(driver->engine(), *home)) << "the notice covers the home button";
    ASSERT_TRUE(driver->Tap("Canvas/EndGame/Window/Buttons/BtnHome"));
    ASSERT_TRUE(driver->StepUntil([this] { return driver->activeScene() == "1.Home"; }, 10.0));
    ASSERT_TRUE(driver->StepUntil([this] {
        GameObject* w = driver->Find(std::string(kNotice) + "/Window");
        return w && RectTransform::Of(*w).anchoredPosition().y == AchievementNotice::ShownOffset;
    }, 10.0)) << "the notice never came up at home";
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
