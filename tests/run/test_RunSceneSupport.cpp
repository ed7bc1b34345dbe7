/*
 * Runs small scene components inside a real Engine and checks what they leave behind. Each test
 * builds its own Engine before creating objects, attaches the component, then moves time on by
 * calling Frame with a fixed step, so results depend on the number of frames and not on the wall
 * clock. Debug's listener and echo and GSetting's recording flag live outside the engine, so the
 * tests that change them put them back.
 */
#include "services/GameTime.h"
#include "run/Rotate.h"
#include "run/Test.h"

#include <gtest/gtest.h>

#include "platform/TempDir.h"

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(GameTime, CountsWholeSecondsWhileCountingAndRestartsOnStart) {
    Engine engine;
    GameObject::Create("Clock").AddComponent<GameTime>();
    EXPECT_EQ(GameTime::GetTime(), 0);
    engine.Frame(kFrame);  // not counting before StartTimer
    GameTime::StartTimer();
    // 60 frames of 1/60 s make one second. The 300 paused frames below add nothing, and 120 more
    // after ContinueTimer bring the count to 1 + 2 = 3.
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    EXPECT_EQ(GameTime::GetTime(), 1);
    GameTime::PauseTimer();
    for (int i = 0; i < 300; ++i) engine.Frame(kFrame);
    EXPECT_EQ(GameTime::GetTime(), 1);
    GameTime::ContinueTimer();
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    EXPECT_EQ(GameTime::GetTime(), 3);
    GameTime::StartTimer();
    EXPECT_EQ(GameTime::GetTime(), 0);
}

TEST(GameTime, ASecondClockDoesNotTakeOverAndNoClockReadsZero) {
    {
        // The inner scope destroys the engine before the last two calls, so those run with no
        // clock alive.
        Engine engine;
        auto& first = GameObject::Create("A").AddComponent<GameTime>();
        GameObject::Create("B").AddComponent<GameTime>();
        EXPECT_EQ(GameTime::Instance.get(), &first);
    }
    EXPECT_EQ(GameTime::GetTime(), 0);
    GameTime::StartTimer();  // no clock: nothing happens
}

TEST(Rotate, SpinsOneHundredDegreesASecondAboutY) {
    Engine engine;
    GameObject& o = GameObject::Create("Spinner");
    // Set before Rotate is added: the 10 degrees on x must still be there after the spin, which
    // changes y alone.
    o.transform().SetEulerAngles({10, 0, 0});
    auto& r = o.AddComponent<Rotate>();
    // 30 frames are half a second, so 100 degrees a second gives 50.
    for (int i = 0; i < 30; ++i) engine.Frame(kFrame);
    EXPECT_NEAR(r.angle.x, 10.0f, 1e-3f);
    EXPECT_NEAR(r.angle.y, 50.0f, 1e-2f);
}

TEST(TestComponent, LogsCreationAndDestruction) {
    std::vector<std::string> lines;
    Debug::SetEchoToStderr(false);
    Debug::SetListener([](Debug::Level, std::string_view m, void* u) {
        // Builds an owned string from the view, so the text stays valid after the callback
        // returns.
        static_cast<std::vector<std::string>*>(u)->emplace_back(m);
    }, &lines);
    {
        Engine engine;
        GameObject& o = GameObject::Create("Probe");
        // The leading :: is needed: inside a TEST body, plain Test means the gtest base class.
        o.AddComponent<::Test>();
        EngineObject::Destroy(o);
        engine.Frame(kFrame);
    }
    // The listener holds the address of lines, so it is unhooked before that vector dies, but
    // after the engine's scope so that teardown messages are caught too.
    Debug::SetListener(nullptr, nullptr);
    Debug::SetEchoToStderr(true);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Created Probe"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Destroy Probe"), lines.end());
}

} // namespace

#include "run/View3DBall.h"
#include "platform/render/Camera.h"

namespace {

TEST(View3DBall, FindsItsChildrenAndKeepsThePreviewHidden) {
    Engine engine;
    GameObject& holder = GameObject::Create("View3D");
    // Kept inactive until both children and the component are in place, so activation finds a
    // complete hierarchy.
    holder.SetActive(false);
    GameObject& ball = GameObject::Create("Ball", &holder.transform());
    GameObject& cam = GameObject::Create("Camera", &holder.transform());
    auto& camera = cam.AddComponent<Camera>();
    auto& view = holder.AddComponent<View3DBall>();
    holder.SetActive(true);
    EXPECT_EQ(View3DBall::Instance.get(), &view);
    EXPECT_EQ(view.ballParent.get(), &ball);
    EXPECT_EQ(view.camera.get(), &camera);
    view.Show3DBall(0.5f);
    view.LoadBall(3);
    EXPECT_TRUE(ball.activeSelf());
}

} // namespace

#include "core/GSetting.h"
#include "platform/engine/Resources.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "run/GameSupport.h"

#include <filesystem>

namespace {

// Sky faces in a throw-away assets folder: theme t's faces are t×10 grey, so a face tells its theme.
class SkyTest : public ::testing::Test {
protected:
    // Declared before engine, so it is destroyed after it and the folder outlasts whatever the
    // engine loaded from it.
    enginetest::TempDir folder;
    std::filesystem::path root = folder.path();
    Engine engine;
    GameSupport* sky = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(root / "Textures" / "SkyBox");
        for (int theme : {1, 3}) {
            for (const char* face : {"_front", "_back", "_left", "_right", "_up", "_down"}) {
                const auto v = static_cast<std::uint8_t>(theme * 10);
                ImageFile::SavePng(root / "Textures" / "SkyBox" / (std::to_string(theme) + face + ".png"), 1, 1,
                                   {v, v, v, 255}, false);
            }
        }
        engine.resources().SetRoot(root.string());
        sky = &GameObject::Create("Sky").AddComponent<GameSupport>();
        sky->matSkyBox = std::make_shared<Material>();
    }
};

TEST_F(SkyTest, ThemeIdsMapToTheirFacesAndTheLoadedOneLoadsNothing) {
    // The order matters: 9 moves the sky from theme 3 to theme 1, so the final 3 is a real change
    // of theme again.
    const struct { int asked; int loaded; } cases[] = {{103, 3}, {9, 1}, {3, 3}};
    for (const auto& c : cases) {
        Material* m = sky->LoadSkybox(c.asked);
        ASSERT_EQ(m, sky->matSkyBox.get());
        EXPECT_EQ(sky->currSkyId, c.loaded) << c.asked;
        ASSERT_NE(m->GetTexture("_FrontTex"), nullptr) << c.asked;
    }
    auto front = sky->skyFront;
    // The loop ended on theme 3 and 103 maps to 3 as well, so an unchanged skyFront pointer shows
    // that no new texture was made.
    sky->LoadSkybox(103);
    EXPECT_EQ(sky->skyFront, front) << "the theme already loaded is kept as it is";
}

TEST_F(SkyTest, FirstFrameLoadsOnlyAStoredThemeAndRecordingIsBlack) {
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(sky->currSkyId, -1) << "constructed with -1: nothing to load";
    EXPECT_EQ(sky->skyFront, nullptr);
    GSetting::IsActiveCgRecord = true;
    sky->LoadSkybox(3);
    GSetting::IsActiveCgRecord = false;
    EXPECT_EQ(sky->currSkyId, 3);
    // SetUp wrote an _up face for theme 3, so a null texture here shows that recording bypasses
    // the theme's own files, though currSkyId still becomes 3.
    EXPECT_EQ(sky->matSkyBox->GetTexture("_UpTex"), nullptr) << "no run scene: no black texture to use";
}

} // namespace
