/*
 * Sums up a finished plan in one line by matching the codes of each group. Each layer has its own
 * matching loop because the same codes differ in meaning: {0, 1} opens a vibration window in the
 * normal layer and is a lane switch in the advanced one. A group that matches no pattern still
 * counts in its layer's note total.
 */
#include "ChartPlan.h"

#include <cstdio>

namespace {

// Compares length and order too, so {1, 0} is not {0, 1}.
bool Is(const ChartPlan::Group& group, std::initializer_list<int> codes) {
    return group.codes == std::vector<int>(codes);
}

// The lane must come first and the marker second, the order in which ChartPlanner writes them.
bool IsLaneWithMarker(const ChartPlan::Group& group) {
    return group.codes.size() == 2 && group.codes[0] >= 0 && group.codes[0] <= 3 && group.codes[1] == 4;
}

bool IsLane(const ChartPlan::Group& group) {
    return group.codes.size() == 1 && group.codes[0] >= 0 && group.codes[0] <= 3;
}

} // namespace

std::string ChartPlan::Describe() const {
    int rows = 0, gold = 0, gates = 0, trollGates = 0, breaks = 0;
    // The patterns exclude each other, so the order of these tests does not affect the counts.
    for (const auto& g : easy) {
        if (IsLane(g)) ++rows;
        else if (IsLaneWithMarker(g)) ++gold;
        else if (Is(g, {0, 1, 2})) ++gates;
        else if (Is(g, {0, 1, 2, 3})) ++trollGates;
        else if (Is(g, {4})) ++breaks;
    }
    int windows = 0, staticDecoys = 0, movingDecoys = 0;
    for (const auto& g : normal) {
        // A window is an opening {0, 1} and a closing {0, 2}; only the opening is counted, so a
        // pair counts once.
        if (Is(g, {0, 1})) ++windows;
        else if (Is(g, {0, 2})) continue;
        else if (IsLaneWithMarker(g)) ++movingDecoys;
        else if (IsLane(g)) ++staticDecoys;
    }
    int switches = 0, staticBalls = 0, movingBalls = 0, boxes = 0;
    for (const auto& g : advanced) {
        // Both directions count, so a four-lane stretch that ends before the song does adds two
        // switches.
        if (Is(g, {0, 1}) || Is(g, {0, 2})) ++switches;
        else if (IsLaneWithMarker(g)) ++movingBalls;
        else if (IsLane(g)) ++staticBalls;
        else if (Is(g, {4})) ++boxes;
    }
    int easyNotes = 0, normalNotes = 0, advancedNotes = 0;
    // Notes are codes, not groups: a troll gate is one obstacle but four notes.
    for (const auto& g : easy) easyNotes += static_cast<int>(g.codes.size());
    for (const auto& g : normal) normalNotes += static_cast<int>(g.codes.size());
    for (const auto& g : advanced) advancedNotes += static_cast<int>(g.codes.size());
    char line[512];
    std::snprintf(line, sizeof line,
                  "easy %d notes: rows %d, colour gates %d, troll gates %d, gold %d, breaks %d | "
                  "normal %d notes: decoys %d, sliding decoys %d, vibration windows %d | "
                  "advanced %d notes: balls %d, sliding balls %d, lane switches %d, mystery boxes %d | "
                  "breaks at %.3f s and %.3f s",
                  easyNotes, rows, gates, trollGates, gold, breaks, normalNotes, staticDecoys, movingDecoys, windows,
                  advancedNotes, staticBalls, movingBalls, switches, boxes, Seconds(firstBreak), Seconds(secondBreak));
    return line;
}
