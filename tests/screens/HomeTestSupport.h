#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../core/SharedState.h"
#include "../platform/TempDir.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/services/SystemLinks.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "economy/DailyReward.h"
#include "services/FrameworkAdsManager.h"
#include "economy/PremiumShop.h"
#include "platform/services/ScriptedRewardedAdService.h"
#include "screens/HomeController.h"
#include "screens/SongObject.h"
#include "services/UISupport.h"
#include "ServiceOverrides.h"

namespace hometest {

// The game of a returning player (a first start ran on the data folder and wrote its save), started
// again through its shipped start-up, then the real home scene. Tests set balances, unlocks and
// configuration overrides on the services before the scene loads.
class HomeTest : public ::testing::Test {
public:
    void SetUp() override {
        SystemLinks::ClearRecorded();
        TestDriver::Options options;
        options.dataDir = folder_.str();
        options.keepDataDir = true;
        options.setup = [](App& app) {
            SetUpGame(app);
            MakeKeptServices(app);
        };
        // The first start, then the second.
        driver = std::make_unique<TestDriver>(options);
        driver.reset();
        sharedstate::ResetSharedState();
        driver = std::make_unique<TestDriver>(options);
        ASSERT_TRUE(UISupport::Instance);
        ui = UISupport::Instance.get();
        data = PlayerData::Instance.get();
        ASSERT_NE(data, nullptr);
        // No daily gift over the screen unless a test asks for one.
        data->SetIntValue("DailyGiftReceived", data->DailyGiftUnlocked);
    }
    void TearDown() override {
        driver.reset();
        // The day's challenge among it, which points into the player data that went with the driver.
        sharedstate::ResetSharedState();
    }

    void EnterHome() {
        driver->LoadScene("1.Home");
        driver->Frames(3);
        home = HomeController::Instance.get();
        ASSERT_NE(home, nullptr) << "the home scene has its controller";
    }
    // The row showing the catalogue song of that path.
    SongObject* RowOf(const std::string& path) const {
        for (const auto& handle : home->allSongItem) {
            if (SongObject* row = handle.get(); row && row->songPath == path) return row;
        }
        return nullptr;
    }
    std::string RowPath(const std::string& path) const {
        SongObject* row = RowOf(path);
        return row ? row->gameObject().transform().path() : std::string();
    }
    bool Shown(SongObject* row, const std::string& part) const {
        Transform* t = row ? row->transform().Find(part) : nullptr;
        return t && t->gameObject().activeSelf();
    }
    // Presses a row's button as a tap would (nothing when it is hidden or not interactable).
    static bool Press(SongObject* row, const std::string& part) {
        Transform* t = row ? row->transform().Find(part) : nullptr;
        Button* b = t ? t->gameObject().GetComponent<Button>() : nullptr;
        if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return false;
        b->Press();
        return true;
    }
    // The catalogue entry of that path given another price; the list rebuilt to show it.
    Song& Reprice(const std::string& path, Currency type, int price) {
        Song* song = SongItemData::GetSongByPath(path);
        EXPECT_NE(song, nullptr) << path;
        song->PriceType = type;
        song->Price = price;
        home->LoadSong(false);
        return *song;
    }
    bool Unlocked(const std::string& path) const {
        return std::find(data->UnlockedLevel.begin(), data->UnlockedLevel.end(), path) != data->UnlockedLevel.end();
    }
    // The currency popup is showing, on that currency.
    static bool CurrencyShopOn(Currency currency) {
        const PremiumShop* shop = PremiumShop::Instance.get();
        return shop && shop->isShowing() && shop->currCurrency == currency;
    }
    // The daily gift window is showing.
    static bool GiftShowing() {
        const DailyReward* gift = DailyReward::Instance.get();
        return gift && gift->isShowing();
    }

    enginetest::TempDir folder_;
    std::unique_ptr<TestDriver> driver;
    UISupport* ui = nullptr;
    PlayerData* data = nullptr;
    HomeController* home = nullptr;
};

} // namespace hometest
