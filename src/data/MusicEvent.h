#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Currency.h"

// The music event's two configuration texts as the game reads them: the three reward steps of
// NoteEvent (cumulative note counts and what each pays) and the song entries of SongEvent. Every
// reader of the event (the event window, the song list's banner, the song table, the run) takes
// them from here, so a damaged text reads the same everywhere: a missing step counts 0 and pays
// nothing, an unreadable entry is skipped.
class MusicEvent {
public:
    MusicEvent() = delete;

    struct Reward {
        Currency earnType = Currency::NONE;
        // The whole amount; 0 for a song.
        int amount = 0;
        // The song's path for a SONG reward; empty otherwise.
        std::string song;
    };
    struct Step {
        int count = 0;
        std::vector<Reward> earn;
    };
    struct Progress {
        float percent = 0.0f;
        // Steps reached, 0 ... 3.
        int earn = 0;
    };

    // Always three steps, in step order.
    static std::array<Step, 3> Steps();
    static std::array<int, 3> Thresholds();
    // The event song: the first SONG reward of the third step; empty when there is none.
    static std::string SongPath();
    // The SongEvent entry of that path (an object; the last one when the path is listed more than
    // once), or null when there is none.
    static nlohmann::json SongEntry(const std::string& path);

    // The event song's texts for a window: with an author, its name and author; without one, its
    // name alone in the larger line (name1).
    struct SongTexts {
        std::string name, name1, author;
    };
    static SongTexts SongTextsOf(const std::string& path);

    // The bar's fill and the steps reached for c notes collected.
    static Progress ProgressOf(int collected, const std::array<int, 3>& thresholds);
    // "<days> DaysLeft" / "<days> DayLeft" for the seconds left (never negative).
    static std::string RemainTimeText(long long secondsLeft);
    // The seconds from now to the event's end.
    static long long SecondsLeft();
    // The one-time claim of a step (1 ... 3) of the event running now: the event is named by its
    // start date, so a later event pays its steps again.
    static std::string ClaimKey(int step);

    // A number of the texts ("count", "earn", "theme"), whole; 0 when it is none.
    static int WholeNumber(const nlohmann::json& value);
    // A text field of an entry; a number is given as its whole part; empty when absent.
    static std::string TextOf(const nlohmann::json& object, const char* key);
};
