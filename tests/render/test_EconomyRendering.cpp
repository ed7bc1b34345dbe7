// The economy's windows as a player sees them, drawn through the game's window path (the offscreen
// video driver, the GLES renderer): the shop panel's three tabs, the currency popup, the desktop
// video panel, a reward popup and the rate prompt. Each capture is written to
// build/.../economy_<name>.png for a person to look at; the test checks each holds a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/PlayerData.h"
#include "economy/AdsManager.h"
#include "economy/PremiumShop.h"
#include "economy/ShopManager.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/ImageFile.h"
#include "platform/render/ScreenCapture.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "screens/UISupport.h"

namespace {

namespace fs = std::filesystem;

class Shots {
public:
    Shots(App& app, fs::path data) : app_(app), data_(std::move(data)) {}
    void Seconds(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) app_.Step();
    }
    // Captures the next frame to economy_<name>.png beside the tests and checks it holds a picture.
    void Capture(const std::string& name) {
        const std::string file = "economy_" + name + ".png";
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(file));
        app_.Step();
        const fs::path out = fs::path(SONGROAD_BIN_DIR) / file;
        std::error_code ec;
        fs::copy_file(data_ / file, out, fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << ec.message();
        ImageFile::Image image;
        std::string error;
        ASSERT_TRUE(ImageFile::Load(out, false, image, error)) << error;
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 5) {
            colours.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
        }
        EXPECT_GT(colours.size(), 20u) << out << " looks blank or flat";
    }

private:
    App& app_;
    fs::path data_;
};

TEST(EconomyRendering, ShopTabsCurrencyPopupVideoPanelRewardAndRatePromptAreDrawn) {
    const fs::path data = fs::temp_directory_path() / "songroad-economy-rendering";
    fs::remove_all(data);
    AppOptions options;
    options.folderName = "songroad";
    options.title = "Songroad";
    options.dataDir = data.string();
    options.assetsDir = (fs::path(SONGROAD_BIN_DIR) / "assets").string();
    options.startScene = "Shop";
    options.quiet = true;
    {
        App app(options);
        ASSERT_TRUE(app.Init());
        if (!app.window()) GTEST_SKIP() << "no offscreen window could be opened here";
        SetUpGame(app);
        app.engine().scenes().RegisterBuilder("Shop", [] {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<Canvas>();
            if (auto panel = Resources::LoadPrefab("Prefabs/Home/ShopPanel")) panel->Instantiate(&canvas.transform());
        });
        PlayerData::Instance->UnlockBall(3);
        app.Start();
        Shots shots(app, data);
        UISupport& ui = *UISupport::Instance;
        ui.ShowCurrency();
        shots.Seconds(0.3);
        ShopManager* shop = ShopManager::Instance.get();
        ASSERT_TRUE(shop);
        // The home screen slides the panel in from the right when its shop button is pressed.
        shop->transform().SetLocalPosition(glm::vec3(0.0f));
        shots.Seconds(0.1);
        shots.Capture("shop_treasure");
        shop->BtnBall_Click();
        shots.Seconds(0.5);
        shots.Capture("shop_ball");
        shop->BtnRoad_Click();
        shots.Seconds(0.5);
        shots.Capture("shop_road");

        PremiumShop::Open(ShopType::NONE, Currency::GOLD);
        shots.Seconds(0.6);
        shots.Capture("currency_popup");
        PremiumShop::Instance->BtnCloseSub_Click();
        shots.Seconds(0.6);

        PlayerData::Instance->Credit(Currency::GOLD, 80, "render test", "render_reward");
        ui.ShowReceiveCurrency(static_cast<int>(Currency::GOLD), 80, 1, static_cast<int>(Currency::LIVE), 5, 1);
        shots.Seconds(0.8);
        shots.Capture("receive_currency");
        if (GameObject* o = GameObject::Find("UISupport/PopupUI/ReceiveCurrency(Clone)")) GameObject::Destroy(o);
        shots.Seconds(0.2);

        ui.ShowPopup("RateUs", 0.0f);
        shots.Seconds(0.6);
        shots.Capture("rate_us");

        GSetting::IsActiveAds = true;
        PlayerPrefs::DeleteKey("DesktopAdsForce");
        AdsManager::instance->ShowRewardAds(VIDEOREWARD::X2_DIAMOND, nullptr, true);
        shots.Seconds(1.2);
        shots.Capture("video_panel");
    }
    TearDownGame();
    GSetting::ListSong.clear();
    fs::remove_all(data);
}

} // namespace
