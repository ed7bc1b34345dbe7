/*
 * Plans a chart's easy, normal and advanced layers from a beat map. Melody onsets become rows of
 * obstacles, two breaks split the song into three roads, and some rows turn into gates. Gold,
 * boxes, decoys, balls and vibration windows then go into the room that is left. The steps share
 * the breaks, the lane spans and the growing lists, and each reads what earlier ones placed, so
 * the order in Run matters. Build turns the result into sorted groups of codes.
 */
#include "ChartPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// ChartPlan.cpp tests for the same code as a plain 4, so the two must change together.
constexpr int Marker = 4;
// Obstacles of different layers keep this far apart so that their objects never overlap.
constexpr double CrossGap = 0.15;
// Groups of one layer keep this far apart: the game groups notes of one layer by their start time,
// and short notes this far apart also end in start order.
constexpr double LayerGap = 0.1;
// A lane-count switch keeps this far from every obstacle, so each obstacle is clearly on one side.
constexpr double SwitchGap = 0.1;
// Rows closer than this move at most one lane from the row before.
constexpr double QuickRowGap = 0.35;
// Rows closer than this move at most two lanes.
constexpr double WideRowGap = 0.6;
// The shortest gap between two easy obstacles that gets a decoy or an extra ball in its middle.
constexpr double FillGap = 0.34;

} // namespace

ChartPlan ChartPlanner::Plan(const BeatMap& map) {
    // An empty melody also goes this way, because front() below needs an onset.
    if (!map.sections.empty() || map.melody.empty()) return ChartPlanner(map).Run();
    // A map without sections is read as sections of eight bars from the bar of its first onset.
    BeatMap sectioned = map;
    const long bar = map.BarTicks();
    const long end = map.Tick(map.musicEnd);
    // The division rounds down to a bar line: with 1920 ticks per bar, a first onset at 5000
    // starts the sections at 3840. Their intensity of 1 means that such a map gets no vibration
    // windows.
    for (long tick = (map.melody.front().tick / bar) * bar; tick < end; tick += 8 * bar)
        sectioned.sections.push_back({tick, 1});
    return ChartPlanner(sectioned).Run();
}

ChartPlanner::ChartPlanner(const BeatMap& map) : map_(map) {
    // The earlier limit wins: with musicEnd 180 and length 180.2 it is 179.7, not 179.95.
    endLimit_ = std::min(map.musicEnd - 0.05, map.length - 0.5);
}

ChartPlan ChartPlanner::Run() {
    std::vector<Item> rows = Candidates();
    ChooseBreaks(rows);
    // Comes after ChooseBreaks, which weighs breaks by the rows they would cost; Allowed now also
    // refuses the rows around the chosen breaks.
    std::erase_if(rows, [&](const Item& item) { return !Allowed(Sec(item.tick)); });
    PlanLaneSpans(rows);
    AssignLanes(rows);
    PlaceGates(rows);
    items_ = rows;
    PlaceGold();
    // Gold was appended at the end, and the steps below work on neighbouring items, so the list
    // must be in time order first.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.tick < b.tick; });
    // May remove a row, so it runs before FollowPath and FillGaps read the path.
    PlaceBoxes();
    FollowPath();
    FillGaps();
    PlaceVibrationWindows();
    return Build();
}

double ChartPlanner::Sec(long tick) const { return map_.Seconds(tick); }

// Negative times become tick 0.
long ChartPlanner::Ticks(double seconds) const { return std::max(0L, map_.Tick(seconds)); }

// Until the breaks are chosen only the start and end limits apply. A time exactly BreakClearance
// from a break is allowed.
bool ChartPlanner::Allowed(double t) const {
    if (t < StartGuard || t > endLimit_) return false;
    if (haveBreaks_ && (std::abs(t - Sec(break1_)) < BreakClearance ||
                        std::abs(t - Sec(break2_)) < BreakClearance))
        return false;
    return true;
}

std::vector<ChartPlanner::Item> ChartPlanner::Candidates() const {
    std::vector<Item> rows;
    for (const auto& onset : map_.melody) {
        const double t = Sec(onset.tick);
        if (t < StartGuard || t > endLimit_) continue;
        // The gap is measured from the last onset kept, not the last one seen, so a fast run is
        // thinned out instead of dropped whole.
        if (!rows.empty() && t - Sec(rows.back().tick) < MinRowGap) continue;
        // The lanes are placeholders until AssignLanes and FollowPath set them.
        rows.push_back({onset.tick, Kind::Row, 0, 1, onset.pitch});
    }
    return rows;
}

void ChartPlanner::ChooseBreaks(const std::vector<Item>& rows) {
    const double margin = StartGuard + BreakClearance;
    // The map's own breaks count only if there are exactly two, in order, well apart and clear of
    // both ends; otherwise both are searched for.
    if (map_.breaks.size() == 2 && Sec(map_.breaks[0]) >= margin &&
        Sec(map_.breaks[1]) - Sec(map_.breaks[0]) >= 4 * BreakClearance &&
        Sec(map_.breaks[1]) <= endLimit_ - margin) {
        break1_ = map_.breaks[0];
        break2_ = map_.breaks[1];
        haveBreaks_ = true;
        return;
    }
    const double spb = 60.0 / map_.tempo;
    const long half = std::max(1, map_.division / 2);
    // Tries half-beat ticks within 12% of the music's length around the target. The cost is the
    // rows lost plus a quarter per beat of distance: at tempo 120, losing one row 1.5 s away costs
    // 1.75 and beats losing two on target. A tie keeps the earlier tick, and with no candidate the
    // target itself is used.
    auto best = [&](double target) {
        const double reach = 0.12 * map_.musicEnd;
        long bestTick = Ticks(target);
        double bestCost = std::numeric_limits<double>::max();
        for (long tick = (Ticks(target - reach) / half) * half; Sec(tick) <= target + reach; tick += half) {
            const double t = Sec(tick);
            if (t < StartGuard + BreakClearance) continue;
            if (t > endLimit_ - BreakClearance) break;
            int removed = 0;
            for (const auto& row : rows)
                if (std::abs(Sec(row.tick) - t) < BreakClearance) ++removed;
            const double cost = removed + 0.25 * std::abs(t - target) / spb;
            if (cost < bestCost) {
                bestCost = cost;
                bestTick = tick;
            }
        }
        return bestTick;
    };
    // The two searches cover about 21 to 45% and 55 to 79% of the music, so they do not overlap.
    break1_ = best(map_.musicEnd / 3.0);
    break2_ = best(2.0 * map_.musicEnd / 3.0);
    haveBreaks_ = true;
}

// Moves a section start to a place between rows. Needs rows in time order.
long ChartPlanner::SwitchTick(const std::vector<Item>& rows, long tick) const {
    long prev = -1, next = -1;
    for (const auto& row : rows) {
        if (row.tick < tick) prev = row.tick;
        else {
            next = row.tick;
            break;
        }
    }
    long at = tick;
    // A row on the section start counts as next, so the switch comes before it: rows at 960 and
    // 1440 with a section at 1440 give 1200.
    if (prev >= 0 && next >= 0) at = (prev + next) / 2;
    else if (next >= 0) at = next - Ticks(0.3);
    // Near a break the switch waits for the landing: halfway from the clear time to the next row.
    for (long b : {break1_, break2_}) {
        if (std::abs(Sec(at) - Sec(b)) >= BreakClearance) continue;
        const long landed = b + Ticks(BreakClearance);
        at = landed;
        for (const auto& row : rows)
            if (row.tick >= landed) {
                at = (landed + row.tick) / 2;
                break;
            }
    }
    return at;
}

void ChartPlanner::PlanLaneSpans(const std::vector<Item>& rows) {
    const auto& sections = map_.sections;
    // Every third section from the second on gets four lanes: indexes 1, 4, 7 and so on.
    for (std::size_t i = 1; i < sections.size(); i += 3) {
        const long from = SwitchTick(rows, sections[i].tick);
        // The largest long marks a stretch that runs to the end of the song; NearSwitch and Build
        // test for it and act as if there were no switch back.
        long to = std::numeric_limits<long>::max();
        if (i + 1 < sections.size()) to = SwitchTick(rows, sections[i + 1].tick);
        if (Sec(from) < StartGuard || Sec(from) > endLimit_ || to <= from) continue;
        // SwitchTick can move both ends, so this keeps the spans in order and apart.
        if (!spans_.empty() && from <= spans_.back().second) continue;
        spans_.push_back({from, to});
    }
}

// Both ends are exclusive: on a switch tick itself the answer is three.
int ChartPlanner::LanesAt(long tick) const {
    for (const auto& [from, to] : spans_)
        if (tick > from && tick < to) return 4;
    return 3;
}

bool ChartPlanner::NearSwitch(long tick) const {
    for (const auto& [from, to] : spans_) {
        if (std::abs(Sec(tick) - Sec(from)) < SwitchGap) return true;
        if (to != std::numeric_limits<long>::max() && std::abs(Sec(tick) - Sec(to)) < SwitchGap) return true;
    }
    return false;
}

// Takes a row's lane from the rank of its pitch among the melody onsets up to four bars either
// side, so lanes follow the local contour and not the absolute pitch.
void ChartPlanner::AssignLanes(std::vector<Item>& rows) const {
    const long reach = 4 * map_.BarTicks();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows[i];
        int below = 0, same = 0, total = 0;
        for (const auto& onset : map_.melody) {
            if (std::abs(onset.tick - row.tick) > reach) continue;
            ++total;
            if (onset.pitch < row.pitch) ++below;
            else if (onset.pitch == row.pitch) ++same;
        }
        // Equal pitches count half, which puts a repeated note in the middle. With 6 of 10 onsets
        // below and 2 equal the rank is 0.7, which is lane 2 of three.
        const double rank = total > 0 ? (below + 0.5 * same) / total : 0.5;
        const int lanes = LanesAt(row.tick);
        row.lane = std::clamp(static_cast<int>(rank * lanes), 0, lanes - 1);
        if (i > 0) {
            const double gap = Sec(row.tick) - Sec(rows[i - 1].tick);
            // Limits the move from the row before, whose lane is already final: 0.3 s after a row
            // in lane 3, a row ranked for lane 0 ends up in lane 2.
            const int reachable = gap < QuickRowGap ? 1 : (gap < WideRowGap ? 2 : 3);
            row.lane = std::clamp(row.lane, rows[i - 1].lane - reachable, rows[i - 1].lane + reachable);
        }
        row.lane = std::clamp(row.lane, 0, lanes - 1);
    }
}

// Turns existing rows into gates and adds none, so a target without a row nearby is dropped.
void ChartPlanner::PlaceGates(std::vector<Item>& rows) const {
    const auto& sections = map_.sections;
    const long bar = map_.BarTicks();
    std::vector<long> targets;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const long end = i + 1 < sections.size() ? sections[i + 1].tick : map_.Tick(map_.musicEnd);
        if (i > 0) targets.push_back(sections[i].tick);
        // A section of twelve bars or more gets a second gate eight bars in, which leaves at least
        // four bars before the next section.
        if (end - sections[i].tick >= 12 * bar) targets.push_back(sections[i].tick + 8 * bar);
    }
    auto rowAt = [&](long target) -> Item* {
        // Takes the first row from half a beat before the target up to a bar after it.
        for (auto& row : rows)
            if (row.tick >= target - map_.division / 2 && row.tick < target + bar) return &row;
        return nullptr;
    };
    for (long target : targets)
        if (Item* row = rowAt(target)) row->kind = Kind::Gate;
    int trolls = 0;
    for (std::size_t i = 0; i < sections.size() && trolls < 2; ++i) {
        if (sections[i].tick <= break2_) continue;
        const long end = i + 1 < sections.size() ? sections[i + 1].tick : map_.Tick(map_.musicEnd);
        // A quarter of the section in whole bars, at least one: 16 bars give 4, and 6 bars give 1.
        const long quarter = std::max(1L, (end - sections[i].tick) / (4 * bar)) * bar;
        Item* row = rowAt(sections[i].tick + quarter);
        if (row == nullptr || row->kind != Kind::Row) continue;
        const auto index = row - rows.data();
        // Skips a row that directly follows a gate, so that the two do not come back to back.
        if (index > 0 && rows[index - 1].kind != Kind::Row) continue;
        row->kind = Kind::TrollGate;
        ++trolls;
    }
}

bool ChartPlanner::EasyFree(long tick, double gap) const {
    for (const auto& item : items_)
        if (std::abs(Sec(item.tick) - Sec(tick)) < gap) return false;
    return true;
}

// Puts gold on the beats where the melody pauses. The pauses come from all the onsets, including
// those that did not become rows, plus the stretches before the first and after the last.
void ChartPlanner::PlaceGold() {
    std::vector<long> onsets;
    for (const auto& onset : map_.melody) onsets.push_back(onset.tick);
    std::vector<std::pair<long, long>> gaps;
    const long endTick = map_.Tick(map_.musicEnd);
    long prev = 0;
    for (long onset : onsets) {
        gaps.push_back({prev, onset});
        prev = onset;
    }
    gaps.push_back({prev, endTick});
    const long beat = map_.division;
    std::vector<Item> gold;
    for (const auto& [from, to] : gaps) {
        if (to - from < beat + beat / 2) continue;
        const long mid = (from + to) / 2;
        // Starts on the first beat after the onset, never on it: both 960 and 1000 give 1440 at
        // division 480.
        for (long tick = (from / beat + 1) * beat; tick < to; tick += beat) {
            if (!Allowed(Sec(tick)) || NearSwitch(tick) || !EasyFree(tick, MinRowGap)) continue;
            const Item* before = nullptr;
            const Item* after = nullptr;
            for (const auto& item : items_) {
                if (item.kind != Kind::Row) continue;
                if (item.tick < tick) before = &item;
                else if (after == nullptr) after = &item;
            }
            // The first half of a pause follows the row before and the second half the row after,
            // leading the player across. The lane is then capped, since a guide in lane 3 may
            // belong to a four-lane stretch.
            const Item* guide = tick < mid ? (before ? before : after) : (after ? after : before);
            const int lane = std::min(guide ? guide->lane : 1, LanesAt(tick) - 1);
            gold.push_back({tick, Kind::Gold, lane, lane, 0});
        }
    }
    items_.insert(items_.end(), gold.begin(), gold.end());
}

// Records the lane the player is expected in at each item. Gates have no lane of their own, so the
// last row or gold lane carries over them; the start is lane 1, the middle of three.
void ChartPlanner::FollowPath() {
    int lane = 1;
    for (auto& item : items_) {
        if (item.kind == Kind::Row || item.kind == Kind::Gold) lane = item.lane;
        item.pathLane = std::min(lane, LanesAt(item.tick) - 1);
    }
}

bool ChartPlanner::SameRoad(long a, long b) const {
    // A tick on a break belongs to the road after it.
    auto road = [&](long tick) { return tick < break1_ ? 0 : (tick < break2_ ? 1 : 2); };
    return road(a) == road(b);
}

long ChartPlanner::Middle(long a, long b) const {
    const long half = std::max(1, map_.division / 2);
    const long mid = (a + b) / 2;
    // Rounds to the nearest half beat: 960 and 1500 have their middle at 1230, which becomes 1200
    // at division 480. The exact middle is used when the snapped tick would come too close to
    // either end.
    const long snapped = ((mid + half / 2) / half) * half;
    if (Sec(snapped) - Sec(a) >= CrossGap && Sec(b) - Sec(snapped) >= CrossGap) return snapped;
    return mid;
}

bool ChartPlanner::Fillable(long a, long b, long mid) const {
    return SameRoad(a, b) && Sec(mid) - Sec(a) >= CrossGap && Sec(b) - Sec(mid) >= CrossGap &&
           Allowed(Sec(mid)) && !NearSwitch(mid);
}

// Tries to place one box per road, within its middle half: a road from 10 to 50 s is searched from
// 20 to 40 s.
void ChartPlanner::PlaceBoxes() {
    const double starts[3] = {StartGuard, Sec(break1_) + BreakClearance,
                              Sec(break2_) + BreakClearance};
    const double ends[3] = {Sec(break1_) - BreakClearance,
                            Sec(break2_) - BreakClearance, endLimit_};
    for (int road = 0; road < 3; ++road) {
        const double from = starts[road] + 0.25 * (ends[road] - starts[road]);
        const double to = starts[road] + 0.75 * (ends[road] - starts[road]);
        std::size_t bestPair = items_.size();
        // A box needs CrossGap on both sides, so only gaps wider than twice that are considered.
        double widest = 2 * CrossGap;
        for (std::size_t i = 0; i + 1 < items_.size(); ++i) {
            const double a = Sec(items_[i].tick), b = Sec(items_[i + 1].tick);
            if (a < from || b > to || b - a <= widest) continue;
            if (!Fillable(items_[i].tick, items_[i + 1].tick, Middle(items_[i].tick, items_[i + 1].tick))) continue;
            widest = b - a;
            bestPair = i;
        }
        if (bestPair != items_.size()) {
            boxes_.push_back(Middle(items_[bestPair].tick, items_[bestPair + 1].tick));
            continue;
        }
        // Without a wide enough gap, the plain row nearest the middle gives up its place to the
        // box. A road with no such row gets no box.
        const double middle = 0.5 * (from + to);
        auto nearest = items_.end();
        for (auto it = items_.begin(); it != items_.end(); ++it) {
            if (it->kind != Kind::Row || Sec(it->tick) < from || Sec(it->tick) > to) continue;
            if (NearSwitch(it->tick)) continue;
            if (nearest == items_.end() || std::abs(Sec(it->tick) - middle) < std::abs(Sec(nearest->tick) - middle))
                nearest = it;
        }
        if (nearest == items_.end()) continue;
        // The tick is copied first because erase invalidates the iterator.
        boxes_.push_back(nearest->tick);
        items_.erase(nearest);
    }
    for (long box : boxes_) advanced_.push_back({box, {Marker}});
}

bool ChartPlanner::HoldsBox(long a, long b) const {
    for (long box : boxes_)
        if (box >= a && box <= b) return true;
    return false;
}

void ChartPlanner::FillGaps() {
    int turn = 0, decoys = 0, extras = 0;
    for (std::size_t i = 0; i + 1 < items_.size(); ++i) {
        const Item& a = items_[i];
        const Item& b = items_[i + 1];
        // The box already has the middle of this gap.
        if (HoldsBox(a.tick, b.tick)) continue;
        const double gap = Sec(b.tick) - Sec(a.tick);
        if (gap < FillGap) continue;
        const long mid = Middle(a.tick, b.tick);
        if (!Fillable(a.tick, b.tick, mid)) continue;
        const int lanes = LanesAt(mid);
        const int from = std::min(a.pathLane, lanes - 1);
        // A gate does not call for a lane change, so the path stays in its lane.
        const int to = std::min(b.kind == Kind::Row || b.kind == Kind::Gold ? b.lane : from, lanes - 1);
        const int low = std::min(from, to), high = std::max(from, to);
        const bool sliding = mid > break1_;
        // Usable gaps take turns: a decoy beside the path, a ball on it, then nothing. A decoy
        // turn becomes a ball when the path covers all the lanes.
        const int pick = turn++ % 3;
        if (pick == 2) continue;
        if (pick == 0 && (low > 0 || high < lanes - 1)) {
            // Prefers the lane above the path: moving from 0 to 1 puts the decoy in 2, while
            // moving from 1 to 2 of three lanes puts it in 0.
            const int lane = high < lanes - 1 ? high + 1 : low - 1;
            // Sliding starts after the first break. The counter moves only there, so every eighth
            // decoy from then on slides.
            if (sliding && ++decoys % 8 == 0) normal_.push_back({mid, {lane, Marker}});
            else normal_.push_back({mid, {lane}});
        } else {
            // Where a straight move from row to row passes halfway, leaning towards the next row: a
            // standing ball missed costs the combo, so it has to be on the way.
            const int step = to - from;
            // Half the step, rounded away from zero: a step of 1 gives the next row's lane, 2
            // gives the lane between, and -1 gives one lane down.
            const int lane = from + (step + (step > 0) - (step < 0)) / 2;
            if (sliding && ++extras % 5 == 0) advanced_.push_back({mid, {lane, Marker}});
            else advanced_.push_back({mid, {lane}});
        }
    }
}

bool ChartPlanner::NormalFree(long tick) const {
    for (const auto& group : normal_)
        if (std::abs(Sec(group.tick) - Sec(tick)) < LayerGap) return false;
    return true;
}

// Tries the tick and then up to 15 further half beats in the direction of step; -1 means that none
// was free.
long ChartPlanner::FreeMark(long tick, int step) const {
    const long half = std::max(1, map_.division / 2);
    for (int k = 0; k < 16; ++k) {
        const long at = tick + step * k * half;
        if (Allowed(Sec(at)) && NormalFree(at)) return at;
    }
    return -1;
}

// Runs after FillGaps because its marks share the normal layer with the decoys and must keep
// LayerGap from them.
void ChartPlanner::PlaceVibrationWindows() {
    const auto& sections = map_.sections;
    int windows = 0;
    for (std::size_t i = 0; i < sections.size() && windows < 3; ++i) {
        if (sections[i].intensity < 3) continue;
        const long end = i + 1 < sections.size() ? sections[i + 1].tick : map_.Tick(endLimit_);
        const long open = FreeMark(sections[i].tick, +1);
        const long close = FreeMark(end - map_.division / 4, -1);
        // Drops a window that found no room for a mark or would last under two seconds; a dropped
        // one does not use up the limit of three.
        if (open <= 0 || close < 0 || Sec(close) - Sec(open) < 2.0) continue;
        normal_.push_back({open, {0, 1}});
        normal_.push_back({close, {0, 2}});
        ++windows;
    }
}

ChartPlan ChartPlanner::Build() {
    ChartPlan plan;
    plan.tempo = map_.tempo;
    plan.division = map_.division;
    plan.firstBreak = break1_;
    plan.secondBreak = break2_;
    for (const auto& item : items_) {
        switch (item.kind) {
        case Kind::Row: plan.easy.push_back({item.tick, {item.lane}}); break;
        case Kind::Gold: plan.easy.push_back({item.tick, {item.lane, Marker}}); break;
        case Kind::Gate: plan.easy.push_back({item.tick, {0, 1, 2}}); break;
        case Kind::TrollGate: plan.easy.push_back({item.tick, {0, 1, 2, 3}}); break;
        }
    }
    plan.easy.push_back({break1_, {Marker}});
    plan.easy.push_back({break2_, {Marker}});
    // In the advanced layer {0, 2} switches to four lanes and {0, 1} back to three; a span that
    // runs to the end gets no switch back.
    for (const auto& [from, to] : spans_) {
        plan.advanced.push_back({from, {0, 2}});
        if (to != std::numeric_limits<long>::max()) plan.advanced.push_back({to, {0, 1}});
    }
    plan.normal = normal_;
    plan.advanced.insert(plan.advanced.end(), advanced_.begin(), advanced_.end());
    auto byTick = [](const ChartPlan::Group& a, const ChartPlan::Group& b) { return a.tick < b.tick; };
    // A stable sort keeps groups on the same tick in the order they were added, so the same map
    // gives the same plan.
    std::stable_sort(plan.easy.begin(), plan.easy.end(), byTick);
    std::stable_sort(plan.normal.begin(), plan.normal.end(), byTick);
    std::stable_sort(plan.advanced.begin(), plan.advanced.end(), byTick);
    return plan;
}
