#pragma once
#include <memory>

#include "../screens/ScreenTestSupport.h"
#include "../screens/ServiceOverrides.h"
#include "core/GSetting.h"
#include "services/AdsManager.h"
#include "services/FrameworkAdsManager.h"
#include "platform/services/ScriptedRewardedAdService.h"

namespace economytest {

// The game's services with a scripted advertising network in place of the desktop one.
class EconomyTest : public screentest::ScreenTest {
public:
    void SetUp() override {
        ScreenTest::SetUp();
        network = &screentest::ScriptAds();
        ads = AdsManager::instance.get();
        ASSERT_TRUE(ads);
    }
    void TearDown() override {
        for (int t = 0; t <= 17; ++t) AdsManager::ClearPayout(static_cast<VIDEOREWARD>(t));
        ScreenTest::TearDown();
    }

    ScriptedRewardedAdService* network = nullptr;
    AdsManager* ads = nullptr;
};

} // namespace economytest
