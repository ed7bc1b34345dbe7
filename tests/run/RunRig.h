/*
 * Builds a small playable run inside one Engine and drives it by hand in fixed steps. The
 * constructor creates and wires the objects, the pointer helpers queue an event and step the
 * engine, and a test reads the outcome through the public pointers, BallX and Logged. The settings
 * flags and the debug listener are static state shared by the whole process, so only one scene
 * should be alive at a time. StartRun comes before anything that needs the run under way.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "run/BallController.h"
#include "run/EndGame.h"
#include "run/GameCam.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "run/PrefabSupport.h"
#include "run/RunnerController.h"
#include "services/SuperpoweredSDK.h"

namespace runrig {

// One frame is one fixed step, so each pointer event is seen by exactly one step.
constexpr double kStep = 0.02;

// The game scene as the run controller and the ball need it, without roads: the configuration
// table, a runner carrying the ball (with its sensor collider and a model per colour texture),
// the camera rig, the road builder with hand-made road spans, the result screen stand-in and a
// music player without a device. Debug lines are kept.
class RunScene {
public:
    RunScene() {
        Debug::SetEchoToStderr(false);
        // Set before any object exists, so that lines logged while the scene is built are kept
        // too. Each message is copied into a string, because the view need not outlive the call.
        Debug::SetListener(
            [](Debug::Level, std::string_view message, void* user) {
                static_cast<std::vector<std::string>*>(user)->emplace_back(message);
            },
            &log);
        // Taken before Init and the assignments below. The destructor puts the flags back by
        // index, so both lists must keep the same order.
        saved = {GSetting::IsRelease, GSetting::IsGodMode, GSetting::IsDisableEndlessMode, GSetting::IsFirstPlay};
        GSetting::Init();
        GSetting::IsRelease = true;
        GSetting::IsGodMode = false;
        GSetting::IsDisableEndlessMode = true;
        GSetting::IsFirstPlay = false;
        GameObject::Create("RemoteCfg").AddComponent<RemoteCfg>();
        music = &GameObject::Create("SuperpoweredSDK").AddComponent<SuperpoweredSDK>();

        for (int k = 0; k < 4; ++k) textures.push_back(std::make_shared<Texture>());
        support = &GameObject::Create("PrefabSupport").AddComponent<PrefabSupport>();
        support->ballTextures = textures;
        GameObject& ballTemplate = GameObject::Create("BallTemplate");
        GameObject& sphere = GameObject::Create("Sphere", &ballTemplate.transform());
        sphere.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>());
        ballTemplate.SetActive(false);
        support->ballPrefab = &ballTemplate;

        GameObject& runnerObject = GameObject::Create("Runner");
        runner = &runnerObject.AddComponent<RunnerController>();
        GameObject& ballObject = GameObject::Create("BallController", &runnerObject.transform());
        ballObject.transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        sensor = &ballObject.AddComponent<Collider>();
        sensor->SetSensor(true);
        GameObject::Create("UVFake", &ballObject.transform());
        ball = &ballObject.AddComponent<BallController>();

        GameObject& rig = GameObject::Create("CameraRig", &runnerObject.transform());
        GameObject& cameraObject = GameObject::Create("Main Camera", &rig.transform());
        camera = &cameraObject.AddComponent<Camera>();
        cameraObject.AddComponent<GameCam>();

        run = &GameObject::Create("InfiniteRun").AddComponent<InfiniteRun>();
        run->Controller = runner;
        // Needs run to be set. The spans leave gaps from 20 to 21 and from 50 to 51, and the last
        // one ends with the song length set below.
        SetRoads({{0.0f, 20.0f}, {21.0f, 50.0f}, {51.0f, 120.0f}});
        GSetting::SongLength = 120.0f;
        // Far away, so that the runner clock never reaches the song's end on its own.
        run->endPosition = 1.0e6f;

        end = &GameObject::Create("EndGame").AddComponent<EndGame>();
        GameObject& controller = GameObject::Create("GameController");
        play = &GameObject::Create("BtnPlay", &controller.transform());
        tutorial = &GameObject::Create("Tutorial", &controller.transform());
        game = &controller.AddComponent<GameController>();
        game->btnPlay = play;
        game->tutorialTrans = tutorial;
        game->mainCamera = camera;
        game->ball = ball;
        // The first frame comes after the references above are set, so the components find them in
        // it.
        engine.Frame(kStep);
    }
    // Only the four saved flags go back; other settings, such as SongLength, keep what the scene
    // gave them. The listener has to go here: log is destroyed before engine, and a line logged
    // during the engine's teardown would otherwise be written to a dead vector.
    ~RunScene() {
        GSetting::IsRelease = saved[0];
        GSetting::IsGodMode = saved[1];
        GSetting::IsDisableEndlessMode = saved[2];
        GSetting::IsFirstPlay = saved[3];
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
    }
    // A copy would restore the flags a second time, and the listener would still point at the
    // first scene's log.
    RunScene(const RunScene&) = delete;
    RunScene& operator=(const RunScene&) = delete;

    // Replaces all spans. Only the times are filled in; the other fields of each setting keep
    // their defaults.
    void SetRoads(std::vector<std::pair<float, float>> spans) {
        run->ListSplineSettings.clear();
        for (const auto& [start, stop] : spans) {
            SplineSetting s;
            s.StartTime = start;
            s.EndTime = stop;
            run->ListSplineSettings.push_back(s);
        }
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kStep);
    }
    // Rounds to the nearest step: 0.058 s is 2.9 steps, plus 0.5 is 3.4, cut to 3. A plain cast
    // would give 2.
    void Seconds(double seconds) { Steps(static_cast<int>(seconds / kStep + 0.5)); }
    void Press(float x) {
        Input::Push({Input::Event::Type::PointerDown, glm::vec2(x, 500.0f)});
        Steps(1);
    }
    void Move(float x) {
        Input::Push({Input::Event::Type::PointerMove, glm::vec2(x, 500.0f)});
        Steps(1);
    }
    void Release(float x) {
        Input::Push({Input::Event::Type::PointerUp, glm::vec2(x, 500.0f)});
        Steps(1);
    }
    // The road is ready and the first touch started the run.
    void StartRun(float x = 540.0f) {
        // The road is reported ready before the touch. Three steps pass in all, 0.06 s, and the
        // pointer stays down, so a test can go on with Move.
        game->PrepareGamePlayDone();
        Press(x);
        Steps(2);
    }
    // Measured from the ball's parent, not in world space.
    float BallX() const { return ball->transform().localPosition().x; }

    // A road ball of palette colour k with the tag "ColorBall" under parent (a "staticball" etc.).
    GameObject& RoadBall(int k, GameObject& parent) {
        // The texture is the same object that PrefabSupport holds, while the material is new for
        // each ball, so changing one ball's material leaves the others alone. k must be 0 to 3, as
        // it is not checked.
        GameObject& o = GameObject::Create("Ball", &parent.transform());
        o.SetTag("ColorBall");
        GameObject& model = GameObject::Create("Model", &o.transform());
        auto material = std::make_shared<Material>();
        material->SetMainTexture(textures[k]);
        model.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        o.AddComponent<Collider>();
        return o;
    }
    // Matches a whole line exactly, at any level, from construction on; the log is not cleared
    // between steps.
    bool Logged(std::string_view line) const {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }

    // Declared first, so it exists before the constructor creates objects and outlives the other
    // members. The raw pointers below do not own what they point to.
    Engine engine;
    std::vector<std::string> log;
    std::array<bool, 4> saved{};
    std::vector<std::shared_ptr<Texture>> textures;
    SuperpoweredSDK* music = nullptr;
    PrefabSupport* support = nullptr;
    RunnerController* runner = nullptr;
    Collider* sensor = nullptr;
    BallController* ball = nullptr;
    Camera* camera = nullptr;
    InfiniteRun* run = nullptr;
    EndGame* end = nullptr;
    GameObject* play = nullptr;
    GameObject* tutorial = nullptr;
    GameController* game = nullptr;
};

} // namespace runrig
