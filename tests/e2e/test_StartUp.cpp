#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../core/SharedState.h"
#include "../platform/TempDir.h"
#include "SongroadGame.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "run/GameController.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSplash = 4.5;
// The loading animation: a 2 s pause, then 1.8 s of blinking.
constexpr double kAnimation = 3.8;

// When each scene came up and each start-up log line was written, in game seconds from launch.
struct Timeline {
    std::map<std::string, double> scenes;
    std::map<std::string, double> lines;
    std::vector<std::string> order;

    static void Take(Debug::Level, std::string_view message, void* self) {
        auto& t = *static_cast<Timeline*>(self);
        Engine* engine = Engine::Current();
        for (const char* line : {"RemoteCfg.loaded", "Skip Load Remote Config!", "Load Login Day"}) {
            if (message == line && !t.lines.contains(line)) {
                t.lines[line] = engine ? engine->time().realtimeSinceStartup : -1.0;
                t.order.emplace_back(line);
            }
        }
    }
};

// One launch of the shipped game on the folder, from its splash, until the scene start-up hands to.
struct Launch {
    Launch(const std::string& folder, bool activeDiamond) {
        Debug::SetListener(&Timeline::Take, &timeline);
        TestDriver::Options options;
        options.dataDir = folder;
        options.keepDataDir = true;
        options.startScene = "Splash";
        options.setup = [this, activeDiamond](App& app) {
            SetUpGame(app);
            // The device's configuration override, read when the table is made.
            if (activeDiamond) PlayerPrefs::SetInt("rc_ActiveDiamond", 1);
            app.engine().scenes().AddLoadedListener([this, &app](const std::string& scene) {
                if (!timeline.scenes.contains(scene)) timeline.scenes[scene] = app.engine().time().realtimeSinceStartup;
                timeline.order.push_back(scene);
            });
        };
        driver = std::make_unique<TestDriver>(options);
    }
    ~Launch() {
        driver.reset();
        Debug::SetListener(nullptr, nullptr);
        sharedstate::ResetSharedState();
    }
    double At(const std::string& scene) const {
        const auto it = timeline.scenes.find(scene);
        return it == timeline.scenes.end() ? -1.0 : it->second;
    }
    double Logged(const std::string& line) const {
        const auto it = timeline.lines.find(line);
        return it == timeline.lines.end() ? -1.0 : it->second;
    }

    Timeline timeline;
    std::unique_ptr<TestDriver> driver;
};

class StartUp : public ::testing::TestWithParam<bool> {
protected:
    // Start-up's steps after the splash, the same on every launch: the configuration reports in
    // the first frames of "0.Init" (no 10 s wait), the tables are loaded in the same frames, and
    // the loading animation runs from there.
    static void ExpectStartUpSteps(const Launch& launch) {
        EXPECT_NEAR(launch.At("0.Init"), kSplash, 2 * kFrame) << "the splash's wait";
        EXPECT_LT(launch.Logged("Skip Load Remote Config!"), 0.0) << "the configuration is there at once";
        EXPECT_NEAR(launch.Logged("RemoteCfg.loaded"), kSplash, 3 * kFrame);
        EXPECT_NEAR(launch.Logged("Load Login Day"), kSplash, 3 * kFrame);
        EXPECT_LE(launch.Logged("RemoteCfg.loaded"), launch.Logged("Load Login Day"));
    }

    enginetest::TempDir folder;
};

TEST_P(StartUp, FromTheSplashTheFirstStartPlaysTheFirstSongAndTheNextGoesHomeWithTheHeaderTheConfigurationAsks) {
    const bool activeDiamond = GetParam();
    {
        Launch first(folder.str(), activeDiamond);
        ASSERT_TRUE(first.driver->StepUntil([] { return GameController::Instance.alive(); }, 30.0));
        ExpectStartUpSteps(first);
        // The animation ends, the loading screen fades in for 0.5 s, the song's files are checked.
        EXPECT_GE(first.At("2.Game"), first.At("0.Init") + kAnimation + 0.5 - kFrame);
        EXPECT_FALSE(first.timeline.scenes.contains("1.Home")) << "a first start goes straight into the song";
        EXPECT_TRUE(PlayerPrefs::HasKey("IsFirstGame")) << "the configuration's game-loaded step ran";
        const std::vector<std::string> order = {"Splash", "0.Init", "RemoteCfg.loaded", "Load Login Day", "2.Game"};
        EXPECT_EQ(first.timeline.order, order);
    }
    Launch second(folder.str(), activeDiamond);
    ASSERT_TRUE(second.driver->StepUntil([] { return HomeController::Instance.alive(); }, 30.0));
    second.driver->Frames(3);
    ExpectStartUpSteps(second);
    EXPECT_NEAR(second.At("1.Home"), second.At("0.Init") + kAnimation, 3 * kFrame) << "straight home after the animation";
    EXPECT_LT(second.At("1.Home"), 8.5) << "home 8.3 s after launch, with no 10 s wait";

    UISupport* ui = UISupport::Instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->header && ui->header->activeInHierarchy()) << "home shows the header";
    ASSERT_TRUE(ui->goldBar && ui->diamondBar);
    EXPECT_EQ(ui->diamondBar->activeSelf(), activeDiamond);
    const glm::vec2 gold = RectTransform::Of(*ui->goldBar).anchoredPosition();
    EXPECT_FLOAT_EQ(gold.x, activeDiamond ? 0.0f : -195.0f) << "the gold bar takes the diamond bar's place when it is off";
}

INSTANTIATE_TEST_SUITE_P(Diamonds, StartUp, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

} // namespace
