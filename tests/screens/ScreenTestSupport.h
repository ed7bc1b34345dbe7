#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../core/SharedState.h"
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

// Until the home screen is built, "1.Home" is an empty scene that tells the service it arrived.
class HomeArrival : public Component {
public:
    void Start() override {
        if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevelDone();
    }
};

// The game after a first start: start-up has made the kept services (the screen service on its
// canvas among them) and opened the first song; each test begins on a blank scene, with a bare
// home scene.
class ScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        TestDriver::Options options;
        if (std::getenv("SONGROAD_TEST_LOG")) options.quiet = false;
        options.setup = [](App& app) {
            SetUpGame(app);
            app.engine().scenes().RegisterBuilder("1.Home", [] { GameObject::Create("Home").AddComponent<HomeArrival>(); });
            app.engine().scenes().RegisterBuilder("Blank", [] { GameObject::Create("Blank"); });
        };
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(StepToFirstSong(driver->app()));
        ASSERT_TRUE(UISupport::Instance) << "start-up makes the screen service";
        ui = UISupport::Instance.get();
        ASSERT_TRUE(driver->StepUntil([this] { return !ui->isSwitching() && !ui->TutorialBackground->gameObject().activeSelf(); }, 20.0));
        // These tests are about the screens, not the first start's tutorial.
        GSetting::IsFirstPlay = false;
        // Start-up hides the currency header; these tests find it where the screens show it.
        ui->header->SetActive(true);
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

    std::unique_ptr<TestDriver> driver;
    UISupport* ui = nullptr;
};

} // namespace screentest
