/*
 * Turns a note list into one text per group of notes, and such a text back into a time and its
 * lane codes. Build writes each time through FormatTime and Parse reads it in the matching general
 * format. Times go through to_chars and from_chars, which ignore the locale, so the decimal sign
 * stays a point.
 */
#include "run/TrapString.h"

#include <charconv>

#include "run/InfiniteRun.h"

using com::Norv::Data::NoteData;

std::string TrapString::FormatTime(float time) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), time, std::chars_format::general, 7);
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    return std::string(buffer, result.ptr);
}

std::vector<std::string> TrapString::Build(const std::vector<NoteData>& notes) {
    std::vector<std::string> traps;
    if (notes.empty()) return traps;
    float groupTime = notes.front().timeAppear;
    std::string open = FormatTime(groupTime) + "|" + std::to_string(notes.front().stringIndex);
    for (std::size_t i = 1; i < notes.size(); ++i) {
        const NoteData& note = notes[i];
        // Compared with the group's first time, not the previous note's, so small steps can't
        // stretch a group. Times 12.5, 12.5, 13 with lanes 0, 1, 2 give "12.5|0|1" and "13|2".
        if (InfiniteRun::Approximately(note.timeAppear, groupTime)) {
            open += '|';
            open += std::to_string(note.stringIndex);
        } else {
            traps.push_back(std::move(open));
            groupTime = note.timeAppear;
            open = FormatTime(groupTime) + "|" + std::to_string(note.stringIndex);
        }
    }
    // No later note closes the last group, so it is added here.
    traps.push_back(std::move(open));
    return traps;
}

std::optional<TrapString> TrapString::Parse(std::string_view text) {
    TrapString trap;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::string_view part = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        const char* begin = part.data();
        const char* end = part.data() + part.size();
        if (first) {
            const auto r = std::from_chars(begin, end, trap.time, std::chars_format::general);
            // Stopping before the end also counts as failure, so "12.5x" is refused.
            if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
            first = false;
        } else {
            int code = 0;
            const auto r = std::from_chars(begin, end, code);
            if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
            trap.codes.push_back(code);
        }
        // A text without a bar gives a time and no codes; a trailing bar leaves an empty part,
        // which fails.
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return trap;
}
