#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "core/AchievementType.h"
#include "core/Challenge.h"
#include "data/AchievementData.h"
#include "economy/AchievementUI.h"
#include "economy/ChallengeUI.h"
#include "economy/DailyReward.h"
#include "services/FrameworkAdsManager.h"
#include "economy/LeaderboardUI.h"
#include "economy/PremiumShop.h"
#include "run/PauseGame.h"

namespace {

using hometest::HomeTest;

const std::string kHead = "Canvas/Panels/HomePanel/LevelScroll/Viewport/Content/Head/HeadLoggedOut/GroupBtn/";

std::string PathOf(const Component* window) { return window ? window->gameObject().transform().path() : std::string("<none>"); }

bool Showing(const SettingUI* window) { return window && window->isShowing(); }

// A window the player opens at home, the taps that open it, and its close buttons in the order the
// player presses them (an inner window first).
struct WindowCase {
    const char* name;
    // The saved state the player comes home with.
    std::function<void(PlayerData&)> arrange;
    // Taps at home; none for a window that opens on arrival.
    std::vector<std::string> opening;
    std::function<std::vector<std::string>()> closeButtons;
    std::function<bool()> open;
};

const WindowCase kWindows[] = {
    {"Achievements", nullptr, {kHead + "BtnAchievement"},
     [] { return std::vector<std::string>{PathOf(AchievementUI::Instance.get()) + "/Window/0.BtnCloseSub"}; },
     [] { return Showing(AchievementUI::Instance.get()); }},
    {"LeaderboardFromAchievements", nullptr, {kHead + "BtnAchievement", "@AchievementUI/Window/BtnRanking"},
     [] {
         return std::vector<std::string>{PathOf(LeaderboardUI::Instance.get()) + "/Window/0.BtnClose",
                                         PathOf(AchievementUI::Instance.get()) + "/Window/0.BtnCloseSub"};
     },
     [] { return Showing(LeaderboardUI::Instance.get()) || Showing(AchievementUI::Instance.get()); }},
    {"DailyGiftOnTheDaysFirstVisit", [](PlayerData& data) { data.SetIntValue("DailyGiftReceived", data.DailyGiftUnlocked - 1); }, {},
     [] { return std::vector<std::string>{PathOf(DailyReward::Instance.get()) + "/Window/Panel/0.BtnClose"}; },
     [] { return Showing(DailyReward::Instance.get()); }},
    {"Challenge",
     [](PlayerData& data) {
         // Three songs unlocked earlier, and the day's challenge on the first song.
         AchievementData::SetInt(AchievementType::ACTIVE_CHALLENGE, 1);
         data.CurrChallenge = "jingle_bells.mp3";
         data.ListChallenged = {Challenge{"jingle_bells.mp3", 0, 0, false, 1, 0}};
     },
     {kHead + "BtnChallenge"},
     [] { return std::vector<std::string>{PathOf(ChallengeUI::Instance.get()) + "/Window/Panel/0.BtnCloseSub"}; },
     [] { return Showing(ChallengeUI::Instance.get()); }},
    {"CurrencyShop", nullptr, {kHead + "BtnFreeItem"},
     [] { return std::vector<std::string>{PathOf(PremiumShop::Instance.get()) + "/Window/0.BtnClose"}; },
     [] { return Showing(PremiumShop::Instance.get()); }},
};

class WindowClosing : public HomeTest, public ::testing::WithParamInterface<std::tuple<WindowCase, bool>> {
public:
    void Open(const WindowCase& c) {
        for (const std::string& tap : c.opening) {
            std::string path = tap;
            if (path.starts_with("@AchievementUI")) path = PathOf(AchievementUI::Instance.get()) + path.substr(14);
            ASSERT_TRUE(driver->Tap(path)) << path;
            driver->Seconds(1.0);
        }
        ASSERT_TRUE(c.open()) << c.name;
    }
};

// Opened by its button, closed by its close buttons or by the back key: the window is gone whole,
// and the next tap lands on the home screen beneath (the settings tab takes it).
TEST_P(WindowClosing, TheWindowGoesWholeAndTheScreenBeneathTakesTheNextTap) {
    const auto& [c, byBackKey] = GetParam();
    if (c.arrange) c.arrange(*data);
    EnterHome();
    driver->Seconds(1.0);
    Open(c);
    ASSERT_FALSE(HasFatalFailure());
    if (byBackKey) {
        driver->Back();
        driver->Seconds(1.0);
    } else {
        for (const std::string& button : c.closeButtons()) {
            ASSERT_TRUE(driver->Tap(button)) << button;
            driver->Seconds(1.0);
        }
    }
    EXPECT_FALSE(c.open());
    EXPECT_FALSE(PauseGame::instance.alive()) << "closing is not asking to quit";
    ASSERT_TRUE(driver->Tap("Canvas/TabBar/BtnSettings"));
    driver->Seconds(1.0);
    EXPECT_EQ(home->currentCenter.get(), home->settingTrans.get()) << "the tap reached the home screen";
}

INSTANTIATE_TEST_SUITE_P(AtHome, WindowClosing, ::testing::Combine(::testing::ValuesIn(kWindows), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ByBackKey" : "ByCloseButton");
                         });

} // namespace

namespace {

// A video owns the screen, as on a phone: the back key skips it, and the currency shop it was
// watched from stays, with no quit prompt opened behind it.
TEST_F(HomeTest, TheBackKeyDuringAVideoSkipsItAndReachesNothingBehind) {
    EnterHome();
    ASSERT_TRUE(driver->Tap(kHead + "BtnFreeItem"));
    driver->Seconds(1.0);
    ASSERT_TRUE(Showing(PremiumShop::Instance.get()));
    using Framework = com::Norv::ZevizeZodud::AdsManager;
    int skipped = 0;
    const int listener = Framework::OnRewardedAdSkiped.Add([&](const std::string&) { ++skipped; });
    ASSERT_TRUE(Framework::Instance().ShowRewardAds());
    driver->Seconds(1.0);
    driver->Back();
    driver->Seconds(1.0);
    Framework::OnRewardedAdSkiped.Remove(listener);
    EXPECT_EQ(skipped, 1) << "the video ended as skipped";
    EXPECT_TRUE(Framework::Instance().IsRewardAdsReady()) << "no video shows any more";
    EXPECT_TRUE(Showing(PremiumShop::Instance.get())) << "the window behind the video stays";
    EXPECT_FALSE(PauseGame::instance.alive());
    // The next press is the game's again.
    driver->Back();
    driver->Seconds(1.0);
    EXPECT_FALSE(Showing(PremiumShop::Instance.get()));
}

} // namespace
