/*
 * Connects the economy classes to the engine at start-up in two independent steps.
 * RegisterEconomyComponents enters each component class in the registry under a text name, and
 * MakeAdvertising sets up the rewarded video service and the scene object that carries the game's
 * ad components. MakeAdvertising fills in only what is still absent, so a factory, service or
 * policy instance set beforehand is kept.
 */
#include "economy/EconomyComponents.h"

#include "economy/AchievementNotice.h"
#include "economy/AchievementObject.h"
#include "economy/AchievementUI.h"
#include "economy/AchievementUnlock.h"
#include "services/AdsManager.h"
#include "economy/BallShopObject.h"
#include "economy/ChallengeUI.h"
#include "economy/DailyReward.h"
#include "economy/EconomyLinks.h"
#include "economy/RoadShopObject.h"
#include "services/FrameworkAdsManager.h"
#include "economy/LeaderboardObject.h"
#include "economy/LeaderboardUI.h"
#include "economy/NoteEventTry.h"
#include "economy/NoteEventUI.h"
#include "economy/MisteryBoxReward.h"
#include "economy/PremiumShop.h"
#include "services/REwardad.h"
#include "economy/RateUs.h"
#include "economy/ReceiveCurrency.h"
#include "economy/ReceiveSpecial.h"
#include "economy/ShopManager.h"
#include "economy/ShopObject.h"
#include "economy/UnlockEventSong.h"
#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/services/DesktopRewardedAdService.h"
#include "platform/store/PlayerPrefs.h"

void RegisterEconomyComponents(ComponentRegistry& registry) {
    // The text is the lookup name and is separate from the class name, so renaming a class in code
    // does not change it.
    registry.Register<AdsManager>("AdsManager");
    registry.Register<AchievementNotice>("AchievementNotice");
    registry.Register<AchievementObject>("AchievementObject");
    registry.Register<AchievementUI>("AchievementUI");
    registry.Register<AchievementUnlock>("AchievementUnlock");
    registry.Register<ChallengeUI>("ChallengeUI");
    registry.Register<REwardad>("REwardad");
    registry.Register<ShopManager>("ShopManager");
    registry.Register<ShopObject>("ShopObject");
    registry.Register<BallShopObject>("BallShopObject");
    registry.Register<RoadShopObject>("RoadShopObject");
    registry.Register<PremiumShop>("PremiumShop");
    registry.Register<ReceiveCurrency>("ReceiveCurrency");
    registry.Register<ReceiveSpecial>("ReceiveSpecial");
    registry.Register<RateUs>("RateUs");
    registry.Register<NoteEventUI>("NoteEventUI");
    registry.Register<LeaderboardUI>("LeaderboardUI");
    registry.Register<LeaderboardObject>("LeaderboardObject");
    registry.Register<NoteEventTry>("NoteEventTry");
    registry.Register<UnlockEventSong>("UnlockEventSong");
    registry.Register<MisteryBoxReward>("MisteryBoxReward");
    registry.Register<DailyReward>("DailyReward");
    RegisterEconomyLinks();
}

namespace {

std::unique_ptr<RewardedAdService> MakeDesktopNetwork() {
    DesktopRewardedAdService::Look look;
    look.seconds = 5.0f;
    // The network is made before the localization table loads.
    look.caption = [] { return LocalizationManager::GetString("WATCH_VIDEO"); };
    look.closeSprite = "ui/btn_close";
    look.panelSprite = "ui/rounded_rect";
    // The setting is read inside the callback, so each call sees the text stored at that moment,
    // not the one from when the network was made.
    return std::make_unique<DesktopRewardedAdService>(look, [] { return PlayerPrefs::GetString("DesktopAdsForce", ""); });
}

} // namespace

void MakeAdvertising() {
#if defined(SONGROAD_ADS) && SONGROAD_ADS == 0
    // Reached only when the build defines SONGROAD_ADS as 0; leaving it undefined turns ads on.
    // The service and the policy object below are made in both cases.
    GSetting::IsActiveAds = false;
#else
    GSetting::IsActiveAds = true;
#endif
    using Framework = com::Norv::ZevizeZodud::AdsManager;
    // The desktop network is just the default: a factory assigned before this call wins. It must
    // be in place before the next step, which calls it.
    if (!Framework::rewardedAdFactory) Framework::rewardedAdFactory = MakeDesktopNetwork;
    Framework& framework = Framework::Instance();
    if (!framework.service()) framework.SetService(Framework::rewardedAdFactory());
    // The unqualified name is the game's own policy component, not the Framework class of the same
    // name above. Both components go on one object, and the check avoids a second one on a
    // repeated call while the instance is set.
    if (!AdsManager::instance) {
        GameObject& policy = GameObject::Create("AdsManager");
        policy.AddComponent<AdsManager>();
        policy.AddComponent<REwardad>();
    }
}
