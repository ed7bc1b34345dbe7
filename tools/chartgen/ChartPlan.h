#pragma once
#include <string>
#include <vector>

// The notes of one chart before they become MIDI: per layer, groups of codes that start on one tick
// (a code is a key's place in its octave, read by the game as a lane 0-3 or the marker 4). Made by
// ChartPlanner, written by ChartWriter, described for the log and the chart table by Describe.
class ChartPlan {
public:
    struct Group {
        long tick = 0;
        std::vector<int> codes; // in the order the game reads them
    };

    double tempo = 120.0; // beats per minute
    int division = 480;   // ticks per beat
    std::vector<Group> easy, normal, advanced;
    long firstBreak = 0, secondBreak = 0; // ticks of the two break notes

    double Seconds(long tick) const { return static_cast<double>(tick) * 60.0 / (tempo * division); }

    // Counts of every kind of obstacle and marker, and the break times, on one line.
    std::string Describe() const;
};
