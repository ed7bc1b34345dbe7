#pragma once
#include "BeatMap.h"
#include "ChartPlan.h"

#include <utility>
#include <vector>

// Writes the three layers of a chart against a song's beat map: ball rows on the melody's onsets with
// the lane following the pitch, colour gates at the starts and middles of sections, gold on the beats
// where the melody rests or holds, two break notes (the song's own breaks, or near the thirds) with a
// clear time around each; decoys and vibration windows on the normal layer; extra balls, three/four-lane
// spans and one mystery box per road on the advanced layer. The same map always gives the same chart.
// Called by chartgen through Plan; one planner object lives for one chart.
class ChartPlanner {
public:
    // Seconds kept free of every note on both sides of a break note (the jump needs 0.5; the songs'
    // own breaks keep the melody 0.8 s away).
    static constexpr double BreakClearance = 0.75;
    // Closest two ball rows may follow each other.
    static constexpr double MinRowGap = 0.2;
    // Nothing stands on the road before this, so the first touch has time to start the run.
    static constexpr double StartGuard = 1.0;

    static ChartPlan Plan(const BeatMap& map);

private:
    enum class Kind { Row, Gate, TrollGate, Gold };
    // One easy obstacle while the chart is planned.
    struct Item {
        long tick = 0;
        Kind kind = Kind::Row;
        int lane = 0;     // rows and gold
        int pathLane = 1; // where the player is when passing it (gates keep the lane before them)
        int pitch = 60;
    };

    explicit ChartPlanner(const BeatMap& map);
    ChartPlan Run();

    double Sec(long tick) const;
    long Ticks(double seconds) const;
    bool Allowed(double t) const;
    // Melody onsets inside the playable time, thinned so that rows never come closer than MinRowGap.
    std::vector<Item> Candidates() const;
    // The song's own breaks when its beat map names two that fit; otherwise each break sits near a third
    // of the song, on a half beat where it costs the fewest onsets.
    void ChooseBreaks(const std::vector<Item>& rows);
    // A switch point between the rows around tick, kept out of the breaks' clear time.
    long SwitchTick(const std::vector<Item>& rows, long tick) const;
    // Every third section, starting with the second, is run on four lanes.
    void PlanLaneSpans(const std::vector<Item>& rows);
    // The planner's rule: an obstacle is on four lanes when it lies after a four-lane switch and before
    // the next switch.
    int LanesAt(long tick) const;
    bool NearSwitch(long tick) const;
    // Higher notes go further right: a pitch's lane is its rank among the melody's pitches of the four
    // bars before and after it, so every phrase spreads over the road.
    void AssignLanes(std::vector<Item>& rows) const;
    // A colour gate takes the place of the first row of each section after the first and of the row
    // eight bars into a long section; a troll gate teases twice in the last road, a quarter of the way
    // through a section.
    void PlaceGates(std::vector<Item>& rows) const;
    bool EasyFree(long tick, double gap) const;
    // Gold on the beats inside every stretch of at least a beat and a half between two melody onsets
    // (also the count-in and the closing bar): first in the lane of the note before, then of the next.
    void PlaceGold();
    // Where the player's ball is at each easy obstacle: a gate leaves it in the lane it came in.
    void FollowPath();
    bool SameRoad(long a, long b) const;
    // The midpoint of a gap, on a half beat when that keeps CrossGap from both ends.
    long Middle(long a, long b) const;
    bool Fillable(long a, long b, long mid) const;
    // One mystery box per road, in the widest gap of the road's middle half; where the melody leaves no
    // gap there, the box takes the place of the row nearest the road's middle.
    void PlaceBoxes();
    bool HoldsBox(long a, long b) const;
    // Gaps of FillGap or more get, in turn, a decoy beside the player's path (normal layer), an extra
    // ball on it (advanced layer), or nothing; after the first road, now and then a sliding one.
    void FillGaps();
    bool NormalFree(long tick) const;
    // A free tick for a window mark, searched from tick in steps of a half beat towards step's sign.
    long FreeMark(long tick, int step) const;
    // The biggest sections (intensity 3) vibrate, at most three of them.
    void PlaceVibrationWindows();
    ChartPlan Build();

    const BeatMap& map_;
    double endLimit_ = 0.0;
    bool haveBreaks_ = false;
    long break1_ = 0, break2_ = 0;
    std::vector<std::pair<long, long>> spans_; // four-lane spans between switch ticks
    std::vector<Item> items_;                  // every easy obstacle, sorted once gold is in
    std::vector<long> boxes_;                  // mystery boxes, one per road
    std::vector<ChartPlan::Group> normal_, advanced_;
};
