#pragma once
#include <functional>

// What analytics reads from the rest of the game: balances, counters, the catalogue and the
// play-time clock. Standard() reads the player data, the achievement counters and the catalogue;
// the run fills in the play clock and whether a run is on when it exists. A reading that is not
// filled in gives 0 (false). Tests set their own.
struct AnalyticReadings {
    std::function<bool()> hasPlayerData;
    std::function<bool()> isInRun;           // a run is being played
    std::function<int()> gold;               // the "PlayerGold" balance
    std::function<int()> diamond;            // the "PlayerDiamond" balance
    std::function<int()> unlockedSongCount;  // songs in the player's unlocked list
    std::function<int()> songCount;          // songs in the loaded catalogue
    std::function<int()> totalStar;          // counter TOTAL_STAR
    std::function<int()> songStartCount;     // counter SONG_START
    std::function<int()> songEndCount;       // counter SONG_END
    std::function<int()> playTime;           // the play-time clock, whole seconds since start-up

    // The player data, achievement counters and catalogue as they are when read.
    static AnalyticReadings Standard();

    static int Read(const std::function<int()>& reading) { return reading ? reading() : 0; }
    static bool Read(const std::function<bool()>& reading) { return reading ? reading() : false; }
};
