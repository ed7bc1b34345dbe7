/*
 * Checks the currency header and the icons that fly to it. Most tests build a shop row with Row,
 * hand it to ui->Pay and then read the labels and the icons in flight while the driver steps the
 * clock. The order they hold the game to is that the balance is credited at once, the icons cross
 * the effect layer, and the label catches up only after a landing. Tests that count icons set
 * flatEffectCount before the grant, because that number decides how many are launched.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../platform/TestClock.h"
#include "ScreenTestSupport.h"
#include "core/AchievementType.h"
#include "core/ShopItem.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "core/SaveText.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "services/FlatEffect.h"

namespace {

using screentest::ScreenTest;

// The price is gold unless told otherwise, which makes a bought row; Currency::ADS makes a free
// one. Pay does not charge the price: a gold row of 250 on a balance of 100 leaves 350, not 340.
ShopItem Row(Currency earn, float amount, Currency price = Currency::GOLD) {
    ShopItem item;
    item.Name = "row_" + ToName(earn);
    item.EarnType = earn;
    item.Earn = amount;
    item.PriceType = price;
    item.Price = 10.0f;
    return item;
}

// A dead handle gives a text no label shows, so the comparison fails with a readable message
// instead of a dereference.
std::string Shown(const Handle<Text>& label) { return label ? label->text() : "<none>"; }

// The icons of one currency in flight or landing, under the effect layer.
std::vector<GameObject*> Icons(const char* name) {
    // Only active children count, so icons lying idle in the pool are left out, and names match by
    // prefix. The pointers are borrowed and describe this moment; callers ask again after stepping
    // the clock.
    std::vector<GameObject*> icons;
    const Transform& layer = FlatEffect::Instance->transform();
    for (int k = 0; k < layer.childCount(); ++k) {
        GameObject& child = layer.GetChild(k).gameObject();
        if (child.activeSelf() && child.name().starts_with(name)) icons.push_back(&child);
    }
    return icons;
}

TEST_F(ScreenTest, TheHeaderShowsTheBalancesWithLivesAlwaysInfinite) {
    PlayerData& data = *PlayerData::Instance;
    data.SetIntValue("PlayerGold", 1234);
    data.SetIntValue("PlayerDiamond", 56);
    EXPECT_EQ(Shown(ui->lbGold), "1234");
    EXPECT_EQ(Shown(ui->lbDiamon), "56");
    EXPECT_EQ(Shown(ui->lbLive), "\u221E");
    EXPECT_FALSE(ui->diamondBar->activeSelf()) << "diamonds are off by default";
    // An empty countdown leaves the lives label at height 0, while a countdown text lifts it to
    // 6.5.
    ui->ShowLiveCountDown("", true);
    EXPECT_FLOAT_EQ(ui->lbLive->transform().localPosition().y, 0.0f);
    ui->ShowLiveCountDown("12:00", true);
    EXPECT_FLOAT_EQ(ui->lbLive->transform().localPosition().y, 6.5f);
    EXPECT_EQ(Shown(ui->lbLiveCountDown), "12:00");
}

TEST_F(ScreenTest, AGrantSkipsOneRefreshSoTheNextOneShowsTheNewFigure) {
    PlayerData& data = *PlayerData::Instance;
    data.SetIntValue("PlayerGold", 100);
    // The flag swallows one refresh: storing 300 triggers it, the label stays at 100 and the flag
    // is cleared, so the explicit call below shows 300.
    ui->isPassShowCurrency = true;
    data.SetIntValue("PlayerGold", 300);
    EXPECT_EQ(Shown(ui->lbGold), "100");
    EXPECT_FALSE(ui->isPassShowCurrency);
    ui->ShowCurrency();
    EXPECT_EQ(Shown(ui->lbGold), "300");
}

TEST_F(ScreenTest, IconsFlyToTheirBarAndOnlyThenTheBarShowsTheNewBalance) {
    // At home, where the header stands.
    EnterHome();
    PlayerData& data = *PlayerData::Instance;
    data.SetIntValue("PlayerGold", 100);
    ui->flatEffectCount = 3;
    ui->sourcePos = {0.0f, -5.0f, 0.0f};
    ui->Pay(Row(Currency::GOLD, 250.0f));
    EXPECT_EQ(data.Gold, 350) << "credited first";
    const glm::vec3 target = ui->targetPos;
    EXPECT_GT(target.y, 10.0f) << "the gold bar's icon, near the top of the layer";
    // At 0.5 s the third icon has left, about 0.2 s in, and the first has not landed, as a flight
    // takes 0.7 s.
    driver->Seconds(0.5);
    EXPECT_EQ(Icons("Gold").size(), 3u) << "three icons, 0.1 s apart";
    EXPECT_EQ(Shown(ui->lbGold), "100") << "the old figure until an icon lands";
    ASSERT_TRUE(driver->StepUntil([&] {
        auto icons = Icons("Gold");
        return std::any_of(icons.begin(), icons.end(), [&](GameObject* i) {
            return glm::length(i->transform().localPosition() - target) < 1e-3f;
        });
    }, 2.0));
    driver->Seconds(0.35);
    EXPECT_EQ(Shown(ui->lbGold), "350");
    driver->Seconds(1.0);
    EXPECT_TRUE(Icons("Gold").empty()) << "each icon goes once it has landed";
    EXPECT_EQ(FlatEffect::Instance->flying(), 0);
    // A scale left over from the landing would show here.
    EXPECT_FLOAT_EQ(ui->lbGold->transform().localScale().x, 1.0f);
}

// A gold icon's flight lasts 0.7 s: half-speed clock over 0.35 s, after the one fixed step it waits.
TEST_F(ScreenTest, AGoldIconFliesForSevenTenthsOfASecond) {
    driver->Frames(1);
    ui->flatEffectCount = 1;
    ui->sourcePos = {0.0f, -5.0f, 0.0f};
    ui->Pay(Row(Currency::GOLD, 10.0f));
    const glm::vec3 target = ui->targetPos;
    const auto landed = [&] {
        auto icons = Icons("Gold");
        return !icons.empty() && glm::length(icons.front()->transform().localPosition() - target) < 1e-3f;
    };
    // The two waits bracket the landing: 0.62 s is short of the 0.7 s flight, and 0.62 + 0.14 =
    // 0.76 s is past the flight plus one fixed step of 0.02 s.
    driver->Seconds(0.62);
    ASSERT_EQ(Icons("Gold").size(), 1u);
    EXPECT_FALSE(landed()) << "landed before 0.7 s";
    driver->Seconds(0.14);
    EXPECT_TRUE(landed()) << "still flying after 0.7 s";
}

// A free gold row (paid by a video) is taken until the configured number of days after today's
// midnight; a row paid with a currency leaves that time alone.
TEST_F(ScreenTest, AFreeGoldRowComesBackAfterItsDaysFromMidnight) {
    // The clock stands at 15:00, so counting from now instead of from midnight would give a time
    // 15 hours too late and fail.
    const enginetest::TestClock clock(WallClock::NaiveSeconds(2027, 1, 5, 15));
    PlayerData& data = *PlayerData::Instance;
    for (const int days : {1, 3}) {
        SCOPED_TRACE(days);
        PlayerPrefs::SetInt("rc_DayResetFreeGold", days);
        // The stored setting takes effect only after this reload.
        RemoteCfg::instance->LoadFromPrefs();
        data.SetTimeResetFreeGold();
        const double before = data.TimeResetFreeGold;
        ui->Pay(Row(Currency::GOLD, 10.0f, Currency::GOLD));
        EXPECT_EQ(data.TimeResetFreeGold, before) << "a bought row sets no free time";
        // Cleared so that the time set above, which may already equal the expected one, cannot
        // pass for the work of the free row.
        data.TimeResetFreeGold = 0.0;
        ui->Pay(Row(Currency::GOLD, 10.0f, Currency::ADS));
        EXPECT_EQ(data.TimeResetFreeGold, WallClock::NaiveSeconds(2027, 1, 5, 0) + days * 86400.0);
        EXPECT_EQ(PlayerPrefs::GetString("TimeResetFreeGold"), SaveText::FormatDouble(data.TimeResetFreeGold));
    }
    // Removes the override and reloads, so that the last day count does not stay in the shared
    // configuration.
    PlayerPrefs::DeleteKey("rc_DayResetFreeGold");
    RemoteCfg::instance->LoadFromPrefs();
}

// Each kind a shop row can grant, granted once.
TEST_F(ScreenTest, PayGrantsEachKindOnce) {
    PlayerData& data = *PlayerData::Instance;
    data.SetIntValue("PlayerGold", 10);
    data.SetIntValue("PlayerDiamond", 20);
    // Lives and the two purchase counters are compared with their starting values, so the test
    // does not depend on what a new player owns.
    const int lives = data.Live;
    const int balls = AchievementData::GetInt(AchievementType::BUY_BALL);
    const int roads = AchievementData::GetInt(AchievementType::BUY_ROAD);

    ui->Pay(Row(Currency::GOLD, 100.9f));
    EXPECT_EQ(data.Gold, 110) << "the amount is truncated";
    ui->Pay(Row(Currency::DIAMOND, 5.0f));
    EXPECT_EQ(data.Diamond, 25);
    ui->Pay(Row(Currency::LIVE, 2.0f));
    EXPECT_EQ(data.Live, lives + 2);
    const double before = data.Infinite24hLive;
    ui->Pay(Row(Currency::LIVE24H, 1.0f));
    EXPECT_GT(data.Infinite24hLive, before);
    EXPECT_EQ(data.Live, lives + 2) << "a day of lives changes no balance";
    // For a ball or a road the amount is the id to unlock, not a quantity: 4 puts ball 4 in the
    // list. The count of exactly 1 also catches an id added twice.
    ui->Pay(Row(Currency::BALL, 4.0f));
    EXPECT_EQ(std::count(data.UnlockedBall.begin(), data.UnlockedBall.end(), 4), 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_BALL), balls + 1);
    ui->Pay(Row(Currency::ROAD, 3.0f));
    EXPECT_EQ(std::count(data.UnlockedRoad.begin(), data.UnlockedRoad.end(), 3), 1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::BUY_ROAD), roads + 1);
    // A song row and a row of no currency must leave the three balances as they were.
    ui->Pay(Row(Currency::SONG, 1.0f));
    ui->OnPayFinish(Row(Currency::NONE, 1.0f));
    EXPECT_EQ(data.Gold, 110);
    EXPECT_EQ(data.Diamond, 25);
    EXPECT_EQ(data.Live, lives + 2);
    driver->Seconds(2.0);
    EXPECT_EQ(FlatEffect::Instance->flying(), 0);
    EXPECT_EQ(Shown(ui->lbGold), "110");
}

TEST_F(ScreenTest, TheDailyGiftFliesGoldWhileDiamondsAreOff) {
    ui->flatEffectCount = 2;
    ui->DailyShowReceiveCurrency();
    ui->AchievementShowReceiveCurrency(Currency::BALL, 3);
    driver->Seconds(0.4);
    EXPECT_EQ(Icons("Gold").size(), 2u);
    EXPECT_TRUE(Icons("Diamond").empty());
    EXPECT_EQ(FlatEffect::Instance->flying(), 2) << "a ball reward flies nothing";
}

TEST_F(ScreenTest, ARunsPickupsFlyToItsCountersAndTheGoldIconsAreReused) {
    EnterRun();
    // The pool starts with GoldPoolSize icons. Seven gold pickups need two more, and with the one
    // mistery icon eight are in flight; afterwards all seven gold icons lie idle.
    const int idle = FlatEffect::Instance->idleGold();
    EXPECT_EQ(idle, FlatEffect::GoldPoolSize);
    for (int k = 0; k < 7; ++k) GameController::Instance->AddGold(1);
    GameController::Instance->AddMistery(1);
    driver->Frames(3);
    EXPECT_EQ(FlatEffect::Instance->flying(), 8);
    EXPECT_EQ(driver->Get<Text>("Canvas/GoldBar/Value")->text(), "0");
    driver->Seconds(2.0);
    EXPECT_EQ(driver->Get<Text>("Canvas/GoldBar/Value")->text(), "7");
    EXPECT_EQ(driver->Get<Text>("Canvas/MisteryBar/Value")->text(), "1");
    EXPECT_EQ(FlatEffect::Instance->idleGold(), 7) << "the two made beyond the pool join it";
    EXPECT_TRUE(Icons("Mistery").empty());
}

TEST_F(ScreenTest, ScreenPointsMapOntoTheEffectLayer) {
    // The screen's centre, 540 by 960, is the layer's origin, and 960 pixels up make 15 units, so
    // one unit is 64 pixels. The right edge is then at 540 / 64 = 8.4375.
    EXPECT_EQ(FlatEffect::WorldToAnimationPos({540.0f, 960.0f, 0.0f}), glm::vec3(0.0f));
    const glm::vec3 corner = FlatEffect::WorldToAnimationPos({1080.0f, 1920.0f, 0.0f});
    EXPECT_FLOAT_EQ(corner.x, 1080.0f * 15.0f / 1920.0f);
    EXPECT_FLOAT_EQ(corner.y, 15.0f);
    // The same 64 to 1 scale without the shift to the centre: 128 becomes 2, -64 becomes -1, and
    // the depth is dropped.
    EXPECT_EQ(FlatEffect::UIToAnimationPos({128.0f, -64.0f, 3.0f}), glm::vec3(2.0f, -1.0f, 0.0f));
}

} // namespace
