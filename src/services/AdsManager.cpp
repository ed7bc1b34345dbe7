/*
 * Runs one rewarded-video request at a time, from the question to the payout. ShowRewardAds stores
 * it in pending_ and holds the game timer, and Ask shows a video, waits once or gives up. The
 * framework's three events then end the request, and only a completion leads to Pay. Pay handles
 * items, songs and try plays itself and looks up the other purposes in payouts_. Each way a
 * pending request can end empties pending_ and lets the timer run again, which a new ending must
 * do too.
 */
#include "services/AdsManager.h"

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "core/Song.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "services/FrameworkAdsManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "services/GameTime.h"
#include "services/SuperpoweredSDK.h"
#include "services/UISupport.h"
#include "services/WindowLinks.h"

using Framework = com::Norv::ZevizeZodud::AdsManager;

// One payout per purpose: a later one replaces the earlier, and ClearPayout removes whichever is
// set. The map is static, so windows can register before the manager exists.
void AdsManager::SetPayout(VIDEOREWARD type, Payout payout) { payouts_[type] = std::move(payout); }
void AdsManager::ClearPayout(VIDEOREWARD type) { payouts_.erase(type); }

void AdsManager::Awake() {
    if (!instance) {
        instance = this;
        if (!transform().parent()) DontDestroyOnLoad(gameObject());
        return;
    }
    if (instance.get() != this) Destroy(gameObject());
}

void AdsManager::OnEnable() {
    // Only the kept instance listens. A copy waiting for its destruction would otherwise handle
    // the same events.
    if (instance.get() != this) return;
    completedId_ = Framework::OnRewardedAdCompleted.Add(
        [this](const std::string& n, const std::string& a, double v) { Norv_Ads_OnRewardedAdCompleted(n, a, v); });
    skippedId_ = Framework::OnRewardedAdSkiped.Add([this](const std::string& n) { Norv_Ads_OnRewardedAdSkiped(n); });
    failedId_ = Framework::OnRewardedAdFailed.Add([this](const std::string& n) { Norv_Ads_OnRewardedAdFailed(n); });
}

void AdsManager::OnDisable() {
    Framework::OnRewardedAdCompleted.Remove(completedId_);
    Framework::OnRewardedAdSkiped.Remove(skippedId_);
    Framework::OnRewardedAdFailed.Remove(failedId_);
    completedId_ = skippedId_ = failedId_ = 0;
}

std::string AdsManager::NewClaimKey() { return PlayerData::NewSessionClaim("video"); }

void AdsManager::ShowRewardAds(VIDEOREWARD type, GameObject* source, bool wait, const ShopItem* item) {
    // This also covers the 3 s wait, as pending_ stays set until an answer or the final refusal.
    if (pending_) {
        Debug::LogWarning("ShowRewardAds " + ToName(type) + ": the request for " + ToName(pending_->type) + " is still pending");
        return;
    }
    // currItem outlives the request and serves Reward. The request itself carries only the item
    // given now, so an item from an earlier call is not paid by mistake.
    if (item) currItem = *item;
    if (!GSetting::IsActiveAds) {
        // Paid without ever being pending: the timer is not held and no video event is logged.
        Pay(Request{type, item ? std::optional<ShopItem>(*item) : std::nullopt, NewClaimKey(), false});
        return;
    }
    pending_ = Request{type, item ? std::optional<ShopItem>(*item) : std::nullopt, NewClaimKey(), false};
    AnalyticHelper::VideoAds(Click_Show::request, type);
    GameTime::PauseTimer();
    Ask(type, source, wait, false);
}

void AdsManager::Ask(VIDEOREWARD type, GameObject* source, bool wait, bool isRetry) {
    Framework& framework = Framework::Instance();
    if (framework.IsRewardAdsReady()) {
        // The purpose is fixed before the video starts: a network may answer inside Show.
        rewardType = type;
        this->source = Handle<GameObject>(source);
        // Also set before the call: the event handlers ignore a request that is not shown, so an
        // answer from inside ShowRewardAds would be lost and pending_ would block every later
        // request.
        pending_->shown = true;
        framework.ShowRewardAds();
        // Uses the parameter, since pending_ may already be empty if the answer came during the
        // call.
        AnalyticHelper::VideoAds(Click_Show::show, type);
        return;
    }
    // Reached at once when the caller does not want to wait, or on the retry, which passes wait as
    // false.
    if (!wait) {
        Debug::Log(std::string("ShowRewardAds ") + ToName(type) + ": no video ready" + (isRetry ? " after the wait" : ""));
        pending_.reset();
        if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(LocalizationManager::GetString("REWARD_VIDEO_UNAVAILABLE"));
        GameTime::ContinueTimer();
        return;
    }
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowOverlay();
    waiting_ = true;
    // The source travels as a handle because its object may be destroyed during the wait.
    StartSequence(WatingRewardedVideo(type, Handle<GameObject>(source)));
}

Sequence AdsManager::WatingRewardedVideo(VIDEOREWARD type, Handle<GameObject> source) {
    // Real seconds, so holding the game's time does not lengthen the wait.
    co_await WaitForSecondsRealtime(3.0f);
    waiting_ = false;
    if (UISupport* ui = UISupport::Instance.get()) ui->HideOverlay();
    // HideOverlay lets the clock run; the retry holds it again while it asks.
    GameTime::PauseTimer();
    // With wait false the retry either shows a video or ends with the notice, so there is never a
    // second wait.
    if (pending_) Ask(type, source.get(), false, true);
}

void AdsManager::Norv_Ads_OnRewardedAdCompleted(const std::string&, const std::string&, double) {
    if (!pending_ || !pending_->shown) {
        Debug::LogWarning("Video completed with no video request showing: nothing is paid");
        return;
    }
    // The request is moved out and pending_ emptied before paying. A repeated completion then
    // finds nothing to pay, and a payout may itself ask for another video.
    const Request request = std::move(*pending_);
    pending_.reset();
    AnalyticHelper::VideoAds(Click_Show::finish, request.type);
    GameTime::ContinueTimer();
    Pay(request);
}

void AdsManager::Norv_Ads_OnRewardedAdSkiped(const std::string&) {
    if (!pending_ || !pending_->shown) {
        Debug::Log("Video skipped with no video request showing");
        return;
    }
    // Emptied without paying, so a completion that arrives after the skip is ignored.
    pending_.reset();
    if (UISupport* ui = UISupport::Instance.get()) ui->ShowNoticeMessage(LocalizationManager::GetString("REWARD_VIDEO_SKIP"));
    GameTime::ContinueTimer();
}

// Ends the request like a skip, but without a notice to the player.
void AdsManager::Norv_Ads_OnRewardedAdFailed(const std::string&) {
    if (!pending_ || !pending_->shown) {
        Debug::Log("Video failed with no video request showing");
        return;
    }
    pending_.reset();
    GameTime::ContinueTimer();
}

// Uses the item last given to ShowRewardAds. If none was ever given, BUY_ITEM only logs a warning.
// Each call gets a new claim key, so two calls count as two separate rewards.
void AdsManager::Reward(VIDEOREWARD type) { Pay(Request{type, currItem, NewClaimKey(), false}); }

void AdsManager::Pay(const Request& request) {
    Debug::Log("Reward " + ToName(request.type));
    switch (request.type) {
    case VIDEOREWARD::BUY_ITEM:
        if (!request.item) {
            Debug::LogWarning("Reward BUY_ITEM: no item was given with the request");
            return;
        }
        if (UISupport* ui = UISupport::Instance.get()) ui->OnPayFinish(*request.item, request.claimKey);
        return;
    case VIDEOREWARD::UNLOCK_SONG:
        UnlockSong(request);
        return;
    case VIDEOREWARD::TRYPLAY:
        StartTryPlay();
        return;
    default:
        break;
    }
    // An entry can exist with an empty function, so both the entry and its content are checked.
    if (auto it = payouts_.find(request.type); it != payouts_.end() && it->second) {
        // A copy: the payout may close its window, which clears its entry.
        const Payout payout = it->second;
        payout(request);
    } else {
        Debug::Log("Reward " + ToName(request.type) + ": nothing to pay");
    }
}

void AdsManager::UnlockSong(const Request& request) {
    // The challenge window waiting for its unlock video sets this purpose's payout.
    if (auto it = payouts_.find(VIDEOREWARD::UNLOCK_SONG); it != payouts_.end() && it->second) {
        const Payout payout = it->second;
        payout(request);
        return;
    }
    UISupport* ui = UISupport::Instance.get();
    // The song is the one the screen service holds in videoUnlockLevel at payout time; the request
    // does not carry a path.
    const std::string path = ui ? ui->videoUnlockLevel : std::string();
    const Song* song = SongItemData::GetSongByPath(path);
    PayVideoUnlock(path, song);
    // Comes after the unlock, so the list the home screen rebuilds already has the song open. A
    // path missing from the catalogue is not played.
    if (song && playUnlockedSong) playUnlockedSong(path);
}

void AdsManager::PayVideoUnlock(const std::string& path, const Song* song) {
    // Without player data only the unlock is skipped; the achievement still counts.
    if (PlayerData* data = PlayerData::Instance.get()) data->UnlockLevel(path);
    AchievementData::Add(AchievementType::UNLOCK_SONG_BY_ADS);
    if (song) AnalyticHelper::Item_Buy(song->Name, "SONG", 0.0f, Currency::ADS);
}

void AdsManager::StartTryPlay() {
    GSetting::IsTryPlay = true;
    // A configured count below one would leave a negative count of tries.
    GSetting::TryPlayCount = std::max(1, RemoteCfg::GetInt(RemoteKey::TryPlayPerAds)) - 1;
    WindowLinks::Call(WindowLinks::RecycleFileRows);
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SmoothStop(0.5f);
    if (PlayerData* data = PlayerData::Instance.get()) data->SetLastSongId(GSetting::SelectedPath);
    // Last, because the scene change must find the try-play flags and the last song already set.
    if (UISupport* ui = UISupport::Instance.get()) ui->LoadLevel(std::string(UISupport::SCENE_GAME));
}
