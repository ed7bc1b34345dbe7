#pragma once
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// STAND-IN for the result screen, until it is built: the run controller opens it with Init after
// a death or at the end of the song. It takes the run's result from the run controller, keeps the
// song's best percent, stars and score through the player data, writes the result to the debug
// log as one line of JSON and counts as showing until Close; the mystery-box window comes first
// when boxes were collected. No animation, no gold credit, no buttons.
class EndGame : public Component {
public:
    struct Result {
        std::string song;
        bool won = false;
        float playTime = 0.0f;
        float progress = 0.0f;
        int score = 0;
        int comboMax = 0;
        int gold = 0;
        int stars = 0;
        int mistery = 0;
        int notes = 0;
    };

    static inline Handle<EndGame> Instance;

    int showAdsCount = 0;
    bool isCheckAchievement = false;
    int misteryCount = 0;
    // The last opening's result, and how often the screen was opened in this scene.
    std::optional<Result> lastResult;
    int openCount = 0;
    int checkAchievementCount = 0;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    // Once per opening.
    void CheckAchievement();
    bool IsShowing() const { return showing_; }
    // The replay closes it.
    void Close() { showing_ = false; }

    static std::string ToJson(const Result& result);

private:
    bool showing_ = false;
};
