/*
 * Passes the outcomes of one rewarded-ad network on to the static events. SetService installs the
 * network, points its listener at Dispatch and loads the first video; Dispatch then tells the
 * listeners and asks for the next one.
 */
#include "services/FrameworkAdsManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace com::Norv::ZevizeZodud {

namespace {
constexpr const char* kNetwork = "desktop";
} // namespace

void AdsManager::Awake() {
    // Only a root object is kept across scenes here; a child lives as long as its parent.
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
}

void AdsManager::SetService(std::unique_ptr<RewardedAdService> service) {
    service_ = std::move(service);
    if (!service_) return;
    service_->SetListener([this](RewardedAdService::Outcome outcome, const std::string&) { Dispatch(outcome); });
    service_->Load();
}

bool AdsManager::IsRewardAdsReady() const { return service_ && service_->IsReady(); }

bool AdsManager::ShowRewardAds() { return service_ && service_->Show(RewardID); }

void AdsManager::Update() {
    if (service_) service_->Update(Time::unscaledDeltaTime());
}

void AdsManager::Dispatch(RewardedAdService::Outcome outcome) {
    // A listener may withdraw itself (or another) while the event runs.
    switch (outcome) {
    case RewardedAdService::Outcome::Completed:
        // The loop walks a copy, so Remove cannot invalidate it; a listener removed during the
        // event is still called this once.
        for (auto [id, f] : std::vector(OnRewardedAdCompleted.listeners)) f(kNetwork, RewardID, 1.0);
        break;
    case RewardedAdService::Outcome::Skipped:
        for (auto [id, f] : std::vector(OnRewardedAdSkiped.listeners)) f(kNetwork);
        break;
    case RewardedAdService::Outcome::Failed:
        for (auto [id, f] : std::vector(OnRewardedAdFailed.listeners)) f(kNetwork);
        break;
    }
    // Skipped and failed videos are followed by a new load too.
    if (service_) service_->Load();
}

void AdsManager::OnDestroy() {
    // The listener captures this, so it is emptied before the manager goes.
    if (service_) service_->SetListener({});
}

} // namespace com::Norv::ZevizeZodud
