#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Currency.h"
#include "core/ShopType.h"

// Stand-in for the windows and services of the home screen that later work brings: the currency
// shop (PremiumShop), the rewarded videos (AdsManager), the daily gift, the day's challenge
// window, the achievement window, the rate prompt, the leaderboard, the shop panel's manager and
// its ball preview. Each opening shows a plain window with its title and a close button (from
// "Prefabs/Home/StandInWindow"), so every button keeps the flow going; a rewarded video is watched
// to its end at once and pays its reward. Every call is recorded by name for tests. The real
// windows replace these one by one.
class HomeStandIns {
public:
    HomeStandIns() = delete;

    // PremiumShop.Init: the currency shop on a currency (or the free items).
    static void OpenCurrencyShop(ShopType type, Currency currency);
    // AdsManager.ShowRewardAds for a song row's video unlock: unlocks and starts the song.
    static void WatchVideoToUnlock(const std::string& songPath);
    // AdsManager.ShowRewardAds for a song row's try: the selected song starts as a try-play.
    static void WatchVideoToTry();
    static void OpenDailyReward();
    static void OpenChallenge();
    static void OpenAchievements();
    static void CheckAndOpenRate();
    static void OpenLeaderboard(const std::string& board);
    // ShopManager.ShowShop: a page of the shop panel.
    static void ShowShop(ShopType type);
    static void ReloadCurrShop();
    static void CheckShow3DBall();
    static void Hide3DBall();
    static void BackupShopItems();

    // "PremiumShop GOLD", "DailyReward", ... in call order.
    static const std::vector<std::string>& Calls();
    static void ClearCalls();

private:
    static void Record(std::string call);
    static void OpenWindow(std::string_view titleKey, const std::string& message);
};
