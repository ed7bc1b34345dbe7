/*
 * Note lists and a small scene in which a test lets the road builder lay its roads and then looks
 * at the result. The scene puts the runner, the splines and the builder into one engine, and the
 * test steps frames until the roads stand or a failure is reported. What the builder reports
 * through its hooks, and the debug lines, land in the scene's own containers for the test to
 * check.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/GSetting.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/services/RandomSource.h"
#include "platform/spline/SplineComponent.h"
#include "run/InfiniteRun.h"
#include "run/NoteData.h"
#include "run/RunnerController.h"

namespace roadtest {

using com::Norv::Data::NoteData;
using Notes = std::vector<NoteData>;

constexpr double kFrame = 1.0 / 60.0;

inline NoteData Note(float time, int code) {
    NoteData n;
    n.timeAppear = time;
    n.stringIndex = code;
    // The id follows the code at a fixed offset: code 0 gives 72, and code 4, which EasyWithBreaks
    // uses for a road cut, gives 76.
    n.nodeID = 72 + code;
    return n;
}

// Notes from (time, code) pairs, in the given order.
inline Notes Make(std::initializer_list<std::pair<float, int>> notes) {
    Notes out;
    for (const auto& [time, code] : notes) out.push_back(Note(time, code));
    return out;
}

// A game scene as far as the road builder needs it: three empty road splines, the runner and the
// builder with a seeded random source, and every hook recorded. Debug lines are kept.
class RoadScene {
public:
    explicit RoadScene(std::uint64_t seed = 1, bool withSplines = true) : random(seed) {
        Debug::SetEchoToStderr(false);
        // The listener gets the address of log as its user pointer, so the scene has to stay where
        // it is while the listener is set. That is one reason why copying is deleted below.
        Debug::SetListener(
            [](Debug::Level, std::string_view message, void* user) {
                static_cast<std::vector<std::string>*>(user)->emplace_back(message);
            },
            &log);
        engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
        GSetting::Init();
        GameObject& roads = GameObject::Create("Roads");
        if (withSplines) {
            for (int k = 0; k < 3; ++k) {
                splines.push_back(&GameObject::Create("Spline " + std::to_string(k), &roads.transform())
                                       .AddComponent<SplineComponent>());
            }
        }
        runner = &GameObject::Create("Runner").AddComponent<RunnerController>();
        GameObject& builder = GameObject::Create("InfiniteRun");
        run = &builder.AddComponent<InfiniteRun>();
        for (SplineComponent* s : splines) run->ListSplines.emplace_back(s);
        run->Controller = runner;
        run->SetRandomSource(random);
        // The hooks use this scene's members at the time of the call, so a test may change
        // misteryBox after construction and the next call returns the new values.
        run->hooks.MisteryBox = [this] { return misteryBox; };
        run->hooks.SetEndGamePoint = [this](const CSplinePoint& p) { endGate.push_back(p); };
        run->hooks.SetStarPosition = [this](int star, float fraction) { stars.emplace_back(star, fraction); };
        run->hooks.PrepareGamePlayDone = [this] { ++preparedCount; };
        run->hooks.RoadBuildFailed = [this](const std::string& reason) { failures.push_back(reason); };
    }
    ~RoadScene() {
        // Being declared after the engine, log is destroyed before it. The listener has to go
        // first, or a message during the engine's teardown would write into a dead vector.
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
    }
    RoadScene(const RoadScene&) = delete;
    RoadScene& operator=(const RoadScene&) = delete;

    // Steps frames until the roads are built (at most `limit`); the frames it took.
    int BuildFrames(int limit = 20) {
        int frames = 0;
        // A reported failure ends the loop just as a finished build does, and roads that already
        // stand give 0. The count alone does not tell success from failure.
        while (!run->IsRoadBuilt() && failures.empty() && frames < limit) {
            engine.Frame(kFrame);
            ++frames;
        }
        return frames;
    }
    bool Logged(std::string_view line) const {
        // The whole line has to match, not a part of it.
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }

    Engine engine;
    RandomSource random;
    std::vector<std::string> log;
    std::vector<SplineComponent*> splines;
    RunnerController* runner = nullptr;
    InfiniteRun* run = nullptr;
    std::array<bool, 3> misteryBox{false, false, false};
    std::vector<CSplinePoint> endGate;
    std::vector<std::pair<int, float>> stars;
    int preparedCount = 0;
    std::vector<std::string> failures;
};

// An easy layer that cuts roads at 20 s and 50 s of a 120 s song, with a ball row every 2 s.
inline Notes EasyWithBreaks(float first = 20.0f, float second = 50.0f, float length = 120.0f) {
    Notes easy;
    for (float t = 1.0f; t <= length; t += 2.0f) {
        // The bounds are strict: with a break at 20 the rows at 19 and 21 both stay, since neither
        // 19 > 19 nor 21 < 21 holds.
        if (t > first - 1.0f && t < first + 1.0f) continue;
        if (t > second - 1.0f && t < second + 1.0f) continue;
        // The times are odd, so the codes alternate: 1 s gives 1, 3 s gives 3, 5 s gives 1 again.
        easy.push_back(Note(t, static_cast<int>(t) % 4));
        // The break follows the last row before it, which keeps the list in time order: t = 19
        // adds its ball, then the break at 20, and the next row is 21.
        if (t < first && first < t + 2.0f) easy.push_back(Note(first, 4));
        if (t < second && second < t + 2.0f) easy.push_back(Note(second, 4));
    }
    // The loop's last row for a 120 s song is at 119, so this note makes the layer reach the full
    // length.
    easy.push_back(Note(length, 1));
    return easy;
}

} // namespace roadtest
