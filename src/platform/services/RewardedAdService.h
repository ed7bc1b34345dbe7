#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A rewarded-video advertising network as the game sees it: load a video, ask whether one is
// ready, show it for a placement, and hear how it ended. Outcomes are queued by the network and
// handed to the listener only from Update, which the owner calls once a frame on the main thread,
// so a listener never runs inside Show or inside an input handler of the network's own panel.
// After every shown video (whatever its outcome) the next one is loaded.
class RewardedAdService {
public:
    enum class Outcome { Completed, Skipped, Failed };
    using Listener = std::function<void(Outcome, const std::string& placement)>;

    virtual ~RewardedAdService() = default;

    virtual void Load() = 0;
    virtual bool IsReady() const = 0;
    // Starts the loaded video; false (and a Failed outcome) when there is none to show.
    virtual bool Show(std::string_view placement) = 0;
    // The frame's real time passes; queued outcomes reach the listener here.
    virtual void Update(float unscaledDelta);

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    static const char* NameOf(Outcome outcome);

protected:
    void Report(Outcome outcome, std::string placement);

private:
    struct Pending {
        Outcome outcome;
        std::string placement;
    };
    std::deque<Pending> pending_;
    Listener listener_;
};
