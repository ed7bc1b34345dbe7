/*
 * Drives scene loads through whole engine frames and checks what survives them. Scene A is built
 * by a callback and scene B is read from JSON under a temporary resource root; both make a Service
 * object with a Keeper. LoadScene only leaves a request that is carried out at the end of a frame,
 * so the tests run Frames before they look at the result. Keeper's static members outlive an
 * engine, so the fixture resets them for each test.
 */
#include "platform/engine/SceneManager.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Resources.h"

namespace {

using enginetest::kFrame;
using enginetest::LogCapture;
using enginetest::Recorder;
using enginetest::TempDir;
using Log = std::vector<std::string>;

// The single-instance pattern scenes rely on: the first copy registers and is kept; a later copy
// (the next time the scene that makes it is loaded) destroys itself.
class Keeper : public Component {
public:
    static inline Handle<Keeper> Instance;
    static inline int awakened = 0;
    void Awake() override {
        // Counted before the duplicate check, so a copy that destroys itself is counted too.
        ++awakened;
        if (Instance) {
            Destroy(gameObject());
            // Leaving here keeps Instance on the first copy and never marks the duplicate as
            // persistent.
            return;
        }
        Instance = this;
        DontDestroyOnLoad(gameObject());
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        Keeper::Instance.reset();
        Keeper::awakened = 0;
        engine.resources().SetRoot(assets.str());
        engine.registry().Register<Keeper>("Keeper");
        engine.scenes().RegisterBuilder("A", [this] {
            GameObject::Create("Service").AddComponent<Keeper>();
            GameObject::Create("LocalA").AddComponent<Recorder>(&log, "a");
        });
        assets.Write("Scenes/B.json", R"({"objects":[
            {"name":"Service","components":[{"type":"Keeper"}]},
            {"name":"LocalB","children":[{"name":"Child"}]}]})");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // The folder and the log are declared before the engine, so they are destroyed after it and
    // the Recorder's pointer to the log stays valid while the engine shuts down.
    TempDir assets;
    Log log;
    Engine engine;
};

TEST_F(SceneManagerTest, LoadingWaitsForTheEndOfTheFrameAndKeepsOnlyPersistentObjects) {
    SceneManager::LoadScene("A");
    EXPECT_EQ(GameObject::Find("LocalA"), nullptr) << "not before the frame ends";
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    ASSERT_NE(GameObject::Find("LocalA"), nullptr);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    Handle<Keeper> first = Keeper::Instance;
    ASSERT_TRUE(first);
    GameObject& kept = GameObject::Create("KeptByHand");
    Component::DontDestroyOnLoad(kept);
    // Neither object is marked persistent, so both go with scene A. B has a Child of its own,
    // which is why the check below looks for it by its path.
    GameObject::Create("Child", &GameObject::Create("Loose").transform());

    SceneManager::LoadScene("B");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_EQ(GameObject::Find("LocalA"), nullptr);
    EXPECT_EQ(GameObject::Find("Loose"), nullptr);
    EXPECT_NE(GameObject::Find("KeptByHand"), nullptr);
    EXPECT_NE(GameObject::Find("LocalB/Child"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.OnDestroy"), 1);

    Frames(1);  // the later copy destroyed itself at the end of its first frame
    EXPECT_EQ(Keeper::Instance, first);
    EXPECT_EQ(Keeper::awakened, 2);
    int services = 0;
    // The comparison adds 1 for each root named Service.
    for (const auto& root : engine.roots()) services += root->name() == "Service";
    EXPECT_EQ(services, 1);

    SceneManager::LoadScene("A");
    // The first frame loads A again; the second lets its duplicate Service be destroyed.
    Frames(2);
    EXPECT_EQ(Keeper::Instance, first);
    services = 0;
    for (const auto& root : engine.roots()) services += root->name() == "Service";
    EXPECT_EQ(services, 1);
}

TEST_F(SceneManagerTest, LastRequestWinsAndAMissingSceneIsLogged) {
    SceneManager::LoadScene("B");
    SceneManager::LoadScene("A");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    // The request for B was replaced before the frame ended, so B was never loaded.
    EXPECT_EQ(engine.scenes().loadCount(), 1);

    LogCapture capture;
    SceneManager::LoadScene("Nowhere");
    Frames(1);
    EXPECT_EQ(capture.Count("Scene not found: Nowhere"), 1);
    EXPECT_EQ(GameObject::Find("LocalA"), nullptr) << "the old scene is gone all the same";
}

TEST_F(SceneManagerTest, ListenersHearEachLoad) {
    std::vector<std::string> heard;
    // The listener stays registered from one load to the next, so it hears both names in load
    // order.
    engine.scenes().AddLoadedListener([&](const std::string& s) { heard.push_back(s); });
    SceneManager::LoadScene("A");
    Frames(1);
    SceneManager::LoadScene("B");
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"}));
}

} // namespace
