// The game scene drawn by the real renderer as a new player meets it: the first-play tutorial over
// the dimmed road, the ready state with the play button and the steering hint, a moment of the run
// with its counters, the touch tip over the stopped run, and the approach to the end gate, each at the phone's half and full reference
// sizes. The pictures are
// written to build/.../run_<state>_<width>x<height>.png for a person to look at; the test checks what
// a picture can show by itself (the interface reached the frame, the hint and the button went with
// the start, the far road fades into the sky's colour, not into grey).
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <string>

#include "AutoPlayer.h"
#include "core/CoreComponents.h"
#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/ui/RegisterUIComponents.h"
#include "platform/ui/UIRenderer.h"
#include "render/GlTestContext.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/RunComponents.h"
#include "services/SuperpoweredSDK.h"

namespace {

namespace fs = std::filesystem;

struct Size {
    int width, height;
};

// The scene of the first song with its services, as the start-up would leave it.
class RunScene {
public:
    RunScene(int width, int height) : width_(width), height_(height) {
        Screen::SetSize(width, height);
        engine_.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        data_ = fs::temp_directory_path() / ("songroad-run-looks-" + std::to_string(width) + "-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_ / "Songs");
        for (const char* ext : {".mp3", ".bin"}) {
            fs::copy_file(fs::path(SONGROAD_SOURCE_DIR) / "assets/Songs" / (std::string("jingle_bells") + ext),
                          data_ / "Songs" / (std::string("jingle_bells") + ext));
        }
        engine_.application().persistentDataPath = data_.string();
        engine_.application().assetsPath = std::string(SONGROAD_SOURCE_DIR) + "/assets";
        RegisterUIComponents(engine_.registry());
        RegisterRenderComponents(engine_.registry());
        RegisterSplineComponents(engine_.registry());
        RegisterCoreComponents(engine_.registry());
        RegisterRunComponents(engine_.registry());
        GSetting::Init();
        Song song;
        song.Path = "jingle_bells.mp3";
        GSetting::ListSong = {song};
        GSetting::SelectedId = 0;
        // A first play shows the tutorial; the pictures must not end at a wrong ball.
        GSetting::IsFirstPlay = true;
        GSetting::IsGodMode = true;
        // As the start-up leaves it with the configuration's defaults: no endless rounds.
        GSetting::IsDisableEndlessMode = true;
        GameObject::Create("RemoteCfg").AddComponent<RemoteCfg>();
        GameObject::Create("SuperpoweredSDK").AddComponent<SuperpoweredSDK>();
        engine_.scenes().RequestLoad("2.Game");
    }
    ~RunScene() {
        GSetting::ListSong.clear();
        GSetting::IsFirstPlay = false;
        GSetting::IsGodMode = false;
        GSetting::IsDisableEndlessMode = false;
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    Engine& engine() { return engine_; }
    GameController* game() const { return GameController::Instance.get(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.Frame(1.0 / 60.0);
    }
    template <class Pred>
    bool FramesUntil(Pred done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) engine_.Frame(1.0 / 60.0);
        return done();
    }

    // Draws the frame and writes it; the picture comes back for the checks.
    ImageFile::Image Capture(Renderer& renderer, const std::string& state) {
        renderer.BeginFrame(width_, height_);
        SceneRenderer::RenderFrame(engine_, renderer, width_, height_);
        ui_.Render(engine_, renderer, width_, height_);
        EXPECT_GT(ui_.stats().graphics, 3u) << state;
        const fs::path out = fs::path(SONGROAD_BIN_DIR) /
                             ("run_" + state + "_" + std::to_string(width_) + "x" + std::to_string(height_) + ".png");
        EXPECT_TRUE(renderer.CaptureFrame(out)) << state;
        ImageFile::Image image;
        std::string error;
        EXPECT_TRUE(ImageFile::Load(out, false, image, error)) << error;
        return image;
    }

private:
    int width_, height_;
    Engine engine_;
    RenderAssets assets_;
    UIRenderer ui_;
    fs::path data_;
};

bool Shown(const Handle<GameObject>& object) { return object && object->activeInHierarchy(); }

class RunLooks : public testing::TestWithParam<Size> {};

TEST_P(RunLooks, TheTutorialTheReadyStateAndTheRunAreDrawn) {
    const Size size = GetParam();
    GlTestContext context;
    std::string reason;
    if (!context.Open(size.width, size.height, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);
    RunScene scene(size.width, size.height);

    ASSERT_TRUE(scene.FramesUntil([&] { return scene.game() && Shown(scene.game()->btnPlay); }, 180));
    GameController& game = *scene.game();
    // The tutorial has faded in (0.5 s wait and 0.5 s fade).
    scene.Frames(75);
    ASSERT_TRUE(Shown(game.tutorialTrans));
    scene.Capture(*renderer, "tutorial");
    // The scene's first drawing uploads its pictures: those from files bring their mip levels.
    EXPECT_EQ(renderer->Stats().mipmapsBuilt, 0u);

    game.BtnGo_Click();
    scene.Frames(45);
    ASSERT_FALSE(Shown(game.tutorialTrans));
    EXPECT_TRUE(Shown(game.subTutorial)) << "the steering hint belongs to the ready state";
    scene.Capture(*renderer, "ready");

    GameObject& driver = GameObject::Create("AutoPlayer");
    driver.AddComponent<AutoPlayer>();
    ASSERT_TRUE(scene.FramesUntil([&] { return game.isPlaying && InfiniteRun::Instance->positionTimer >= 4.0f; }, 600));
    EXPECT_FALSE(Shown(game.subTutorial)) << "the steering hint stays over the running road";
    EXPECT_FALSE(Shown(game.btnPlay));
    // Every counter shows, so that each icon is seen.
    for (const Handle<GameObject>* bar : {&game.goldBar, &game.misteryBar, &game.noteBar}) {
        if (GameObject* b = bar->get()) b->SetActive(true);
    }
    scene.Capture(*renderer, "playing");

    // The touch tip that a lifted finger brings up in a first play, over the stopped run.
    game.ReleaseTouch();
    scene.Frames(50);
    EXPECT_TRUE(Shown(game.objPause));
    scene.Capture(*renderer, "touchtip");
    game.Resume();
    scene.Frames(2);

    // The finish: the clock moved on to a moment before the end gate, which stands at the road's end.
    InfiniteRun& run = *InfiniteRun::Instance;
    ASSERT_FALSE(run.listObstasclePos.empty());
    const float gate = run.listObstasclePos.back().distance + 1.5f * run.speedDefault;
    const float before = (gate - 110.0f - InfiniteRun::kStartPosition) / run.speedDefault;
    run.positionTimer = before;
    // The two jumps the move passes play out first; then the clock goes back to the moment.
    ASSERT_TRUE(scene.FramesUntil([&] { return run.GetCurrSplineId() == 2 && !run.isJumping; }, 900));
    run.positionTimer = before;
    scene.Frames(20);
    EXPECT_TRUE(Shown(game.gateEndGame));
    scene.Capture(*renderer, "finish");

    // The far road ends in the fog's colour, which must be the sky's, not a flat grey.
    const RenderSettings* settings = GameObject::FindObjectOfType<RenderSettings>(true);
    ASSERT_NE(settings, nullptr);
    const glm::vec4 fog = settings->Environment().fog.color;
    EXPECT_GT(glm::length(glm::vec3(fog) - glm::vec3(0.5f)), 0.1f) << "the fog is still grey";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RunLooks, testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
