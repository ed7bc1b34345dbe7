/*
 * Drives the shop, the currency popup and the rate prompt through their own click handlers and
 * checks the player's balances, owned balls and saved choices afterwards. The shop tests build a
 * small scene holding only the panel, and reach its tiles through the shop's item lists. Tab
 * slides and popups take time, so a test runs the driver on before it relies on their end state.
 * Balances are set in the shared player data before a purchase, because its outcome depends on
 * them. Other tests enter the full home scene, where popups, buttons and the back key work
 * together.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "EconomyTestSupport.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"
#include "economy/BallShopObject.h"
#include "economy/PremiumShop.h"
#include "economy/RateUs.h"
#include "economy/ShopManager.h"
#include "economy/ShopObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "run/BallController.h"
#include "screens/HomeController.h"
#include "screens/HomeTestSupport.h"

namespace {

using economytest::EconomyTest;

// The shop panel on a canvas of its own in a bare home scene.
class ShopTest : public EconomyTest {
public:
    void SetUp() override {
        EconomyTest::SetUp();
        // The builder must be registered before Enter asks for the scene by name. The panel is
        // instantiated under the canvas, and the shop's Instance is expected to be set once the
        // scene has been entered.
        driver->engine().scenes().RegisterBuilder("ShopScene", [] {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Canvas>();
            if (auto panel = Resources::LoadPrefab("Prefabs/Home/ShopPanel")) panel->Instantiate(&canvas.transform());
        });
        Enter("ShopScene");
        shop = ShopManager::Instance.get();
        ASSERT_TRUE(shop);
    }
    // Takes the handler as a member pointer, so one helper serves every tab. The 0.4 seconds let
    // the slide end; a press made while isMoving is set would be ignored.
    void Tab(void (ShopManager::*press)()) {
        (shop->*press)();
        driver->Seconds(0.4);
    }
    // Searches by item id, not by position, and skips empty handles. An id without a tile gives
    // nullptr, which SelectBall turns into a test failure.
    BallShopObject* Tile(int id) {
        for (auto& h : shop->allBallItem) {
            if (h && h->itemId == id) return h.get();
        }
        return nullptr;
    }
    void SelectBall(int id) {
        BallShopObject* tile = Tile(id);
        ASSERT_TRUE(tile);
        shop->SelectBall(id, tile->itemInfor);
    }
    ShopManager* shop = nullptr;
};

TEST_F(ShopTest, TheShopOpensOnTheTreasureTabAndATabPressDuringASlideDoesNothing) {
    EXPECT_EQ(shop->centredTab(), ShopType::TREASURE);
    EXPECT_FALSE(shop->allShopItem.empty());
    shop->BtnBall_Click();
    EXPECT_TRUE(shop->isMoving);
    // This press comes while the slide to the balls is still running, so the centred tab must stay
    // BALL and not become ROAD.
    shop->BtnRoad_Click();
    EXPECT_EQ(shop->centredTab(), ShopType::BALL);
    driver->Seconds(0.4);
    EXPECT_FALSE(shop->isMoving);
    EXPECT_FALSE(shop->treasureShopTrans->activeSelf());
    EXPECT_EQ(shop->allBallItem.size(), 8u);
}

TEST_F(ShopTest, EachPriceKindIsPaidOrRefusedAndAnOwnedBallBecomesCurrent) {
    PlayerData& data = *PlayerData::Instance;
    Tab(&ShopManager::BtnBall_Click);
    struct Case {
        int ball;
        Currency currency;
        int balance;
        bool unlocked;
    };
    // Each balance sits on or just below a price, to pin the comparison down. Ball 2 at 500 is
    // bought and leaves 500 - 500 = 0; ball 3 at 799 is one gold short and is refused.
    const Case cases[] = {
        {2, Currency::GOLD, 500, true},      // a price equal to the balance is paid, leaving 0
        {3, Currency::GOLD, 799, false},     // one above it opens the currency popup
        {5, Currency::GOLD, 2500, true},
        {8, Currency::GOLD, 3999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ball " + std::to_string(c.ball));
        // The balance is set anew for each case, so gold spent or left over by an earlier ball
        // cannot decide this one.
        data.SetIntValue(c.currency == Currency::GOLD ? "PlayerGold" : "PlayerDiamond", c.balance);
        SelectBall(c.ball);
        EXPECT_TRUE(shop->btnBallUnlock->activeSelf());
        shop->BtnBallUnlock_Click();
        driver->Frames(2);
        const bool owned = std::count(data.UnlockedBall.begin(), data.UnlockedBall.end(), c.ball) > 0;
        EXPECT_EQ(owned, c.unlocked);
        const int balance = c.currency == Currency::GOLD ? data.Gold : data.Diamond;
        // The price is read from the tile's own data, so the check follows the shop's table. A
        // refusal must leave the balance exactly as it was.
        EXPECT_EQ(balance, c.unlocked ? c.balance - static_cast<int>(Tile(c.ball)->itemInfor.Price) : c.balance);
        if (!c.unlocked) {
            ASSERT_TRUE(PremiumShop::Instance);
            EXPECT_EQ(PremiumShop::Instance->currCurrency, c.currency);
            EXPECT_TRUE(PremiumShop::Instance->isShowing());
        } else {
            EXPECT_TRUE(shop->btnBallSelect->activeSelf());
        }
    }
    // Ball 2 was bought in the first case, so it can be made current now. The choice is checked
    // both in the player data and in PlayerPrefs, as it must be stored as well as shown.
    SelectBall(2);
    shop->BtnBallSelect_Click();
    EXPECT_EQ(data.CurrBall, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrBall", 0), 2);
    EXPECT_TRUE(shop->objBallSelected->activeSelf());
    // Two balls, 2 and 5, were bought above, so the achievement counter has to have reached at
    // least 2.
    EXPECT_GE(AchievementData::GetInt(AchievementType::BUY_BALL), 2);
}

TEST_F(ShopTest, AVideoBallShowsOnlyItsVideoButtonAndAnAchievementBallOnlyItsText) {
    Tab(&ShopManager::BtnBall_Click);
    SelectBall(4);
    EXPECT_TRUE(shop->btnBallUnlockAds->activeSelf());
    EXPECT_FALSE(shop->btnBallUnlock->activeSelf());
    SelectBall(7);
    EXPECT_FALSE(shop->btnBallUnlockAds->activeSelf());
    EXPECT_FALSE(shop->btnBallUnlock->activeSelf());
    EXPECT_TRUE(shop->ballDescription->gameObject().activeSelf());
}

TEST_F(ShopTest, AVideoUnlockPaysTheBallSelectedWhenItWasAskedFor) {
    Tab(&ShopManager::BtnBall_Click);
    network->Queue({{RewardedAdService::Outcome::Completed, 1.0f}});
    SelectBall(4);
    shop->BtnBallUnlockAds_Click();
    // The selection moves to ball 6 before time runs on, so the video finishes while another ball
    // is selected. The unlock has to remember ball 4 from the request instead of reading the
    // selection at the end.
    SelectBall(6);
    driver->Seconds(2.0);
    const auto& owned = PlayerData::Instance->UnlockedBall;
    // Comparing with exactly 1 also catches a ball that is entered in the owned list twice.
    EXPECT_EQ(std::count(owned.begin(), owned.end(), 4), 1);
    EXPECT_EQ(std::count(owned.begin(), owned.end(), 6), 0);
}

TEST_F(ShopTest, ACurrencyRowIsBoughtWithAnotherCurrency) {
    PlayerData& data = *PlayerData::Instance;
    ASSERT_FALSE(shop->allShopItem.empty());
    ShopObject* row = shop->allShopItem.front().get();
    ASSERT_TRUE(row);
    // The diamond table's row: 20 diamonds for 2000 gold.
    row->itemInfor = ShopItem{42, "20 Diamons", Currency::DIAMOND, 20.0f, Currency::GOLD, 2000.0f, ShopType::TREASURE};
    data.SetIntValue("PlayerGold", 3000);  // whatever the first start gave, enough for the row
    // Read after the gold is set, so the differences below come from this purchase alone: 20
    // diamonds in, 2000 gold out.
    const int gold = data.Gold;
    const int diamonds = data.Diamond;
    row->BtnPay_Click();
    EXPECT_EQ(data.Diamond, diamonds + 20);
    EXPECT_EQ(data.Gold, gold - 2000);
}

TEST_F(EconomyTest, TheRatePromptOpensByItsRulesUntilAnsweredForGood) {
    struct Case {
        int plays, later, score;
        bool opens;
    };
    // The prompt needs 30 plays and a score strictly above a mark that rises with each
    // postponement: 1000 at first, 2000 after one. From two postponements on it stays shut, even
    // at a score of 99999.
    const Case cases[] = {
        {30, 0, 1000, false}, {30, 0, 1001, true}, {29, 0, 5000, false},
        {30, 1, 2000, false}, {30, 1, 2001, true}, {30, 2, 99999, false}, {30, 99, 99999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.plays) + " " + std::to_string(c.later) + " " + std::to_string(c.score));
        AchievementData::SetInt(AchievementType::PLAY_COUNT, c.plays);
        AchievementData::SetInt(AchievementType::GET_SCORE, c.score);
        PlayerPrefs::SetInt("RateLater", c.later);
        EXPECT_EQ(RateUs::ShouldOpen(), c.opens);
    }
    // The last case left RateLater at 99, which would keep the prompt shut, so all three values
    // are set again before it is opened for real.
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 30);
    AchievementData::SetInt(AchievementType::GET_SCORE, 5000);
    PlayerPrefs::SetInt("RateLater", 0);
    ASSERT_TRUE(RateUs::CheckAndOpenRate());
    driver->Seconds(0.5);
    ASSERT_TRUE(RateUs::instance);
    const int gold = PlayerData::Instance->Gold;
    RateUs::instance->RateLater();
    // Postponing raises the count from 0 to 1, the state in which the table above asks for more
    // than 2000 points.
    EXPECT_EQ(PlayerPrefs::GetInt("RateLater", 0), 1);
    EXPECT_EQ(PlayerData::Instance->Gold, gold) << "an answer pays nothing";
}

} // namespace

namespace {

TEST_F(ShopTest, ABallChosenInTheShopIsTheBallOfTheNextRun) {
    PlayerData& data = *PlayerData::Instance;
    Tab(&ShopManager::BtnBall_Click);
    data.SetIntValue("PlayerGold", 5000);
    SelectBall(3);
    // No frames pass between the two clicks: the purchase must take effect at once, or selecting
    // the ball would find it not yet owned.
    shop->BtnBallUnlock_Click();
    shop->BtnBallSelect_Click();
    ASSERT_EQ(data.CurrBall, 3);
    EnterRun();
    BallController* ball = BallController::Instance.get();
    ASSERT_TRUE(ball && ball->body);
    std::vector<MeshRenderer*> renderers = ball->body->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    Material* material = renderers.front()->material();
    ASSERT_TRUE(material && material->mainTexture());
    // rfind with position 0 tests for a prefix, so any texture of the set will do. Texture sets
    // are numbered one below the ball ids, so ball 3 wears ball_2_.
    EXPECT_EQ(material->mainTexture()->name.rfind("Textures/Ball/ball_2_", 0), 0u) << material->mainTexture()->name;
}

} // namespace

namespace {

TEST_F(ShopTest, ADamagedRowWithANegativeOrUnreadableAmountNeitherPaysNorCharges) {
    PlayerData& data = *PlayerData::Instance;
    data.SetIntValue("PlayerGold", 1000);
    // NaN needs its own case because every ordered comparison with it is false: a test such as
    // "amount < 0" catches -500 but lets NaN through.
    for (float bad : {-500.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ShopItem row;
        row.Name = "damaged";
        row.EarnType = Currency::GOLD;
        row.Earn = bad;
        row.PriceType = Currency::GOLD;
        row.Price = bad;
        row.ShopType = ShopType::TREASURE;
        EXPECT_FALSE(shop->Pay(row));
        // OnPayFinish is called even though Pay has refused, so the paying-out side must reject
        // the bad amount by itself and not rely on the earlier check.
        ui->OnPayFinish(row);
        EXPECT_EQ(data.Gold, 1000);
    }
}

} // namespace

namespace {

using hometest::HomeTest;

// The currency lists take the currency shop's own background, and a free list opened after one
// keeps it (only a currency list sets it).
TEST_F(HomeTest, TheCurrencyListsTakeTheirOwnBackgroundAndTheFreeListKeepsIt) {
    EnterHome();
    const auto background = [] {
        const Image* bg = PremiumShop::Instance ? PremiumShop::Instance->popupBg.get() : nullptr;
        return bg && bg->sprite() ? bg->sprite()->name : std::string("<none>");
    };
    ASSERT_TRUE(home->btnFreeItem);
    home->btnFreeItem->Press();
    driver->Seconds(0.5);
    ASSERT_TRUE(PremiumShop::Instance && PremiumShop::Instance->isShowing());
    EXPECT_EQ(background(), "bg_popup") << "the template's panel";
    PremiumShop::Instance->BtnCloseSub_Click();
    driver->Seconds(0.5);
    ASSERT_TRUE(PremiumShop::Open(ShopType::NONE, Currency::GOLD));
    driver->Seconds(0.5);
    EXPECT_EQ(background(), "bg_shop_other");
    PremiumShop::Instance->BtnCloseSub_Click();
    driver->Seconds(0.5);
    // The same button as at the start now gives a different background, because opening the gold
    // list in between changed it and a free list does not set one.
    home->btnFreeItem->Press();
    driver->Seconds(0.5);
    EXPECT_EQ(background(), "bg_shop_other");
}

TEST_F(EconomyTest, TheBackKeyAtHomeClosesTheCurrencyPopupFirst) {
    EnterHome();
    ASSERT_TRUE(PremiumShop::Open(ShopType::NONE, Currency::GOLD));
    driver->Seconds(0.5);
    ASSERT_TRUE(PremiumShop::Instance->isShowing());
    // One press must be used up by the popup on top. If it also reached the home screen, the
    // PauseGame popup checked for below would open.
    driver->Back();
    driver->Seconds(0.5);
    EXPECT_FALSE(PremiumShop::Instance->isShowing());
    EXPECT_FALSE(Popup("PauseGame")) << "the key closed the popup and asked nothing more";
}

} // namespace
