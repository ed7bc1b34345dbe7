#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/NoteData.h"

// A group of notes that start together, as text: the group's time, then each note's lane code, all
// joined by "|" ("12.5|0|1|2"). The time is written with at most 7 significant digits and read
// back, so obstacle times are the note times rounded that way. InfiniteRun's planner makes one
// list of them per note layer and turns them into obstacles.
class TrapString {
public:
    float time = 0.0f;
    std::vector<int> codes;

    // Groups the notes in list order: a note joins the open group when its time is approximately
    // the group's time, else it closes the group and opens the next.
    static std::vector<std::string> Build(const std::vector<com::Norv::Data::NoteData>& notes);
    // The time as the trap text has it (general format, 7 significant digits).
    static std::string FormatTime(float time);
    // Nothing when the text is no trap string (empty, a part that is not a number).
    static std::optional<TrapString> Parse(std::string_view text);
};
