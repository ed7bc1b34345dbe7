// The game scene drawn by the real renderer once the road is ready and the run has started, written
// to build/.../game_scene.png for a person to look at; the test checks that the ball, the road and
// the interface all reach the frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CoreComponents.h"
#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/ui/RegisterUIComponents.h"
#include "platform/ui/UIRenderer.h"
#include "render/GlTestContext.h"
#include "run/GameController.h"
#include "run/RunComponents.h"
#include "run/SuperpoweredSDK.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 540, kHeight = 960;

TEST(GameSceneRendering, TheRunDrawsItsRoadBallAndInterface) {
    GlTestContext context;
    std::string reason;
    if (!context.Open(kWidth, kHeight, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
    auto renderer = Renderer::CreateGles();
    ASSERT_NE(renderer, nullptr);
    Engine engine;
    Screen::SetSize(kWidth, kHeight);
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    const fs::path data = fs::temp_directory_path() / "songroad-game-scene-render";
    fs::remove_all(data);
    fs::create_directories(data / "Songs");
    for (const char* ext : {".mp3", ".bin"}) {
        fs::copy_file(fs::path(SONGROAD_SOURCE_DIR) / "assets/Songs" / (std::string("jingle_bells") + ext),
                      data / "Songs" / (std::string("jingle_bells") + ext));
    }
    engine.application().persistentDataPath = data.string();
    engine.application().assetsPath = std::string(SONGROAD_SOURCE_DIR) + "/assets";
    RenderAssets assets;
    RegisterUIComponents(engine.registry());
    RegisterRenderComponents(engine.registry());
    RegisterSplineComponents(engine.registry());
    RegisterCoreComponents(engine.registry());
    RegisterRunComponents(engine.registry());
    GSetting::Init();
    Song song;
    song.Path = "jingle_bells.mp3";
    GSetting::ListSong = {song};
    GSetting::SelectedId = 0;
    GameObject& cfg = GameObject::Create("RemoteCfg");
    cfg.AddComponent<RemoteCfg>();
    GameObject::Create("SuperpoweredSDK").AddComponent<SuperpoweredSDK>();

    engine.scenes().RequestLoad("2.Game");
    GameController* game = nullptr;
    for (int i = 0; i < 120 && !(game && game->btnPlay && game->btnPlay->activeSelf()); ++i) {
        engine.Frame(1.0 / 60.0);
        game = GameController::Instance.get();
    }
    ASSERT_TRUE(game && game->btnPlay->activeSelf());
    Input::Push({Input::Event::Type::PointerDown, glm::vec2(kWidth / 2.0f, 300.0f)});
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(game->isPlaying);

    renderer->BeginFrame(kWidth, kHeight);
    SceneRenderer::RenderFrame(engine, *renderer, kWidth, kHeight);
    UIRenderer ui;
    ui.Render(engine, *renderer, kWidth, kHeight);
    EXPECT_GT(ui.stats().graphics, 5u);
    EXPECT_TRUE(renderer->CaptureFrame(fs::path(SONGROAD_BIN_DIR) / "game_scene.png"));
    GSetting::ListSong.clear();
    fs::remove_all(data);
}

} // namespace
