#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"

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
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : set) {
        list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"fireTime", n.fireTime},
                        {"repeatInterval", n.repeatInterval}});
    }
    return nlohmann::json{{"scheduled", list}}.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The whole set, written beside the file and renamed over it: a reader never sees half a set.
void WriteSet() {
    const std::string path = LocalNotifications::FilePath();
    if (path.empty()) return;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << SetText(TheState().scheduled);
        out.flush();
        if (!out) {
            Debug::LogWarning("Notifications: cannot write " + temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Debug::LogWarning("Notifications: cannot replace " + path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
    }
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
    std::erase_if(set, [&](const Notification& n) { return n.id == notification.id; });
    Debug::Log("Notifications: " + std::to_string(notification.id) + " at " + std::to_string(notification.fireTime) +
               (notification.repeatInterval > 0.0 ? " every " + std::to_string(notification.repeatInterval) + " s" : std::string()) +
               ": " + notification.text);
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

void LocalNotifications::Reset() { TheState() = State{}; }
