/*
 * Reads the event's two configuration texts afresh when asked and turns them into plain values,
 * keeping no state of its own. Steps parses the reward text, and Thresholds and SongPath are cut
 * from its result; the path from SongPath leads through SongEntry to the song's record, from which
 * SongTextsOf takes the window's lines. WholeNumber and TextOf absorb wrong types on the way,
 * giving 0 or empty text. SecondsLeft and ClaimKey work on the event times held in GSetting, which
 * must be set first.
 */
#include "data/MusicEvent.h"

#include <algorithm>
#include <cmath>

#include "core/GSetting.h"
#include "data/LocalizationManager.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Debug.h"
#include "platform/services/WallClock.h"

// The fraction is cut off, and a number at the start of a string is enough: "12.9" and "12 notes"
// both give 12. Null, booleans and objects leave 0.
int MusicEvent::WholeNumber(const nlohmann::json& value) {
    double number = 0.0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        try {
            number = std::stod(value.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    if (!std::isfinite(number)) return 0;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(number, -2.0e9, 2.0e9));
}

std::string MusicEvent::TextOf(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return std::to_string(WholeNumber(*found));
    return {};
}

std::array<MusicEvent::Step, 3> MusicEvent::Steps() {
    std::array<Step, 3> steps{};
    const nlohmann::json data = RemoteCfg::GetJson(RemoteKey::NoteEvent);
    if (!data.is_array()) {
        Debug::LogError("The music event's steps are unreadable");
        return steps;
    }
    for (std::size_t i = 0; i < steps.size() && i < data.size(); ++i) {
        const nlohmann::json& step = data[i];
        // A step that is no object keeps its place with count 0, so the steps after it do not move
        // forward.
        if (!step.is_object()) continue;
        if (const auto count = step.find("count"); count != step.end()) steps[i].count = WholeNumber(*count);
        const auto earn = step.find("earn");
        if (earn == step.end() || !earn->is_array()) continue;
        for (const nlohmann::json& entry : *earn) {
            const auto type = FromName<Currency>(TextOf(entry, "earnType"));
            if (!type) {
                Debug::LogWarning("Music event reward of an unknown kind: " + entry.dump());
                continue;
            }
            Reward reward;
            reward.earnType = *type;
            if (*type == Currency::SONG) {
                reward.song = TextOf(entry, "earn");
            } else if (const auto amount = entry.find("earn"); amount != entry.end()) {
                reward.amount = WholeNumber(*amount);
            }
            steps[i].earn.push_back(std::move(reward));
        }
    }
    return steps;
}

std::array<int, 3> MusicEvent::Thresholds() {
    const auto steps = Steps();
    return {steps[0].count, steps[1].count, steps[2].count};
}

std::string MusicEvent::SongPath() {
    const auto steps = Steps();
    for (const Reward& reward : steps[2].earn) {
        if (reward.earnType == Currency::SONG) return reward.song;
    }
    return {};
}

nlohmann::json MusicEvent::SongEntry(const std::string& path) {
    if (path.empty()) return nullptr;
    const nlohmann::json events = RemoteCfg::GetJson(RemoteKey::SongEvent);
    if (!events.is_array()) return nullptr;
    // A path listed twice is a later correction of the event table: the last entry wins.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->is_object() && TextOf(*it, "path") == path) return *it;
    }
    return nullptr;
}

MusicEvent::SongTexts MusicEvent::SongTextsOf(const std::string& path) {
    SongTexts texts;
    const nlohmann::json entry = SongEntry(path);
    if (!entry.is_object()) return texts;
    texts.author = TextOf(entry, "author");
    (texts.author.empty() ? texts.name1 : texts.name) = TextOf(entry, "name");
    return texts;
}

// With thresholds 100, 300 and 600, 200 notes are halfway through the second step: 0.33 + 0.33 *
// 0.5 = 0.495, with one step reached.
MusicEvent::Progress MusicEvent::ProgressOf(int c, const std::array<int, 3>& t) {
    // A threshold of 0 (or one not above the one before) is a step reached at once: no division by it.
    auto part = [](int from, int to, int value) {
        return to > from ? std::clamp(static_cast<float>(value - from) / static_cast<float>(to - from), 0.0f, 1.0f) : 1.0f;
    };
    if (c < t[0]) return {0.33f * part(0, t[0], c), 0};
    if (c < t[1]) return {0.33f + 0.33f * part(t[0], t[1], c), 1};
    if (c < t[2]) return {0.66f + 0.33f * part(t[1], t[2], c), 2};
    return {1.0f, 3};
}

std::string MusicEvent::RemainTimeText(long long s) {
    if (s < 0) s = 0;
    // 172800 seconds are two whole days, so the plural starts there: 172799 gives 1 with DayLeft,
    // 172800 gives 2 with DaysLeft. Less than a day gives 0 with DayLeft.
    return std::to_string(s / 86400) + " " + LocalizationManager::GetString(s > 172799 ? "DaysLeft" : "DayLeft");
}

long long MusicEvent::SecondsLeft() {
    return static_cast<long long>(GSetting::NoteEventEndTime - WallClock::Default().LocalSeconds());
}

std::string MusicEvent::ClaimKey(int step) {
    return "NoteEvent_" + std::to_string(static_cast<long long>(GSetting::NoteEventStartTime)) + "_" + std::to_string(step);
}
