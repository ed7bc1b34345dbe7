#pragma once
#include <string>

// A song's best record, kept by the player data in "SongScore". BestScore -1 means the song was
// unlocked but never finished; the result screen passes the larger values itself.
class SongScore {
public:
    SongScore() = default;
    SongScore(std::string path, float percent, int star, int bestScore)
        : Path(std::move(path)), Percent(percent), Star(star), BestScore(bestScore) {}

    std::string Path;
    float Percent = 0.0f;
    int Star = 0;
    int BestScore = -1;

    friend bool operator==(const SongScore&, const SongScore&) = default;
};
