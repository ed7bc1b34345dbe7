/*
 * Plans the reminders and records the first open. Awake settles which instance stays and installs
 * two hooks in DataLinks, through which other code asks for the planning and reports the
 * configuration as loaded; OnDestroy takes the hooks away again.
 */
#include "screens/Configuration.h"

#include <string>

#include "data/AnalyticHelper.h"
#include "data/DataLinks.h"
#include "data/LocalizationManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/WallClock.h"
#include "platform/store/PlayerPrefs.h"

namespace {

constexpr const char* kFirstGameKey = "IsFirstGame";

// Days are counted from the planning moment. The three rows that repeat every nine days
// interleave: 3, 12, 21, then 6, 15, 24, then 9, 18, 27.
struct Reminder {
    int id;
    std::string_view key;
    double firstAfterDays;
    double repeatDays;
};

// The first comes a day after the last start; then one every three days, in a nine-day cycle.
constexpr Reminder kReminders[] = {
    {1, "PUSH_1", 1.0, 0.0},
    {2, "PUSH_2", 3.0, 9.0},
    {3, "PUSH_3", 6.0, 9.0},
    {4, "PUSH_1", 9.0, 9.0},
};

} // namespace

void Configuration::Awake() {
    if (!instance) instance = this;
    // A later copy leaves before registered_ is set, so its OnDestroy doesn't clear the hooks of
    // the kept instance.
    if (instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    if (!transform().parent()) DontDestroyOnLoad(gameObject());
    registered_ = true;
    LocalNotifications::SetFolder(Application::persistentDataPath());
    // A tapped notification only opens the game.
    LocalNotifications::Initialize([](int) {}, false);
    DataLinks::ScheduleNotification = [] { ScheduleNotification(); };
    // The hook holds a handle, not a bare pointer, and does nothing once the object is gone.
    DataLinks::ConfigurationGameLoaded = [self = Handle<Configuration>(this)] {
        if (Configuration* c = self.get()) c->GameLoaded();
    };
}

void Configuration::OnDestroy() {
    if (!registered_) return;
    DataLinks::ScheduleNotification = nullptr;
    DataLinks::ConfigurationGameLoaded = nullptr;
    if (instance.get() == this) instance = nullptr;
}

std::vector<LocalNotifications::Notification> Configuration::Reminders(double now) {
    std::vector<LocalNotifications::Notification> set;
    for (const Reminder& r : kReminders) {
        // Days become seconds here: with now at 1000, the second reminder is due at 260200 and
        // repeats every 777600.
        set.push_back({r.id, std::string(ProductName), LocalizationManager::GetString(r.key), now + r.firstAfterDays * Day,
                       r.repeatDays * Day});
    }
    return set;
}

void Configuration::ScheduleNotification() {
    // Cancelling first keeps reminders planned by an earlier start from remaining beside the new
    // ones.
    LocalNotifications::CancelAll();
    for (auto& notification : Reminders(WallClock::Default().LocalSeconds())) LocalNotifications::Schedule(std::move(notification));
}

void Configuration::GameLoaded() {
    // Read before the flag is written, otherwise the first open would be reported as a later one.
    const bool firstGame = PlayerPrefs::GetInt(kFirstGameKey, 0) == 0;
    gameloaded = true;
    if (firstGame) PlayerPrefs::SetInt(kFirstGameKey, 1);
    if (AnalyticHelper* analytics = AnalyticHelper::instance.get()) analytics->GameLoaded(firstGame);
}
