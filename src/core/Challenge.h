#pragma once
#include <string>

// One daily challenge played on one song, kept in the player data's "Chanllenged" list. The day's
// pick creates and renews them; the challenge window edits Cap, Earn and IsDone in place and then
// has the list saved.
class Challenge {
public:
    std::string Path;
    // Times the song's challenge target was raised: target = MinChallenge + ChallengeStep * ScoreStep.
    int ScoreStep = 0;
    // Rotation round in which the song was last picked.
    int Round = -1;
    bool IsDone = false;
    // Reward levels reached (0-3) and paid out (0 to Cap).
    int Cap = 0;
    int Earn = 0;

    friend bool operator==(const Challenge&, const Challenge&) = default;
};
