/*
 * Turns the analytics record into JSON text and back, and fills it from the readings. FromJson and
 * ToJson both walk ForEachField, so a field left out there would be neither stored nor restored.
 * Load starts from the saved text and then sets uid; OnStartSession notes the opening balances in
 * memory, and Save adds the current values and stores the whole record.
 */
#include "data/UserProperties.h"

#include "data/AnalyticReadings.h"
#include "core/GSetting.h"
#include "platform/engine/Debug.h"
#include "platform/services/DeviceIds.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/engine/JsonText.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <type_traits>

namespace {

// Every field with its member name, in declaration order; read, written and handed on alike.
template <class Record, class Visit>
void ForEachField(Record& p, Visit&& visit) {
    // The names are the keys of the saved text: after renaming one, the value stored under the old
    // key is no longer found and the field starts from its default.
    visit("ab", p.ab);
    visit("bannerads_click", p.bannerads_click);
    visit("bannerads_show", p.bannerads_show);
    visit("ccol_gold", p.ccol_gold);
    visit("ccol_diamond", p.ccol_diamond);
    visit("cown_gold", p.cown_gold);
    visit("cown_diamond", p.cown_diamond);
    visit("fullads_click", p.fullads_click);
    visit("fullads_finish", p.fullads_finish);
    visit("fullads_show", p.fullads_show);
    visit("lvl", p.lvl);
    visit("play_time", p.play_time);
    visit("scol", p.scol);
    visit("screen", p.screen);
    visit("session", p.session);
    visit("session_duration", p.session_duration);
    visit("song_buy", p.song_buy);
    visit("song_end", p.song_end);
    visit("song_start", p.song_start);
    visit("sown", p.sown);
    visit("total_time", p.total_time);
    visit("uid", p.uid);
    visit("videoads_click", p.videoads_click);
    visit("videoads_finish", p.videoads_finish);
    visit("videoads_show", p.videoads_show);
}

} // namespace

UserProperties UserProperties::FromJson(const std::string& text, bool& ok) {
    UserProperties record;
    ok = false;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // Here ok is still false and the record holds only defaults; from here on single bad members
    // no longer make the result fail.
    if (json.is_discarded() || !json.is_object()) return record;
    ForEachField(record, [&](const char* name, auto& field) {
        const auto member = json.find(name);
        if (member == json.end()) return;
        using Field = std::decay_t<decltype(field)>;
        // The visitor is compiled once for each field type, so the choice must be made at compile
        // time: the string assignment would not build for an int field.
        if constexpr (std::is_same_v<Field, std::string>) {
            if (member->is_string()) field = member->template get<std::string>();
        } else {
            if (member->is_number_integer()) {
                const auto value = member->template get<long long>();
                // The value is read wide and then checked: 3000000000 is above the int range, so
                // the field keeps its default rather than a wrapped number.
                if (value >= INT32_MIN && value <= INT32_MAX) field = static_cast<int>(value);
            }
        }
    });
    ok = true;
    return record;
}

std::string UserProperties::ToJson() const {
    // The ordered form keeps the members in the order ForEachField visits them; the plain json
    // type would sort them by name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    ForEachField(*this, [&](const char* name, const auto& field) { json[name] = field; });
    return JsonText(json);
}

UserProperties UserProperties::Load() {
    UserProperties record;
    const std::string saved = PlayerPrefs::GetString(PrefKey);
    if (!saved.empty()) {
        bool ok = false;
        UserProperties parsed = FromJson(saved, ok);
        if (ok) {
            record = std::move(parsed);
        } else {
            Debug::LogWarning("UserProperties: the saved record cannot be read; starting a new one");
        }
    }
    // The identifier arrives at once here; on a phone it comes later through the callback.
    DeviceIds::RequestAdvertisingIdentifier([&record](const std::string& advertisingId) {
        // Replaces the uid from the saved text, so the device's present identifier counts after
        // each load.
        record.uid = advertisingId.empty() ? DeviceIds::UniqueIdentifier() : advertisingId;
    });
    return record;
}

void UserProperties::OnStartSession(const AnalyticReadings& readings) {
    // These stay fixed while Save refreshes cown_gold, cown_diamond and sown. A session that
    // starts with 100 gold and is saved at 130 holds ccol_gold 100 and cown_gold 130.
    ccol_gold = AnalyticReadings::Read(readings.gold);
    ccol_diamond = AnalyticReadings::Read(readings.diamond);
    scol = AnalyticReadings::Read(readings.totalStar);
}

void UserProperties::Save(int sessionID, int sessionDuration, const std::string& location,
                          const AnalyticReadings& readings) {
    session = sessionID;
    session_duration = sessionDuration;
    screen = location;
    // Without player data the balances and lvl keep their previous values; the star and song
    // figures below are read either way.
    if (AnalyticReadings::Read(readings.hasPlayerData)) {
        cown_gold = AnalyticReadings::Read(readings.gold);
        cown_diamond = AnalyticReadings::Read(readings.diamond);
        lvl = AnalyticReadings::Read(readings.unlockedSongCount);
    }
    sown = AnalyticReadings::Read(readings.totalStar);
    song_buy = AnalyticReadings::Read(readings.unlockedSongCount);
    song_end = AnalyticReadings::Read(readings.songEndCount);
    song_start = AnalyticReadings::Read(readings.songStartCount);
    const int now = AnalyticReadings::Read(readings.playTime);
    // With a reading of 500 and a run that started at 440, play_time is 60. Outside a run the last
    // figure stays.
    if (AnalyticReadings::Read(readings.isInRun)) play_time = now - GSetting::StartPlayTime;
    total_time = now;
    // Must come last, since the text is built from the fields set above.
    PlayerPrefs::SetString(PrefKey, ToJson());
}
