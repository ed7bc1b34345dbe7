#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/ShopItem.h"
#include "services/VIDEOREWARD.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The rewarded-video policy: every reward earned by watching a video goes through it. A screen
// asks ShowRewardAds with a purpose; the policy has the framework's ad manager show a video
// (retrying once after 3 s behind the screen service's overlay when none is ready) and, when the
// video is watched to the end, pays that purpose once through its owner's callback. With the
// build switch GSetting::IsActiveAds off every request is paid at once.
//
// One request is pending at a time: its purpose is fixed before the video shows, a completion
// pays only the request whose video is showing and only once (a second completion, a late one
// after a skip, or one with nothing showing pays nothing), and every payout carries the request's
// claim key so that a credit cannot be made twice. Kept across scenes; a later copy destroys itself.
class Song;

class AdsManager : public Component {
public:
    static inline Handle<AdsManager> instance;

    // One request, as its payout sees it.
    struct Request {
        VIDEOREWARD type = VIDEOREWARD::SKIPABLE;
        std::optional<ShopItem> item;
        std::string claimKey;
        bool shown = false;
    };
    using Payout = std::function<void(const Request&)>;

    // The payouts of windows that live in other rooms (revive, result screen, mystery box, daily
    // gift, challenge, music event): each window sets its purpose's payout while it exists and
    // clears it when it goes. A purpose with no payout set pays nothing.
    static void SetPayout(VIDEOREWARD type, Payout payout);
    static void ClearPayout(VIDEOREWARD type);
    // Set by the home screen while it exists: rebuild its list and start the song a video unlocked.
    static inline std::function<void(const std::string& path)> playUnlockedSong;
    // A song won by a video: unlocked, counted for its achievement and, when the catalogue has
    // it, logged as bought.
    static void PayVideoUnlock(const std::string& path, const Song* song);

    VIDEOREWARD rewardType = VIDEOREWARD::SKIPABLE;
    Handle<GameObject> source;
    std::optional<ShopItem> currItem;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowRewardAds(VIDEOREWARD type, GameObject* source, bool wait, const ShopItem* item = nullptr);
    // Pays a purpose now (its own claim key), as on completion.
    void Reward(VIDEOREWARD type);

    void Norv_Ads_OnRewardedAdCompleted(const std::string& network, const std::string& adName, double value);
    void Norv_Ads_OnRewardedAdSkiped(const std::string& network);
    void Norv_Ads_OnRewardedAdFailed(const std::string& network);

    const std::optional<Request>& pending() const { return pending_; }
    bool isWaiting() const { return waiting_; }

private:
    void Ask(VIDEOREWARD type, GameObject* source, bool wait, bool isRetry);
    Sequence WatingRewardedVideo(VIDEOREWARD type, Handle<GameObject> source);
    void Pay(const Request& request);
    void UnlockSong(const Request& request);
    void StartTryPlay();
    static std::string NewClaimKey();

    std::optional<Request> pending_;
    bool waiting_ = false;
    int completedId_ = 0;
    int skippedId_ = 0;
    int failedId_ = 0;
    static inline std::map<VIDEOREWARD, Payout> payouts_;
};
