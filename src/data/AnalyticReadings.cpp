/*
 * Builds the set as small callbacks that look up their source at the moment of the call, so a set
 * made before the player data or the counters exist gives real values once they do. isInRun and
 * playTime stay empty here.
 */
#include "data/AnalyticReadings.h"

#include "core/AchievementType.h"
#include "core/GSetting.h"
#include "data/AchievementData.h"
#include "data/PlayerData.h"

namespace {

std::function<int()> Counter(AchievementType type) {
    return [type] { return AchievementData::Instance ? AchievementData::GetInt(type) : 0; };
}

} // namespace

AnalyticReadings AnalyticReadings::Standard() {
    AnalyticReadings readings;
    // Tells a real zero balance from the 0 that the readings below give while there is no player
    // data.
    readings.hasPlayerData = [] { return PlayerData::Instance.alive(); };
    readings.gold = [] { return PlayerData::Instance ? PlayerData::Instance->Gold : 0; };
    readings.diamond = [] { return PlayerData::Instance ? PlayerData::Instance->Diamond : 0; };
    readings.unlockedSongCount = [] {
        return PlayerData::Instance ? static_cast<int>(PlayerData::Instance->UnlockedLevel.size()) : 0;
    };
    readings.songCount = [] { return static_cast<int>(GSetting::ListSong.size()); };
    readings.totalStar = Counter(AchievementType::TOTAL_STAR);
    readings.songStartCount = Counter(AchievementType::SONG_START);
    readings.songEndCount = Counter(AchievementType::SONG_END);
    return readings;
}
