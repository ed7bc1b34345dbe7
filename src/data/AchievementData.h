#pragma once
#include "core/Achievement.h"
#include "core/AchievementType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The achievement table and the achievement counters. It loads "achievementconfig.csv" into
// GSetting::ListAchievement and keeps one integer per AchievementType, saved as "achi-" + the
// type's name the moment it changes. Every feature raises its counters through SetInt, which also
// records reached achievements and queues their notice until the current screen allows it.
// Created at start-up and kept; the player data's load, the run, the result screen, the shop,
// the home screen and the reward windows call it.
class AchievementData : public Component {
public:
    static inline Handle<AchievementData> Instance;
    static constexpr std::string_view prefix = "achi-";

    std::map<AchievementType, int> allAchievement;
    bool isCanShowAchievement = false;
    // A notice is on screen; the notice clears it when it hides.
    bool isShowing = false;
    std::vector<Achievement> needShowAchievement;

    void Awake() override;
    void OnDestroy() override;
    // Shows the queued notices once the frame's other work is done.
    void LateUpdate() override;

    // The counter's value; 0 (and a log line) before the component exists.
    static int GetInt(AchievementType type);
    // Sets the counter, saves every counter, then records every achievement of the table that the
    // new value reaches for the first time and queues it for its notice.
    static void SetInt(AchievementType type, int value);
    // Raises the counter by amount through SetInt.
    static void Add(AchievementType type, int amount = 1);

    void LoadData();
    // Replaces the file with the catalogue; nothing while it is empty.
    void SaveData();
    // Reads every counter from its key; an absent key keeps the current value. (The component's
    // template Load stays as it is.)
    using Component::Load;
    void Load();
    // Writes every counter to its key and flushes the store.
    void InitSave();

    void SetCanShow(bool canShow);
    bool GetCanShow() const { return isCanShowAchievement; }
    // The icon of an achievement in the interface atlas, by the counter it watches.
    static std::string GetSprite(AchievementType condition);

    // The counters as [{"type": name, "value": "n"}, ...], and back (then saved); for the online
    // user's backup.
    std::string ToJson() const;
    void FromJson(const std::string& text);

    static std::string Key(AchievementType type);
};
