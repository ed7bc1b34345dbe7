#pragma once
#include <string>

struct AnalyticReadings;

// The player properties that analytics counts: advert steps, balances, songs, sessions. Kept in
// memory by AnalyticHelper; stored as a JSON text (one member per field, by name) in the
// preference "user_properties", which is read at start and written only by Save.
struct UserProperties {
    std::string ab;
    int bannerads_click = 0;
    int bannerads_show = 0;
    int ccol_gold = 0;
    int ccol_diamond = 0;
    int cown_gold = 0;
    int cown_diamond = 0;
    int fullads_click = 0;
    int fullads_finish = 0;
    int fullads_show = 0;
    int lvl = 0;
    int play_time = 0;
    int scol = 0;
    std::string screen;
    int session = 0;
    int session_duration = 0;
    int song_buy = 0;
    int song_end = 0;
    int song_start = 0;
    int sown = 0;
    int total_time = 0;
    std::string uid;
    int videoads_click = 0;
    int videoads_finish = 0;
    int videoads_show = 0;

    static constexpr const char* PrefKey = "user_properties";

    // The saved record, or a new one when the preference is empty or unreadable; then asks the
    // device for the advertising identifier, which becomes `uid` (the device's unique identifier
    // when there is none).
    static UserProperties Load();
    // The record from its JSON text; members that are absent or of another type keep their default.
    static UserProperties FromJson(const std::string& text, bool& ok);
    std::string ToJson() const;

    // A new session: the balances and stars the player holds as it starts.
    void OnStartSession(const AnalyticReadings& readings);
    // Fills in the session, screen, balances, songs and times, and stores the record.
    void Save(int sessionID, int sessionDuration, const std::string& location, const AnalyticReadings& readings);
};
