// libFuzzer target for a chart on its way to the road: the deciphered chart read into its three
// layers, the loader's check of the notes against the music's length, the obstacle planning and
// the building of the three roads, stepped frame by frame as the game scene steps them. The first
// two bytes are the music's length in hundredths of a second (up to about 11 minutes); the rest is
// the deciphered chart. A build must end (built or refused) within a few seconds of frames, and
// only a ContentError may refuse the chart. Built and run by tests/extra/fuzz.sh.
#include "FuzzSupport.h"
#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/services/RandomSource.h"
#include "platform/spline/SplineComponent.h"
#include "run/InfiniteRun.h"
#include "run/RunnerController.h"
#include "run/SongController.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using com::Norv::Content::ContentError;
using com::Norv::Data::NoteData;
using Notes = std::vector<NoteData>;

constexpr int kFrameLimit = 300;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        fuzz::QuietLog();
        GSetting::Init();
        return true;
    }();
    (void)once;
    if (size < 2) return 0;
    const float musicLength = static_cast<float>(data[0] | data[1] << 8) / 100.0f;
    const std::span<const std::uint8_t> chart(data + 2, size - 2);

    // As the song loader does: every layer must give notes, and the notes must end with the music.
    Notes layers[3];
    const Difficulty difficulties[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced};
    for (int k = 0; k < 3; ++k) {
        std::optional<Notes> notes = fuzz::Generate(chart, difficulties[k]);
        if (!notes) return 0;
        layers[k] = std::move(*notes);
    }
    if (layers[0].empty()) return 0;
    try {
        SongController::CheckWithinMusic(layers[0], layers[1], layers[2], musicLength);
    } catch (const ContentError&) {
        return 0;
    }

    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    RandomSource random(1);
    GameObject& roads = GameObject::Create("Roads");
    GameObject& builder = GameObject::Create("InfiniteRun");
    InfiniteRun& run = builder.AddComponent<InfiniteRun>();
    for (int k = 0; k < 3; ++k) {
        run.ListSplines.emplace_back(
            &GameObject::Create("Spline " + std::to_string(k), &roads.transform()).AddComponent<SplineComponent>());
    }
    run.Controller = &GameObject::Create("Runner").AddComponent<RunnerController>();
    run.SetRandomSource(random);
    bool failed = false;
    run.hooks.MisteryBox = [] { return std::array<bool, 3>{true, true, true}; };
    run.hooks.RoadBuildFailed = [&](const std::string&) { failed = true; };
    try {
        run.StartGamePlay(layers[0], layers[1], layers[2]);
    } catch (const ContentError&) {
        return 0;
    }
    int frames = 0;
    while (!run.IsRoadBuilt() && !failed && frames < kFrameLimit) {
        engine.Frame(1.0 / 60.0);
        ++frames;
    }
    fuzz::Check(run.IsRoadBuilt() || failed); // else the loading screen would stay for ever
    return 0;
}
