// The settings page of the home screen on the virtual clock: its switches saved at once, kept
// across a restart and heard (or not) at once; the language popup re-rendering the page; the
// local notifications planned at each start; the test builds' buttons out of reach in release.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../platform/TestClock.h"
#include "SongroadGame.h"
#include "core/GSetting.h"
#include "core/AchievementType.h"
#include "data/AchievementData.h"
#include "data/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/RemoteCfg.h"
#include "platform/TempDir.h"
#include "platform/app/App.h"
#include "platform/app/TestDriver.h"
#include "platform/engine/Prefab.h"
#include "platform/audio/VirtualAudioDevice.h"
#include "platform/services/FixedWallClock.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SystemLinks.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "services/SuperpoweredSDK.h"
#include "screens/ChooseLanguage.h"
#include "screens/Configuration.h"
#include "screens/HomeController.h"
#include "screens/SettingManager.h"
#include "services/UISupport.h"

namespace {

namespace fs = std::filesystem;

// Paths into the scene tree, joined by plain concatenation: kRows ends in a slash and the other
// two do not. The popup hangs under UISupport, outside the page's canvas.
const std::string kPanel = "Canvas/Panels/SettingPanel";
const std::string kRows = kPanel + "/Page/Rows/";
const std::string kPopup = "UISupport/PopupUI/ChooseLanguage(Clone)";
constexpr double kDay = 86400.0;
// A Monday at noon, local time.
const double kStart = WallClock::NaiveSeconds(2026, 3, 2, 12);

// The game started on one data folder, which outlives each start, so that a restart reads what
// the last run saved. The wall clock is the test's.
class SettingsPage : public ::testing::Test {
public:
    void SetUp() override {
        Start();
    }
    void TearDown() override {
        // The run ends first and the switches are reset after it. They are statics that outlive
        // the driver, so a value left set here would leak into the next test.
        Stop();
        GSetting::IsRelease = false;
        GSetting::IsGodMode = false;
        GSetting::IsUseContentTool = false;
        GSetting::IsInitContentTool = false;
    }

    // Starts the game on the fixture's folder and ends on the home scene. The assertions return
    // from this method alone, so a failed start does not by itself stop the caller.
    void Start() {
        // The planned set is static; emptying it first means that what the checks find was planned
        // by this start.
        LocalNotifications::Reset();
        TestDriver::Options options;
        options.dataDir = folder_.str();
        // Without this the saved settings would not outlast the driver, and a restart would have
        // nothing to read.
        options.keepDataDir = true;
        // The release switch is changed after the normal start-up, which sets it for a release
        // build; changed before, it would be overwritten.
        options.setup = [this](App& app) {
            SetUpGame(app);
            MakeKeptServices(app);
            // A test build is the same start-up with its scene's release switch off.
            if (testBuild_) GSetting::IsRelease = false;
        };
        driver = std::make_unique<TestDriver>(options);
        data = PlayerData::Instance.get();
        ASSERT_NE(data, nullptr);
        // No daily gift over the page.
        data->SetIntValue("DailyGiftReceived", data->DailyGiftUnlocked);
        // The scene is loaded after the gift count has been raised to the unlocked count; the
        // other way round, a gift could open over the buttons the tests tap.
        driver->LoadScene("1.Home");
        driver->Frames(3);
        ASSERT_TRUE(HomeController::Instance);
        page = SettingManager::Instance.get();
        ASSERT_NE(page, nullptr) << "the home scene carries the settings page";
    }
    // The process ends: nothing in memory survives, the data folder does.
    void Stop() {
        driver.reset();
        // The song list is static as well and would otherwise carry over into the next start,
        // which a real process end does not allow.
        GSetting::ListSong.clear();
        LocalNotifications::Reset();
    }
    void Restart() {
        Stop();
        Start();
    }
    void RestartAsTestBuild() {
        // The flag is set before the restart because the setup step reads it, and it stays set for
        // later restarts until the release variant clears it.
        testBuild_ = true;
        Restart();
    }
    void RestartAsReleaseBuild() {
        testBuild_ = false;
        Restart();
    }
    void OpenSettings() {
        ASSERT_TRUE(driver->Tap("Canvas/TabBar/BtnSettings"));
        // Gives the page time to come to rest before its rows are tapped.
        driver->Seconds(1.0);
    }

    std::string TextAt(const std::string& path) const {
        const Text* text = driver->Get<Text>(path);
        // A missing text gives a marker with its path, so a failed comparison names the object
        // that was not found.
        return text ? text->text() : std::string("<no text at " + path + ">");
    }
    std::string SpriteAt(const std::string& path) const {
        const Image* image = driver->Get<Image>(path);
        // An absent image and an image without a sprite both read as an empty name.
        return image && image->sprite() ? image->sprite()->name : std::string();
    }
    // The cast to a reference throws if the game runs on another kind of audio device, so a wrong
    // set-up cannot pass as silence.
    VirtualAudioDevice& Audio() { return dynamic_cast<VirtualAudioDevice&>(driver->app().audio()); }
    // Anything at all in the last frame's mix.
    bool Heard() {
        // Runs one frame and looks at that frame's output. Samples are compared with exact zero,
        // without a threshold, so even very faint sound counts as heard.
        driver->Frames(1);
        const auto out = Audio().LastOutput();
        return std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; });
    }
    // The music player playing a short tone from its start.
    void PlayTone() {
        SuperpoweredSDK* music = SuperpoweredSDK::Instance.get();
        ASSERT_NE(music, nullptr);
        music->LoadMusic(std::string(SONGROAD_SOURCE_DIR) + "/tests/fixtures/tone_440hz_1s_44k_mono.mp3", true, true);
        // Loading takes some frames, so the tone is rewound and started only once the player
        // reports ready, with five seconds as the limit.
        ASSERT_TRUE(driver->StepUntil([music] { return music->IsReady(); }, 5.0));
        music->SetPosition(0.0f, false);
        music->PlayMusic();
        driver->Frames(2);
    }
    void StopTone() {
        if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->PauseMusic();
        // Two frames let the tone leave the mix, so that a following Heard() judges the next sound
        // alone.
        driver->Frames(2);
    }

    bool testBuild_ = false;
    // Members are destroyed in reverse order: the driver goes first, while the folder and the
    // clock it runs on still exist.
    enginetest::TempDir folder_;
    enginetest::TestClock clock_{kStart};
    std::unique_ptr<TestDriver> driver;
    // Both pointers belong to the running game and are fetched again by each Start. A copy taken
    // before a restart must not be used after it.
    PlayerData* data = nullptr;
    SettingManager* page = nullptr;
};

TEST_F(SettingsPage, EachSwitchIsSavedAtOnceKeptAcrossARestartAndHeard) {
    OpenSettings();
    struct Switch {
        const char* button;
        const char* key;
        const char* state;
    };
    const Switch switches[] = {
        {"SoundRow/BtnSound", "SoundOn", "SoundRow/LbSound"},
        {"MusicRow/BtnMusic", "MusicOn", "MusicRow/LbMusic"},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.button);
        EXPECT_EQ(TextAt(kRows + s.state), "On");
        ASSERT_TRUE(driver->Tap(kRows + s.button));
        // The default is 1, so a key that was not written would read as on; a 0 can only come from
        // a saved value.
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, 1), 0) << "saved with the tap";
        EXPECT_EQ(TextAt(kRows + s.state), "Off");
    }
    EXPECT_EQ(SpriteAt(kRows + "SoundRow/BtnSound/Icon"), "icon_sound_off");
    EXPECT_EQ(SpriteAt(kRows + "MusicRow/BtnMusic/Icon"), "icon_music_off");
    // Vibration has no row without the configuration's vibration switches; its handler still saves.
    EXPECT_FALSE(driver->IsActive(kRows + "VibrateRow"));
    // With no row to tap, the handler is called directly.
    page->BtnVibrate_Click();
    EXPECT_EQ(PlayerPrefs::GetInt("IsVibrate", 1), 0);

    // Applied at once: music at volume exactly 0 is silence, and effects do not play.
    EXPECT_EQ(SuperpoweredSDK::Instance->GetVolume(), 0.0f);
    // The music plays on with its switch off, so the silence comes from the volume and not from a
    // stopped player.
    PlayTone();
    EXPECT_FALSE(Heard()) << "music off is exactly silent";
    StopTone();
    // The return value says whether the effect was started; the tone was stopped just before, so
    // the silence checked next is that of the effect alone.
    EXPECT_FALSE(SoundManager::instance->PlaySingleSound("click")) << "effects off";
    EXPECT_FALSE(Heard());

    Restart();
    // These values come from the second start, whose player data was read back from the folder.
    EXPECT_FALSE(data->IsSoundOn);
    EXPECT_FALSE(data->IsMusicOn);
    EXPECT_FALSE(data->IsVibrate);
    OpenSettings();
    EXPECT_EQ(TextAt(kRows + "SoundRow/LbSound"), "Off");
    EXPECT_EQ(TextAt(kRows + "MusicRow/LbMusic"), "Off");
    EXPECT_EQ(SuperpoweredSDK::Instance->GetVolume(), 0.0f);
    PlayTone();
    EXPECT_FALSE(Heard()) << "still silent after the restart";

    // Both back on, at once: the tone that is playing is heard, and so is an effect.
    ASSERT_TRUE(driver->Tap(kRows + "MusicRow/BtnMusic"));
    // The tone started before the tap is still running, so the switch must act on music that
    // already plays, with no new start.
    EXPECT_EQ(SuperpoweredSDK::Instance->GetVolume(), 1.0f);
    EXPECT_TRUE(Heard());
    // The tone has to stop before the effect is tried, or it would be what is heard.
    StopTone();
    ASSERT_TRUE(driver->Tap(kRows + "SoundRow/BtnSound"));
    EXPECT_TRUE(SoundManager::instance->PlaySingleSound("click"));
    EXPECT_TRUE(Heard());
    EXPECT_EQ(TextAt(kRows + "SoundRow/LbSound"), "On");
    EXPECT_EQ(SpriteAt(kRows + "SoundRow/BtnSound/Icon"), "icon_sound");
}

TEST_F(SettingsPage, TheVibrationRowShowsWithAVibrationSwitchAndTheLowerRowsMoveDown) {
    // Finds the row anew at each call, so the helper also works on the page made by the restart.
    auto rowY = [this](const char* row) { return driver->Find(kRows + row)->transform().localPosition().y; };
    EXPECT_FALSE(driver->IsActive(kRows + "VibrateRow"));
    EXPECT_FLOAT_EQ(rowY("RateRow"), -50.0f);
    EXPECT_FLOAT_EQ(rowY("PolicyRow"), -240.0f);
    EXPECT_FLOAT_EQ(rowY("CreditRow"), -620.0f);

    // The switch is written as a stored configuration value and takes effect at the next start,
    // hence the restart.
    PlayerPrefs::SetInt("rc_ActiveVibrateDie", 1);
    Restart();
    EXPECT_TRUE(driver->IsActive(kRows + "VibrateRow"));
    // The rows do not all move by the same amount: the rate row goes down 110, the policy row 90
    // and the credit row 50, so each position is checked by its own number.
    EXPECT_FLOAT_EQ(rowY("RateRow"), -160.0f);
    EXPECT_FLOAT_EQ(rowY("PolicyRow"), -330.0f);
    EXPECT_FLOAT_EQ(rowY("CreditRow"), -670.0f);
    OpenSettings();
    EXPECT_EQ(TextAt(kRows + "VibrateRow/LbVibrate"), "On");
    ASSERT_TRUE(driver->Tap(kRows + "VibrateRow/BtnVibrate"));
    EXPECT_FALSE(data->IsVibrate);
    EXPECT_EQ(PlayerPrefs::GetInt("IsVibrate", 1), 0);
    EXPECT_EQ(TextAt(kRows + "VibrateRow/LbVibrate"), "Off");
    EXPECT_EQ(SpriteAt(kRows + "VibrateRow/BtnVibrate/Icon"), "icon_vibrate_off");
}

TEST_F(SettingsPage, ALanguageChosenInThePopupReRendersThePageAtOnceAndLightsItsButton) {
    OpenSettings();
    EXPECT_EQ(TextAt(kPanel + "/Title"), "Settings");
    EXPECT_EQ(TextAt(kRows + "LanguageRow/BtnLanguage/LbLanguage"), "English");
    ASSERT_TRUE(driver->Tap(kRows + "LanguageRow/BtnLanguage"));
    driver->Seconds(0.5);
    ChooseLanguage* popup = ChooseLanguage::instance.get();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->listLanguage.size(), 15u);
    // The list of buttons has its own order, apart from the numeric values of the languages: index
    // 6, the seventh button, is Korean.
    EXPECT_EQ(popup->languages[6], Language::Korean) << "Korean after Japanese";
    const std::string flags = kPopup + "/Window/Container/Flags/";
    EXPECT_EQ(TextAt(flags + "Japanese/Lb"), "日本人");
    // Background 0 marks the language in use and background 1 the others; the choice below must
    // swap the two.
    EXPECT_EQ(SpriteAt(flags + "English/Bg"), "btn_bg_0");
    EXPECT_EQ(SpriteAt(flags + "Japanese/Bg"), "btn_bg_1");

    ASSERT_TRUE(driver->Tap(flags + "Japanese"));
    EXPECT_EQ(PlayerPrefs::GetInt("Language", 0), static_cast<int>(Language::Japanese));
    // The page under the popup follows at once: bound captions and the texts the page sets.
    EXPECT_EQ(TextAt(kPanel + "/Title"), "設定");
    EXPECT_EQ(TextAt(kRows + "SoundRow/Caption"), "効果音");
    EXPECT_EQ(TextAt(kRows + "SoundRow/LbSound"), "オン");
    EXPECT_EQ(TextAt(kRows + "LanguageRow/BtnLanguage/LbLanguage"), "日本人");
    EXPECT_EQ(SpriteAt(flags + "Japanese/Bg"), "btn_bg_0");
    EXPECT_EQ(SpriteAt(flags + "English/Bg"), "btn_bg_1");
    // The caption of a language not in use is dimmed to an alpha of 130 of 255, about 0.51.
    EXPECT_FLOAT_EQ(driver->Get<Text>(flags + "English/Lb")->color().a, 130.0f / 255.0f);
    EXPECT_TRUE(ChooseLanguage::instance) << "the popup stays open";

    ASSERT_TRUE(driver->Tap(kPopup + "/Window/Container/BtnClose"));
    driver->Seconds(1.0);
    // After the closing second the popup is gone from the tree, not merely hidden.
    EXPECT_FALSE(driver->Find(kPopup));
    // Korean stores its own value, 4, though its button is the seventh.
    page->BtnChooseLanguage_Click(static_cast<int>(Language::Korean));
    EXPECT_EQ(PlayerPrefs::GetInt("Language", 0), 4);
    EXPECT_EQ(TextAt(kPanel + "/Title"), "설정");
    Restart();
    EXPECT_EQ(TextAt(kPanel + "/Title"), "설정") << "the language is kept";
}

TEST_F(SettingsPage, EveryStartPlansTheFourRemindersFromThatStartInThePlayersLanguage) {
    // A reference to the live list, so after the restart the same name shows the newly planned
    // set.
    const auto& set = LocalNotifications::Scheduled();
    auto check = [&](double start, const std::string& push1, const std::string& push2) {
        ASSERT_EQ(set.size(), 4u);
        // Reminder 1 comes once, a day after the start. The other three come after 3, 6 and 9 days
        // and repeat every 9, so together they fall every third day: 3, 6, 9, then 12, 15, 18 and
        // so on.
        const struct {
            int id;
            double after, repeat;
        } expected[] = {{1, 1 * kDay, 0.0}, {2, 3 * kDay, 9 * kDay}, {3, 6 * kDay, 9 * kDay}, {4, 9 * kDay, 9 * kDay}};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(set[i].id, expected[i].id);
            // Times are absolute, counted from the start given to the check, so a set left from an
            // earlier start would fail here.
            EXPECT_DOUBLE_EQ(set[i].fireTime, start + expected[i].after);
            EXPECT_DOUBLE_EQ(set[i].repeatInterval, expected[i].repeat);
            EXPECT_EQ(set[i].title, "Songroad");
        }
        EXPECT_EQ(set[0].text, push1);
        EXPECT_EQ(set[3].text, push1);
        EXPECT_EQ(set[1].text, push2);
        // The file in the data folder holds the same set, and only it.
        std::ifstream in(fs::path(folder_.path()) / "notifications.json");
        ASSERT_TRUE(in) << "the scheduled set is written to the data folder";
        const auto file = nlohmann::json::parse(in);
        ASSERT_EQ(file["scheduled"].size(), 4u);
        // Index 2 is the third reminder, planned six days after the start.
        EXPECT_EQ(file["scheduled"][2]["id"], 3);
        EXPECT_DOUBLE_EQ(file["scheduled"][2]["fireTime"].get<double>(), start + 6 * kDay);
        EXPECT_EQ(file["scheduled"][0]["text"], push1);
    };
    EXPECT_TRUE(LocalNotifications::IsInitialized());
    EXPECT_FALSE(LocalNotifications::SystemHandlesReceived());
    check(kStart, LocalizationManager::GetString("PUSH_1"), LocalizationManager::GetString("PUSH_2"));
    EXPECT_NE(set[0].text, "PUSH_1") << "a translated text, not the key";
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstGame", 0), 1);
    EXPECT_TRUE(Configuration::instance->gameloaded);

    // Half a day later, in Spanish: the whole set is planned again from the second start.
    data->SetLanguage(Language::Spanish);
    // The clock belongs to the fixture and runs on through the restart: the first reminder moves
    // from day 1 to day 1.5 after the first start.
    clock_->Advance(0.5 * kDay);
    Restart();
    check(kStart + 0.5 * kDay, LocalizationManager::GetString("PUSH_1"), LocalizationManager::GetString("PUSH_2"));
    // Searching backwards from position 0 can only match at the very beginning, so this asks
    // whether the text starts with the Spanish opening mark.
    EXPECT_EQ(set[0].text.rfind("¡", 0), 0u) << set[0].text;
    // The first start reported the first open, the second did not.
    Stop();
    // The event file is read after the game has ended, so nothing is still being written to it.
    // The folder holds the events of both starts.
    const std::string events = enginetest::ReadFile(folder_.path() / "analytics.jsonl");
    std::size_t opens = 0;
    // Each search begins one character past the last hit, so every occurrence of the event name is
    // counted.
    for (auto at = events.find("new_firstopen"); at != std::string::npos; at = events.find("new_firstopen", at + 1)) ++opens;
    EXPECT_EQ(opens, 1u);
}

TEST(FirstGameFlag, IsWrittenByTheFirstGameLoadedOnlyAndReportsAFirstOpenOnce) {
    enginetest::TempDir folder;
    TestDriver::Options options;
    options.dataDir = folder.str();
    // The kept services are left out here, so the Configuration made by hand below is the one
    // whose calls are tested.
    options.setup = [](App& app) { SetUpGame(app); };
    TestDriver driver(options);
    GameObject& object = GameObject::Create("Configuration");
    Configuration& configuration = object.AddComponent<Configuration>();
    driver.Frames(1);
    // A default of -1 tells a key that was not written from a stored 0 or 1: making the object and
    // running a frame must not write it.
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstGame", -1), -1);
    EXPECT_FALSE(configuration.gameloaded);
    configuration.GameLoaded();
    EXPECT_TRUE(configuration.gameloaded);
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstGame", -1), 1);
    // A second call must leave the stored flag as it is.
    configuration.GameLoaded();
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstGame", -1), 1);
}

TEST_F(SettingsPage, TheLinksGoThroughTheAddressOpenerAndTheCreditsOpen) {
    OpenSettings();
    // The counts below are exact, so addresses recorded during start-up must not be among them.
    SystemLinks::ClearRecorded();
    ASSERT_TRUE(driver->Tap(kRows + "RateRow/BtnRate"));
    EXPECT_TRUE(SystemLinks::OpenedAddresses().empty()) << "the rating page opens nothing on desktop";
    ASSERT_TRUE(driver->Tap(kRows + "PolicyRow/BtnPolicy"));
    ASSERT_EQ(SystemLinks::OpenedAddresses().size(), 1u);
    EXPECT_TRUE(SystemLinks::IsWebAddress(SystemLinks::OpenedAddresses()[0])) << SystemLinks::OpenedAddresses()[0];
    EXPECT_EQ(TextAt(kPanel + "/Page/LbVersion"), std::string("V") + HomeController::ApplicationVersion());
    ASSERT_TRUE(driver->Tap(kRows + "CreditRow/BtnCredit"));
    driver->Seconds(1.0);
    EXPECT_TRUE(driver->Find("UISupport/PopupUI/Credit(Clone)"));
}

TEST_F(SettingsPage, TheRateRowOffersTheUpdateWhenTheConfigurationNamesANewerVersion) {
    EXPECT_EQ(TextAt(kRows + "RateRow/BtnRate/Title"), "Support us");
    EXPECT_EQ(TextAt(kRows + "RateRow/BtnRate/LbRate"), "Rate now");
    // A version far above the running one, put in the stored configuration; the row's texts are
    // checked after a new start has read it.
    PlayerPrefs::SetString("rc_LastVersion", "9.0.0");
    Restart();
    EXPECT_EQ(TextAt(kRows + "RateRow/BtnRate/Title"), LocalizationManager::GetString("NewVersion"));
    EXPECT_EQ(TextAt(kRows + "RateRow/BtnRate/LbRate"), LocalizationManager::GetString("UpdateNow"));
}

TEST_F(SettingsPage, TestBuildButtonsWorkOnlyOutsideReleaseBuilds) {
    // The fixture starts as a release build, so the test build needs a start of its own.
    RestartAsTestBuild();
    OpenSettings();
    const std::string debug = kRows + "DebugRow/";
    EXPECT_TRUE(driver->IsActive(debug + "BtnSelect"));
    EXPECT_EQ(TextAt(debug + "GodModeRow/BtnGodMode/LbGodMode"), "Off");
    ASSERT_TRUE(driver->Tap(debug + "GodModeRow/BtnGodMode"));
    EXPECT_TRUE(GSetting::IsGodMode);
    EXPECT_EQ(TextAt(debug + "GodModeRow/BtnGodMode/LbGodMode"), "On");
    ASSERT_TRUE(driver->Tap(debug + "GodModeRow/BtnGodMode"));
    EXPECT_FALSE(GSetting::IsGodMode);

    RestartAsReleaseBuild();
    ASSERT_TRUE(GSetting::IsRelease) << "the shipped start-up is a release build";
    OpenSettings();
    // Each button is checked by itself, since one of them could show while the others are hidden.
    for (const char* part : {"BtnSelect", "BtnRemoveNoteEvent", "GodModeRow"}) {
        EXPECT_FALSE(driver->IsActive(debug + part)) << part;
    }
    EXPECT_FALSE(driver->IsActive(kPanel + "/Page/BtnSwitchContentMode"));
    // Called anyway (a template that shows them, a stray call): nothing happens.
    page->BtnGodMode_Click();
    EXPECT_FALSE(GSetting::IsGodMode);
    // Twelve calls are twice the six that switch the mode in a test build, and not even the
    // counter may move.
    for (int tap = 0; tap < 12; ++tap) page->BtnSwitchContentMode_Click();
    EXPECT_EQ(page->countSwitchContentMode, 0);
    EXPECT_FALSE(page->isContentTimerCount);
    EXPECT_FALSE(GSetting::IsInitContentTool);
    // The value starts at 3, so a removal that went through would be visible.
    AchievementData::SetInt(AchievementType::NOTE_EVENT, 3);
    page->BtnRemoveNoteEvent_Click();
    EXPECT_EQ(AchievementData::GetInt(AchievementType::NOTE_EVENT), 3);
}

// The start-up scene's switches: a release build never starts in god mode or content mode.
TEST(StartUpSwitches, AReleaseBuildStartsWithoutGodModeOrContentMode) {
    // The first case asks for both modes in a release build and must get neither; the second gets
    // both; the third must turn them off again, since the statics still hold true from the case
    // before.
    const struct {
        bool release, god, content;
    } cases[] = {{true, true, true}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "release " << c.release);
        TestDriver::Options options;
        options.setup = [](App& app) { SetUpGame(app); };
        TestDriver driver(options);
        // The component is built from data, as a scene would carry it, and its switches are in
        // force as soon as the prefab is instantiated.
        const auto prefab = Prefab::FromJson(
            {{"name", "InitController"},
             {"components", {{{"type", "InitController"}, {"isRelease", c.release}, {"isGodMode", c.god}, {"isUseContentTool", c.content}}}}},
            "InitController");
        ASSERT_NE(prefab, nullptr);
        ASSERT_NE(prefab->Instantiate(), nullptr);
        EXPECT_EQ(GSetting::IsRelease, c.release);
        EXPECT_EQ(GSetting::IsGodMode, c.god && !c.release);
        EXPECT_EQ(GSetting::IsUseContentTool, c.content && !c.release);
    }
    // This test has no fixture to clean up after it, so it puts the static switches back itself.
    GSetting::IsRelease = false;
    GSetting::IsGodMode = false;
    GSetting::IsUseContentTool = false;
}

TEST_F(SettingsPage, TheSixthTapOnTheHiddenButtonSwitchesContentModeAndTheWaitEndsInTheNotice) {
    RestartAsTestBuild();
    OpenSettings();
    const std::string hidden = kPanel + "/Page/BtnSwitchContentMode";
    // The first five taps do no more than count.
    for (int tap = 1; tap <= 5; ++tap) {
        ASSERT_TRUE(driver->Tap(hidden));
        EXPECT_EQ(page->countSwitchContentMode, tap);
        EXPECT_FALSE(page->isContentTimerCount);
    }
    // The sixth tap sets the count back to zero and starts the wait, so a further switch would
    // need six new taps.
    ASSERT_TRUE(driver->Tap(hidden));
    EXPECT_EQ(page->countSwitchContentMode, 0);
    EXPECT_TRUE(page->isContentTimerCount);
    EXPECT_TRUE(GSetting::IsInitContentTool);
    // The wait lasts a minute: it is still running after 59 seconds and must be over at 61, with
    // its timer back at zero.
    driver->Seconds(59.0);
    EXPECT_TRUE(page->isContentTimerCount);
    driver->Seconds(2.0);
    EXPECT_FALSE(page->isContentTimerCount);
    EXPECT_FLOAT_EQ(page->contentTimer, 0.0f);
    EXPECT_TRUE(driver->Find("UISupport/PopupUI/NoticeMessage(Clone)")) << "the time-out notice";
}

TEST_F(SettingsPage, InContentModeTheSwitchReadsTheSongTableAgainAndShowsTheHomeList) {
    RestartAsTestBuild();
    OpenSettings();
    // The mode is set directly, so the six taps below switch it off and not on.
    GSetting::IsUseContentTool = true;
    // One row stands for a table cut down in content mode; a longer list afterwards shows that the
    // table was read again.
    GSetting::ListSong.resize(1);
    for (int tap = 0; tap < 6; ++tap) page->BtnSwitchContentMode_Click();
    EXPECT_FALSE(GSetting::IsUseContentTool);
    // Leaving the mode takes effect at once, with no minute of waiting as when it is switched on.
    EXPECT_FALSE(page->isContentTimerCount);
    EXPECT_GT(GSetting::ListSong.size(), 1u) << "the whole table again";
    driver->Seconds(1.0);
    EXPECT_EQ(HomeController::Instance->currentCenter.get(), HomeController::Instance->homeTrans.get()) << "the home tab";
    // The list shows at most 40 songs: a table of 25 rows would give 25 items, one of 100 rows 40.
    EXPECT_EQ(static_cast<int>(HomeController::Instance->allSongItem.size()), std::min(40, HomeController::Instance->RowCount()));
}

} // namespace
