#pragma once
#include <string>
#include <string_view>

class AnalyticsParams;

// The stand-in for the phone's analytics service, which takes named events with parameters.
// Each event becomes one JSON line appended to a file in the data folder:
//   {"time":1709280000.5,"event":"song_start","params":{"location":"POPUP_CLOSE","level":3}}
// with "time" in UTC seconds and the parameters in the order they were given, so whoever reads
// the analytics (or a test) sees exactly what a phone would have sent. The app opens the file at
// start; before that, or after a failed open, events are dropped with one log line.
// Called only by the game's analytics helper.
class AnalyticsService {
public:
    // The event file's name in the persistent data folder.
    static constexpr std::string_view FileName = "analytics.jsonl";

    // Appends to (creates) the event file, replacing the one in use. False, with a log line,
    // when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    // One event; written and flushed at once, so a crash loses nothing already sent.
    static void LogEvent(std::string_view name, const AnalyticsParams& params);
};
