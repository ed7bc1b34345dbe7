#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/services/LocalNotifications.h"

// The kept service that plans the local notifications and keeps the first-game flag
// ("IsFirstGame"). Every start plans the four reminders again from now (the player data's start-up
// load asks for it), so their countdown always runs from the last start; the configuration table
// reports itself loaded through GameLoaded, which also tells analytics whether this is the
// first open. Made once by start-up and kept across scenes; a later copy destroys its own object.
class Configuration : public Component {
public:
    static inline Handle<Configuration> instance;

    // The notifications' title.
    static constexpr std::string_view ProductName = "Songroad";
    static constexpr double Day = 86400.0;

    bool gameloaded = false;

    void Awake() override;
    void OnDestroy() override;

    // Cancels every scheduled notification and schedules the reminders (ids 1 to 4) from the
    // local clock's now, in the player's language.
    static void ScheduleNotification();
    // The reminders ScheduleNotification sets, counted from `now`.
    static std::vector<LocalNotifications::Notification> Reminders(double now);
    void GameLoaded();
    void InitSettings() {}

private:
    bool registered_ = false;
};
