/*
 * Runs each spending or earning action of a table as its own test and checks that the saved store
 * never holds only part of the action's changes. Every entry names the keys that belong together,
 * a function that performs the action through the game's own objects and, where needed, a
 * preparation. The test starts the game at home or on the first song's scene, prepares, reads the
 * store, and records snapshots only while the action runs. It then compares every snapshot with
 * the state read before.
 */
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "E2ESupport.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "data/SongItemData.h"
#include "economy/AchievementObject.h"
#include "economy/BallShopObject.h"
#include "economy/ShopManager.h"
#include "economy/ShopObject.h"
#include "platform/CommitWatch.h"
#include "platform/TempDir.h"
#include "platform/app/TestDriver.h"
#include "platform/store/PlayerPrefs.h"
#include "run/EndGame.h"
#include "run/GameController.h"
#include "run/InfiniteRun.h"
#include "screens/HomeController.h"
#include "screens/SongObject.h"

namespace {

using enginetest::CommitWatch;

// Every player action that spends or earns is one commit: after any statement the store ran, the
// keys that belong together (the spend and what it bought, the score and its gold) have either
// all kept their old values or all taken their new ones. A kill at that moment leaves that state.
struct Action {
    const char* what;
    bool home;                          // at home, else on the first song's result screen
    std::vector<std::string> together;  // keys the action changes as one
    std::function<void(TestDriver&)> act;
    std::function<void(TestDriver&)> prepare = nullptr;  // before the watch looks
};

// Finds the song's row on the home screen by its path, skipping handles that hold no object.
// Returns null when no row matches, so callers assert on the result before they click.
SongObject* Row(const std::string& path) {
    for (const auto& handle : HomeController::Instance->allSongItem) {
        if (SongObject* row = handle.get(); row && row->songPath == path) return row;
    }
    return nullptr;
}

// The first locked song of the catalogue priced in gold.
const Song* GoldSong() {
    // The pointer returned leads into ListSong itself, so it holds only while that list is not
    // rebuilt. Songs already unlocked are passed over because buying one would leave UnlockedLevel
    // unchanged.
    for (const Song& song : GSetting::ListSong) {
        if (song.PriceType == Currency::GOLD && song.Price > 0 && !PlayerData::Instance->IsLevelUnlocked(song.Path)) return &song;
    }
    return nullptr;
}

// A result screen on a run that won, with gold picked up.
void OpenResult(int gold) { e2etest::OpenResult(true, gold, 4321); }

// Shared by the three entries that buy a song. It stands above kActions because globals in one
// source file are initialised in order, and the table copies it.
const std::vector<std::string> kSongBought = {"PlayerGold", "UnlockedLevel", "SongScore", "achi-UNLOCK_SONG_BY_GOLD"};

// A returning player starts with the few gold a new profile gets: enough for every price here.
void GiveGold(TestDriver&) { PlayerData::Instance->SetIntValue("PlayerGold", 5000); }

// A failed ASSERT inside these functions leaves only the lambda, not the test. The test body still
// runs on and then also reports the keys that did not change.
const Action kActions[] = {
    {"a song row's gold price", true, kSongBought,
     [](TestDriver&) {
         const Song* song = GoldSong();
         ASSERT_TRUE(song);
         SongObject* row = Row(song->Path);
         ASSERT_TRUE(row);
         row->BtnUnlock_Click();
     },
     GiveGold},
    {"the last song's gold price", true, kSongBought,
     [](TestDriver&) {
         const Song* song = GoldSong();
         ASSERT_TRUE(song);
         HomeController::Instance->BuySong(song->Path);
     },
     GiveGold},
    {"a ball from the shop", true, {"PlayerGold", "UnlockedBall", "achi-BUY_BALL"},
     [](TestDriver&) {
         ShopManager* shop = ShopManager::Instance.get();
         ASSERT_TRUE(shop);
         for (const ShopItem& row : GSetting::ListShopItem) {
             if (row.EarnType != Currency::BALL || row.PriceType != Currency::GOLD) continue;
             // The unlock click takes no argument, so the ball is selected first.
             shop->SelectBall(static_cast<int>(row.Earn), row);
             shop->BtnBallUnlock_Click();
             return;
         }
         FAIL() << "no ball is sold for gold";
     },
     GiveGold},
    {"a currency row bought with gold", true, {"PlayerGold", "PlayerDiamond"},
     [](TestDriver&) {
         ShopManager* shop = ShopManager::Instance.get();
         ASSERT_TRUE(shop && !shop->allShopItem.empty() && shop->allShopItem.front());
         ShopObject* row = shop->allShopItem.front().get();
         // Overwrites the row's offer so that the case does not depend on the catalogue: 20
         // diamonds for 2000 gold, which the 5000 from GiveGold covers.
         row->itemInfor = ShopItem{42, "20 Diamons", Currency::DIAMOND, 20.0f, Currency::GOLD, 2000.0f, ShopType::TREASURE};
         row->BtnPay_Click();
     },
     GiveGold},
    {"a free row, paid by its video", true, {"PlayerGold", "TimeResetFreeGold"},
     [](TestDriver&) {
         ShopManager* shop = ShopManager::Instance.get();
         ASSERT_TRUE(shop);
         for (auto& handle : shop->allShopItem) {
             ShopObject* row = handle.get();
             if (!row || row->itemInfor.PriceType != Currency::ADS || row->itemInfor.EarnType != Currency::GOLD) continue;
             GSetting::IsActiveAds = false;  // the video pays at once
             row->BtnPayADS_Click();
             return;
         }
         FAIL() << "the treasure tab has no free gold row";
     }},
    {"an achievement's reward", true, {"PlayerGold", "ReceivedAchievement", "Claim_achievement_3"},
     [](TestDriver&) {
         for (const Achievement& row : GSetting::ListAchievement) {
             // The id must agree with the key Claim_achievement_3 above and with the achievement
             // unlocked in the preparation below.
             if (row.Id != 3) continue;
             ASSERT_EQ(row.EarnType, Currency::GOLD);
             ASSERT_TRUE(AchievementObject::Claim(row));
             return;
         }
         FAIL() << "no achievement 3";
     },
     [](TestDriver&) { PlayerData::Instance->UnlockAchievement(3); }},
    {"a run's result", false, {"SongScore", "PlayerGold"}, [](TestDriver&) { OpenResult(25); }},
    {"the result's next song", false, kSongBought,
     [](TestDriver&) {
         // The offer exists because the preparation has already opened the result screen.
         ASSERT_TRUE(EndGame::Instance->newSong);
         ASSERT_EQ(EndGame::Instance->newSong->PriceType, Currency::GOLD);
         EndGame::Instance->BtnNewSongUnlock_Click();
     },
     [](TestDriver& driver) {
         // The songs a video unlocks come first in the offer: owned, the offer is a gold price.
         for (const Song& song : GSetting::ListSong) {
             if (song.PriceType == Currency::ADS) PlayerData::Instance->UnlockLevel(song.Path);
         }
         // Gold comes before the result opens, since the offer is chosen then. The result's own
         // payment also falls before the first reading, so it is not mistaken for part of the
         // purchase.
         PlayerData::Instance->SetIntValue("PlayerGold", 5000);
         OpenResult(0);
         driver.Frames(1);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Action's namespace.
// Without it, a failure would print the parameter as raw bytes.
void PrintTo(const Action& action, std::ostream* os) { *os << action.what; }

class WholeCommits : public ::testing::TestWithParam<Action> {};

TEST_P(WholeCommits, NoStateAfterAnyStatementKeepsHalfAnAction) {
    const Action& action = GetParam();
    enginetest::TempDir dir;
    // Points at the store file inside the data folder given to the driver below. Recording stays
    // off through start-up and preparation, whose statements are not part of the action.
    CommitWatch watch(dir.str() + "/" + std::string(PlayerPrefs::FileName));
    watch.Record(false);
    TestDriver::Options options;
    options.dataDir = dir.str();
    options.setup = [&](App& app) {
        if (!action.home) {
            SetUpGame(app);
            return;
        }
        e2etest::SetUpWithFirstSong(app);
        app.options().startScene = "1.Home";
    };
    auto driver = std::make_unique<TestDriver>(options);
    if (action.home) {
        driver->Seconds(2.0);
        ASSERT_TRUE(HomeController::Instance);
    } else {
        ASSERT_TRUE(StepToFirstSong(driver->app()));
        ASSERT_TRUE(driver->StepUntil([] { return EndGame::Instance && InfiniteRun::Instance; }, 20.0));
    }
    if (action.prepare) action.prepare(*driver);
    // Read after the preparation, so that its gold and unlocks count as old values.
    const CommitWatch::State before = watch.Read();
    watch.Record(true);
    action.act(*driver);
    watch.Record(false);
    const CommitWatch::State after = watch.Read();

    auto value = [](const CommitWatch::State& state, const std::string& key) {
        auto it = state.find(key);
        return it == state.end() ? std::string("(none)") : it->second;
    };
    // Each listed key must really change. If none did, the snapshot check below would pass without
    // having tested anything.
    for (const std::string& key : action.together) {
        EXPECT_NE(value(before, key), value(after, key)) << action.what << " did not change " << key;
    }
    for (std::size_t i = 0; i < watch.snapshots.size(); ++i) {
        std::vector<std::string> moved, stayed;
        for (const std::string& key : action.together) {
            (value(watch.snapshots[i], key) == value(before, key) ? stayed : moved).push_back(key);
        }
        // A mixed snapshot is the failure. If PlayerGold had gone from 5000 to 3000 while
        // PlayerDiamond kept its old value, moved and stayed would each hold one key. One empty
        // list means that the keys still agree.
        if (moved.empty() || stayed.empty()) continue;
        ADD_FAILURE() << action.what << ": after statement " << i << " " << moved.front() << " has changed but "
                      << stayed.front() << " has not";
    }
    e2etest::EndSession(driver);
}

// Tests are named by their index because the descriptions contain spaces and apostrophes, which
// GoogleTest does not accept in names. Inserting an entry therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(Actions, WholeCommits, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) { return std::to_string(info.index); });

} // namespace
