// The economy's windows as a player sees them, drawn through the game's window path (the offscreen
// video driver, the GLES renderer): the shop panel's three tabs, the currency popup, the desktop
// video panel, a reward popup and the rate prompt. Each capture is written to
// build/.../economy_<name>.png for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "services/AdsManager.h"
#include "economy/PremiumShop.h"
#include "economy/ShopManager.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "render/RenderShots.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

TEST(EconomyRendering, ShopTabsCurrencyPopupVideoPanelRewardAndRatePromptAreDrawn) {
    {
        rendertest::GameWindow window("economy-rendering", "Shop");
        if (!window.open()) GTEST_SKIP() << "no offscreen window could be opened here";
        App& app = window.app();
        MakeKeptServices(app);
        app.engine().scenes().RegisterBuilder("Shop", [] {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Canvas>();
            if (auto panel = Resources::LoadPrefab("Prefabs/Home/ShopPanel")) panel->Instantiate(&canvas.transform());
        });
        PlayerData::Instance->UnlockBall(3);
        app.Start();
        rendertest::RenderShots shots = window.Shots("economy_");
        UISupport& ui = *UISupport::Instance;
        ui.ShowCurrency();
        shots.Seconds(0.3);
        ShopManager* shop = ShopManager::Instance.get();
        ASSERT_TRUE(shop);
        // The home screen slides the panel in from the right when its shop button is pressed.
        shop->transform().SetLocalPosition(glm::vec3(0.0f));
        shots.Seconds(0.1);
        shots.CapturePicture("shop_treasure");
        shop->BtnBall_Click();
        shots.Seconds(0.5);
        shots.CapturePicture("shop_ball");
        shop->BtnRoad_Click();
        shots.Seconds(0.5);
        shots.CapturePicture("shop_road");

        PremiumShop::Open(ShopType::NONE, Currency::GOLD);
        shots.Seconds(0.6);
        shots.CapturePicture("currency_popup");
        PremiumShop::Instance->BtnCloseSub_Click();
        shots.Seconds(0.6);

        PlayerData::Instance->Credit(Currency::GOLD, 80, "render test", "render_reward");
        ui.ShowReceiveCurrency(static_cast<int>(Currency::GOLD), 80, 1, static_cast<int>(Currency::LIVE), 5, 1);
        shots.Seconds(0.8);
        shots.CapturePicture("receive_currency");
        if (GameObject* o = GameObject::Find("UISupport/PopupUI/ReceiveCurrency(Clone)")) GameObject::Destroy(o);
        shots.Seconds(0.2);

        ui.ShowPopup("RateUs", 0.0f);
        shots.Seconds(0.6);
        shots.CapturePicture("rate_us");

        GSetting::IsActiveAds = true;
        PlayerPrefs::DeleteKey("DesktopAdsForce");
        AdsManager::instance->ShowRewardAds(VIDEOREWARD::X2_DIAMOND, nullptr, true);
        shots.Seconds(1.2);
        shots.CapturePicture("video_panel");
    }
}

} // namespace
