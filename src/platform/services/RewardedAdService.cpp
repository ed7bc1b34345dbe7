#include "platform/services/RewardedAdService.h"

void RewardedAdService::Update(float) {
    // A listener may show the next video, which reports again: only what was queued before runs now.
    std::deque<Pending> now;
    now.swap(pending_);
    for (Pending& p : now) {
        if (listener_) listener_(p.outcome, p.placement);
    }
}

void RewardedAdService::Report(Outcome outcome, std::string placement) {
    pending_.push_back({outcome, std::move(placement)});
}

const char* RewardedAdService::NameOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Completed: return "completed";
    case Outcome::Skipped: return "skipped";
    case Outcome::Failed: return "failed";
    }
    return "?";
}
