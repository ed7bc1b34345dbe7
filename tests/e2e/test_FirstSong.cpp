#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "AutoPlayer.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Engine.h"
#include "screens/HomeController.h"
#include "platform/store/PlayerPrefs.h"
#include "run/BallController.h"
#include "run/ColorBallTrap.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/PauseGame.h"
#include "run/StaticBall.h"

namespace {

// The first song's chart cuts the road at its two break notes, 35.238 s and 98.095 s
// (tools/chartgen/charts.txt); each road starts half a second after a break and ends half a
// second before the next.
constexpr float kBreak1 = 35.238f;
constexpr float kBreak2 = 98.095f;
// Game time a whole run may take: the song, the wait for the first touch and the end fade.
constexpr double kRunLimit = 200.0;

// The first song played from a fresh data folder as a first start opens it: start-up goes
// straight into "2.Game" with the first song, and a driver on the pointer.
class FirstSong : public ::testing::Test {
protected:
    void SetUp() override {
        TestDriver::Options options;
        options.setup = [this](App& app) {
            SetUpGame(app);
            // As a configuration override kept in the player's store before the game starts.
            if (pictureBalls) PlayerPrefs::SetInt("rc_ActiveBall3DFake", 1);
        };
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(StepToFirstSong(driver->app()));
        ASSERT_EQ(driver->activeScene(), "2.Game");
        ASSERT_TRUE(GameController::Instance);
        ASSERT_TRUE(InfiniteRun::Instance);
    }
    void TearDown() override {
        driver.reset();
        GSetting::ListSong.clear();
    }

    // Puts a driver on the pointer; skipped while the scene cannot spawn what there is to steer for.
    AutoPlayer& Player(bool steer, std::optional<float> dieAfter = std::nullopt) {
        AutoPlayer& player = AutoPlayer::Spawn();
        player.steer = steer;
        player.dieAfter = dieAfter;
        return player;
    }
    bool HasRoadObjects() const {
        const InfiniteRun* run = InfiniteRun::Instance.get();
        return run && run->colorTrapPrefab && run->staticBallTrapPrefab && run->colorGatePrefab;
    }
    // Steps until the result screen opens; false when the run never got there.
    bool PlayToResult() { return driver->StepUntil([] { return AutoPlayer::RunOver(); }, kRunLimit); }

    const EndGame::Result& Result() const { return *EndGame::Instance->lastResult; }

    // The stars a death at play time t gives: none on the first road, one on the second, two on the third.
    static int StarsAt(float t) {
        const auto& roads = InfiniteRun::Instance->ListSplineSettings;
        if (roads[1].StartTime < t && t <= roads[1].EndTime) return 1;
        if (roads[2].StartTime < t && t < roads[2].EndTime) return 2;
        return 0;
    }

    std::unique_ptr<TestDriver> driver;
    // Road balls drawn as flat pictures instead of models ("rc_ActiveBall3DFake").
    bool pictureBalls = false;
};

// With the road balls as models and as pictures: the driver reads the colour a player sees.
class FirstSongWin : public FirstSong, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        pictureBalls = GetParam();
        FirstSong::SetUp();
    }
};

TEST_P(FirstSongWin, AutoplayFinishesTheSongWinningWithThreeStars) {
    Player(true);
    if (!HasRoadObjects()) GTEST_SKIP() << "the game scene binds no road-object templates yet, so no ball is spawned";
    ASSERT_TRUE(PlayToResult());
    const GameController& game = *GameController::Instance;
    EXPECT_TRUE(game.isWin);
    EXPECT_EQ(game.GetStar(), 3);
    EXPECT_EQ(game.comboMax, GameController::kMaxCombo);
    EXPECT_GT(game.totalScore, 0);
    ASSERT_TRUE(EndGame::Instance && EndGame::Instance->lastResult);
    EXPECT_TRUE(Result().won);
    EXPECT_EQ(Result().stars, 3);
    EXPECT_EQ(Result().score, game.totalScore);
    EXPECT_GE(Result().playTime, GSetting::SongLength - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(BallLooks, FirstSongWin, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pictures" : "Models"; });

bool PauseShowing() {
    const PauseGame* popup = PauseGame::instance.get();
    return popup && popup->gameObject().activeInHierarchy() && !popup->isClosing();
}

// A player pauses with the back key mid-run: the driver leaves the pause popup to the player,
// lets the finger go, and after the player's resume steers on to the end of the song.
TEST_F(FirstSong, AutoplayLeavesThePausePopupToThePlayerAndWinsAfterTheResume) {
    Player(true);
    if (!HasRoadObjects()) GTEST_SKIP() << "the game scene binds no road-object templates yet, so no ball is spawned";
    ASSERT_TRUE(driver->StepUntil([] { return InfiniteRun::Instance->positionTimer > 20.0f; }, kRunLimit));
    driver->Back();
    ASSERT_TRUE(driver->StepUntil([] { return PauseShowing(); }, 2.0));
    driver->Seconds(3.0);
    ASSERT_TRUE(PauseShowing()) << "the driver closed the player's pause popup";
    EXPECT_FALSE(GameController::Instance->isPlaying);
    ASSERT_TRUE(driver->Tap("UISupport/PopupUI/PauseGame(Clone)/Window/BtnResume"));
    ASSERT_TRUE(PlayToResult());
    EXPECT_TRUE(Result().won) << "died at " << Result().playTime << " s";
    EXPECT_EQ(Result().stars, 3);
}

// At home after a run a player opens the quit prompt with the back key: the driver neither
// closes it nor starts a song behind it.
TEST_F(FirstSong, AutoplayLeavesTheQuitPromptAtHomeToThePlayer) {
    AutoPlayer& player = Player(true, 1.0f);
    player.tour = true;
    if (!HasRoadObjects()) GTEST_SKIP() << "the game scene binds no road-object templates yet, so no ball is spawned";
    ASSERT_TRUE(driver->StepUntil([&] { return driver->activeScene() == "1.Home" && HomeController::Instance; }, kRunLimit));
    driver->Back();
    ASSERT_TRUE(driver->StepUntil([] { return PauseShowing(); }, 2.0));
    driver->Seconds(5.0);
    EXPECT_TRUE(PauseShowing()) << "the driver closed the quit prompt";
    EXPECT_EQ(driver->activeScene(), "1.Home");
    EXPECT_TRUE(player.played.empty()) << "a song was started behind the prompt: " << player.played.front();
}

// The road distance of the first standing ball in the middle lane, within reach of the runner
// now, that is not of the ball's colour; none when there is none.
std::optional<float> WrongBallInTheMiddleLane() {
    const InfiniteRun& run = *InfiniteRun::Instance;
    const BallController& ball = *BallController::Instance;
    std::optional<float> first;
    const auto look = [&](const GameObject* b, const CSplinePoint& p) {
        if (!b || !b->activeInHierarchy() || p.distance < run.currPosition || p.distance > run.currPosition + 3.0f) return;
        const float lateral = (glm::inverse(p.rotation) * (b->transform().position() - p.position)).x;
        if (std::abs(lateral) < 1.4f && !ball.IsSameColor(*b) && (!first || p.distance < *first)) first = p.distance;
    };
    for (const auto& h : run.allColorTraps) {
        if (const ColorBallTrap* t = h.get()) {
            for (const auto* b : {&t->ballOne, &t->ballTwo, &t->ballThree, &t->ballFour}) look(b->get(), t->point);
        }
    }
    for (const auto& h : run.allStaticBallTraps) {
        if (const StaticBall* s = h.get()) look(s->ball.get(), s->point);
    }
    return first;
}

TEST_F(FirstSong, ADriverThatNeverSteersDiesOnTheFirstWrongBallWithTheStarsOfItsPlayTime) {
    Player(false);
    if (!HasRoadObjects()) GTEST_SKIP() << "the game scene binds no road-object templates yet, so no ball is spawned";
    std::optional<float> firstWrong;
    ASSERT_TRUE(driver->StepUntil(
        [&] {
            if (!firstWrong && GameController::Instance->isPlaying) firstWrong = WrongBallInTheMiddleLane();
            return AutoPlayer::RunOver();
        },
        kRunLimit));
    // The run ended at that ball: the runner stopped on reaching it.
    ASSERT_TRUE(firstWrong);
    EXPECT_NEAR(InfiniteRun::Instance->currPosition, *firstWrong, 3.0f);
    const GameController& game = *GameController::Instance;
    EXPECT_FALSE(game.isWin);
    // The ball stayed in the middle lane from the first touch to its death.
    EXPECT_FLOAT_EQ(BallController::Instance->transform().localPosition().x, 0.0f);
    const float t = InfiniteRun::Instance->positionTimer;
    EXPECT_GT(t, 0.0f);
    EXPECT_LT(t, GSetting::SongLength);
    EXPECT_EQ(game.GetStar(), StarsAt(t));
    EXPECT_EQ(Result().stars, StarsAt(t));
    EXPECT_FALSE(Result().won);
}

// A run that ends at the first wrong ball after a given time, on each road of the known cut.
struct DeathCase {
    const char* name;
    float dieAfter;
    float earliest;  // the road the death falls on
    float latest;
    int stars;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name << " (after " << c.dieAfter << " s)"; }

class FirstSongDeath : public FirstSong, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(FirstSongDeath, GivesTheStarsOfTheRoadItEndsOn) {
    const DeathCase& c = GetParam();
    Player(true, c.dieAfter);
    // The cut is the chart's, whatever the road objects.
    ASSERT_TRUE(driver->StepUntil([] { return InfiniteRun::Instance->IsRoadBuilt(); }, 10.0));
    const auto& roads = InfiniteRun::Instance->ListSplineSettings;
    ASSERT_EQ(roads.size(), 3u);
    EXPECT_NEAR(roads[0].EndTime, kBreak1 - 0.5f, 1e-3f);
    EXPECT_NEAR(roads[1].StartTime, kBreak1 + 0.5f, 1e-3f);
    EXPECT_NEAR(roads[1].EndTime, kBreak2 - 0.5f, 1e-3f);
    EXPECT_NEAR(roads[2].StartTime, kBreak2 + 0.5f, 1e-3f);
    if (!HasRoadObjects()) GTEST_SKIP() << "the game scene binds no road-object templates yet, so no ball is spawned";
    ASSERT_TRUE(PlayToResult());
    const float t = Result().playTime;
    EXPECT_FALSE(Result().won);
    EXPECT_GE(t, c.dieAfter);
    EXPECT_GE(t, c.earliest);
    EXPECT_LE(t, c.latest);
    EXPECT_EQ(Result().stars, c.stars);
}

INSTANTIATE_TEST_SUITE_P(RoadCut, FirstSongDeath,
                         ::testing::Values(DeathCase{"FirstRoad", 10.0f, 0.0f, kBreak1 - 0.5f, 0},
                                           DeathCase{"SecondRoad", 50.0f, kBreak1 + 0.5f, kBreak2 - 0.5f, 1},
                                           DeathCase{"ThirdRoad", 110.0f, kBreak2 + 0.5f, 140.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
