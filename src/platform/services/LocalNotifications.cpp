/*
 * Holds one process-wide set of scheduled notifications and mirrors it to a JSON file. Schedule
 * and CancelAll change the set in memory, then rewrite the whole file, which is not read back
 * here. SetFolder has to come before the first change that should reach the disk, since setting
 * the folder writes nothing by itself.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/JsonText.h"
#include "platform/store/AtomicFile.h"

namespace {

struct State {
    std::vector<LocalNotifications::Notification> scheduled;
    std::function<void(int)> onTapped;
    bool initialized = false;
    bool systemHandlesReceived = true;
    std::string folder;
};

State& TheState() {
    static State state;
    return state;
}

std::string SetText(const std::vector<LocalNotifications::Notification>& set) {
    // Starting from an explicit array makes an empty set come out as [] rather than null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : set) {
        list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"fireTime", n.fireTime},
                        {"repeatInterval", n.repeatInterval}});
    }
    return JsonText(nlohmann::json{{"scheduled", list}}, 1) + "\n";
}

// The whole set, replacing the file at once (AtomicFile): a reader never sees half a set.
void WriteSet() {
    const std::string path = LocalNotifications::FilePath();
    // No folder means no file; the set still lives in memory.
    if (path.empty()) return;
    if (!AtomicFile::Write(path, SetText(TheState().scheduled))) Debug::LogWarning("Notifications: cannot replace " + path);
}

} // namespace

void LocalNotifications::Initialize(std::function<void(int id)> onTapped, bool systemHandlesReceived) {
    State& state = TheState();
    state.onTapped = std::move(onTapped);
    state.systemHandlesReceived = systemHandlesReceived;
    state.initialized = true;
}

bool LocalNotifications::IsInitialized() { return TheState().initialized; }

bool LocalNotifications::SystemHandlesReceived() { return TheState().systemHandlesReceived; }

void LocalNotifications::CancelAll() {
    TheState().scheduled.clear();
    Debug::Log("Notifications: all cancelled");
    WriteSet();
}

void LocalNotifications::Schedule(Notification notification) {
    auto& set = TheState().scheduled;
    // Dropping the old entry first keeps ids unique and moves a rescheduled one to the end:
    // scheduling 1, 2 and then 1 again leaves 2, 1.
    std::erase_if(set, [&](const Notification& n) { return n.id == notification.id; });
    Debug::Log("Notifications: " + std::to_string(notification.id) + " at " + std::to_string(notification.fireTime) +
               (notification.repeatInterval > 0.0 ? " every " + std::to_string(notification.repeatInterval) + " s" : std::string()) +
               ": " + notification.text);
    // Moved only now, because the log line above still needs the notification's text.
    set.push_back(std::move(notification));
    WriteSet();
}

const std::vector<LocalNotifications::Notification>& LocalNotifications::Scheduled() { return TheState().scheduled; }

void LocalNotifications::SetFolder(std::string folder) { TheState().folder = std::move(folder); }

std::string LocalNotifications::FilePath() {
    const std::string& folder = TheState().folder;
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / FileName).string();
}

// Only the memory is reset: a file already written stays as it is, and the tap callback is dropped
// too.
void LocalNotifications::Reset() { TheState() = State{}; }
