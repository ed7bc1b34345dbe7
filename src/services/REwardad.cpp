/*
 * Runs one rewarded video at a time and pays for it by the number given to Reward.
 * CreateAndLoadRewardedAd makes the ad object and its listener; Reward shows it, and the listener
 * calls OnEarned for a completed video and OnClosed for any outcome. OnClosed starts loadre, which
 * brings the next video, and showing_ and spent_ keep isLoaded false in between.
 */
#include "services/REwardad.h"

#include "core/Currency.h"
#include "data/PlayerData.h"
#include "services/FrameworkAdsManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/RewardedAdService.h"
#include "platform/store/PlayerPrefs.h"
#include "services/UISupport.h"

using Framework = com::Norv::ZevizeZodud::AdsManager;

void REwardad::Start() {
    // The panels' buttons expect a loaded video from the first tap on.
    CreateAndLoadRewardedAd();
}

void REwardad::Update() {
    if (rewardedAd_) rewardedAd_->Update(Time::unscaledDeltaTime());
}

void REwardad::CreateAndLoadRewardedAd() {
    const std::string id = Framework::Instance().RewardID;
    Debug::Log("REward2 " + id);
    rewardedAd_ = Framework::rewardedAdFactory ? Framework::rewardedAdFactory() : nullptr;
    showing_ = false;
    spent_ = false;
    if (!rewardedAd_) return;
    rewardedAd_->SetListener([this](RewardedAdService::Outcome outcome, const std::string&) {
        // An outcome that arrives with no video on show, or a second one for the same video,
        // neither pays nor closes anything.
        if (!showing_) return;
        showing_ = false;
        if (outcome == RewardedAdService::Outcome::Completed) OnEarned();
        OnClosed();
    });
    rewardedAd_->Load();
    Debug::Log("REwardad loaded");
}

bool REwardad::isLoaded() const { return rewardedAd_ && !showing_ && !spent_ && rewardedAd_->IsReady(); }

void REwardad::Reward(int no) {
    rewardno = no;
    if (!isLoaded()) return;
    // Set before Show, so that an outcome raised inside that call still passes the listener's
    // check.
    showing_ = true;
    rewardedAd_->Show(Framework::Instance().RewardID);
}

void REwardad::OnEarned() {
    PlayerData* data = PlayerData::Instance.get();
    if (!data) return;
    // Each earned video is its own claim.
    const std::string claim = PlayerData::NewSessionClaim("free_panel");
    // After Reward(2) a completed video credits 10 GOLD; a number outside 1 to 3 credits nothing
    // and leaves the currency display alone.
    switch (rewardno) {
    case 1: data->Credit(Currency::LIVE, 3, "free_panel", claim); break;
    case 2: data->Credit(Currency::GOLD, 10, "free_panel", claim); break;
    case 3: data->Credit(Currency::DIAMOND, 3, "free_panel", claim); break;
    default: return;
    }
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowCurrency();
}

void REwardad::OnClosed() {
    if (UISupport* ui = UISupport::Instance.get()) {
        for (const Handle<GameObject>* panel : {&ui->livepanel, &ui->diamondpanel, &ui->coinpanel}) {
            if (GameObject* p = panel->get()) p->SetActive(false);
        }
    }
    // The video that just closed is spent; the next one comes 5 s later.
    StartSequence(loadre());
}

Sequence REwardad::loadre() {
    // The old object stays until the wait is over, so this flag makes isLoaded refuse it whatever
    // it reports.
    spent_ = true;
    // Real time, so a changed time scale does not stretch the wait. It also keeps the replacement
    // out of the listener, whose own ad object CreateAndLoadRewardedAd destroys.
    co_await WaitForSecondsRealtime(5.0f);
    CreateAndLoadRewardedAd();
}
