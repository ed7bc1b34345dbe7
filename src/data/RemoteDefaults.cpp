/*
 * Produces the list of built-in configuration values that RemoteTable turns into its map. Fixed
 * values stand beside addresses joined from the server settings and texts fetched through the
 * loader. The C++ type of each entry matters as much as its value, since it selects the
 * RemoteValue alternative, and with it the type of preference that can override the entry and the
 * reads that succeed. Nothing is kept between calls, so each Build joins the addresses and asks
 * the loader again.
 */
#include "data/RemoteDefaults.h"

#include "platform/engine/Debug.h"

#include <nlohmann/json.hpp>

namespace {

// The mirror list as the downloader reads it: members "1", "2", "3", each a base ending in "Song/".
std::string SongMirrors(const ServerSettings& servers) {
    // An ordered object writes its members in the order of insertion. No separator is added
    // between base and folder, so a mirror1 of "m1/" gives a text starting {"1":"m1/Song/", while
    // "m1" would give "m1Song/".
    nlohmann::ordered_json mirrors;
    mirrors["1"] = servers.mirror1 + "Song/";
    mirrors["2"] = servers.mirror2 + "Song/";
    mirrors["3"] = servers.mirror3 + "Song/";
    // Without an indent argument the result is one compact line. dump() throws when a base is not
    // valid UTF-8.
    return mirrors.dump();
}

// Separates a missing text from an empty one: a loader that returns an empty string is taken at
// its word, while nullopt is logged. It runs while the list in Build is being put together, so the
// loader's work is finished when Build returns.
std::string PackagedText(const RemoteDefaults::TextLoader& loadText, const std::string& name) {
    // An empty std::function tests as false; calling it would throw std::bad_function_call. A
    // table built without a loader thus takes the same path as a missing text.
    std::optional<std::string> text = loadText ? loadText(name) : std::nullopt;
    if (!text) {
        Debug::LogError("RemoteCfg: packaged text \"" + name + "\" is missing; its value starts empty");
        // Still a text value, so the key stays in the table and a text preference can replace it
        // later.
        return {};
    }
    return *text;
}

} // namespace

// Each key belongs here once. RemoteTable inserts the pairs in order and keeps the first, so a
// second pair with the same key would be dropped without a log line. A key left out altogether is
// logged as not in the table when it is read as a number, and no preference can supply it, because
// overrides are looked up for the keys present.
std::vector<std::pair<RemoteKey, RemoteValue>> RemoteDefaults::Build(const ServerSettings& servers,
                                                                     const TextLoader& loadText) {
    // Write a literal in the type its overrides will have. CameraDistance is 25.0f and takes a
    // float preference; as 25 it would be an integer and ignore one. CameraViewField is the
    // integer 24, which GetFloat still reads as 24.0. Switches are 0 or 1 because GetBool compares
    // an integer with 1. Continues, split at "|", gives 2, 5, 11, 15 and 25. ChallengeReward3 is a
    // JSON text, unlike the two integers before it, so GetInt would log it and give 0. The song
    // host brings its own "/", while the table host needs the one written here.
    return {
        {RemoteKey::ConfigPath, servers.songHost},
        {RemoteKey::DataPath, servers.songHost + "Song/"},
        {RemoteKey::SongPath, SongMirrors(servers)},
        {RemoteKey::SongConfigPath, servers.tableHost + "/Brennavik/songconfig.csv"},
        {RemoteKey::NewSongConfigPath, servers.songHost + "songconfig_unity.csv"},
        {RemoteKey::ShopConfigPath, servers.tableHost + "/Brennavik/shopconfig.csv"},
        {RemoteKey::AchievementConfigPath, servers.tableHost + "/Brennavik/achievementconfig.csv"},
        {RemoteKey::ActiveJsonSongConfig, 0},
        {RemoteKey::SongConfig, PackagedText(loadText, "SongConfig")},
        {RemoteKey::LanguagePath, servers.tableHost + "/Brennavik/Localization.csv"},
        {RemoteKey::LanguageVersion, 1},
        {RemoteKey::ActiveDiamond, 0},
        {RemoteKey::ActiveMusicEvent, 0},
        {RemoteKey::MusicEventAfterUnlockedLevelCount, 3},
        {RemoteKey::NoteEventStartTime, std::string("2020-01-01T00:00:00.000Z")},
        {RemoteKey::NoteEventEndTime, std::string("2020-02-01T00:00:00.000Z")},
        {RemoteKey::NoteEvent, PackagedText(loadText, "NoteEvent")},
        {RemoteKey::SongEvent, PackagedText(loadText, "SongEvent")},
        {RemoteKey::ActiveTryPlayEventSong, 1},
        {RemoteKey::ActivePopularSong, 0},
        {RemoteKey::EndlessSpeedIncrease, 0.2f},
        {RemoteKey::ActiveEndlessMode, 0},
        {RemoteKey::FingerSensitivity, 1.5f},
        {RemoteKey::FingerSpeed, 25.0f},
        {RemoteKey::CameraFollowSpeed, 0.025f},
        {RemoteKey::CameraPosX, 0.0f},
        {RemoteKey::CameraPosY, 11.0f},
        {RemoteKey::CameraPosZ, -23.0f},
        {RemoteKey::CameraRotX, 15.0f},
        {RemoteKey::CameraViewField, 24},
        {RemoteKey::LiveRecoveryMinutes, 2},
        {RemoteKey::Ad_DelayBeforeFirstFS, 30},
        {RemoteKey::Ad_DelayBetweenFS, 30},
        {RemoteKey::Ad_MaxGamesBetweenFS, 10},
        {RemoteKey::Ad_DelayBetweenRVAndFS, 30},
        {RemoteKey::OpenAllLevels, 0},
        {RemoteKey::ContinuePassByShowAds, 3},
        {RemoteKey::ShowAdsEndGame, 0},
        {RemoteKey::Continues, std::string("2|5|11|15|25")},
        {RemoteKey::MaxLive, 9},
        {RemoteKey::ContinueWaitTime, 3},
        {RemoteKey::StartShowContinueOnlyDiamond, 3},
        {RemoteKey::ActiveShowContinueOnlyAdsBeforeShowContinueOnlyDiamond, 0},
        {RemoteKey::ShowContinueWithoutDiamond, 1},
        {RemoteKey::ActiveDirectContinue, 1},
        {RemoteKey::MinTimeDirectContinue, 5.0f},
        {RemoteKey::TimeUndeadDirectContinue, 2.0f},
        {RemoteKey::DelayShowNothanks, 1.0f},
        {RemoteKey::ContinueStyle, 1},
        {RemoteKey::ActiveTryPlay, 1},
        {RemoteKey::TryPlayPerAds, 1},
        {RemoteKey::DayResetFreeDiamond, 1},
        {RemoteKey::DayResetFreeGold, 1},
        {RemoteKey::DiamondDailyStart, 5},
        {RemoteKey::DiamondDailyStep, 1},
        {RemoteKey::DiamondDailyFiveStart, 15},
        {RemoteKey::DiamondDailyFiveEnd, 20},
        {RemoteKey::AdsOpenMisteryBox, 1},
        {RemoteKey::DoubleMisteryBox, 1},
        {RemoteKey::PreviewMisteryBox, 0},
        {RemoteKey::InitGold, 150},
        {RemoteKey::InitDiamond, 5},
        {RemoteKey::InitLive, 15},
        {RemoteKey::AdsDiamond, 3},
        {RemoteKey::AdsGold, 100},
        {RemoteKey::AdsLive, 5},
        {RemoteKey::MisteryRateGold, 70},
        {RemoteKey::MisteryRateDiamond, 0},
        {RemoteKey::MisteryRateLive, 20},
        {RemoteKey::MisteryRateNote, 50},
        {RemoteKey::MisteryMinGold, 50},
        {RemoteKey::MisteryMaxGold, 100},
        {RemoteKey::MisteryMinDiamond, 0},
        {RemoteKey::MisteryMaxDiamond, 0},
        {RemoteKey::MisteryMinLive, 2},
        {RemoteKey::MisteryMaxLive, 5},
        {RemoteKey::MisteryMinNote, 2},
        {RemoteKey::MisteryMaxNote, 5},
        {RemoteKey::RateAtPlayCount, 30},
        {RemoteKey::RateAtScore, 1000},
        {RemoteKey::RateAtSecondScore, 2000},
        {RemoteKey::NoAdsWhenEarnMisteryBox, 1},
        {RemoteKey::NoAdsWhenReviveAds, 1},
        {RemoteKey::LastVersion, std::string()},
        {RemoteKey::ForceUpdate, 0},
        {RemoteKey::ChallengeAutoShow, 1},
        {RemoteKey::ChallengeReward1, 80},
        {RemoteKey::ChallengeReward2, 100},
        {RemoteKey::ChallengeReward3, std::string(R"([{ "EarnType": "GOLD", "Earn": 150 }, { "EarnType": "LIVE", "Earn": 10 }])")},
        {RemoteKey::ActiveWhiteGate, 0},
        {RemoteKey::FullScreenContinueBG, 1},
        {RemoteKey::CameraDistance, 25.0f},
        {RemoteKey::CameraAngle, 25.0f},
        {RemoteKey::CurvationX, 10.0f},
        {RemoteKey::CurvationY, 30.0f},
        {RemoteKey::CurvationZ, 10.0f},
        {RemoteKey::ActiveTouchTip, 0},
        {RemoteKey::RenderDistance, 300},
        {RemoteKey::FogEndDistance, 300},
        {RemoteKey::IronSourceSegment, std::string()},
        {RemoteKey::iOSSuperpoweredDelay, 0.125f},
        {RemoteKey::ActiveVibrateEarn, 0},
        {RemoteKey::ActiveVibrateDie, 0},
        {RemoteKey::ActiveVibrateJump, 0},
        {RemoteKey::EarnVibrateTime, 50},
        {RemoteKey::DieVibrateTime, 300},
        {RemoteKey::ActiveLongVibrate, 0},
        {RemoteKey::MaxTimeBetweenNoteToDectectLongVibrate, 0.5f},
        {RemoteKey::MinNoteToPlayLongVibrate, 3},
        {RemoteKey::IronSourceKey, servers.adAppKey},
        {RemoteKey::ActiveHomeBackgroundMusic, 0},
        {RemoteKey::ActiveHotTag, 0},
        {RemoteKey::ActiveSongDifficult, 1},
        {RemoteKey::ActiveSongUnlock, 0},
        {RemoteKey::ActiveHomeMusicCD, 0},
        {RemoteKey::ActiveBall3DFake, 0},    };
}
