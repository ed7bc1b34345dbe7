#include <filesystem>

#include <gtest/gtest.h>

#include "FirstSongSupport.h"

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/ObjectPool.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Screen.h"
#include "data/RemoteCfg.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/engine/Collider.h"
#include "run/BallController.h"
#include "run/ColorBallTrap.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"

namespace {

using runtest::SelectFirstSong;

TestDriver::Options GameOptions(std::function<void(App&)> more) {
    TestDriver::Options options;
    options.setup = [more](App& app) {
        SetUpGame(app);
        if (more) more(app);
    };
    return options;
}

// The first song's game scene, loaded until its play button shows, in god mode so that no ball
// ends the run; `more` runs after the game's set-up.
class ReadyScene {
public:
    explicit ReadyScene(std::function<void(App&)> more = {}, bool firstPlay = false) : driver(GameOptions(std::move(more))) {
        MakeKeptServices(driver.app());
        SelectFirstSong(driver.dataDir());
        GSetting::IsGodMode = true;
        if (firstPlay) GSetting::IsFirstPlay = true;
        driver.LoadScene("2.Game");
        ready = driver.StepUntil([&] { return driver.IsActive("Canvas/BtnPlay"); }, 10.0);
        run = InfiniteRun::Instance.get();
        game = GameController::Instance.get();
    }
    ~ReadyScene() {
        GSetting::IsGodMode = god_;
        GSetting::IsFirstPlay = firstPlay_;
        GSetting::ListSong.clear();
    }
    ReadyScene(const ReadyScene&) = delete;
    ReadyScene& operator=(const ReadyScene&) = delete;
    void Press() { driver.PointerDown({Screen::width() * 0.5f, Screen::height() * 0.3f}); }
    void Lift() { driver.PointerUp({Screen::width() * 0.5f, Screen::height() * 0.3f}); }

    const bool god_ = GSetting::IsGodMode;
    const bool firstPlay_ = GSetting::IsFirstPlay;
    TestDriver driver;
    bool ready = false;
    InfiniteRun* run = nullptr;
    GameController* game = nullptr;
};


// The game scene's own templates, pools and collector over the first seconds of the first song:
// the road never holds more than what lies within the render distance, and what the runner passed
// goes back to the pools. God mode, so that no ball ends the run.
TEST(RunnerInScene, SpawnsAheadAndRecyclesBehindWithTheScenesTemplates) {
    ReadyScene scene;
    ASSERT_TRUE(scene.ready);
    TestDriver& driver = scene.driver;
    InfiniteRun* run = scene.run;
    GameController* game = scene.game;
    ASSERT_TRUE(run && game);
    ASSERT_TRUE(run->colorTrapPrefab);
    EXPECT_FALSE(run->allColorTraps.empty());  // the first 300 road units are on the road already

    scene.Press();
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
}

// Writes down what the ball meets, while the runner is in the air between two roads, far from
// where the ball is at the end of the step: what a sweep across the road met, not what the flight
// touches (it may fly into the first balls of the road it lands on).
class JumpContacts : public Component {
public:
    std::vector<std::string> met;
    void OnTriggerEnter(Collider& other) override {
        const InfiniteRun* run = InfiniteRun::Instance.get();
        const float away = glm::length(other.WorldBox().center - transform().position());
        if (run && run->isJumping && away > 25.0f) met.push_back(other.gameObject().name() + ", " + std::to_string(away) + " away");
    }
};

// Where the clock places the runner in a jump leaps, and the ball must not sweep across the way:
// a box in the middle of each leap shows whether it does. The clock is moved on to a second before
// the road's end, and the run plays through the jump.
// - The fixed step that passes the road's end places the runner where the gap maps (far back, at
//   the first road's end, for the jump from the second road to the third) before the jump takes it.
// - While the runner flies, the fixed step keeps placing it by the clock; when the clock reaches the
//   next road's start, that place leaps from the gap to the next road (in the test song the first
//   jump lasts until the clock is past the second road's start).
struct LeapCase {
    const char* name;
    int road;          // the road whose end the jump leaves
    bool atNextStart;  // the leap at the next road's start, else at this road's end
    float halfWidth;   // the leap's ends: this far along the road either side of it
    float minLeap;
    float box;
};

class JumpLeap : public ::testing::TestWithParam<LeapCase> {};

TEST_P(JumpLeap, TheBallMeetsNothingAcrossWhereTheClockPlacesItInAJump) {
    const LeapCase& c = GetParam();
    ReadyScene scene;
    ASSERT_TRUE(scene.ready);
    TestDriver& driver = scene.driver;
    InfiniteRun* run = scene.run;
    BallController* ball = BallController::Instance.get();
    ASSERT_TRUE(run && ball && run->ListSplineSettings.size() == 3);
    const float at = c.atNextStart ? run->ListSplineSettings[c.road + 1].StartDistance : run->ListSplineSettings[c.road].EndDistance;
    const glm::vec3 before = run->GetCSplinePoint(false, at - c.halfWidth, 0).position;
    const glm::vec3 after = run->GetCSplinePoint(false, at + c.halfWidth, 0).position;
    ASSERT_GT(glm::length(after - before), c.minLeap) << "the clock's place does not leap: nothing to show";
    GameObject& box = GameObject::Create("InTheWay");
    box.SetTag("Gold");
    box.transform().SetPosition((before + after) * 0.5f);
    box.AddComponent<Collider>().size = glm::vec3(c.box);

    JumpContacts& log = ball->gameObject().AddComponent<JumpContacts>();
    scene.Press();
    ASSERT_TRUE(driver.StepUntil([&] { return run->currPosition > 60.0f; }, 5.0));
    run->positionTimer = (run->ListSplineSettings[c.road].EndDistance - InfiniteRun::kStartPosition) / 75.0f - 1.0f;
    ASSERT_TRUE(driver.StepUntil([&] { return run->isJumping; }, 20.0));
    bool crossed = false;
    ASSERT_TRUE(driver.StepUntil([&] {
        crossed = crossed || (run->isJumping && run->currPosition > at);
        return !run->isJumping;
    }, 20.0));
    ASSERT_TRUE(crossed) << "the jump ended before the clock reached the leap";
    EXPECT_TRUE(log.met.empty()) << log.met.size() << " contacts in the air, the first: " << log.met.front();
}

INSTANTIATE_TEST_SUITE_P(Leaps, JumpLeap,
                         ::testing::Values(LeapCase{"BackToTheGapAtTheRoadsEnd", 1, false, 1.0f, 100.0f, 40.0f},
                                           LeapCase{"OnToTheNextRoadInTheAir", 0, true, 0.5f, 50.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The touch tip of a first play: lifting the finger mid-run pauses it, and the tip's text fades
// in over 0.75 s on its own fader while the tip's background darkens to 0.8 black by itself.
TEST(RunnerInScene, TheTouchTipFadesItsTextInWhileItsBackgroundDarkens) {
    struct TouchTipBuild {
        const bool saved = GSetting::IsActiveTouchTip;
        TouchTipBuild() { GSetting::IsActiveTouchTip = true; }
        ~TouchTipBuild() { GSetting::IsActiveTouchTip = saved; }
    } build;
    ReadyScene scene([](App&) {
        // The configuration's switch as a downloaded table would set it.
        PlayerPrefs::SetInt("rc_ActiveTouchTip", 1);
        if (RemoteCfg* cfg = RemoteCfg::instance.get()) cfg->LoadFromPrefs();
    }, true);
    ASSERT_TRUE(scene.ready);
    TestDriver& driver = scene.driver;
    GameController* game = GameController::Instance.get();
    ASSERT_TRUE(game && game->objPause);
    ASSERT_FALSE(game->aniPause.empty());
    game->BtnGo_Click();
    driver.Frames(40);
    scene.Press();
    driver.Frames(30);
    ASSERT_TRUE(game->isPlaying);
    scene.Lift();
    driver.Frames(2);
    EXPECT_FALSE(game->isPlaying);
    EXPECT_TRUE(game->isShowTouchTip);
    Text* label = game->objPause->transform().Find("Label")->gameObject().GetComponent<Text>();
    Image* background = game->objPause->GetComponent<Image>();
    ASSERT_TRUE(label && background);
    driver.Frames(20);  // about a third of the way
    EXPECT_GT(label->alpha(), 0.2f);
    EXPECT_LT(label->alpha(), 0.8f);
    driver.Frames(40);
    EXPECT_FLOAT_EQ(label->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(background->color().a, 0.8f);
    EXPECT_EQ(glm::vec3(background->color()), glm::vec3(0.0f));
}

} // namespace
