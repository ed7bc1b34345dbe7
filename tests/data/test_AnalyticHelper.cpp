/*
 * Checks the analytics events, the attribution counts, the session numbering and the saved user
 * properties. A static call on AnalyticHelper or AppsFlyerInit becomes a debug log line in a test
 * build, which Events() collects, and a JSON line in the service's file otherwise. The helper must
 * exist before events are sent, and it takes game values from the functions in its readings, which
 * tests replace with fixed numbers. Counts, session number and properties live in PlayerPrefs, so
 * a test can prepare an earlier run by writing keys there. ClearLog before the step under test
 * keeps earlier lines out of the comparison.
 */
#include "core/Song.h"
#include "data/AnalyticsTestSupport.h"
#include "data/DataLinks.h"
#include "data/PlayerData.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

namespace {

using analyticstest::AnalyticsTest;

// The three songs cover the different outcomes of the unlock parameter: a gold price gives
// "Currency - Soft", level 0 gives "Default" although its price is in diamonds, and a NOTE price
// leaves the parameter out.
const AnalyticSong kSong{"river_lights.mp3", 3, Currency::GOLD};
const AnalyticSong kFirst{"first_song.mp3", 0, Currency::DIAMOND};
const AnalyticSong kEventSong{"event.mp3", 7, Currency::NOTE};

// The call is kept as a function so that it runs inside the test body, once the helper exists, and
// not while the table is being built. PrintTo makes a failure show the case name instead of the
// raw bytes of the struct.
struct EventCase {
    const char* name;
    std::function<void()> send;
    const char* line;
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<EventCase>& EventCases() {
    static const std::vector<EventCase> cases{
        {"SongTry", [] { AnalyticHelper::Song_Try(kSong); },
         R"(FirebaseEvent: song_try{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; })"},
        {"SongTryReplay", [] { AnalyticHelper::Song_Try_Replay(kSong); },
         R"(FirebaseEvent: song_try_replay{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; })"},
        {"NoParametersNoBraces", [] { AnalyticHelper::Tutorial(); }, "FirebaseEvent: tutorial"},
        {"TutorialStart", [] { AnalyticHelper::Tutorial_Start(); }, "FirebaseEvent: tutorial_start"},
        {"TutorialFinish", [] { AnalyticHelper::Tutorial_Finish(); }, "FirebaseEvent: tutorial_finish"},
        {"WrongTouch", [] { AnalyticHelper::WrongTouchPlay(); }, "FirebaseEvent: wrong_touch_play"},
        {"SongStart", [] { AnalyticHelper::Song_Start(kSong); },
         R"(FirebaseEvent: song_start{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; unlock : "Currency - Soft"; })"},
        {"LevelZeroIsDefaultWhateverItsPrice", [] { AnalyticHelper::Song_End(kFirst); },
         R"(FirebaseEvent: song_end{  location : "POPUP_CLOSE"; name : "first_song.mp3"; level : "0"; unlock : "Default"; })"},
        {"NotePriceHasNoUnlock", [] { AnalyticHelper::Song_Start(kEventSong); },
         R"(FirebaseEvent: song_start{  location : "POPUP_CLOSE"; name : "event.mp3"; level : "7"; })"},
        {"ReviveProgressIsCut", [] { AnalyticHelper::Song_Revive(kSong, 0.456f, 1200, 2); },
         R"(FirebaseEvent: song_revive{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; unlock : "Currency - Soft"; progress : "45"; score : "1200"; revive_time : "2"; })"},
        {"Result", [] { AnalyticHelper::Song_Result(kSong, 12, 1, 1.0f, 5000, 3, 40); },
         R"(FirebaseEvent: song_result{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; unlock : "Currency - Soft"; combo_max : "12"; mistery_box : "1"; progress : "100"; score : "5000"; star : "3"; playtime : "60"; currency : "40"; })"},
        {"Fail", [] { AnalyticHelper::Song_Fail(kSong, 4, 0, 0.29f, 800, 1, 7, "staticball"); },
         R"(FirebaseEvent: song_fail{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; unlock : "Currency - Soft"; combo_max : "4"; mistery_box : "0"; progress : "29"; score : "800"; star : "1"; playtime : "60"; currency : "7"; challenge : ""; obstacle : "staticball"; })"},
        {"DownloadFailedHasNoLocation", [] { AnalyticHelper::DownloadFailed("river_lights.mp3", "download_error", 0); },
         R"(FirebaseEvent: download_failed_new{  url : "river_lights.mp3"; error : "download_error"; retry_times : "0"; })"},
        {"ItemBuy", [] { AnalyticHelper::Item_Buy("Ball Neon", "BALL", 1.5f, Currency::GOLD); },
         R"(FirebaseEvent: item_buy{  location : "POPUP_CLOSE"; name : "Ball Neon"; type : "BALL"; value : "1.5"; get_type : "GOLD"; })"},
        {"CurrencyIncomeTypeInLowerCase", [] { AnalyticHelper::Currency_Income(Currency::DIAMOND, "mistery", 5); },
         R"(FirebaseEvent: currency_income{  location : "POPUP_CLOSE"; type : "diamond"; source : "mistery"; value : "5"; })"},
        {"ItemUsage", [] { AnalyticHelper::Item_Usage("Road Ice", "ROAD"); },
         R"(FirebaseEvent: item_usage{  location : "POPUP_CLOSE"; name : "Road Ice"; type : "ROAD"; })"},
        {"ButtonClick", [] { AnalyticHelper::Button_Click("rate_us"); },
         R"(FirebaseEvent: button_click{  location : "POPUP_CLOSE"; name : "rate_us"; })"},
        {"MisteryBoxPrompt", [] { AnalyticHelper::MisteryBoxPrompt(kSong, 0.5f); },
         R"(FirebaseEvent: mistery_box_prompt{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; progress : "50"; })"},
        {"MisteryBoxOpen", [] { AnalyticHelper::MisteryBoxOpen(kSong, 0.5f, "GOLD", 50, "BALL", 1); },
         R"(FirebaseEvent: mistery_box_open{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; progress : "50"; gift_1 : "GOLD"; quant_1 : "50"; gift_2 : "BALL"; quant_2 : "1"; })"},
        {"MisteryBoxDouble", [] { AnalyticHelper::MisteryBoxDouble(kSong, 0.5f, "GOLD", 100, "", 0); },
         R"(FirebaseEvent: mistery_box_double{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; progress : "50"; gift_1 : "GOLD"; quant_1 : "100"; gift_2 : ""; quant_2 : "0"; })"},
        {"MisteryBoxPreview", [] { AnalyticHelper::MisteryBoxPreview(kSong, 1.0f, "DIAMOND", 2, "GOLD", 10); },
         R"(FirebaseEvent: mistery_box_preview{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; progress : "100"; gift_1 : "DIAMOND"; quant_1 : "2"; gift_2 : "GOLD"; quant_2 : "10"; })"},
        {"ClaimMusicEvent", [] { AnalyticHelper::ClaimMusicEvent(2); },
         R"(FirebaseEvent: claim_music_event{  location : "POPUP_CLOSE"; step : "2"; })"},
        {"MusicEventBanner", [] { AnalyticHelper::MusicEventClickBanner(); }, "FirebaseEvent: music_event_click_banner"},
        {"MusicEventSong", [] { AnalyticHelper::MusicEventClickSong(); }, "FirebaseEvent: music_event_click_song"},
        {"MusicEventTry", [] { AnalyticHelper::MusicEventClickTry(); }, "FirebaseEvent: music_event_click_try"},
        {"MusicEventShow", [] { AnalyticHelper::MusicEventShowBanner(); }, "FirebaseEvent: music_event_show_banner"},
        {"MusicEventUnlock", [] { AnalyticHelper::MusicEventUnlockEventSong("Night Drive"); },
         R"(FirebaseEvent: music_event_unlock_song{  location : "POPUP_CLOSE"; name : "Night Drive"; })"},
        {"ChallengeClick", [] { AnalyticHelper::ChallengeClick(); }, "FirebaseEvent: challenge_click"},
        {"ChallengePlay", [] { AnalyticHelper::ChallengePlayClick(); }, "FirebaseEvent: challenge_play_click"},
        {"ChallengeDouble", [] { AnalyticHelper::ChallengeDoubleClick(); }, "FirebaseEvent: challenge_double_click"},
        {"ChallengeResult", [] { AnalyticHelper::ChallengeResult("River Lights", 3); },
         R"(FirebaseEvent: challenge_result{  location : "POPUP_CLOSE"; name : "River Lights"; stage : "3"; })"},
        {"VideoRequest", [] { AnalyticHelper::VideoAds(Click_Show::request, "TRY_PLAY"); },
         R"(FirebaseEvent: videoads_request{  location : "POPUP_CLOSE"; reward : "TRY_PLAY"; })"},
        {"VideoFinish", [] { AnalyticHelper::VideoAds(Click_Show::finish, "MISTERY_OPEN"); },
         R"(FirebaseEvent: videoads_finish{  location : "POPUP_CLOSE"; reward : "MISTERY_OPEN"; })"},
        {"FireString", [] { AnalyticHelper::FireString("last_song_exception"); }, "FirebaseEvent: last_song_exception"},
        {"NeedMore", [] { AnalyticHelper::NeedMore("gold"); }, R"(FirebaseEvent: needmore{  name : "gold"; })"},
        {"ScreenResult", [] { AnalyticHelper::ScreenResult("win"); }, R"(FirebaseEvent: screen_result{  name : "win"; })"},
        {"LevelUp", [] { AnalyticHelper::Level_Up(4); }, R"(FirebaseEvent: level_up{  location : "POPUP_CLOSE"; value : "4"; })"},
        {"DownloadFail", [] { AnalyticHelper::DownloadFail(); }, "FirebaseEvent: download_fail"},
        {"Share", [] { AnalyticHelper::Share(kSong); },
         R"(FirebaseEvent: share{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "3"; unlock : "Currency - Soft"; app : "com.songroad.game"; })"},
    };
    return cases;
}

// Adds the case parameter to the shared analytics fixture, so every case runs with a newly set up
// fixture of its own.
class AnalyticEventTest : public AnalyticsTest, public ::testing::WithParamInterface<EventCase> {};

// A playTime reading of 100 less a StartPlayTime of 40 gives the playtime of 60 in the song_result
// and song_fail lines.
TEST_P(AnalyticEventTest, TestBuildWritesOneLogLine) {
    AnalyticHelper& helper = Helper();
    helper.readings.playTime = [] { return 100; };
    GSetting::StartPlayTime = 40;
    ClearLog();
    GetParam().send();
    // Comparing the full list also fails when a call sends a second event. The additional plain
    // log lines that some calls write are not part of Events().
    EXPECT_EQ(Events(), (std::vector<std::string>{GetParam().line}));
}

// The name becomes part of the test name, so it has to be unique in the table and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Events, AnalyticEventTest, ::testing::ValuesIn(EventCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 0 is decided before the price is looked at, which is why NOTE and GOLD both give "Default"
// there. From level 1 up the price type decides, as the level 2 cases show. UnlockType is static
// and works from the song alone, so no fixture is needed.
TEST(AnalyticUnlock, HowTheSongWasObtained) {
    struct Case {
        int level;
        Currency price;
        const char* unlock;
    };
    const Case cases[] = {
        {0, Currency::NOTE, "Default"},        {0, Currency::GOLD, "Default"},
        {2, Currency::GOLD, "Currency - Soft"}, {2, Currency::DIAMOND, "Currency - Hard"},
        {2, Currency::ADS, "Ad"},              {2, Currency::AV, "Progression"},
        {2, Currency::NOTE, ""},               {2, Currency::STAR, ""},
        {2, Currency::NONE, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticHelper::UnlockType(AnalyticSong("s.mp3", c.level, c.price)), c.unlock)
            << c.level << " " << ToName(c.price);
    }
}

// These two calls write a plain log line besides their event. The amount is printed without
// decimals when it is whole, so 100.0f reads "100 DIAMOND".
TEST_F(AnalyticsTest, SideLinesOfPurchasesAndEventSongs) {
    Helper();
    ClearLog();
    AnalyticHelper::Item_Buy("Ball Neon", "BALL", 100.0f, Currency::DIAMOND);
    AnalyticHelper::MusicEventUnlockEventSong("Night Drive");
    EXPECT_EQ(log_.Count("100 DIAMOND"), 1);
    EXPECT_EQ(log_.Count("MusicEventUnlockEventSong Night Drive"), 1);
}

// The second argument of SetCurrentLocation tells whether a popup is involved, and the helper
// remembers it between calls. HOME with no popup only changes the location; SHOP opens one and is
// announced; SETTINGS is announced although it passes false, because the popup from the step
// before is still open.
TEST_F(AnalyticsTest, LocationFollowsTheOpenPopupAndScreenEventsAnnounceIt) {
    AnalyticHelper& helper = Helper();
    ClearLog();
    helper.SetCurrentLocation(LOCATION_NAME::HOME, false);  // no popup: no event
    EXPECT_EQ(helper.GetCurrentLocation(), "HOME");
    helper.SetCurrentLocation(LOCATION_NAME::SHOP, true);
    EXPECT_EQ(helper.GetCurrentLocation(), "SHOP");
    AnalyticHelper::Button_Click("shop_ball");
    helper.SetCurrentLocation(LOCATION_NAME::SETTINGS, false);  // a popup is open: announced
    // Closing the popup sends no screen event and does not become the location: SETTINGS stays
    // current.
    helper.SetCurrentLocation(LOCATION_NAME::POPUP_CLOSE, true);
    EXPECT_EQ(helper.GetCurrentLocation(), "SETTINGS");
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"(FirebaseEvent: screen{  item_name : "SHOP"; })",
                            R"(FirebaseEvent: button_click{  location : "SHOP"; name : "shop_ball"; })",
                            R"(FirebaseEvent: screen{  item_name : "SETTINGS"; })",
                        }));
    // With false the default parameters come back empty, without even the location.
    EXPECT_EQ(helper.GetDefaultParam(false).size(), 0u);
}

// Helper() is deliberately not called here. The static calls must stay usable without an instance,
// so the event is dropped and a warning names it.
TEST_F(AnalyticsTest, WithoutTheHelperEventsAreDroppedWithAWarning) {
    AnalyticHelper::Song_Try(kSong);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log_.Count("event song_try dropped"), 1);
}

// The first helper holds the session and location state, so a second one must give way instead of
// replacing it. HOME is set beforehand to show that this state survives.
TEST_F(AnalyticsTest, ALaterHelperRemovesItselfAndTheFirstKeepsItsState) {
    AnalyticHelper& first = Helper();
    first.current_location = LOCATION_NAME::HOME;
    GameObject& copy = GameObject::Create("AnalyticHelperCopy");
    copy.AddComponent<AnalyticHelper>();
    copy.AddComponent<AppsFlyerInit>();
    // The frame gives the copy's removal time to take effect. After it the whole copied object is
    // gone, including its AppsFlyerInit, and not just the extra component.
    engine_.Frame(1.0 / 60.0);
    EXPECT_EQ(AnalyticHelper::instance.get(), &first);
    EXPECT_EQ(engine_.Find("AnalyticHelperCopy"), nullptr);
    EXPECT_EQ(first.GetCurrentLocation(), "HOME");
}

// Parses each line as a JSON document of its own. A malformed or blank line makes parse throw,
// which fails the calling test; a file that cannot be opened gives an empty list, which the
// caller's size check catches.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// With IsTest off, the same calls go to the service's file instead of the debug log. The service
// is opened on a folder belonging to this test, and opening is asserted first because everything
// after it reads that file.
TEST_F(AnalyticsTest, OutsideATestBuildEventsReachTheServiceWithTheirTypes) {
    enginetest::TempDir dir;
    const std::string path = dir.str() + "/" + std::string(AnalyticsService::FileName);
    ASSERT_TRUE(AnalyticsService::Open(path));
    GSetting::IsTest = false;
    Helper().readings.playTime = [] { return 75; };
    AnalyticHelper::Item_Buy("Ball Neon", "BALL", 1.5f, Currency::GOLD);
    AnalyticHelper::Song_Result(kSong, 12, 1, 0.5f, 5000, 2, 40);
    AnalyticHelper::Tutorial();
    AppsFlyerInit::TrackEvent(AppsFlyerInit::KEY::new_firstopen);
    EXPECT_TRUE(Events().empty()) << "nothing goes to the debug log";

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "item_buy");
    // The time stamp comes from the fixture's fixed clock, so it can be compared exactly.
    EXPECT_EQ(lines[0]["time"], analyticstest::kStart);
    const auto& buy = lines[0]["params"];
    // The log lines quote every value as text, but the file keeps numbers as numbers. 1.5 has an
    // exact binary form, so comparing it for equality is sound.
    EXPECT_TRUE(buy["value"].is_number_float());
    EXPECT_EQ(buy["value"], 1.5);
    EXPECT_EQ(buy["get_type"], "GOLD");
    const auto& result = lines[1]["params"];
    EXPECT_TRUE(result["level"].is_number_integer());
    // No StartPlayTime is set in this test, so the whole reading of 75 counts as play time.
    EXPECT_EQ(result["playtime"], 75);
    // nlohmann::json sorts keys when it parses; the file itself keeps them as sent.
    std::ifstream raw(path);
    std::string first, second;
    // The first line, item_buy, is read only to reach the second, song_result, which has enough
    // parameters to show their order.
    std::getline(raw, first);
    std::getline(raw, second);
    EXPECT_LT(second.find("\"location\""), second.find("\"name\""));
    EXPECT_LT(second.find("\"playtime\""), second.find("\"currency\""));
    EXPECT_EQ(lines[2]["event"], "tutorial");
    EXPECT_TRUE(lines[2]["params"].empty());
    EXPECT_EQ(lines[3]["event"], "new_firstopen");
}

// --- attribution counts -------------------------------------------------------------------

TEST_F(AnalyticsTest, CountBucketsOfAdvertEvents) {
    // count -> bucket with N = 5 and max = 15; a count of 5 lands in bucket 10.
    const char* expected[] = {"1",  "5",  "5",  "5",  "10", "10", "10", "10", "10",
                              "15", "15", "15", "15", "15", "20", "N",  "N"};
    // Each call raises the stored count by one and returns the bucket for the new count. Count 1
    // has its own bucket; 2 to 4 give "5", 5 to 9 give "10", 10 to 14 give "15", 15 gives "20",
    // and anything past the maximum of 15 gives "N".
    for (int count = 1; count <= 17; ++count) {
        EXPECT_EQ(AppsFlyerInit::GetCountNumber("video_ads", 5, 15), expected[count - 1]) << count;
        // The count is kept under "COUNT_" plus the event name, so each event name has its own
        // sequence.
        EXPECT_EQ(PlayerPrefs::GetInt("COUNT_video_ads"), count);
    }
}

// The name new_session is treated differently from the adverts: the count itself is returned
// instead of being rounded up to a step of 5. So 2 gives "2" where video_ads gives "5", 15 gives
// "15", and 16 is the first "N".
TEST_F(AnalyticsTest, SessionCountsAreTheirOwnBucket) {
    for (int count = 1; count <= 17; ++count) {
        const std::string expected = count == 1 ? "1" : count <= 15 ? std::to_string(count) : "N";
        EXPECT_EQ(AppsFlyerInit::GetCountNumber("new_session", 5, 15), expected) << count;
    }
}

// The stored 15 is raised to 16 by this view, the first count past the maximum. The plain
// video_ads event is sent as well, ahead of the one with the bucket.
TEST_F(AnalyticsTest, TheSixteenthVideoViewSendsTheOpenBucket) {
    Helper();
    PlayerPrefs::SetInt("COUNT_video_ads", 15);
    ClearLog();
    AnalyticHelper::VideoAds(Click_Show::show, "TRY_PLAY");
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"(FirebaseEvent: videoads_show{  location : "POPUP_CLOSE"; reward : "TRY_PLAY"; })",
                            "AppflyerEvent: video_ads",
                            "AppflyerEvent: video_ads_N",
                        }));
}

// Only click and show send attribution events, and each keeps its own count. The two clicks give
// buckets 1 and 5, while the single show starts again at 1. Request and finish add nothing to
// attribution, although finish still raises its user property.
TEST_F(AnalyticsTest, AdvertStepsCountPropertiesAndAttribution) {
    Helper();
    ClearLog();
    AnalyticHelper::VideoAds(Click_Show::request, "TRY_PLAY");
    AnalyticHelper::VideoAds(Click_Show::click, "TRY_PLAY");
    AnalyticHelper::VideoAds(Click_Show::click, "TRY_PLAY");
    AnalyticHelper::VideoAds(Click_Show::show, "TRY_PLAY");
    AnalyticHelper::VideoAds(Click_Show::finish, "TRY_PLAY");
    const UserProperties& p = AnalyticHelper::userProperties;
    EXPECT_EQ(p.videoads_click, 2);
    EXPECT_EQ(p.videoads_show, 1);
    EXPECT_EQ(p.videoads_finish, 1);
    std::vector<std::string> attribution;
    for (const auto& line : Events()) {
        // The prefix "AppflyerEvent: " is 15 characters long, so substr(15) leaves just the event
        // name.
        if (line.starts_with("AppflyerEvent: ")) attribution.push_back(line.substr(15));
    }
    EXPECT_EQ(attribution, (std::vector<std::string>{"video_ads_click", "video_ads_click_1", "video_ads_click",
                                                     "video_ads_click_5", "video_ads", "video_ads_1"}));
}

// The level in the event is the number of unlocked songs less one, so 11 songs give new_lvup_10
// and 12 give nothing. The two special events compare that level with the song count: 29 of 30 is
// level 28, which is 30 - 2, and 31 of 30 is level 30, the maximum. 30 of 30 is level 29 and
// matches neither.
TEST_F(AnalyticsTest, LevelUpEventsByUnlockedSongs) {
    struct Case {
        int unlocked;
        int songs;
        // Null stands for a count that must send no event at all, which the loop checks
        // separately.
        const char* event;  // nullptr: none
    };
    const Case cases[] = {
        {1, 30, "new_lvup_0"},  {11, 30, "new_lvup_10"}, {12, 30, nullptr},
        {29, 30, "new_lvup_maxminus2"}, {31, 30, "new_lvup_max"}, {30, 30, nullptr},
        {12, 13, "new_lvup_maxminus2"},
    };
    Helper();
    for (const auto& c : cases) {
        ClearLog();
        AppsFlyerInit::TrackLvl(c.unlocked, c.songs);
        const auto events = Events();
        if (c.event) {
            EXPECT_EQ(events, (std::vector<std::string>{std::string("AppflyerEvent: ") + c.event})) << c.unlocked;
        } else {
            EXPECT_TRUE(events.empty()) << c.unlocked;
        }
    }
    // Without arguments TrackLvl takes both counts from the readings: 3 unlocked songs make level
    // 2.
    Helper().readings.unlockedSongCount = [] { return 3; };
    Helper().readings.songCount = [] { return 30; };
    ClearLog();
    AppsFlyerInit::TrackLvl();
    EXPECT_EQ(Events(), (std::vector<std::string>{"AppflyerEvent: new_lvup_2"}));
}

// --- sessions -----------------------------------------------------------------------------

TEST_F(AnalyticsTest, TheFirstSessionSendsOnlyTheFirstOpen) {
    AnalyticHelper& helper = Helper();
    ClearLog();
    // The argument true marks the first start. The session number still goes to 1 and is saved,
    // but new_firstopen is sent in place of a new_session event.
    helper.GameLoaded(true);
    EXPECT_EQ(helper.sessionID(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Session_ID"), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"AppflyerEvent: new_firstopen"}));
}

TEST_F(AnalyticsTest, LaterSessionsNameTheirNumberUpToTen) {
    struct Case {
        int saved;
        const char* event;
    };
    // The saved number is raised before it is named, so a saved 9 sends new_session_10 and a saved
    // 10 is already the eleventh session and sends "N".
    const Case cases[] = {{1, "new_session_2"}, {9, "new_session_10"}, {10, "new_session_N"}, {40, "new_session_N"}};
    AnalyticHelper& helper = Helper();
    helper.readings.gold = [] { return 320; };
    helper.readings.diamond = [] { return 4; };
    helper.readings.totalStar = [] { return 17; };
    for (const auto& c : cases) {
        PlayerPrefs::SetInt("Session_ID", c.saved);
        ClearLog();
        helper.GameLoaded(false);
        EXPECT_EQ(helper.sessionID(), c.saved + 1);
        EXPECT_EQ(Events(), (std::vector<std::string>{std::string("AppflyerEvent: ") + c.event}));
    }
    // Starting a session copies the gold, diamond and star readings into the collected totals of
    // the shared user properties.
    EXPECT_EQ(AnalyticHelper::userProperties.ccol_gold, 320);
    EXPECT_EQ(AnalyticHelper::userProperties.ccol_diamond, 4);
    EXPECT_EQ(AnalyticHelper::userProperties.scol, 17);
}

TEST_F(AnalyticsTest, AReturnAfterMoreThanThirtyMinutesStartsASession) {
    struct Case {
        double away;
        bool newSession;
    };
    // The limit is strict: exactly 1800 seconds away continues the session. The 1800.5 case shows
    // that a fraction of a second past the limit already counts.
    const Case cases[] = {{60.0, false}, {1800.0, false}, {1801.0, true}, {1800.5, true}, {7200.0, true}};
    AnalyticHelper& helper = Helper();
    helper.GameLoaded(false);
    for (const auto& c : cases) {
        // Read anew for every case, because session numbers keep rising through the loop.
        const int before = helper.sessionID();
        helper.OnApplicationPause(true);
        clock_->Advance(c.away);
        helper.OnApplicationPause(false);
        EXPECT_EQ(helper.sessionID(), before + (c.newSession ? 1 : 0)) << c.away;
        EXPECT_EQ(PlayerPrefs::GetInt("Session_ID"), helper.sessionID());
    }
}

// Time is added up at each pause, in whole seconds: 65.7 counts as 65, and after the uncounted 10
// seconds in the background another 30 make 95.
TEST_F(AnalyticsTest, ForegroundSecondsAddUpAndANewSessionStartsAgain) {
    AnalyticHelper& helper = Helper();
    helper.GameLoaded(false);
    clock_->Advance(65.7);
    helper.OnApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetFloat("Session_Duration"), 65.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Session_Play"), 0.0f);
    clock_->Advance(10.0);  // in the background: not counted
    helper.OnApplicationPause(false);
    clock_->Advance(30.0);
    helper.OnApplicationPause(true);
    EXPECT_EQ(helper.sessionDuration, 95);
    EXPECT_EQ(PlayerPrefs::GetFloat("Session_Duration"), 95.0f);
    // An hour away is past the 30-minute limit, so the return starts a session and the duration
    // goes back to 0; the next 5 seconds are then saved as 5, not 100.
    clock_->Advance(3600.0);
    helper.OnApplicationPause(false);
    EXPECT_EQ(helper.sessionDuration, 0);
    clock_->Advance(5.0);
    helper.OnApplicationPause(true);
    EXPECT_EQ(PlayerPrefs::GetFloat("Session_Duration"), 5.0f);
}

// GameLoaded has not run here, so the number to continue from has to come from the store. A count
// begun from zero would give 1 and overwrite the saved 57.
TEST_F(AnalyticsTest, ALongPauseBeforeTheTableLoadedCountsOnFromTheSavedNumber) {
    PlayerPrefs::SetInt("Session_ID", 57);
    AnalyticHelper& helper = Helper();
    helper.OnApplicationPause(true);
    // 31 minutes are 1860 seconds, just past the limit of 1800.
    clock_->Advance(31 * 60.0);
    ClearLog();
    helper.OnApplicationPause(false);
    EXPECT_EQ(helper.sessionID(), 58);
    EXPECT_EQ(PlayerPrefs::GetInt("Session_ID"), 58);
    EXPECT_EQ(Events(), (std::vector<std::string>{"AppflyerEvent: new_session_N"}));
}

// --- user properties ----------------------------------------------------------------------

TEST_F(AnalyticsTest, PropertiesStartFreshWhenTheSaveIsMissingOrDamaged) {
    // The array is valid JSON but not an object, so it yields fresh properties just as broken text
    // does.
    for (const char* saved : {"", "{not json", "[1,2]"}) {
        PlayerPrefs::SetString("user_properties", saved);
        const UserProperties p = UserProperties::Load();
        EXPECT_EQ(p.videoads_show, 0) << saved;
        EXPECT_EQ(p.uid, DeviceIds::UniqueIdentifier()) << "no advertising id: the device id";
        EXPECT_EQ(p.uid.size(), 32u);
    }
    EXPECT_EQ(log_.Count("cannot be read"), 2);
}

// Save first copies the readings into the fields and then writes the object as JSON, which is why
// p itself can be checked before anything is loaded back.
TEST_F(AnalyticsTest, PropertiesAreSavedAndReadBackByName) {
    AnalyticHelper& helper = Helper();
    helper.readings.hasPlayerData = [] { return true; };
    helper.readings.isInRun = [] { return true; };
    helper.readings.gold = [] { return 150; };
    helper.readings.diamond = [] { return 3; };
    helper.readings.unlockedSongCount = [] { return 5; };
    helper.readings.totalStar = [] { return 9; };
    helper.readings.songStartCount = [] { return 21; };
    helper.readings.songEndCount = [] { return 8; };
    helper.readings.playTime = [] { return 500; };
    GSetting::StartPlayTime = 420;
    UserProperties p;
    // Neither of these two fields comes from the readings, so they show that values set elsewhere
    // survive the round trip.
    p.videoads_show = 6;
    p.ab = "B";
    p.Save(12, 340, "HOME", helper.readings);
    EXPECT_EQ(p.cown_gold, 150);
    // One reading, the unlocked song count, feeds both lvl and song_buy.
    EXPECT_EQ(p.lvl, 5);
    EXPECT_EQ(p.song_buy, 5);
    EXPECT_EQ(p.sown, 9);
    // Play time is the reading less the start of the run, 500 - 420 = 80, while total_time keeps
    // the full 500.
    EXPECT_EQ(p.play_time, 80);
    EXPECT_EQ(p.total_time, 500);

    const UserProperties back = UserProperties::Load();
    EXPECT_EQ(back.session, 12);
    EXPECT_EQ(back.session_duration, 340);
    EXPECT_EQ(back.screen, "HOME");
    EXPECT_EQ(back.song_start, 21);
    EXPECT_EQ(back.song_end, 8);
    EXPECT_EQ(back.videoads_show, 6);
    EXPECT_EQ(back.ab, "B");
    // The member count covers fields that are not checked one by one. Adding or removing a saved
    // property means changing this number too.
    EXPECT_EQ(nlohmann::json::parse(PlayerPrefs::GetString("user_properties")).size(), 25u);

    // Without player data the owned balances keep their values; outside a run the play time too.
    helper.readings.hasPlayerData = nullptr;
    helper.readings.isInRun = nullptr;
    // The value differs from the earlier 150, so an unwanted read of the gold would show up in
    // cown_gold.
    helper.readings.gold = [] { return 999; };
    p.Save(13, 0, "HOME", helper.readings);
    EXPECT_EQ(p.cown_gold, 150);
    EXPECT_EQ(p.play_time, 80);
}

// Every member is judged separately: text for lvl, a number for uid and a session of 1e20, too
// large for an int, keep their defaults, while scol beside them is still read. The text as a whole
// is a valid object, so ok is true.
TEST_F(AnalyticsTest, AMemberOfTheWrongTypeKeepsItsDefault) {
    bool ok = false;
    const UserProperties p = UserProperties::FromJson(R"({"lvl":"seven","scol":4,"uid":5,"session":1e20})", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.lvl, 0);
    EXPECT_EQ(p.scol, 4);
    EXPECT_EQ(p.uid, "");
    EXPECT_EQ(p.session, 0);
}

} // namespace

namespace {

using analyticstest::AnalyticsTest;

// The player data and its tables reach analytics through their links and are read back through
// the standard readings.
TEST_F(AnalyticsTest, ThePlayerDataLinksSendTheirEventsAndTheHelperReadsTheProfile) {
    // The links are reset before the helper is created, because the helper is what fills them in;
    // the other order would leave them empty.
    DataLinks::Reset();
    AnalyticHelper& helper = Helper();
    Song song;
    song.Path = "river_lights.mp3";
    song.Level = 2;
    song.PriceType = Currency::ADS;
    ClearLog();
    DataLinks::Call(DataLinks::SongStart, song);
    DataLinks::Call(DataLinks::SongEnd, song);
    DataLinks::Call(DataLinks::MusicEventUnlockEventSong, std::string("Night Drive"));

    // The helper's standard readings find the player data although it is created after the helper,
    // so they look it up when they are called.
    PlayerData& player = GameObject::Create("PlayerData").AddComponent<PlayerData>();
    player.Gold = 210;
    player.UnlockedLevel = {"a.mp3", "b.mp3"};
    // Only the length of the list matters here. Two unlocked songs make level 1, and with 20 songs
    // that is far from both special level events, so the plain new_lvup_1 is sent.
    GSetting::ListSong.assign(20, song);
    DataLinks::Call(DataLinks::TrackLevel, std::string("b.mp3"));
    GSetting::ListSong.clear();
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            R"(FirebaseEvent: song_start{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "2"; unlock : "Ad"; })",
                            R"(FirebaseEvent: song_end{  location : "POPUP_CLOSE"; name : "river_lights.mp3"; level : "2"; unlock : "Ad"; })",
                            R"(FirebaseEvent: music_event_unlock_song{  location : "POPUP_CLOSE"; name : "Night Drive"; })",
                            "AppflyerEvent: new_lvup_1",
                        }));
    helper.GameLoaded(false);
    // From an empty store the two calls make sessions 1 and 2, so the gold total is checked after
    // a later session has begun, not just the first.
    helper.GameLoaded(false);
    EXPECT_EQ(AnalyticHelper::userProperties.ccol_gold, 210);

    // The links call into analytics, so they must not outlast the helper. The frame after Destroy
    // lets the removal happen before the links are checked.
    EngineObject::Destroy(helper.gameObject());
    engine_.Frame(1.0 / 60.0);
    EXPECT_FALSE(DataLinks::SongStart) << "the links go with the helper";
    EXPECT_FALSE(DataLinks::TrackLevel);
}

} // namespace
