/*
 * Runs Engine frames with components that record when they are called, and checks the order of the
 * phases, the number of fixed steps, the clocks, and behaviour on errors and shutdown. Objects are
 * created through static calls after an Engine exists and belong to the current one. Phases writes
 * its calls, and the points where its sequences resume, to a log owned by the test, which is then
 * compared with the expected order.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "platform/engine/Collider.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace {

using enginetest::kFrame;
using enginetest::LogCapture;
using Log = std::vector<std::string>;

// Takes part in every phase of a frame and writes where it was.
class Phases : public Component {
public:
    explicit Phases(Log* log) : log_(log) {}
    void FixedUpdate() override { log_->push_back("FixedUpdate"); }
    void Update() override { log_->push_back("Update"); }
    void LateUpdate() override {
        log_->push_back("LateUpdate");
        // The object is not torn down on the spot: OnDestroy follows after LateUpdate, before the
        // pending scene is built.
        if (destroyInLateUpdate) Destroy(gameObject());
    }
    void OnDestroy() override { log_->push_back("OnDestroy"); }
    void OnTriggerEnter(Collider&) override { log_->push_back("OnTriggerEnter"); }
    Sequence _Frame() {
        // The loop has no end of its own; the sequence stops when its object is destroyed.
        for (;;) {
            co_await NextFrame();
            log_->push_back("sequence");
        }
    }
    Sequence _Fixed() {
        for (;;) {
            co_await WaitForFixedUpdate();
            log_->push_back("fixed sequence");
        }
    }
    Sequence _End() {
        for (;;) {
            co_await WaitForEndOfFrame();
            log_->push_back("end of frame");
        }
    }
    bool destroyInLateUpdate = false;

private:
    Log* log_;
};

TEST(Engine, OneFrameRunsItsPhasesInOrder) {
    Log log;
    Engine engine;
    engine.scenes().RegisterBuilder("Next", [&] { log.push_back("scene built"); });
    engine.SetRenderHook([&] { log.push_back("render"); });

    GameObject& o = GameObject::Create("O");
    auto& phases = o.AddComponent<Phases>(&log);
    o.AddComponent<Collider>().SetSensor(true);
    // Both objects stand at the same place and one collider is a sensor, so the first fixed step
    // reports a trigger.
    GameObject::Create("Wall").AddComponent<Collider>();
    phases.StartSequence(phases._Frame());
    phases.StartSequence(phases._Fixed());
    phases.StartSequence(phases._End());
    // One kFrame is shorter than the 0.02 s fixed step. The remainder carries over, so the second
    // frame reaches the step and runs it ahead of Update.
    engine.Frame(kFrame);  // no fixed step yet
    EXPECT_EQ(log, (Log{"Update", "sequence", "LateUpdate", "render", "end of frame"}));
    log.clear();

    phases.destroyInLateUpdate = true;
    // Only asks for the scene; its builder runs inside the next frame, once the destroyed object
    // is gone and before rendering.
    SceneManager::LoadScene("Next");
    engine.Frame(kFrame);
    EXPECT_EQ(log, (Log{"FixedUpdate", "OnTriggerEnter", "fixed sequence", "Update", "sequence", "LateUpdate",
                        "OnDestroy", "scene built", "render"}))
        << "the destroyed object's end-of-frame sequence ended with it";
}

TEST(Engine, FixedStepsCatchUpWithTheFrameTimeUpToACap) {
    struct Case {
        double frame;
        float timeScale;
        int steps;
    };
    const Case cases[] = {
        {0.02, 1.0f, 1},
        {0.05, 1.0f, 2},  // 0.02, 0.04; 0.01 carried over
        {0.1, 1.0f, 5},
        {1.0, 1.0f, 16},  // a stalled frame counts as a third of a second
        {0.1, 0.5f, 2},   // 0.05 s of game time
        {0.1, 0.0f, 0},   // paused
    };
    for (const auto& c : cases) {
        // Declared before the engine so that it is destroyed later, since objects ending with the
        // engine still write OnDestroy to it.
        Log log;
        Engine engine;
        GameObject::Create("O").AddComponent<Phases>(&log);
        Time::SetTimeScale(c.timeScale);
        engine.Frame(c.frame);
        EXPECT_EQ(std::count(log.begin(), log.end(), "FixedUpdate"), c.steps) << c.frame << " at " << c.timeScale;
        // The cap comes before the scale: a 1 s frame counts as 1/3 s, which holds 16 steps of
        // 0.02. The unscaled delta below keeps the full second.
        EXPECT_NEAR(Time::deltaTime(), std::min(c.frame, 1.0 / 3.0) * c.timeScale, 1e-6);
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.frame, 1e-6);
    }
}

TEST(Engine, DuringAFixedStepTimeReadsTheFixedClock) {
    struct Probe : Component {
        void FixedUpdate() override {
            // A frame of 0.05 s runs two fixed steps and the second overwrites the first, so the
            // values kept belong to the step at 0.04. After the frame, Time is back at 0.05.
            fixedDelta = Time::deltaTime();
            fixedNow = Time::time();
        }
        float fixedDelta = 0;
        double fixedNow = 0;
    };
    Engine engine;
    auto& probe = GameObject::Create("P").AddComponent<Probe>();
    engine.Frame(0.05);
    EXPECT_FLOAT_EQ(probe.fixedDelta, 0.02f);
    EXPECT_NEAR(probe.fixedNow, 0.04, 1e-9);
    EXPECT_NEAR(Time::time(), 0.05, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
}

TEST(Engine, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("broken"); }
    };
    Log log;
    Engine engine;
    GameObject::Create("Bad").AddComponent<Thrower>();
    // Created after the failing object, so its Update shows that the exception did not end the
    // phase.
    GameObject::Create("Good").AddComponent<Phases>(&log);
    LogCapture capture;
    engine.Frame(kFrame);
    EXPECT_EQ(capture.Count("Update of \"Bad\" failed: broken"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Update"), 1);
}

TEST(Engine, ShutdownEndsEvenWhenOnDestroyKeepsMakingObjects) {
    struct Breeder : Component {
        // Each offspring makes another when it is destroyed, so waiting until no objects remain
        // would never finish. Shutdown has to limit itself, and the test passes once reset
        // returns.
        void OnDestroy() override { GameObject::Create("Offspring").AddComponent<Breeder>(); }
    };
    auto engine = std::make_unique<Engine>();
    GameObject::Create("First").AddComponent<Breeder>();
    engine.reset();
    SUCCEED();
}

TEST(Engine, NestedEnginesRestoreTheOuterOne) {
    Engine outer;
    {
        Engine inner;
        EXPECT_EQ(Engine::Current(), &inner);
    }
    // The inner engine became current when it was built, and its destructor hands the role back to
    // the one before it.
    EXPECT_EQ(Engine::Current(), &outer);
}

} // namespace
