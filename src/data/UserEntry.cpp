/*
 * Builds the JSON records for a player's profile, scores and backup, and carries the achievement
 * state out of AchievementData and back. Backup keeps the text from GetGameData in gameData, and
 * RestoreGameData reads that same form.
 */
#include "data/UserEntry.h"

#include <algorithm>

#include "data/AchievementData.h"
#include "platform/engine/Debug.h"

nlohmann::json UserEntry::SaveProfiles() const {
    return {{"auId", auId}, {"fbId", fbId}, {"name", name}, {"photoUrl", photoUrl},
            {"lastDate", lastDate}, {"lang", lang}, {"version", version}};
}

nlohmann::json UserEntry::SaveScores(const std::string& boardId, int score) {
    // A board's first score is stored as it is. After that, with 50 stored, a 30 leaves 50 and a
    // 70 replaces it.
    auto [it, added] = scores.try_emplace(boardId, score);
    if (!added) it->second = std::max(it->second, score);
    return {{"auId", auId}, {"board", boardId}, {"score", it->second}};
}

nlohmann::json UserEntry::Backup() {
    gameData = GetGameData();
    return {{"auId", auId}, {"gameData", gameData}};
}

std::string UserEntry::GetGameData() const {
    nlohmann::json record = nlohmann::json::object();
    if (AchievementData* achievements = AchievementData::Instance.get()) record["achievement"] = achievements->ToJson();
    return record.dump();
}

bool UserEntry::RestoreGameData(const std::string& data) const {
    // Without exceptions, broken text gives a discarded value, which also fails the object test
    // below.
    const nlohmann::json record = nlohmann::json::parse(data, nullptr, false);
    if (!record.is_object()) {
        Debug::LogWarning("RestoreGameData: the record is not readable; nothing restored");
        return false;
    }
    // A record without this member, or with one that is not a string, changes nothing and still
    // counts as restored.
    if (auto it = record.find("achievement"); it != record.end() && it->is_string()) {
        if (AchievementData* achievements = AchievementData::Instance.get()) achievements->FromJson(it->get<std::string>());
    }
    return true;
}
