#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GSetting.h"
#include "core/ShopItem.h"
#include "data/PlayerData.h"
#include "services/AdsManager.h"
#include "economy/PremiumShop.h"
#include "economy/ShopManager.h"
#include "platform/services/AnalyticsService.h"
#include "screens/HomeController.h"
#include "screens/HomeTestSupport.h"
#include "screens/ServiceOverrides.h"
#include "services/UISupport.h"

namespace {

// The analytics events of the session so far, by name.
std::vector<nlohmann::json> Events(const TestDriver& driver, const std::string& name) {
    std::vector<nlohmann::json> events;
    std::ifstream in(driver.dataDir() + "/" + std::string(AnalyticsService::FileName));
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == name) events.push_back(event);
    }
    return events;
}

std::vector<std::string> IncomeSources(const TestDriver& driver) {
    std::vector<std::string> sources;
    for (const auto& event : Events(driver, "currency_income")) sources.push_back(event["params"].value("source", "?"));
    return sources;
}

const ShopItem kFreeGold{51, "100 Golds", Currency::GOLD, 100.0f, Currency::ADS, 1.0f, ShopType::TREASURE};
const ShopItem kBoughtDiamonds{42, "20 Diamons", Currency::DIAMOND, 20.0f, Currency::GOLD, 2000.0f, ShopType::TREASURE};
const ShopItem kLives{61, "5 Lives", Currency::LIVE, 5.0f, Currency::ADS, 1.0f, ShopType::TREASURE};

class ShopIncome : public hometest::HomeTest {};

// The source of a shop grant's income event is the shop the player sees it in; a grant seen in
// none sends nothing, and lives, which are unlimited, are never income.
TEST_F(ShopIncome, TheIncomeEventNamesTheShopOnScreenAndNoneIsSentOtherwise) {
    EnterHome();
    // The home panel is centred: no shop is on screen.
    ui->OnPayFinish(kFreeGold, "");
    EXPECT_TRUE(IncomeSources(*driver).empty());

    home->BtnShop_Click();
    driver->Seconds(1.0);
    ASSERT_TRUE(ShopManager::Instance && ShopManager::Instance->IsTreasureOnScreen());
    ui->OnPayFinish(kFreeGold, "");
    ui->OnPayFinish(kLives, "");
    EXPECT_EQ(IncomeSources(*driver), (std::vector<std::string>{"treasure_shop"}));

    home->BtnHome_Click();
    driver->Seconds(1.0);
    for (const bool free : {true, false}) {
        PremiumShop::Open(free ? ShopType::FREE : ShopType::NONE, free ? Currency::NONE : Currency::DIAMOND);
        driver->Seconds(1.0);
        ASSERT_TRUE(PremiumShop::Instance && PremiumShop::Instance->IsOnScreen());
        ui->OnPayFinish(free ? kFreeGold : kBoughtDiamonds, "");
        PremiumShop::Instance->BtnCloseSub_Click();
        driver->Seconds(1.0);
    }
    EXPECT_EQ(IncomeSources(*driver), (std::vector<std::string>{"treasure_shop", "free_shop", "currency_shop"}));
}

// A request whose video is ready only after the wait is one request, asked twice.
TEST_F(ShopIncome, AVideoRequestRetriedAfterTheWaitIsLoggedOnce) {
    EnterHome();
    ScriptedRewardedAdService& network = screentest::ScriptAds();
    network.ready = false;
    network.Queue({{RewardedAdService::Outcome::Completed, 0.5f}});
    GSetting::IsActiveAds = true;
    AdsManager::instance->ShowRewardAds(VIDEOREWARD::BUY_ITEM, nullptr, true, &kFreeGold);
    network.ready = true;
    driver->Seconds(5.0);
    EXPECT_EQ(Events(*driver, "videoads_request").size(), 1u);
    EXPECT_EQ(Events(*driver, "videoads_show").size(), 1u);
}

} // namespace
