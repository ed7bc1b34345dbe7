/*
 * Drives the home screen: the song list and its rows, the popups an arrival opens, the panels and
 * the back key, the button that starts the last song, and the calls that other code makes into the
 * screen. Most tests write player data, counters or configuration first and then call EnterHome,
 * because the arrival reads them; they step the driver before checking, since popups and panel
 * switches take frames to finish. The list tests instead replace the catalogue after the arrival
 * and rebuild the rows by calling LoadSong.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "HomeTestSupport.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/DataLinks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "economy/ChallengeUI.h"
#include "economy/LeaderboardUI.h"
#include "economy/RateUs.h"
#include "economy/ShopManager.h"
#include "run/PauseGame.h"
#include "screens/ForceUpdate.h"

namespace {

namespace fs = std::filesystem;
using hometest::HomeTest;
using screentest::Configure;

// Builds songs with distinct paths, so that a row can be told by its song. The first two have no
// price and the rest cost 100 gold.
std::vector<Song> Catalogue(int count) {
    std::vector<Song> songs;
    for (int i = 0; i < count; ++i) {
        Song s;
        s.Level = i;
        s.Path = "song_" + std::to_string(i) + ".mp3";
        s.Name = "Song " + std::to_string(i);
        s.PriceType = i < 2 ? Currency::NONE : Currency::GOLD;
        s.Price = 100;
        songs.push_back(s);
    }
    return songs;
}

struct GeometryCase {
    const char* name;
    int songs;
    bool banner;
};

class ListGeometry : public HomeTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ListGeometry, RowsStandAtTheirPlacesAndTheContentHoldsThemAll) {
    const GeometryCase& c = GetParam();
    EnterHome();
    GSetting::ListSong = Catalogue(c.songs);
    // Set before LoadSong, because the banner takes a row of its own at the head of the list.
    GSetting::isEventNote = c.banner;
    home->LoadSong(false);
    const int rows = c.songs + (c.banner ? 1 : 0);
    const float viewport = home->viewPort->rect().size.y;
    // Each row takes 290 and the list 380 more: 200 songs need 58380, and 5 songs with the banner
    // need 6 * 290 + 380 = 2120. Content shorter than the viewport is stretched to the viewport's
    // height.
    const float expected = std::max(rows * 290.0f + 380.0f, viewport);
    EXPECT_FLOAT_EQ(home->levelListHeight, expected);
    EXPECT_FLOAT_EQ(home->contents->sizeDelta().y, expected);
    // A load builds at most the first 40 rows; later ones are built by scrolling.
    EXPECT_EQ(static_cast<int>(home->allSongItem.size()), std::min(rows, 40));
    // Row 0 stands here and each next row 290 lower. For a height of 58380 that is 58105 / 2 - 380
    // = 28672.5, and row 1 stands at 28382.5.
    EXPECT_FLOAT_EQ(home->startY, (expected - 275.0f) * 0.5f - 380.0f);
    // Every row, also those the pool hands out again after the first list.
    for (int id = 0; id < std::min(rows, 40); ++id) {
        SongObject* row = home->RowById(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_FLOAT_EQ(RectTransform::Of(row->gameObject()).anchoredPosition().y, home->startY - id * 290.0f) << id;
    }
    SongObject* first = home->RowById(0);
    // Type 2 is the banner and 0 a song. With the banner at id 0 the first song moves to id 1.
    EXPECT_EQ(first->objectType, c.banner ? 2 : 0);
    EXPECT_EQ(home->RowById(c.banner ? 1 : 0)->songPath, "song_0.mp3");
    // Valid ids run from 0 to rows - 1; the neighbours on both sides give null instead of a row.
    EXPECT_EQ(home->LoadSongById(rows), nullptr);
    EXPECT_EQ(home->LoadSongById(-1), nullptr);
}

const GeometryCase kGeometry[] = {
    {"ShortCatalogueFillsTheViewport", 3, false},
    {"LongCatalogue", 200, false},
    {"MusicEventBannerHeadsTheList", 5, true},
};

INSTANTIATE_TEST_SUITE_P(Lists, ListGeometry, ::testing::ValuesIn(kGeometry),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeTest, ScrollingBuildsTheRowsAroundTheVisibleOneAndNeverRecycles) {
    EnterHome();
    GSetting::ListSong = Catalogue(200);
    home->LoadSong(false);
    const float h = home->levelListHeight;
    RectTransform* content = home->contents.get();
    // Row 100 at the top of the view.
    content->SetAnchoredPosition({0.0f, 100 * 290.0f + (-h * 0.5f + 900.0f)});
    // Called by hand because the position was set from code. An offset of -h / 2 + 900 has row 0
    // at the top, and each further 290 moves the view one row down.
    home->ScrollMoved(0.0f);
    // The window reaches from two rows above the top one to five below it: 98 to 105 for row 100,
    // eight rows in all.
    for (int id = 98; id <= 105; ++id) EXPECT_NE(home->RowById(id), nullptr) << id;
    EXPECT_EQ(home->RowById(97), nullptr);
    EXPECT_EQ(home->RowById(106), nullptr);
    // The 40 rows of the first load stay and the eight new ones are added, which makes 48.
    EXPECT_EQ(static_cast<int>(home->allSongItem.size()), 48);
    // Back near the top: negative ids are skipped and nothing is built twice.
    content->SetAnchoredPosition({0.0f, -h * 0.5f + 900.0f});
    // Around row 0 the window is -2 to 5. Two ids are skipped and the other six are there since
    // the first load, so the count stays at 48.
    home->ScrollMoved(0.0f);
    EXPECT_EQ(static_cast<int>(home->allSongItem.size()), 48);
}

TEST_F(HomeTest, TheFirstVisitOfTheDayOpensTheDailyGift) {
    // One gift fewer received than unlocked leaves a gift to take.
    data->SetIntValue("DailyGiftReceived", data->DailyGiftUnlocked - 1);
    EnterHome();
    driver->Seconds(1.0);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 1);
    EXPECT_TRUE(GiftShowing());
    EXPECT_FALSE(ChallengeUI::Instance && ChallengeUI::Instance->isShowing());
    EXPECT_FALSE(RateUs::instance) << "no plays yet: no rate prompt";
}

TEST_F(HomeTest, AnArrivalAsksForARatingOnceThePlaysAndTheScoreAreThere) {
    AchievementData::SetInt(AchievementType::PLAY_COUNT, RemoteCfg::GetInt(RemoteKey::RateAtPlayCount));
    // The play count stands exactly at its threshold, which is enough, and the score one above its
    // own.
    AchievementData::SetInt(AchievementType::GET_SCORE, RemoteCfg::GetInt(RemoteKey::RateAtScore) + 1);
    EnterHome();
    driver->Seconds(1.0);
    ASSERT_TRUE(RateUs::instance);
    EXPECT_TRUE(RateUs::instance->gameObject().activeInHierarchy());
    RateUs::instance->DontAsk();
    driver->Seconds(1.0);
    // The counters still meet both thresholds, so only the answer given can keep the prompt away
    // on this second arrival.
    EnterHome();
    driver->Seconds(1.0);
    EXPECT_FALSE(RateUs::instance && RateUs::instance->gameObject().activeInHierarchy()) << "answered for good";
}

TEST_F(HomeTest, TheThirdVisitOpensTheChallengeAndNotTheGift) {
    // The arrival itself adds one, so a stored 2 makes this the third visit of the day.
    AchievementData::SetInt(AchievementType::LOAD_HOME_IN_DAY, 2);
    AchievementData::SetInt(AchievementType::ACTIVE_CHALLENGE, 1);
    // A gift is waiting here too, as in the first visit's test, so its staying closed is due to
    // the visit number and not to an empty gift.
    data->SetIntValue("DailyGiftReceived", data->DailyGiftUnlocked - 1);
    data->CurrChallenge = "jingle_bells.mp3";
    data->ListChallenged = {Challenge{"jingle_bells.mp3", 0, 0, false, 1, 0}};
    EnterHome();
    driver->Seconds(1.0);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOAD_HOME_IN_DAY), 3);
    EXPECT_FALSE(GiftShowing());
    ASSERT_TRUE(ChallengeUI::Instance);
    EXPECT_TRUE(ChallengeUI::Instance->isShowing());
    EXPECT_TRUE(driver->IsActive(home->btnChallenge->transform().path()));
    SongObject* row = RowOf("jingle_bells.mp3");
    EXPECT_TRUE(Shown(row, "Challenge")) << "the challenge song's row carries its marker";
}

TEST_F(HomeTest, TheBuiltInChartsAreCopiedOnceAndNeverOverwritten) {
    const fs::path bin = fs::path(driver->dataDir()) / "bin";
    fs::create_directories(bin);
    { std::ofstream(bin / "data_3.bin") << "kept"; }
    // The arrival starts the copying, so the file that must survive has to be written before it.
    EnterHome();
    driver->Frames(60);
    for (int n = 1; n <= 40; ++n) EXPECT_TRUE(fs::exists(bin / ("data_" + std::to_string(n) + ".bin"))) << n;
    // Four bytes are the length of "kept", so the player's own file was not replaced by the
    // packaged one.
    EXPECT_EQ(fs::file_size(bin / "data_3.bin"), 4u);
    const fs::path packaged = fs::path(driver->app().assetsDir()) / "bin" / "data_1.bin";
    EXPECT_EQ(fs::file_size(bin / "data_1.bin"), fs::file_size(packaged));
}

TEST_F(HomeTest, TheBackKeyReturnsFromAPanelAndOtherwiseAsksToQuit) {
    EnterHome();
    home->BtnShop_Click();
    // The switch of panels needs these frames; until it ends the positions are not final and
    // further taps are ignored.
    driver->Frames(2);
    EXPECT_EQ(home->currentCenter.get(), home->shopTrans.get());
    EXPECT_EQ(home->shopTrans->transform().localPosition(), glm::vec3(0.0f));
    // The current panel stands at the origin and the one left goes to a side. The shop lies left
    // of home, so home moves right; the settings lie on the other side, so opening them sends home
    // left.
    EXPECT_EQ(home->homeTrans->transform().localPosition(), GSetting::RightPos);
    driver->Back();
    driver->Seconds(1.0);
    EXPECT_EQ(home->currentCenter.get(), home->homeTrans.get());
    EXPECT_EQ(home->homeTrans->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(PauseGame::instance);
    driver->Back();
    driver->Seconds(1.0);
    EXPECT_TRUE(PauseGame::instance) << "on the home panel the key asks to quit";
}

TEST_F(HomeTest, TabsPlaceThePanelsAndIgnoreATapWhileMoving) {
    EnterHome();
    home->BtnSettings_Click();
    home->BtnShop_Click();  // the same frame: the switch is still under way
    // The second tap is dropped, not kept for later: two frames on, the settings are still the
    // panel in place.
    EXPECT_EQ(home->currentCenter.get(), home->settingTrans.get());
    driver->Frames(2);
    EXPECT_EQ(home->settingTrans->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(home->homeTrans->transform().localPosition(), GSetting::LeftPos);
    EXPECT_TRUE(home->settingTrans->transform().GetChild(1).gameObject().activeSelf());
    home->BtnShop_Click();
    driver->Frames(2);
    EXPECT_EQ(home->shopTrans->transform().localPosition(), glm::vec3(0.0f));
    // The shop lies to the left of the settings as well, so they leave to the right.
    EXPECT_EQ(home->settingTrans->transform().localPosition(), GSetting::RightPos);
}

TEST_F(HomeTest, LetsGoReplaysOrBuysTheLastSong) {
    EnterHome();
    // Locked and priced in videos: nothing happens.
    Reprice("fur_elise.mp3", Currency::ADS, 1);
    // The button acts on the song stored here, whatever row is on screen.
    data->SetLastSongId("fur_elise.mp3");
    home->BtnLetgo_Click();
    driver->Frames(2);
    EXPECT_FALSE(ui->isSwitching());
    // Gold, too little: the currency shop on gold.
    Reprice("fur_elise.mp3", Currency::GOLD, 500);
    data->SetIntValue("PlayerGold", 100);
    home->BtnLetgo_Click();
    EXPECT_TRUE(CurrencyShopOn(Currency::GOLD));
    EXPECT_FALSE(ui->isSwitching());
    // Enough: paid once, unlocked, started; the lives stay.
    const int lives = data->Live;
    // 600 less the price of 500 leaves the 100 checked below; a second charge would not.
    data->SetIntValue("PlayerGold", 600);
    ASSERT_TRUE(ShopManager::Instance);
    // The tiles must be there before the tap, or finding both lists empty after it would prove
    // nothing.
    EXPECT_FALSE(ShopManager::Instance->allBallItem.empty());
    home->BtnLetgo_Click();
    EXPECT_TRUE(ShopManager::Instance->allBallItem.empty()) << "the shop's tiles go back to their pool";
    EXPECT_TRUE(ShopManager::Instance->allShopItem.empty());
    driver->Frames(2);
    EXPECT_EQ(data->Gold, 100);
    EXPECT_TRUE(Unlocked("fur_elise.mp3"));
    EXPECT_TRUE(ui->isSwitching());
    EXPECT_EQ(data->Live, lives);
    EXPECT_EQ(GSetting::SelectedPath, "fur_elise.mp3");
}

TEST_F(HomeTest, TheLastSongIsShownAndAnUnknownOneShowsNothing) {
    data->SetLastSongId("ode_to_joy.mp3");
    EnterHome();
    EXPECT_EQ(home->lastSongName->text(), "Ode to Joy");
    data->SetLastSongId("gone.mp3");
    // The id changed after the arrival, so the label has to be refreshed by hand.
    home->LoadLastSong();
    EXPECT_EQ(home->lastSongName->text(), "");
    home->BtnLetgo_Click();
    EXPECT_FALSE(ui->isSwitching());
}

TEST(HomeVersions, ComparedPartByPartAMissingPartLower) {
    struct Case {
        const char* a;
        const char* b;
        std::optional<int> result;
    };
    // Parts compare as numbers, so 1.10 is above 1.9, and a missing part is lower even than a
    // zero: 1.2 is below 1.2.0. Two to four plain numbers can be read; an empty text, one part,
    // five parts, a letter, an empty part or a sign gives no result at all.
    const Case cases[] = {
        {"1.2", "1.2.0", -1}, {"1.2.0", "1.2", 1},     {"1.0.1", "1.0.0", 1}, {"1.10", "1.9", 1},
        {"2.0.0.1", "2.0.0.1", 0}, {"", "1.0", std::nullopt}, {"1", "1.0", std::nullopt},
        {"1.2.3.4.5", "1.0", std::nullopt}, {"1.a", "1.0", std::nullopt}, {"1..2", "1.0", std::nullopt},
        {"-1.0", "1.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(HomeController::CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST_F(HomeTest, TheUpdatePromptOpensOnceARunAndNeverForAnEmptyVersion) {
    Configure(RemoteKey::ForceUpdate, 1);
    EnterHome();
    driver->Frames(5);
    EXPECT_FALSE(ForceUpdate::instance) << "LastVersion \"\" cannot be read";
    // Now the version can be read and is above the running one, so the next arrival opens the
    // prompt.
    Configure(RemoteKey::LastVersion, std::string("9.0.0"));
    EnterHome();
    driver->Frames(5);
    EXPECT_TRUE(ForceUpdate::instance);
    EXPECT_FALSE(GSetting::IsCanShowForceUpdate);
    ForceUpdate::instance->BtnCloseSub_Click();
    driver->Seconds(1.0);
    // The configuration still asks for the update, so the prompt staying away here shows that it
    // opens once a run.
    EnterHome();
    driver->Frames(5);
    EXPECT_FALSE(ForceUpdate::instance);
}

} // namespace

namespace {

// The calls the data room makes into the rooms above it, with whether a receiver must stand once
// the game is at home. Start-up's three reports are heard by start-up alone, which has ended; the
// ball's look by the run's resource holder, which takes the chosen ball when the run scene is made.
struct LinkCase {
    const char* name;
    // A function instead of a stored bool, so the link is looked at when the test asks. The table
    // itself is built before any test has brought the game home.
    bool (*set)();
    bool atHome;
};

const LinkCase kLinks[] = {
    {"ShowCurrency", [] { return bool(DataLinks::ShowCurrency); }, true},
    {"ShowLiveCountDown", [] { return bool(DataLinks::ShowLiveCountDown); }, true},
    {"ShowAchievementNotice", [] { return bool(DataLinks::ShowAchievementNotice); }, true},
    {"ShowNoticeMessage", [] { return bool(DataLinks::ShowNoticeMessage); }, true},
    {"LoadResourceDone", [] { return bool(DataLinks::LoadResourceDone); }, true},
    {"HideOverlay", [] { return bool(DataLinks::HideOverlay); }, true},
    {"ShowReceiveSpecialAtHome", [] { return bool(DataLinks::ShowReceiveSpecialAtHome); }, true},
    {"HomeLoadChallenge", [] { return bool(DataLinks::HomeLoadChallenge); }, true},
    {"HomeLoadSong", [] { return bool(DataLinks::HomeLoadSong); }, true},
    {"SongDataLoaded", [] { return bool(DataLinks::SongDataLoaded); }, false},
    {"ShopDataLoaded", [] { return bool(DataLinks::ShopDataLoaded); }, false},
    {"AchievementDataLoaded", [] { return bool(DataLinks::AchievementDataLoaded); }, false},
    {"SetMusicVolume", [] { return bool(DataLinks::SetMusicVolume); }, true},
    {"SetSoundVolume", [] { return bool(DataLinks::SetSoundVolume); }, true},
    {"SetBallTexture", [] { return bool(DataLinks::SetBallTexture); }, false},
    {"LoadLanguage", [] { return bool(DataLinks::LoadLanguage); }, true},
    {"ScheduleNotification", [] { return bool(DataLinks::ScheduleNotification); }, true},
    {"ConfigurationGameLoaded", [] { return bool(DataLinks::ConfigurationGameLoaded); }, true},
    {"InitializeOnlineUser", [] { return bool(DataLinks::InitializeOnlineUser); }, true},
    {"TrackLevel", [] { return bool(DataLinks::TrackLevel); }, true},
    {"MusicEventUnlockEventSong", [] { return bool(DataLinks::MusicEventUnlockEventSong); }, true},
    {"SongStart", [] { return bool(DataLinks::SongStart); }, true},
    {"SongEnd", [] { return bool(DataLinks::SongEnd); }, true},
};

TEST_F(HomeTest, EveryCallOfTheDataRoomHasItsReceiverAtHome) {
    EnterHome();
    // Both directions count: a link marked false fails the test if a receiver is still attached at
    // home.
    for (const LinkCase& link : kLinks) EXPECT_EQ(link.set(), link.atHome) << link.name;
}

// A newer online song table merged while the list is on screen: the rows show the new prices.
TEST_F(HomeTest, AMergedSongTableRebuildsTheListOnScreen) {
    EnterHome();
    ASSERT_GT(GSetting::ListSong.size(), 2u);
    // Changed in place in the shared catalogue, as a merge would leave it; the rows on screen know
    // nothing of it until the call below.
    Song& song = GSetting::ListSong[2];
    song.PriceType = Currency::GOLD;
    song.Price = 777;
    DataLinks::Call(DataLinks::HomeLoadSong);
    // The row is looked up after the rebuild, since rows return to a pool and one found earlier
    // might show another song by now.
    SongObject* row = RowOf(song.Path);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->btnUnlock && row->btnUnlock->gameObject().activeSelf()) << "the song is for sale now";
    Transform* value = row->btnUnlock->transform().Find("value");
    // Each step allows for a missing object, so a changed row layout fails at the assertion below
    // instead of crashing.
    const Text* price = value ? value->gameObject().GetComponent<Text>() : nullptr;
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), "777");
}

} // namespace

namespace {

// The daily gift, the leaderboard and the currency shop all open at home: one press of the back
// key closes each of them, and none of them is the quit prompt's turn.
TEST_F(HomeTest, OneBackPressClosesTheGiftTheLeaderboardAndTheCurrencyShopTogether) {
    data->SetIntValue("DailyGiftReceived", data->DailyGiftUnlocked - 1);
    EnterHome();
    driver->Seconds(1.0);
    // All three windows are checked to be open before the press; otherwise finding them closed
    // afterwards would prove nothing.
    ASSERT_TRUE(GiftShowing());
    ASSERT_NE(LeaderboardUI::Open(GSetting::FirstSong), nullptr);
    ASSERT_NE(PremiumShop::Open(ShopType::NONE, Currency::GOLD), nullptr);
    driver->Seconds(1.0);
    ASSERT_TRUE(LeaderboardUI::Instance->isShowing());
    ASSERT_TRUE(CurrencyShopOn(Currency::GOLD));
    driver->Back();
    driver->Seconds(1.0);
    EXPECT_FALSE(GiftShowing());
    EXPECT_FALSE(LeaderboardUI::Instance && LeaderboardUI::Instance->isShowing());
    EXPECT_FALSE(CurrencyShopOn(Currency::GOLD));
    EXPECT_FALSE(PauseGame::instance.alive()) << "something closed, so the key does not ask to quit";
}

} // namespace

namespace {

// Before the day's challenge is active (fewer than three songs unlocked) the home screen offers no
// challenge button, which would open nothing.
TEST_F(HomeTest, ANewPlayersHomeHasNoChallengeButton) {
    // States what the test rests on: were the challenge already active for a new player, a hidden
    // button would be the wrong thing to expect.
    ASSERT_EQ(AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE), 0);
    EnterHome();
    driver->Seconds(1.0);
    EXPECT_FALSE(driver->IsActive(home->btnChallenge->transform().path()));
}

} // namespace
