#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../core/SharedState.h"
#include "../platform/TempDir.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Image.h"
#include "services/UISupport.h"

namespace screentest {

// A bare "1.Home": it arrives as the home screen does (the currency header shown, the loading
// screen told), with nothing else on it.
class HomeArrival : public Component {
public:
    void Start() override {
        UISupport* ui = UISupport::Instance.get();
        if (!ui) return;
        if (GameObject* header = ui->header.get()) header->SetActive(true);
        ui->LoadLevelDone();
    }
};

// The game of a returning player: a first start ran on the data folder (its save written and the
// first song's files downloaded for its run), then the game starts again and its start-up, as
// shipped, loads the player's data; each test begins on a blank scene, with a bare home scene.
class ScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        TestDriver::Options options;
        if (std::getenv("SONGROAD_TEST_LOG")) options.quiet = false;
        options.dataDir = folder_.str();
        options.keepDataDir = true;
        options.setup = [](App& app) {
            SetUpGame(app);
            app.engine().scenes().RegisterBuilder("1.Home", [] { GameObject::Create("Home").AddComponent<HomeArrival>(); });
            app.engine().scenes().RegisterBuilder("Blank", [] { GameObject::Create("Blank"); });
        };
        // The first start: from start-up into the first song's run.
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(StepToFirstSong(driver->app()));
        driver.reset();
        sharedstate::ResetSharedState();
        // The second start, up to where start-up has loaded everything.
        options.setup = [setup = options.setup](App& app) {
            setup(app);
            MakeKeptServices(app);
        };
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(UISupport::Instance) << "start-up makes the screen service";
        ui = UISupport::Instance.get();
        ASSERT_FALSE(GSetting::IsFirstPlay) << "the save of the first start was read";
        Enter("Blank");
    }
    void TearDown() override {
        driver.reset();
        sharedstate::ResetSharedState();
    }

    static std::string PopupPath(const std::string& name) { return "UISupport/PopupUI/" + name + "(Clone)"; }
    GameObject* Popup(const std::string& name) const { return driver->Find(PopupPath(name)); }
    // Straight into a scene, without the loading screen.
    void Enter(const std::string& scene) {
        driver->LoadScene(scene);
        driver->Frames(2);
    }
    void EnterHome() { Enter("1.Home"); }
    // A scene that is neither home nor the run.
    void EnterOther() {
        driver->engine().scenes().RegisterBuilder("Other", [] { GameObject::Create("Other"); });
        Enter("Other");
    }
    // The first song's run, with its road built and its play button up.
    // The first song selected, as start-up left it.
    static void SelectFirstSong() {
        GSetting::SelectedPath = GSetting::FirstSong;
        GSetting::SelectedId = 0;
        for (int i = 0; i < static_cast<int>(GSetting::ListSong.size()); ++i) {
            if (GSetting::ListSong[i].Path == GSetting::FirstSong) GSetting::SelectedId = i;
        }
    }
    void EnterRun() {
        SelectFirstSong();
        Enter("2.Game");
        ASSERT_TRUE(driver->StepUntil([this] { return driver->IsActive("Canvas/BtnPlay"); }, 20.0));
    }

    enginetest::TempDir folder_;
    std::unique_ptr<TestDriver> driver;
    UISupport* ui = nullptr;
};

} // namespace screentest
