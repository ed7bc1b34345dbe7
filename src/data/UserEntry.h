#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

// One player on the score boards: the signed-in user or a friend. No online service is connected,
// so nobody signs in and no entry is ever made by the game itself; the leaderboard window builds
// its own rows from the player's data. The update records below are what a connected service
// would be sent; they are made and kept, never sent.
class UserEntry {
public:
    std::string auId;
    std::string fbId;
    std::string name;
    std::string photoUrl;
    std::map<std::string, int> scores;
    std::map<std::string, long> ranks;
    std::string gameData;
    std::string createdDate;
    std::string lastDate;
    std::string lang;
    std::string version;
    std::string profileKey;

    UserEntry() = default;

    // The profile's update record.
    nlohmann::json SaveProfiles() const;
    // Keeps the better of the board's score and `score`; the scores' update record.
    nlohmann::json SaveScores(const std::string& boardId, int score);
    // The saved state taken into `gameData`; the backup's update record.
    nlohmann::json Backup();
    // The saved state as a record (the achievement counters).
    std::string GetGameData() const;
    // Puts a record made by GetGameData back into the saved state; false (logged) for a bad one.
    bool RestoreGameData(const std::string& data) const;
    void Delete() {}
};
