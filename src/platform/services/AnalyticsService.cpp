/*
 * Appends analytics events as JSON lines to one process-wide file. Open points the stream at a
 * path and resets the warning flags, LogEvent builds one line and flushes it, and Close lets the
 * file go. Events logged while no file is open are dropped.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/engine/Debug.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/WallClock.h"
#include "platform/engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <variant>

namespace {

struct EventFile {
    std::string path;
    std::ofstream out;
    // These two flags keep a repeated problem to one log line.
    bool warnedClosed = false;
    bool failing = false;
};

EventFile& File() {
    static EventFile file;
    return file;
}

nlohmann::ordered_json ToJson(const AnalyticsParams::Value& value) {
    // Visiting keeps the held type, so a level of 3 is written as the number 3, not as text.
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

} // namespace

bool AnalyticsService::Open(const std::string& path) {
    EventFile& file = File();
    file.out.close();
    // Closing a stream that has no file open sets its fail bit; clearing drops that and any
    // earlier error.
    file.out.clear();
    file.path = path;
    file.warnedClosed = false;
    file.failing = false;
    file.out.open(path, std::ios::binary | std::ios::app);
    if (!file.out) {
        Debug::LogError("AnalyticsService: cannot open " + path + "; events are dropped");
        return false;
    }
    return true;
}

void AnalyticsService::Close() {
    EventFile& file = File();
    file.out.close();
    file.out.clear();
    file.path.clear();
}

bool AnalyticsService::IsOpen() { return File().out.is_open(); }

void AnalyticsService::LogEvent(std::string_view name, const AnalyticsParams& params) {
    EventFile& file = File();
    if (!file.out.is_open()) {
        if (!file.warnedClosed) Debug::LogWarning("AnalyticsService: no event file open; events are dropped");
        file.warnedClosed = true;
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = WallClock::Default().UtcSeconds();
    line["event"] = std::string(name);
    // An explicit object makes an event without parameters write {} instead of null.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) fields[key] = ToJson(value);
    line["params"] = std::move(fields);
    // Song paths and free texts may hold bytes that are not UTF-8; they must not cost the event.
    file.out << JsonText(line) << '\n';
    file.out.flush();
    if (!file.out) {
        if (!file.failing) Debug::LogError("AnalyticsService: cannot write " + file.path + " (disk full?)");
        file.failing = true;
        // Without clearing, the stream would refuse every later write; `failing` silences repeats
        // until a write succeeds.
        file.out.clear();
    } else {
        file.failing = false;
    }
}
