#include <filesystem>

#include <gtest/gtest.h>

#include "FirstSongSupport.h"

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/ObjectPool.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Screen.h"
#include "run/ColorBallTrap.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

using runtest::SelectFirstSong;


// The game scene's own templates, pools and collector over the first seconds of the first song:
// the road never holds more than what lies within the render distance, and what the runner passed
// goes back to the pools. God mode, so that no ball ends the run.
TEST(RunnerInScene, SpawnsAheadAndRecyclesBehindWithTheScenesTemplates) {
    TestDriver::Options options;
    options.setup = [](App& app) { SetUpGame(app); };
    TestDriver driver(options);
    SelectFirstSong(driver.dataDir());
    const bool god = GSetting::IsGodMode;
    GSetting::IsGodMode = true;
    driver.LoadScene("2.Game");
    ASSERT_TRUE(driver.StepUntil([&] { return driver.IsActive("Canvas/BtnPlay"); }, 10.0));
    InfiniteRun* run = InfiniteRun::Instance.get();
    GameController* game = GameController::Instance.get();
    ASSERT_TRUE(run && game);
    ASSERT_TRUE(run->colorTrapPrefab);
    EXPECT_FALSE(run->allColorTraps.empty());  // the first 300 road units are on the road already

    driver.PointerDown({Screen::width() * 0.5f, Screen::height() * 0.3f});
    driver.Frames(2);
    ASSERT_TRUE(game->isPlaying);
    int mostOnRoad = 0;
    const auto check = [&] {
        int onRoad = 0;
        for (const auto& row : run->allColorTraps) {
            if (!row) continue;
            ++onRoad;
            // Nothing stands more than the render distance ahead, nor long after it was passed.
            EXPECT_LT(row->point.distance, run->currPosition + 300.0f + 1e-3f);
            if (!run->isJumping) {
                EXPECT_GT(row->point.distance, run->currPosition - 40.0f) << row->gameObject().name();
            }
        }
        mostOnRoad = std::max(mostOnRoad, onRoad);
        return false;
    };
    driver.StepUntil(check, 8.0);
    GSetting::IsGodMode = god;
    EXPECT_TRUE(game->isPlaying);
    EXPECT_GT(run->currPosition, 50.0f + 7.0f * 75.0f);
    EXPECT_GT(mostOnRoad, 0);
    // Pools stay small: fewer row objects were made than rows passed.
    int passed = 0;
    for (const CSplinePoint& p : run->listObstasclePos) {
        passed += p.obstascleType == ObstascleType::THREE_BALL && p.distance < run->currPosition;
    }
    const int made = ObjectPool::CountPooled(run->colorTrapPrefab.get()) + ObjectPool::CountSpawned(run->colorTrapPrefab.get());
    EXPECT_LT(made, passed + mostOnRoad);
    EXPECT_GT(ObjectPool::CountPooled(run->colorTrapPrefab.get()), 0);  // some came back
    GSetting::ListSong.clear();
}

} // namespace
