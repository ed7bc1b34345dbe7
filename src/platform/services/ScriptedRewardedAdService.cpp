/*
 * Plays scripted answers back over time: Show takes the front script and stamps its answers with
 * the placement, Update counts them down, and those that fall due go through Report into the base
 * class's queue.
 */
#include "platform/services/ScriptedRewardedAdService.h"

bool ScriptedRewardedAdService::Show(std::string_view placement) {
    shown.emplace_back(placement);
    if (!ready) {
        Report(Outcome::Failed, std::string(placement));
        return false;
    }
    Script script = {{Outcome::Completed, 0.0f}};
    if (!scripts_.empty()) {
        script = std::move(scripts_.front());
        scripts_.pop_front();
    }
    for (const Answer& a : script) timed_.push_back({a, std::string(placement)});
    return true;
}

void ScriptedRewardedAdService::Update(float unscaledDelta) {
    std::vector<Timed> later;
    for (Timed& t : timed_) {
        t.answer.after -= unscaledDelta;
        if (t.answer.after <= 0.0f) {
            Report(t.answer.outcome, t.placement);
        } else {
            later.push_back(std::move(t));
        }
    }
    timed_ = std::move(later);
    // Runs last, so an answer that fell due above reaches the listener in this same call.
    RewardedAdService::Update(unscaledDelta);
}
