/*
 * Checks the typed key and value table behind the remote configuration. Defaults come from the
 * server settings and packaged texts, then preferences with the rc_ prefix replace them where the
 * stored type matches; after that the table is a snapshot that no longer follows the store.
 * Getters convert between types where the value allows it, and otherwise log an error and return
 * an empty value or the caller's fallback. Preferences must therefore be written before Build, and
 * the captured error lines tell a silent answer from a failed one.
 */
#include "data/RemoteTable.h"
#include "platform/engine/Debug.h"
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Serves as the asset loader handed to RemoteTable::Build. A file that cannot be opened gives an
// empty optional, which differs from an existing file with no text.
std::optional<std::string> PackagedAsset(const std::string& name) {
    std::ifstream in(std::string(SONGROAD_SOURCE_DIR) + "/assets/" + name + ".json");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A table built on an empty in-memory preference store, with the error lines it logged.
class RemoteTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        Debug::SetEchoToStderr(false);
        Debug::SetListener(
            [](Debug::Level level, std::string_view message, void* user) {
                if (level == Debug::Level::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(message);
            },
            &errors_);
    }
    void TearDown() override {
        Debug::SetListener(nullptr, nullptr);
        Debug::SetEchoToStderr(true);
        PlayerPrefs::Close();
    }
    // Defaults come first because an override is accepted only against the type of the default it
    // replaces. The store is read during this call, so a test writes its preferences beforehand.
    RemoteTable Build(const ServerSettings& servers = ServerSettings::Local("http://127.0.0.1:8080")) {
        RemoteTable table = RemoteTable::Build(servers, PackagedAsset);
        table.LoadFromPrefs("rc_");
        return table;
    }
    std::vector<std::string> errors_;
};

TEST_F(RemoteTableTest, HoldsEveryKeyOnceInKeyOrderWithTheTypeOfItsDefault) {
    const RemoteTable table = Build();
    const auto& names = EnumNames<RemoteKey>::table;
    ASSERT_EQ(table.Values().size(), names.size());
    // Walks the table in step with the enum names. The size check above is fatal on a mismatch, so
    // this iterator cannot run past the end.
    auto it = table.Values().begin();
    std::map<size_t, int> perType;
    for (const auto& entry : names) {
        EXPECT_EQ(it->first, entry.value) << entry.name;
        ++perType[it->second.index()];
        ++it;
    }
    // The variant index tells the type. The counts add up to 116 keys, yet one key below is
    // numbered 119, so a key's number is not its position in the table.
    EXPECT_EQ(perType[0], 80);  // integers and switches
    EXPECT_EQ(perType[1], 18);  // floats
    EXPECT_EQ(perType[2], 18);  // texts
    // The mystery-box amounts are read by computed number: each maximum follows its minimum.
    EXPECT_EQ(static_cast<int>(RemoteKey::MisteryMinGold), 70);
    EXPECT_EQ(static_cast<int>(RemoteKey::MisteryMaxNote), 77);
    EXPECT_EQ(ToName(static_cast<RemoteKey>(static_cast<int>(RemoteKey::MisteryMinLive) + 1)), "MisteryMaxLive");
    EXPECT_EQ(static_cast<int>(RemoteKey::LastVersion), 87);
    EXPECT_EQ(static_cast<int>(RemoteKey::ActiveBall3DFake), 119);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(RemoteTableTest, WithAnEmptyStoreEveryGetterGivesTheBuiltInDefault) {
    const RemoteTable table = Build();
    struct IntCase { RemoteKey key; int value; };
    for (const auto& c : std::vector<IntCase>{{RemoteKey::InitGold, 150}, {RemoteKey::InitDiamond, 5},
                                             {RemoteKey::InitLive, 15}, {RemoteKey::MaxLive, 9},
                                             {RemoteKey::CameraViewField, 24}, {RemoteKey::RenderDistance, 300},
                                             {RemoteKey::LanguageVersion, 1}, {RemoteKey::MisteryRateNote, 50},
                                             {RemoteKey::DieVibrateTime, 300}, {RemoteKey::ChallengeReward2, 100}}) {
        EXPECT_EQ(table.GetInt(c.key), c.value) << ToName(c.key);
    }
    struct FloatCase { RemoteKey key; float value; };
    for (const auto& c : std::vector<FloatCase>{{RemoteKey::CameraPosZ, -23.0f}, {RemoteKey::EndlessSpeedIncrease, 0.2f},
                                               {RemoteKey::CameraFollowSpeed, 0.025f}, {RemoteKey::FingerSensitivity, 1.5f},
                                               {RemoteKey::iOSSuperpoweredDelay, 0.125f}, {RemoteKey::CurvationY, 30.0f}}) {
        EXPECT_EQ(table.GetFloat(c.key), c.value) << ToName(c.key);
    }
    // Switches are stored as integers, and GetBool says true for 1 and not for other numbers such
    // as 2.
    struct BoolCase { RemoteKey key; bool value; };
    for (const auto& c : std::vector<BoolCase>{{RemoteKey::ActiveDiamond, false}, {RemoteKey::ActiveMusicEvent, false},
                                              {RemoteKey::ActiveEndlessMode, false}, {RemoteKey::ActiveSongUnlock, false},
                                              {RemoteKey::ActiveDirectContinue, true}, {RemoteKey::ActiveTryPlay, true},
                                              {RemoteKey::ActiveSongDifficult, true}}) {
        EXPECT_EQ(table.GetBool(c.key), c.value) << ToName(c.key);
    }
    // An empty expected text still means the key has a value; a key without text would give an
    // empty optional and fail the comparison.
    struct TextCase { RemoteKey key; std::string value; };
    for (const auto& c : std::vector<TextCase>{
             {RemoteKey::LastVersion, ""}, {RemoteKey::IronSourceSegment, ""}, {RemoteKey::Continues, "2|5|11|15|25"},
             {RemoteKey::NoteEventStartTime, "2020-01-01T00:00:00.000Z"},
             {RemoteKey::NoteEventEndTime, "2020-02-01T00:00:00.000Z"},
             {RemoteKey::ConfigPath, "http://127.0.0.1:8080/"}, {RemoteKey::DataPath, "http://127.0.0.1:8080/Song/"},
             {RemoteKey::NewSongConfigPath, "http://127.0.0.1:8080/songconfig_unity.csv"},
             {RemoteKey::SongConfigPath, "http://127.0.0.1:8080/Brennavik/songconfig.csv"},
             {RemoteKey::ShopConfigPath, "http://127.0.0.1:8080/Brennavik/shopconfig.csv"},
             {RemoteKey::AchievementConfigPath, "http://127.0.0.1:8080/Brennavik/achievementconfig.csv"},
             {RemoteKey::LanguagePath, "http://127.0.0.1:8080/Brennavik/Localization.csv"},
             {RemoteKey::SongConfig, *PackagedAsset("SongConfig")}}) {
        EXPECT_EQ(table.GetString(c.key), c.value) << ToName(c.key);
    }
    EXPECT_EQ(table.GetIntArray(RemoteKey::Continues, '|', {}), (std::vector<int>{2, 5, 11, 15, 25}));
    EXPECT_EQ(table.GetStringArray(RemoteKey::SongPath),
              (std::vector<std::string>{"http://127.0.0.1:8080/Song/", "http://127.0.0.1:8080/Song/",
                                        "http://127.0.0.1:8080/Song/"}));
    const nlohmann::json reward = table.GetJson(RemoteKey::ChallengeReward3);
    ASSERT_TRUE(reward.is_array());
    ASSERT_EQ(reward.size(), 2u);
    EXPECT_EQ(reward[1]["EarnType"], "LIVE");
    EXPECT_EQ(reward[1]["Earn"], 10);
    const std::optional<std::string> key = table.GetString(RemoteKey::IronSourceKey);
    // Only the form is checked: eight characters, none outside the lowercase hexadecimal digits.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 8u);
    EXPECT_EQ(key->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(RemoteTableTest, ShippedAddressesStayOnOurOwnLocalDomain) {
    const RemoteTable table = Build(ServerSettings{});
    for (const auto& [key, value] : table.Values()) {
        const auto* text = std::get_if<std::string>(&value);
        // The three keys skipped here hold packaged asset texts, which do not depend on the server
        // settings. Numbers hold no address and are passed over too.
        if (!text || key == RemoteKey::SongConfig || key == RemoteKey::NoteEvent || key == RemoteKey::SongEvent) continue;
        // A text may be JSON with several addresses, so the search goes on after each match until
        // none is left.
        for (size_t at = text->find("://"); at != std::string::npos; at = text->find("://", at + 3)) {
            // A host ends at a slash, or at a quote inside JSON. With "://" at 4 and the next
            // slash at 23, the host starts at 7 and has 23 - 4 - 3 = 16 characters. Without an end
            // mark the length becomes huge and substr stops at the end of the text. A port would
            // count as part of the host and fail the check.
            const size_t hostEnd = text->find_first_of("/\"", at + 3);
            const std::string host = text->substr(at + 3, hostEnd - at - 3);
            EXPECT_TRUE(host.ends_with(".songroad.local")) << ToName(key) << ": " << host;
        }
    }
}

// One preference written before the table is built, and what the getters then say.
struct OverrideCase {
    const char* name;
    std::function<void()> write;
    // Takes the finished table as an argument because it can be built only after write has run.
    std::function<void(const RemoteTable&)> check;
};

TEST_F(RemoteTableTest, RcPreferencesOverrideOnlyWithTheDefaultsOwnType) {
    const std::vector<OverrideCase> cases = {
        {"int override wins", [] { PlayerPrefs::SetInt("rc_MaxLive", 12); },
         [](const RemoteTable& t) { EXPECT_EQ(t.GetInt(RemoteKey::MaxLive), 12); }},
        {"text for an int key is ignored", [] { PlayerPrefs::SetString("rc_MaxLive", "12"); },
         [](const RemoteTable& t) { EXPECT_EQ(t.GetInt(RemoteKey::MaxLive), 9); }},
        {"float override wins", [] { PlayerPrefs::SetFloat("rc_CameraPosZ", -10.5f); },
         [](const RemoteTable& t) { EXPECT_EQ(t.GetFloat(RemoteKey::CameraPosZ), -10.5f); }},
        {"int for a float key is ignored", [] { PlayerPrefs::SetInt("rc_CameraPosZ", -10); },
         [](const RemoteTable& t) { EXPECT_EQ(t.GetFloat(RemoteKey::CameraPosZ), -23.0f); }},
        {"a switch stored as 2 is off", [] { PlayerPrefs::SetInt("rc_ActiveDirectContinue", 2); },
         [](const RemoteTable& t) {
             EXPECT_FALSE(t.GetBool(RemoteKey::ActiveDirectContinue));
             // The raw 2 is kept in the table; only the reading as a switch turns it into off.
             EXPECT_EQ(t.GetInt(RemoteKey::ActiveDirectContinue), 2);
         }},
        {"a switch stored as 1 is on", [] { PlayerPrefs::SetInt("rc_ActiveDiamond", 1); },
         [](const RemoteTable& t) { EXPECT_TRUE(t.GetBool(RemoteKey::ActiveDiamond)); }},
        {"text override wins, even empty", [] { PlayerPrefs::SetString("rc_Continues", ""); },
         [](const RemoteTable& t) {
             EXPECT_EQ(t.GetString(RemoteKey::Continues), "");
             // The empty override hides the default list "2|5|11|15|25", and an empty text has no
             // numbers to give, so the caller's fallback comes back.
             EXPECT_EQ(t.GetIntArray(RemoteKey::Continues, '|', {7}), std::vector<int>{7});
         }},
        {"a name without the prefix is no override", [] { PlayerPrefs::SetInt("InitGold", 1); },
         [](const RemoteTable& t) { EXPECT_EQ(t.GetInt(RemoteKey::InitGold), 150); }},
        {"a packaged text can be overridden", [] { PlayerPrefs::SetString("rc_SongEvent", R"([{"path":"x.mp3"}])"); },
         [](const RemoteTable& t) { EXPECT_EQ(t.GetJson(RemoteKey::SongEvent)[0]["path"], "x.mp3"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing empties the in-memory store, so an override from one row cannot leak into the
        // next. The write has to come before Build, which reads the store.
        PlayerPrefs::Close();
        c.write();
        c.check(Build());
    }
}

TEST_F(RemoteTableTest, OverridesAreReadOnceWhenTheTableIsBuilt) {
    PlayerPrefs::SetInt("rc_InitGold", 500);
    const RemoteTable table = Build();
    PlayerPrefs::SetInt("rc_InitGold", 900);
    EXPECT_EQ(table.GetInt(RemoteKey::InitGold), 500);
    // A second table built from the same store sees 900, so the 500 above belongs to the first
    // table and not to a shared cache.
    EXPECT_EQ(Build().GetInt(RemoteKey::InitGold), 900);
    EXPECT_EQ(PlayerPrefs::GetInt("rc_InitGold"), 900);  // building writes nothing back
    EXPECT_FALSE(PlayerPrefs::HasKey("rc_MaxLive"));
}

TEST_F(RemoteTableTest, ReadsAcrossTypesFollowTheValuesTextAndFailuresAreLoggedNotThrown) {
    PlayerPrefs::SetString("rc_LastVersion", " 42 ");
    PlayerPrefs::SetString("rc_NoteEventStartTime", "1.5");
    PlayerPrefs::SetString("rc_IronSourceSegment", "{not json");
    PlayerPrefs::SetString("rc_Continues", "2|x|5");
    const RemoteTable table = Build();

    EXPECT_EQ(table.GetString(RemoteKey::InitGold), std::nullopt);      // a numeric key has no text
    EXPECT_EQ(table.GetString(RemoteKey::CameraPosZ), std::nullopt);
    EXPECT_EQ(table.GetInt(RemoteKey::CameraDistance), 25);               // integral float
    EXPECT_EQ(table.GetFloat(RemoteKey::RenderDistance), 300.0f);
    EXPECT_EQ(table.GetInt(RemoteKey::LastVersion), 42);                  // text that is a number
    EXPECT_EQ(table.GetFloat(RemoteKey::NoteEventStartTime), 1.5f);
    // None of the six reads counts as a failure. Asking a numeric key for text is answered with an
    // empty optional and no log line, unlike the mismatches below.
    EXPECT_TRUE(errors_.empty());

    // Each read checks its own fallback value, and the loop checks the logging.
    struct Failing { const char* what; std::function<void()> read; };
    const std::vector<Failing> failing = {
        {"fraction as int", [&] { EXPECT_EQ(table.GetInt(RemoteKey::EndlessSpeedIncrease), 0); }},
        {"text as int", [&] { EXPECT_EQ(table.GetInt(RemoteKey::NoteEventEndTime), 0); }},
        {"text as bool", [&] { EXPECT_FALSE(table.GetBool(RemoteKey::NoteEventEndTime)); }},
        {"hex text as float", [&] { EXPECT_EQ(table.GetFloat(RemoteKey::IronSourceKey), 0.0f); }},
        {"number as JSON", [&] { EXPECT_TRUE(table.GetJson(RemoteKey::InitGold).is_null()); }},
        {"broken JSON", [&] { EXPECT_TRUE(table.GetJson(RemoteKey::IronSourceSegment).is_null()); }},
        {"bad piece", [&] { EXPECT_EQ(table.GetIntArray(RemoteKey::Continues, '|', {1, 2}), (std::vector<int>{1, 2})); }},
        {"number as int list", [&] { EXPECT_EQ(table.GetIntArray(RemoteKey::MaxLive, '|', {3}), std::vector<int>{3}); }},
        {"bad float piece", [&] { EXPECT_TRUE(table.GetFloatArray(RemoteKey::Continues, '|').empty()); }},
        {"array as object", [&] { EXPECT_TRUE(table.GetStringArray(RemoteKey::ChallengeReward3).empty()); }},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.what);
        // Cleared for each row, so the count of 1 belongs to that read alone. One bad piece costs
        // the whole list: "2|x|5" gives the fallback {1, 2} and a single error, not a shortened
        // {2, 5}.
        errors_.clear();
        f.read();
        EXPECT_EQ(errors_.size(), 1u);
    }
    errors_.clear();
    table.GetIntArray(RemoteKey::Continues, '|', {});
    ASSERT_EQ(errors_.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // without scanning the rest.
    EXPECT_EQ(errors_[0].rfind("ex: ", 0), 0u);
}

TEST_F(RemoteTableTest, PackagedTextsAreTheAssetsAndAMissingOneStartsEmpty) {
    const RemoteTable table = Build();
    const nlohmann::json songs = table.GetJson(RemoteKey::SongConfig);
    ASSERT_TRUE(songs.is_object());
    EXPECT_TRUE(songs["songs"].is_array());
    const nlohmann::json steps = table.GetJson(RemoteKey::NoteEvent);
    ASSERT_TRUE(steps.is_array());
    ASSERT_EQ(steps.size(), 3u);
    // Starting from 0 makes the first count positive, and each later one must be greater than the
    // one before; equal counts fail as well.
    int previous = 0;
    for (const auto& step : steps) {
        // The type is checked before get<int>, which would turn a fractional count into an integer
        // without complaint.
        ASSERT_TRUE(step["count"].is_number_integer());
        EXPECT_GT(step["count"].get<int>(), previous);
        previous = step["count"].get<int>();
        ASSERT_TRUE(step["earn"].is_array());
        for (const auto& earn : step["earn"]) EXPECT_TRUE(earn.contains("earnType") && earn.contains("earn"));
    }
    EXPECT_TRUE(table.GetJson(RemoteKey::SongEvent).is_array());

    errors_.clear();
    // This loader finds no asset at all, and LoadFromPrefs is not called, so only defaults are
    // seen. Each of the three packaged texts logs one error and is stored as an empty text, so its
    // key still exists and the table is still built.
    const RemoteTable bare = RemoteTable::Build(ServerSettings{}, [](const std::string&) { return std::nullopt; });
    EXPECT_EQ(bare.GetString(RemoteKey::NoteEvent), "");
    EXPECT_EQ(errors_.size(), 3u);
}

} // namespace
