#pragma once
#include "core/EnumNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <string>
#include <string_view>

// The short attribution events (first open, sessions, song unlocks, advert views and clicks with
// count buckets), handed to the analytics service as events without parameters. One component,
// created in the start-up scene and kept across scene loads like AnalyticHelper; the operations
// are static and called by AnalyticHelper and the player data.
class AppsFlyerInit : public Component {
public:
    enum class KEY : int {
        new_lvup = 0,
        video_ads = 1,
        interstitial_ads = 2,
        video_ads_click = 3,
        interstitial_ads_click = 4,
        banner_ad_click = 5,
        new_firstopen = 6,
        new_session = 7,
    };

    static inline Handle<AppsFlyerInit> instance;
    // Set in the scene; the stand-in service needs no key.
    std::string appsFlyerKey;

    // Preference prefix of the per-event counters.
    static constexpr const char* CountPrefix = "COUNT_";

    void Load(const PrefabNode& node, Resolver& resolver) override;
    void Awake() override;

    static void TrackEvent(KEY k);
    // The event, then the event with its count bucket ("video_ads", "video_ads_5").
    static void TrackAd(KEY k);
    static void TrackAdBanner(KEY k);
    static void TrackSession(int session);
    // After a song was unlocked, from the player's unlocked songs and the catalogue size.
    static void TrackLvl();
    static void TrackLvl(int unlockedCount, int songCount);
    // Counts the event once more (saved at once) and names its bucket: "1", a multiple of N, or "N".
    static std::string GetCountNumber(std::string_view k, int N, int max);
    static void LogEvent(std::string_view eventName);
};

template <>
struct EnumNames<AppsFlyerInit::KEY> {
    using K = AppsFlyerInit::KEY;
    static constexpr std::array<EnumName<K>, 8> table{{
        {K::new_lvup, "new_lvup"},
        {K::video_ads, "video_ads"},
        {K::interstitial_ads, "interstitial_ads"},
        {K::video_ads_click, "video_ads_click"},
        {K::interstitial_ads_click, "interstitial_ads_click"},
        {K::banner_ad_click, "banner_ad_click"},
        {K::new_firstopen, "new_firstopen"},
        {K::new_session, "new_session"},
    }};
};
