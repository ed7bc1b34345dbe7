// The home screen and the system popups drawn by the real renderer, written to build/.../home_*.png
// for a person to look at: the song list at the top and scrolled down, a locked row of each price
// kind, and each system popup over the home screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SongroadGame.h"
#include "core/GSetting.h"
#include "data/LanguageChoice.h"
#include "data/LocalizationManager.h"
#include "data/RemoteCfg.h"
#include "data/SongItemData.h"
#include "platform/store/PlayerPrefs.h"
#include "data/PlayerData.h"
#include "economy/DailyReward.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIRenderer.h"
#include "render/GlTestContext.h"
#include "screens/HomeController.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 540, kHeight = 960;

class HomeRendering : public ::testing::Test {
public:
    void SetUp() override {
        std::string reason;
        if (!context.Open(kWidth, kHeight, reason)) GTEST_SKIP() << "offscreen OpenGL ES is not available here: " << reason;
        renderer = Renderer::CreateGles();
        ASSERT_NE(renderer, nullptr);
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app);
        MakeKeptServices(app); };
        driver = std::make_unique<TestDriver>(options);
        // Some of each price kind: a little gold, no diamonds.
        PlayerData::Instance->SetIntValue("PlayerGold", 250);
        driver->LoadScene("1.Home");
        driver->Seconds(1.5);
        ASSERT_TRUE(HomeController::Instance);
        // The first visit of the day opens the daily gift: closed to see the list.
        if (DailyReward* gift = DailyReward::Instance.get(); gift && gift->isShowing()) gift->BtnCloseSub_Click();
        driver->Seconds(1.0);
    }
    void TearDown() override {
        driver.reset();
        GSetting::ListSong.clear();
    }
    // Draws the frame as it stands and writes it; true when it was written.
    bool Capture(const std::string& name) {
        Screen::SetSize(kWidth, kHeight);
        renderer->BeginFrame(kWidth, kHeight);
        SceneRenderer::RenderFrame(driver->engine(), *renderer, kWidth, kHeight);
        UIRenderer ui;
        ui.Render(driver->engine(), *renderer, kWidth, kHeight);
        const bool drawn = ui.stats().graphics > 20u;
        Screen::SetSize(1080, 1920);
        return drawn && renderer->CaptureFrame(fs::path(SONGROAD_BIN_DIR) / ("home_" + name + ".png"));
    }

    GlTestContext context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TestDriver> driver;
};

TEST_F(HomeRendering, TheSongListAtTheTopAndScrolledDown) {
    EXPECT_TRUE(Capture("list_top"));
    HomeController* home = HomeController::Instance.get();
    RectTransform* content = home->contents.get();
    ASSERT_NE(content, nullptr);
    // Down the list to the locked rows: each price kind in turn.
    driver->DragCanvas({0.0f, -500.0f}, {0.0f, 600.0f}, 12);
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("list_scrolled"));
    driver->DragCanvas({0.0f, -500.0f}, {0.0f, 600.0f}, 12);
    driver->Seconds(1.5);
    EXPECT_TRUE(Capture("list_bottom"));
}

TEST_F(HomeRendering, ALockedRowOfEachPriceKind) {
    PlayerPrefs::SetInt("rc_ActiveSongUnlock", 1);
    PlayerPrefs::SetInt("rc_ActiveHotTag", 1);
    RemoteCfg::instance->LoadFromPrefs();
    struct Price {
        const char* path;
        Currency type;
        int price;
    };
    const Price prices[] = {
        {"twinkle_twinkle.mp3", Currency::DIAMOND, 30}, {"frere_jacques.mp3", Currency::LIVE, 5},
        {"brahms_lullaby.mp3", Currency::NOTE, 300},    {"greensleeves.mp3", Currency::STAR, 2},
        {"fur_elise.mp3", Currency::ADS, 1},
    };
    for (const Price& p : prices) {
        Song* song = SongItemData::GetSongByPath(p.path);
        ASSERT_NE(song, nullptr) << p.path;
        song->PriceType = p.type;
        song->Price = p.price;
        song->SongUnlock = "ode_to_joy.mp3";
    }
    HomeController::Instance->LoadSong(false);
    driver->Frames(2);
    EXPECT_TRUE(Capture("price_kinds"));
    driver->DragCanvas({0.0f, -500.0f}, {0.0f, -100.0f}, 12);
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("price_kinds_below"));
}

TEST_F(HomeRendering, EachSystemPopup) {
    UISupport* ui = UISupport::Instance.get();
    ui->ShowNoticeMessage(LocalizationManager::GetString("DOWNLOAD_ERROR"));
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("popup_notice"));
    driver->Tap("UISupport/PopupUI/NoticeMessage(Clone)/Window/0.BtnClose");
    driver->Seconds(1.0);

    ui->ShowSystemMessage("Player id 4f2a-77c1: send this text to support.");
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("popup_system_message"));
    driver->Tap("UISupport/PopupUI/SystemMessage(Clone)/Window/BtnClose");
    driver->Seconds(1.0);

    ui->ShowPopup("ForceUpdate", 0.0f);
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("popup_force_update"));
    driver->Tap("UISupport/PopupUI/ForceUpdate(Clone)/Window/BtnClose");
    driver->Seconds(1.0);

    ui->ShowPopup("Credit", 0.0f);
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("popup_credit"));
}

} // namespace

namespace {

// The header's gold bar opens its free panel, whose button plays the video with its caption in
// the player's language.
TEST_F(HomeRendering, TheGoldFreePanelAndItsVideo) {
    LanguageChoice::SelectLanguage(Language::Spanish);
    driver->Frames(2);
    ASSERT_TRUE(driver->Tap("UISupport/Header/GoldBar"));
    driver->Seconds(0.5);
    EXPECT_TRUE(Capture("free_panel_gold"));
    ASSERT_TRUE(driver->Tap("UISupport/Header/CoinPanel/BtnWatch"));
    driver->Seconds(1.0);
    EXPECT_TRUE(Capture("free_panel_video"));
}

} // namespace
