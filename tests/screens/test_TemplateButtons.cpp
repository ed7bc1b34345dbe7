#include <set>
#include <string>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "platform/engine/EngineObject.h"
#include "platform/ui/Button.h"
#include "economy/AchievementUI.h"
#include "economy/LeaderboardUI.h"
#include "economy/PremiumShop.h"

namespace {

using hometest::HomeTest;

// Buttons of the shipped templates that are left without a handler on purpose.
const std::set<std::string> kInert = {
    // The language chooser's row master: hidden, copied once per language with its own handler.
    "UISupport/PopupUI/ChooseLanguage(Clone)/Window/Container/Item",
};

// Every button under the object that nothing listens to, by its path. The rows kept under
// "Templates" are masters: each copy made of them is bound as it is made.
std::set<std::string> Unbound(GameObject& root) {
    std::set<std::string> found;
    for (const Button* button : root.GetComponentsInChildren<Button>(true)) {
        const std::string path = button->gameObject().transform().path();
        if (path.find("/Templates/") != std::string::npos) continue;
        if (button->onClick.listenerCount() == 0) found.insert(path);
    }
    return found;
}

// At home after start-up: the home scene, the screen service's canvas, and every popup and window
// opened the way the game opens it, carry a handler on every button.
TEST_F(HomeTest, EveryButtonOfTheShippedTemplatesHasAHandler) {
    EnterHome();
    for (const char* name : {"PauseGame", "RateUs", "Credit", "ChooseLanguage", "ForceUpdate", "NoteEventTry", "AchievementUnlock",
                             "DeleteSong", "ImportMusic"}) {
        ui->ShowPopup(name, 0.0f);
    }
    ui->ShowNoticeMessage(std::string("notice"));
    ui->ShowSystemMessage("message");
    ui->ShowAchievementNotice();
    ui->ShowReceiveCurrency(static_cast<int>(Currency::GOLD), 10, 1, static_cast<int>(Currency::NONE), 0, 0);
    ui->ShowReceiveSpecial(static_cast<int>(Currency::BALL), 1);
    AchievementUI::Open();
    LeaderboardUI::Open(GSetting::FirstSong);
    PremiumShop::Open(ShopType::NONE, Currency::GOLD);
    driver->Seconds(1.0);
    std::set<std::string> unbound;
    for (GameObject* root : {driver->Find("Canvas"), driver->Find("UISupport")}) {
        ASSERT_NE(root, nullptr);
        unbound.merge(Unbound(*root));
    }
    for (const std::string& inert : kInert) unbound.erase(inert);
    EXPECT_EQ(unbound, std::set<std::string>{});
}

// The header's free gold: a tap on the gold bar opens its panel, the panel's button plays a video,
// and the video watched to its end pays 10 gold and closes the panel.
TEST_F(HomeTest, TheGoldBarOpensItsFreePanelWhoseVideoPaysTenGold) {
    EnterHome();
    const int gold = data->Gold;
    ASSERT_TRUE(driver->Tap("UISupport/Header/GoldBar"));
    EXPECT_TRUE(driver->IsActive("UISupport/Header/CoinPanel"));
    EXPECT_FALSE(driver->IsActive("UISupport/Header/LivePanel"));
    ASSERT_TRUE(driver->Tap("UISupport/Header/CoinPanel/BtnWatch"));
    driver->Seconds(6.0);
    EXPECT_EQ(data->Gold, gold + 10);
    EXPECT_FALSE(driver->IsActive("UISupport/Header/CoinPanel"));
}

} // namespace
