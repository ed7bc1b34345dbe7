#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/services/RewardedAdService.h"

// The advertising network for tests: each shown video is answered by the next script in line, a
// list of outcomes each at its own time after the show (so one video can complete twice, or be
// skipped and then complete late). A video with no script left completes at once. Readiness is
// set by the test.
class ScriptedRewardedAdService : public RewardedAdService {
public:
    struct Answer {
        Outcome outcome = Outcome::Completed;
        float after = 0.0f;
    };
    using Script = std::vector<Answer>;

    void Load() override { ++loads; }
    bool IsReady() const override { return ready; }
    bool Show(std::string_view placement) override;
    void Update(float unscaledDelta) override;

    void Queue(Script script) { scripts_.push_back(std::move(script)); }
    // An outcome now, as if the network sent one nobody asked for.
    void Send(Outcome outcome) { Report(outcome, ""); }

    bool ready = true;
    int loads = 0;
    std::vector<std::string> shown;

private:
    struct Timed {
        Answer answer;
        std::string placement;
    };
    std::deque<Script> scripts_;
    std::vector<Timed> timed_;
};
