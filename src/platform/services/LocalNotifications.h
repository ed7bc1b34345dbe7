#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Stand-in: the phone's local-notification scheduler. A desktop has nothing that shows a
// notification days ahead while the game is closed, so this keeps the scheduled set in memory,
// writes the whole set to "notifications.json" in the data folder after every change (what a
// phone would show, and when) and logs each notification it schedules. Nothing is ever shown.
// Times are seconds since 1970 on the local clock, as the game's saved times are.
class LocalNotifications {
public:
    static constexpr std::string_view FileName = "notifications.json";

    struct Notification {
        int id = 0;
        std::string title;
        std::string text;
        double fireTime = 0.0;
        // 0: shown once; otherwise shown again this many seconds after each showing.
        double repeatInterval = 0.0;
    };

    LocalNotifications() = delete;

    // A phone calls onTapped with the id of a notification the player tapped; with
    // systemHandlesReceived false the game, not the system, decides what a notification received
    // while it runs does. Neither happens on desktop: both are kept for what asks.
    static void Initialize(std::function<void(int id)> onTapped, bool systemHandlesReceived);
    static bool IsInitialized();
    static bool SystemHandlesReceived();

    static void CancelAll();
    // A notification with the same id replaces the earlier one.
    static void Schedule(Notification notification);
    // In the order scheduled.
    static const std::vector<Notification>& Scheduled();

    // The folder the set is written to; "" (the start) writes nothing.
    static void SetFolder(std::string folder);
    static std::string FilePath();

    // Back to the start: nothing scheduled, not initialised, no folder (tests).
    static void Reset();
};
