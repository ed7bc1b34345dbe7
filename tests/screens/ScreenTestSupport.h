#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SongroadGame.h"
#include "StartUpStandIn.h"
#include "core/GSetting.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "screens/UISupport.h"

namespace screentest {

// Until the home screen is built, "1.Home" is an empty scene that tells the service it arrived.
class HomeArrival : public Component {
public:
    void Start() override {
        if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevelDone();
    }
};

// The game as it starts without a start-up scene: the stand-in's services with the screen
// service on its kept canvas, and a bare home scene.
class ScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        TestDriver::Options options;
        if (std::getenv("SONGROAD_TEST_LOG")) options.quiet = false;
        options.setup = [](App& app) {
            SetUpGame(app);
            app.engine().scenes().RegisterBuilder("1.Home", [] { GameObject::Create("Home").AddComponent<HomeArrival>(); });
        };
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(UISupport::Instance) << "the start-up stand-in makes the screen service";
        ui = UISupport::Instance.get();
    }
    void TearDown() override {
        driver.reset();
        GSetting::ListSong.clear();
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
    void EnterRun() {
        ASSERT_TRUE(StartUpStandIn::SelectFirstSong(driver->app()));
        Enter("2.Game");
        ASSERT_TRUE(driver->StepUntil([this] { return driver->IsActive("Canvas/BtnPlay"); }, 20.0));
    }

    std::unique_ptr<TestDriver> driver;
    UISupport* ui = nullptr;
};

} // namespace screentest
