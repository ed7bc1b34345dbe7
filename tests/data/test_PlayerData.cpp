/*
 * Drives the player profile against a preference store and checks both the fields in memory and
 * the saved text. Most tests load first with LoadAllValue, act through the setters, then compare
 * the object, the stored keys or the calls recorded by DataLinks hooks. Reopening the store
 * between writing and reading makes a test depend on what reached the file. The key OKIE decides
 * the path of a load: with it the saved values are read, without it a new profile is made. Flags
 * in GSetting are shared by both sides, so a test sets them before the load that reads them.
 */
#include "data/DataTestSupport.h"

#include "core/SaveText.h"
#include "platform/store/PrefStore.h"

#include "platform/CommitWatch.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string_view>

namespace {

using datatest::DataTest;
using datatest::SongLine;
using datatest::SongTable;

class PlayerDataTest : public DataTest {
protected:
    // A catalogue with levels 0..3, as the packaged table has.
    void UseCatalogue() {
        // Call this before the songs are loaded, because the table is read from the data file at
        // that moment. With it a.mp3 is the first song; without it the packaged table applies.
        WriteDataFile("songconfig.csv", SongTable({SongLine(0, "a.mp3"), SongLine(1, "b.mp3"), SongLine(2, "c.mp3"),
                                                   SongLine(3, "d.mp3")}));
    }
};

TEST_F(PlayerDataTest, AFirstStartMakesTheNewProfileWithReleaseOrTestBalances) {
    for (const bool release : {true, false}) {
        PlayerPrefs::DeleteAll();
        // Removes a table that would take the place of the packaged one, since the first song is
        // checked against the packaged table further down.
        std::filesystem::remove(DataFile("songconfig.csv"));
        // The starting balances are chosen while the profile is made, so the flag has to be set
        // before LoadAllValue.
        GSetting::IsRelease = release;
        // Nothing is wrong on a first start: no saved value is reported unreadable.
        std::vector<std::string> errors;
        // The listener takes its context as an untyped pointer, so the lambda captures nothing and
        // gets the vector through user. It has to be unhooked before errors goes out of scope at
        // the end of the pass.
        Debug::SetListener([](Debug::Level level, std::string_view message, void* user) {
            if (level == Debug::Level::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(message);
        }, &errors);
        player_->LoadAllValue();
        Debug::SetListener(nullptr, nullptr);
        // The message after the macro is evaluated only on failure, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(player_->Gold, release ? 150 : 8999);
        EXPECT_EQ(player_->Diamond, release ? 5 : 8999);
        EXPECT_EQ(player_->Live, release ? 15 : 899);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerLive"), player_->Live);
        EXPECT_EQ(player_->UnlockedRoad, std::vector<int>{1});
        EXPECT_EQ(player_->CurrRoad, 1);
        EXPECT_EQ(player_->CurrBall, 1);
        EXPECT_TRUE(player_->UnlockedBall.empty());
        EXPECT_TRUE(player_->IsSoundOn && player_->IsMusicOn && player_->IsVibrate);
        EXPECT_EQ(player_->Language, Language::English);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerDataVersion"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("OKIE"), "0");
        EXPECT_EQ(player_->DailyGiftReceived, -1);
        EXPECT_EQ(PlayerPrefs::GetString("CheckDailyGiftTime"), "1798243200");  // 2026-12-26 00:00
        // This is 55800 seconds, or 15.5 hours, after the daily gift time above: the gift time is
        // cut to midnight, while the life timer keeps the time of day.
        EXPECT_EQ(PlayerPrefs::GetString("PlayerLastTimeAddLive"), "1798299000");
        EXPECT_TRUE(PlayerPrefs::HasKey("achi-PLAY_COUNT"));
        EXPECT_TRUE(GSetting::IsFirstPlay);
        // The packaged table names the first song; start-up unlocks it on the first start.
        EXPECT_EQ(GSetting::FirstSong, "jingle_bells.mp3");
        EXPECT_TRUE(player_->UnlockedLevel.empty());
        EXPECT_TRUE(player_->isLoadPlayerDataDone && player_->isStartCountDown);
    }
}

TEST_F(PlayerDataTest, TheStartUpLoadRunsItsStepsInOrder) {
    // Each hook adds its name when called, so the vector holds the real call order. The hooks
    // capture locals of this test by reference.
    std::vector<std::string> steps;
    DataLinks::LoadLanguage = [&](Language language) { steps.push_back("language " + ToName(language)); };
    DataLinks::ScheduleNotification = [&] { steps.push_back("notifications"); };
    DataLinks::AchievementDataLoaded = [&] { steps.push_back("achievements"); };
    DataLinks::SetMusicVolume = [&](float) { steps.push_back("sound"); };
    DataLinks::SongDataLoaded = [&] { steps.push_back("songs"); };
    DataLinks::ShopDataLoaded = [&] { steps.push_back("shop"); };
    DataLinks::InitializeOnlineUser = [&] {
        steps.push_back("online user");
        // Checked inside the hook because the flag has to be set already when the online user
        // starts; a check after the load could not tell the order.
        EXPECT_TRUE(player_->isLoadPlayerDataDone);
    };
    // With the marker present the load reads the saved language. A first start would set English
    // and the first step would not name German.
    PlayerPrefs::SetString("OKIE", "0");
    PlayerPrefs::SetInt("Language", static_cast<int>(Language::German));
    player_->LoadAllValue();
    EXPECT_EQ(steps, (std::vector<std::string>{"language German", "notifications", "achievements", "sound", "songs",
                                               "shop", "online user"}));
    // In content-tool mode the song table is reported loaded without being read.
    steps.clear();
    GSetting::IsUseContentTool = true;
    // The first load filled the list, so it is emptied here; otherwise the check for an empty list
    // would say nothing about the second load.
    GSetting::ListSong.clear();
    player_->LoadAllValue();
    // Index 4 is the same place as in the full order above: language, notifications, achievements,
    // sound, songs.
    EXPECT_EQ(steps[4], "songs");
    EXPECT_TRUE(GSetting::ListSong.empty());
}

// Fills a profile through its setters, checks the exact text of each listed key, then loads a
// second object from the same store. The texts pin the save format: records are split by a bar,
// fields by a comma, and booleans inside a record are written True or False.
TEST_F(PlayerDataTest, EveryValueComesBackFromTheStoreFileInItsSavedForm) {
    player_->LoadAllValue();
    // Unlocking also adds a score record of 0, 0, -1, which is why the first song appears in
    // SongScore without having been played.
    player_->UnlockLevel(GSetting::FirstSong);
    player_->SetIntValue("PlayerGold", 1234);
    player_->SetIntValue("PlayerDiamond", 56);
    player_->UnlockLevel("fur_elise.mp3");
    // Balls are unlocked out of numeric order on purpose: the saved list must read 4|7|1, in the
    // order of unlocking and not sorted.
    player_->UnlockBall(4);
    player_->UnlockBall(7);
    player_->UnlockBall(1);
    player_->UnlockAchievement(3);
    player_->ReceiveAchievement(3);
    // Overwrites the blank record made when fur_elise.mp3 was unlocked. The record keeps its
    // place, so it stays between the other two in the saved text.
    player_->SetSongScore("fur_elise.mp3", 87.5f, 2, 4321);
    player_->SetCurrBall(4);
    player_->SetCurrRoad(2);
    player_->SetSoundOn(false);
    player_->SetMusicOn(false);
    player_->SetVibrate(false);
    player_->SetAutoPlayOn(true);
    player_->SetLanguage(Language::Thai);
    player_->SetLastSongId("fur_elise.mp3");
    // The escaped space is decoded before saving, so the stored path reads My Music.
    player_->SetCurrentFolderPath("/sdcard/My%20Music");
    // Stores an end time, not a duration: 1798299000 + 86400 = 1798385400, which is the text
    // expected below.
    player_->SetInfinite24hLive();
    player_->ListChallenged = {{"a.mp3", 0, 2, false, 1, 1}, {"b.mp3", 1, 2, true, 3, 3}};
    player_->SaveChallenged();
    // The event has to be configured before the unlock. Only name, path and a number are saved for
    // a won song, so its difficulty has to come from this configuration again on loading.
    SetConfig("SongEvent", R"([{"path":"blue_danube.mp3","name":"The Blue Danube","theme":3,"difficulty":"Normal"}])");
    player_->UnlockEventSong("The Blue Danube", "blue_danube.mp3");

    const struct {
        const char* key;
        const char* text;
    } strings[] = {
        {"UnlockedLevel", "jingle_bells.mp3|fur_elise.mp3"},
        {"UnlockedBall", "4|7|1"},
        {"UnlockedRoad", "1"},
        {"UnlockedAchievement", "3"},
        {"ReceivedAchievement", "3"},
        {"SongScore", "jingle_bells.mp3,0,0,-1|fur_elise.mp3,87.5,2,4321|blue_danube.mp3,0,0,-1"},
        {"UnlockedEventSong", "The Blue Danube,blue_danube.mp3,0"},
        {"Chanllenged", "a.mp3,0,2,False,1,1|b.mp3,1,2,True,3,3"},
        {"CurrentFolderPath", "/sdcard/My Music"},
        {"Infinite24hLive", "1798385400"},
        {"LastSongId", "fur_elise.mp3"},
    };
    ReopenStore();
    for (const auto& s : strings) EXPECT_EQ(PlayerPrefs::GetString(s.key), s.text) << s.key;
    // The first element fixes the pair type for the braced ones after it. Switches are stored as 0
    // or 1 and the language as its number, 12 for Thai.
    for (const auto& [key, value] : {std::pair{"PlayerGold", 1234}, {"CurrBall", 4}, {"SoundOn", 0}, {"MusicOn", 0},
                                     {"IsVibrate", 0}, {"AutoPlayOn", 1}, {"Language", 12}}) {
        EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
    }

    // A separate object starts without anything the setters left in player_, so the values
    // compared below can only come from loading.
    PlayerData reloaded;
    reloaded.NormalLoad();
    // The first load of this test set the flag to true; loading a completed profile has to turn it
    // off again.
    EXPECT_FALSE(GSetting::IsFirstPlay);
    EXPECT_EQ(reloaded.Gold, 1234);
    EXPECT_EQ(reloaded.Diamond, 56);
    EXPECT_EQ(reloaded.Live, player_->Live);
    EXPECT_EQ(reloaded.UnlockedLevel, player_->UnlockedLevel);
    EXPECT_EQ(reloaded.UnlockedBall, (std::vector<int>{4, 7, 1}));
    EXPECT_EQ(reloaded.ListSongScore, player_->ListSongScore);
    EXPECT_EQ(reloaded.ListChallenged, player_->ListChallenged);
    // Stops the test here if the list is empty, because the next lines index its first element.
    ASSERT_EQ(reloaded.UnlockedEventSong.size(), 1u);
    EXPECT_EQ(reloaded.UnlockedEventSong[0].Name, "The Blue Danube");
    EXPECT_EQ(reloaded.UnlockedEventSong[0].PriceType, Currency::NOTE);
    // The configuration says Normal; the loaded song holds it in capitals.
    EXPECT_EQ(reloaded.UnlockedEventSong[0].Difficulty, "NORMAL");
    EXPECT_EQ(reloaded.CurrBall, 4);
    EXPECT_EQ(reloaded.CurrRoad, 2);
    EXPECT_FALSE(reloaded.IsSoundOn || reloaded.IsMusicOn || reloaded.IsVibrate);
    EXPECT_TRUE(reloaded.IsAutoPlayOn);
    EXPECT_EQ(reloaded.Language, Language::Thai);
    EXPECT_EQ(reloaded.LastSongId, "fur_elise.mp3");
    EXPECT_EQ(reloaded.CurrentFolderPath, "/sdcard/My Music");
    EXPECT_EQ(reloaded.Infinite24hLive, player_->Infinite24hLive);
    EXPECT_EQ(reloaded.CheckDailyGiftTime, player_->CheckDailyGiftTime);
}

// The completion marker must never be on disk without the profile it completes: a kill at any
// point of a first start leaves either no profile (the next start makes one) or all of it.
TEST_F(PlayerDataTest, AFirstStartKilledAtAnyCommitNeverLeavesAMarkedHalfProfile) {
    // The watch is set up before the store is reopened and loaded, so that the commits of the new
    // profile are among its snapshots. Each snapshot is the set of keys a kill at that point would
    // leave.
    enginetest::CommitWatch watch(PrefsPath());
    ReopenStore();
    player_->LoadAllValue();
    ASSERT_FALSE(watch.snapshots.empty());
    bool marked = false;
    for (std::size_t i = 0; i < watch.snapshots.size(); ++i) {
        const enginetest::CommitWatch::State& keys = watch.snapshots[i];
        // A state without the marker may be incomplete, because the next start would treat it as
        // no profile and make a new one.
        if (!keys.count("OKIE")) continue;
        marked = true;
        for (const char* key : {"PlayerGold", "PlayerDiamond", "PlayerLive", "UnlockedRoad", "CurrRoad",
                                "CheckDailyGiftTime", "PlayerDataVersion", "achi-PLAY_COUNT"}) {
            EXPECT_TRUE(keys.count(key)) << "state " << i << " holds the marker but not " << key;
        }
    }
    // Without this check the loop would also pass if the marker had never been written, since each
    // state would then be skipped.
    EXPECT_TRUE(marked) << "the new profile never reached the file";
}

// One value that cannot be read costs only that value: the rest of a rich profile is kept, the
// value takes its default, and the log names it.
TEST_F(PlayerDataTest, AnUnreadableSavedValueTakesItsDefaultAndTheProfileIsKept) {
    const struct {
        const char* what;
        const char* key;
        const char* text;
        // Checks what is special to the case. An empty check means that the common expectations in
        // the loop are enough.
        std::function<void()> check;
    } cases[] = {
        {"a time that is no number", "PlayerLastTimeAddLive", "yesterday", [] {}},
        {"a ball id that is no number", "UnlockedBall", "1|x|4", [&] { EXPECT_EQ(player_->UnlockedBall, (std::vector<int>{1, 4})); }},
        {"a score with too few fields", "SongScore", "a.mp3,50|b.mp3,20,1,300",
         [&] { EXPECT_EQ(player_->ListSongScore, (std::vector<SongScore>{{"b.mp3", 20.0f, 1, 300}})); }},
        {"a challenge that is neither done nor not", "Chanllenged", "a.mp3,0,0,maybe,0,0|b.mp3,0,0,True,3,3",
         [&] {
             // A flag that is neither True nor False costs its whole record, so only b.mp3 is left
             // and moves to index 0.
             ASSERT_EQ(player_->ListChallenged.size(), 1u);
             EXPECT_EQ(player_->ListChallenged[0].Path, "b.mp3");
         }},
        {"an event song without a version number", "UnlockedEventSong", "n,p.mp3,v",
         [&] { EXPECT_TRUE(player_->UnlockedEventSong.empty()); }},
        {"a free-item time that is no number", "TimeResetFreeGold", "soon", [&] { EXPECT_EQ(player_->TimeResetFreeGold, 0.0); }},
        {"a marker that is no number", "OKIE", "yes", [] {}},
    };
    for (const auto& c : cases) {
        // Starts each case from an empty store, so the bad text of one case cannot affect the
        // next.
        PlayerPrefs::DeleteAll();
        player_->LoadAllValue();
        // A rich save: more lives than a new profile starts with.
        player_->SetIntValue("PlayerLive", 5000);
        player_->SetIntValue("PlayerGold", 5000);
        // Written straight to the store, past the setters of the profile, and reopened so that the
        // load meets it as saved text.
        PlayerPrefs::SetString(c.key, c.text);
        ReopenStore();
        // The loads before this one may have logged errors too, so only the increase counts.
        const int errorsBefore = Errors();
        player_->LoadAllValue();
        EXPECT_EQ(player_->Gold, 5000) << c.what;
        EXPECT_EQ(player_->Live, 5000) << c.what;
        // This also covers the marker case: OKIE holding yes is unreadable as a number, yet its
        // presence still means that a profile exists.
        EXPECT_FALSE(GSetting::IsFirstPlay) << c.what;
        EXPECT_GT(Errors(), errorsBefore) << c.what << " is not logged";
        EXPECT_GE(Logged("Unreadable saved value " + std::string(c.key)), 1) << c.what;
        c.check();
    }
}

// A store with a profile but no completion marker is replaced by a new profile only after the
// whole file was copied aside, as a damaged file is.
TEST_F(PlayerDataTest, AProfileWithoutItsMarkerIsCopiedAsideBeforeANewOneReplacesIt) {
    player_->LoadAllValue();
    player_->SetIntValue("PlayerGold", 5000);
    PlayerPrefs::DeleteKey("OKIE");
    ReopenStore();
    player_->LoadAllValue();
    // 8999 is the starting gold of a test build, so the old 5000 was replaced and not carried
    // over.
    EXPECT_EQ(player_->Gold, 8999);
    EXPECT_TRUE(GSetting::IsFirstPlay);
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.str())) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 looks only at the start of the name, which makes it a prefix test.
        if (name.rfind(std::string(PlayerPrefs::FileName) + ".damaged-", 0) == 0) copies.push_back(entry.path().string());
    }
    ASSERT_EQ(copies.size(), 1u);
    // The copy is opened as a store of its own. It holds the old gold and no marker, which shows
    // it was taken before the new profile was written.
    PrefStore copy = PrefStore::Open(copies[0]);
    EXPECT_EQ(copy.GetInt("PlayerGold"), 5000);
    EXPECT_FALSE(copy.HasKey("OKIE"));
}

TEST_F(PlayerDataTest, AChallengeRecordWithTheWrongFieldCountIsSkippedAndTheSaveKept) {
    player_->LoadAllValue();
    // The middle record has two fields where six are needed. The last one spells its flag TRUE,
    // while saving writes True, so reading must ignore case.
    PlayerPrefs::SetString("Chanllenged", "a.mp3,0,1,False,0,0|broken,1|b.mp3,2,1,TRUE,3,2");
    player_->SetIntValue("PlayerGold", 42);
    player_->LoadAllValue();
    EXPECT_EQ(player_->Gold, 42);
    ASSERT_EQ(player_->ListChallenged.size(), 2u);
    // With the broken record skipped, b.mp3 takes index 1.
    EXPECT_TRUE(player_->ListChallenged[1].IsDone);
}

TEST_F(PlayerDataTest, BalancesChangeOnlyThroughTheirKeysAndLivesNeverGoDown) {
    player_->LoadAllValue();
    int headerRefreshes = 0;
    DataLinks::ShowCurrency = [&] { ++headerRefreshes; };
    const int lives = player_->Live;
    // With 899 lives, writing 898 is refused and 902 is taken, but both refresh the header once.
    // DailyGiftUnlocked is saved without a refresh, and the unknown key PlayerStars is neither
    // saved nor shown. The rows run in order and share one profile.
    const struct {
        const char* key;
        int value;
        std::function<void()> check;
        int refreshes;
    } cases[] = {
        {"PlayerLive", lives - 1, [&] { EXPECT_EQ(player_->Live, lives); }, 1},
        {"PlayerLive", lives + 3, [&] { EXPECT_EQ(PlayerPrefs::GetInt("PlayerLive"), lives + 3); }, 1},
        {"PlayerGold", 10, [&] { EXPECT_EQ(PlayerPrefs::GetInt("PlayerGold"), 10); }, 1},
        {"PlayerDiamond", 0, [&] { EXPECT_EQ(player_->Diamond, 0); }, 1},
        {"DailyGiftUnlocked", 3, [&] { EXPECT_EQ(PlayerPrefs::GetInt("DailyGiftUnlocked"), 3); }, 0},
        {"PlayerStars", 3, [&] { EXPECT_FALSE(PlayerPrefs::HasKey("PlayerStars")); }, 0},
    };
    for (const auto& c : cases) {
        headerRefreshes = 0;
        player_->SetIntValue(c.key, c.value);
        c.check();
        EXPECT_EQ(headerRefreshes, c.refreshes) << c.key;
    }
    // The lives are still the 902 of the second row, so the writes to other keys did not touch
    // them.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLive"), lives + 3);
}

TEST_F(PlayerDataTest, UnlockingASongRecordsItOnceAndOpensTheChallengeAtTheThird) {
    UseCatalogue();
    player_->LoadAllValue();
    std::vector<std::string> tracked;
    int challengeRefreshes = 0;
    // Hooked after the load, so the song the load unlocks by itself is not in the list.
    DataLinks::TrackLevel = [&](const std::string& path) { tracked.push_back(path); };
    DataLinks::HomeLoadChallenge = [&] { ++challengeRefreshes; };
    // With the small catalogue the load has already unlocked a.mp3, so b.mp3 is the second song,
    // c.mp3 the third and d.mp3 the fourth.
    ASSERT_EQ(player_->UnlockedLevel, std::vector<std::string>{"a.mp3"});
    EXPECT_EQ(player_->GetSongBestScore("b.mp3"), 0);

    player_->UnlockLevel("b.mp3");
    // The repeat must do nothing: the song is tracked once, and its record is not added again.
    player_->UnlockLevel("b.mp3");
    EXPECT_EQ(tracked, std::vector<std::string>{"b.mp3"});
    // 0 means there is no record, as before the unlock; -1 means the song is unlocked but has no
    // score yet.
    EXPECT_EQ(player_->GetSongBestScore("b.mp3"), -1);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE), 0);
    player_->UnlockLevel("c.mp3");
    player_->UnlockLevel("d.mp3");
    EXPECT_EQ(AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE), 1);
    // Two songs were unlocked since the count was 0, yet the home screen was refreshed once, so
    // going past the threshold does not open the challenge again.
    EXPECT_EQ(challengeRefreshes, 1);

    // A played song keeps its record when unlocked later.
    player_->SetSongScore("e.mp3", 40.0f, 1, 900);
    player_->UnlockLevel("e.mp3");
    EXPECT_EQ(player_->GetSongBestScore("e.mp3"), 900);
}

TEST_F(PlayerDataTest, ValuesThatWouldSplitASavedListAreRefusedWhereTheyEnter) {
    player_->LoadAllValue();
    const auto levels = PlayerPrefs::GetString("UnlockedLevel");
    // The first two paths hold a separator of the save format; the others lead out of the folder,
    // into a subfolder, or have the wrong extension. Unlocking refuses all five.
    for (const char* path : {"a,b.mp3", "a|b.mp3", "../a.mp3", "a/b.mp3", "a.wav"}) {
        player_->UnlockLevel(path);
        // A score is keyed by its path and never names a file: only the separators are refused.
        const bool splits = std::string_view(path).find_first_of(",|") != std::string_view::npos;
        // SetSongScore returns -1 for a refused path, so ../a.mp3, a/b.mp3 and a.wav do get a
        // score record while a,b.mp3 and a|b.mp3 do not.
        EXPECT_EQ(player_->SetSongScore(path, 1.0f, 1, 1) == -1, splits) << path;
    }
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedLevel"), levels);
    // An event song whose configured name holds a comma is not won.
    SetConfig("SongEvent", R"([{"path":"x.mp3","name":"Waltz, Op. 1","theme":1,"difficulty":"easy"}])");
    // Saved as it is, the record would read Waltz, Op. 1,x.mp3,0, which splits into four fields
    // instead of three.
    player_->UnlockEventSong("Waltz, Op. 1", "x.mp3");
    EXPECT_TRUE(player_->UnlockedEventSong.empty());
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedEventSong"), "");
    // The save still loads as it was.
    ReopenStore();
    PlayerData reloaded;
    reloaded.NormalLoad();
    EXPECT_EQ(reloaded.UnlockedLevel, player_->UnlockedLevel);
    EXPECT_EQ(reloaded.ListSongScore, player_->ListSongScore);
}

// The newest result wins even when it is worse: 90 percent and 5000 points give way to 10 percent
// and 100. A caller that wants to keep the best result has to compare before it calls
// SetSongScore.
TEST_F(PlayerDataTest, ScoresAreReplacedNotComparedAndReadAsZeroWithoutARecord) {
    player_->LoadAllValue();
    player_->SetSongScore("first.mp3", 0.0f, 0, -1);
    EXPECT_EQ(player_->SetSongScore("x.mp3", 90.0f, 3, 5000), 1);
    EXPECT_EQ(player_->SetSongScore("x.mp3", 10.0f, 1, 100), 1);
    EXPECT_EQ(player_->GetSongPercent("x.mp3"), 10.0f);
    EXPECT_EQ(player_->GetSongStar("x.mp3"), 1);
    EXPECT_EQ(player_->GetSongBestScore("x.mp3"), 100);
    EXPECT_EQ(player_->GetSongBestScore("never.mp3"), 0);
    EXPECT_EQ(player_->GetSongStar("never.mp3"), 0);
}

TEST_F(PlayerDataTest, SettingsReachTheMusicAndEffectPlayersAndTheBallLook) {
    player_->LoadAllValue();
    std::vector<float> music, sound;
    std::vector<std::string> textures, front, side;
    // Hooked after LoadAllValue, because the load sets the volumes too and would add entries to
    // the lists.
    DataLinks::SetMusicVolume = [&](float v) { music.push_back(v); };
    DataLinks::SetSoundVolume = [&](float v) { sound.push_back(v); };
    DataLinks::SetBallTexture = [&](const auto& t, const auto& f, const auto& s) {
        textures = t;
        front = f;
        side = s;
    };
    player_->LoadSoundConfig();
    // Changing the switch does not reach the music player by itself: only the two LoadSoundConfig
    // calls leave an entry in the list. The effect volume stays at 0.3 both times.
    player_->SetMusicOn(false);
    player_->LoadSoundConfig();
    EXPECT_EQ(music, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(sound, (std::vector<float>{0.3f, 0.3f}));
    player_->SetCurrBall(3);
    // Asset names count from 0, so ball 3 uses the files numbered ball_2. The last number is the
    // picture within the set, here running up to 3.
    EXPECT_EQ(textures.back(), "Textures/Ball/ball_2_3");
    EXPECT_EQ(front.front(), "Textures/BallSprite/ball_2_0_f");
    EXPECT_EQ(side.back(), "Textures/BallSprite/ball_2_3_l");
}

TEST_F(PlayerDataTest, ANewSkinIsAnnouncedOnlyWhileTheHomeScreenListens) {
    player_->LoadAllValue();
    std::vector<std::pair<Currency, int>> shown;
    // Unlocked before a listener is set. The announcement is dropped and not kept for later, so
    // ball 2 is missing from the expected list.
    player_->UnlockBall(2);
    DataLinks::ShowReceiveSpecialAtHome = [&](Currency type, int id) { shown.emplace_back(type, id); };
    player_->UnlockBall(3);
    player_->UnlockRoad(2);
    // A road that is already owned is not announced a second time.
    player_->UnlockRoad(2);
    EXPECT_EQ(shown, (std::vector<std::pair<Currency, int>>{{Currency::BALL, 3}, {Currency::ROAD, 2}}));
}

TEST_F(PlayerDataTest, TheMigrationTurnsLevelNumbersIntoPathsAndRestartsChallengeSteps) {
    UseCatalogue();
    // Level numbers can only become paths through the song table, so it is loaded before the
    // migration runs.
    songs_->LoadData();
    // A version-0 save: songs by level, the scores kept under "Language", the last song by level.
    PlayerPrefs::SetString("OKIE", "0");
    // Level 0 becomes a.mp3 and 2 becomes c.mp3; the second 2 is dropped as a duplicate, and 9 is
    // dropped because the catalogue ends at 3.
    PlayerPrefs::SetString("UnlockedLevel", "0|2|2|9");
    // The key has two meanings over time: scores in this old save, the language number afterwards.
    // Level 2 turns into c.mp3 under SongScore, level 7 has no song and is dropped.
    PlayerPrefs::SetString("Language", "2,50.5,2,900|7,10,0,-1");
    PlayerPrefs::SetString("LastSongId", "3");
    PlayerPrefs::SetString("Chanllenged", "a.mp3,4,1,True,3,3");
    // Loading alone leaves the version at 0; the upgrade is a separate step that has to follow it.
    player_->NormalLoad();
    EXPECT_EQ(player_->GetVersion(), 0);
    player_->UpgradeToCurrentVersion();
    EXPECT_EQ(player_->UnlockedLevel, (std::vector<std::string>{"a.mp3", "c.mp3"}));
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedLevel"), "a.mp3|c.mp3");
    EXPECT_EQ(PlayerPrefs::GetString("SongScore"), "c.mp3,50.5,2,900");
    // The default of -1 tells a stored language 0 from a missing or unreadable value.
    EXPECT_EQ(PlayerPrefs::GetInt("Language", -1), 0);
    EXPECT_EQ(player_->LastSongId, "d.mp3");
    // Only the first number after the path goes back, from 4 to 0; the other fields are kept.
    EXPECT_EQ(PlayerPrefs::GetString("Chanllenged"), "a.mp3,0,1,True,3,3");
    EXPECT_EQ(player_->GetVersion(), 3);
}

TEST_F(PlayerDataTest, ATestBuildStartsEveryRunWithAnEmptyStore) {
    PlayerPrefs::SetString("OKIE", "0");
    // Set before the component is created, because the store is emptied as part of its start,
    // which has happened once the frame below has run.
    GSetting::IsTest = true;
    GameObject::Create("Later").AddComponent<PlayerData>();
    engine_.Frame(1.0 / 60.0);
    EXPECT_FALSE(PlayerPrefs::HasKey("OKIE"));
}

} // namespace

namespace {

TEST_F(PlayerDataTest, ASavedBallThatIsNoBallOfTheShopFallsBackToTheFirst) {
    struct Case {
        int saved;
        int taken;
    };
    // The packaged shop table sells balls 1 to 8.
    for (const Case c : {Case{4, 4}, Case{8, 8}, Case{9, 1}, Case{99, 1}, Case{0, 1}, Case{-3, 1}}) {
        // Names the saved number in a failure message, as the expectations in the loop look the
        // same for each case.
        SCOPED_TRACE(c.saved);
        // Without the marker the load would make a new profile with ball 1, and the cases for 4
        // and 8 would not test the saved value.
        PlayerPrefs::SetString("OKIE", "0");
        PlayerPrefs::SetInt("CurrBall", c.saved);
        player_->LoadAllValue();
        EXPECT_EQ(player_->CurrBall, c.taken);
        // Ball 9 is just past the last one sold, so 1 is taken and also written back, and the next
        // load reads a valid number.
        EXPECT_EQ(PlayerPrefs::GetInt("CurrBall"), c.taken) << "a fallback is saved";
    }
}

} // namespace
