// Reads back every chart we ship (the first song's, the mirrored songs', the 40 built-in ones) the way
// the run reads them, and checks what makes a chart playable: exactly two break notes with a clear
// half second around each, every note inside its music, a road cut into three non-empty roads, every
// note group one the obstacle planner understands, lanes that exist where the balls stand, and one
// mystery box on each road. The charts are made by tools/chartgen/make_all.sh.
#include "../platform/TempDir.h"
#include "core/Difficulty.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mp3Clip.h"
#include "run/ContentError.h"
#include "run/NoteGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using com::Norv::Data::NoteData;
using com::Norv::Data::NoteGeneration;

const fs::path kSource = SONGROAD_SOURCE_DIR;
constexpr float kSpeed = 75.0f; // road units per second of song
constexpr float kBreakGap = 0.5f;

struct Chart {
    std::string name;
    fs::path bin;
    fs::path mp3; // empty for the built-in charts
};

void PrintTo(const Chart& chart, std::ostream* out) {
    *out << chart.bin.lexically_relative(kSource).string();
}

std::vector<Chart> ShippedCharts() {
    std::vector<Chart> charts;
    for (const fs::path& dir : {kSource / "assets/Songs", kSource / "mirror/Song"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".mp3")
                charts.push_back({entry.path().stem().string(), fs::path(entry.path()).replace_extension(".bin"),
                                  entry.path()});
    }
    for (int n = 1; n <= 40; ++n) {
        const std::string name = "data_" + std::to_string(n);
        charts.push_back({name, kSource / "assets/bin" / (name + ".bin"), {}});
    }
    std::sort(charts.begin(), charts.end(), [](const Chart& a, const Chart& b) { return a.name < b.name; });
    return charts;
}

using enginetest::ReadBytes;

bool ApproximatelyEqual(float a, float b) {
    return std::abs(a - b) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                                      8.0f * std::numeric_limits<float>::denorm_min());
}

// A group of notes that start together, as the planner writes it: the time to 7 significant digits.
struct Trap {
    float time = 0.0f;
    std::vector<int> codes;
    float Distance() const { return time * kSpeed + 50.0f; }
    bool Is(std::initializer_list<int> c) const { return codes == std::vector<int>(c); }
    bool Lane() const { return codes.size() == 1 && codes[0] >= 0 && codes[0] <= 3; }
    bool LaneMarker() const { return codes.size() == 2 && codes[0] >= 0 && codes[0] <= 3 && codes[1] == 4; }
};

std::vector<Trap> Traps(const std::vector<NoteData>& notes) {
    std::vector<Trap> traps;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i == 0 || !ApproximatelyEqual(notes[i].timeAppear, notes[i - 1].timeAppear)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.7g", static_cast<double>(notes[i].timeAppear));
            traps.push_back({std::strtof(text, nullptr), {}});
        }
        traps.back().codes.push_back(notes[i].stringIndex);
    }
    return traps;
}

// The two first break notes of the easy layer, as the road cut finds them.
std::vector<float> BreakTimes(const std::vector<NoteData>& easy) {
    std::vector<float> breaks;
    for (std::size_t i = 0; i < easy.size(); ++i)
        if (easy[i].stringIndex == 4 && (i == 0 || !ApproximatelyEqual(easy[i].timeAppear, easy[i - 1].timeAppear)))
            breaks.push_back(easy[i].timeAppear);
    return breaks;
}

struct Road {
    float startTime, endTime;
    float StartDistance() const { return startTime == 0.0f ? 0.0f : startTime * kSpeed + 50.0f; }
    float EndDistance() const { return endTime * kSpeed + 50.0f; }
};

// Lane-count segments as the planner builds them: its switches, then the opposite count from 50 on.
std::vector<std::pair<float, int>> LaneSegments(const std::vector<Trap>& advanced) {
    std::vector<std::pair<float, int>> segments;
    for (const auto& trap : advanced) {
        if (trap.Is({0, 1})) segments.push_back({trap.Distance(), 3});
        else if (trap.Is({0, 2})) segments.push_back({trap.Distance(), 4});
    }
    auto byDistance = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(segments.begin(), segments.end(), byDistance);
    if (!segments.empty()) {
        segments.push_back({50.0f, segments.front().second == 3 ? 4 : 3});
        std::stable_sort(segments.begin(), segments.end(), byDistance);
    }
    return segments;
}

bool IsFourLane(const std::vector<std::pair<float, int>>& segments, float distance) {
    for (std::size_t k = 0; k < segments.size(); ++k)
        if (distance > segments[k].first && (k + 1 == segments.size() || distance < segments[k + 1].first))
            return segments[k].second != 3;
    return false;
}

class PackagedCharts : public ::testing::TestWithParam<Chart> {};

TEST_P(PackagedCharts, ReadsBackAsAPlayableRunOfThreeRoads) {
    const Chart& chart = GetParam();
    ASSERT_TRUE(fs::exists(chart.bin)) << chart.bin << " is missing; run tools/chartgen/make_all.sh";
    const auto bytes = ReadBytes(chart.bin);
    ASSERT_FALSE(bytes.empty());

    std::vector<NoteData> layers[3];
    const Difficulty difficulties[3] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced};
    for (int i = 0; i < 3; ++i) {
        bool listed = false;
        try {
            NoteGeneration::LoadFileContent(
                bytes, difficulties[i],
                [&](const std::vector<NoteData>& notes) {
                    layers[i] = notes;
                    listed = true;
                },
                [](const std::string& message) { ADD_FAILURE() << message; });
        } catch (const com::Norv::Content::ContentError& e) {
            FAIL() << chart.bin << " is unreadable: " << e.what();
        }
        ASSERT_TRUE(listed);
    }
    const auto& easy = layers[0];
    ASSERT_FALSE(easy.empty());
    const std::vector<Trap> traps[3] = {Traps(layers[0]), Traps(layers[1]), Traps(layers[2])};

    // Two break notes, nothing else within half a second of either.
    const auto breaks = BreakTimes(easy);
    ASSERT_EQ(breaks.size(), 2u);
    const float t1 = breaks[0], t2 = breaks[1];
    EXPECT_LT(t1 + 2 * kBreakGap, t2);
    for (const auto& layer : layers)
        for (const auto& note : layer) {
            if (&layer == &layers[0] && note.stringIndex == 4 && (note.timeAppear == t1 || note.timeAppear == t2))
                continue;
            EXPECT_GT(std::abs(note.timeAppear - t1), kBreakGap) << "note at " << note.timeAppear;
            EXPECT_GT(std::abs(note.timeAppear - t2), kBreakGap) << "note at " << note.timeAppear;
        }

    // Every note sounds before the music ends.
    if (!chart.mp3.empty()) {
        const auto clip = Mp3Clip::Load(chart.mp3.string(), 44100);
        ASSERT_TRUE(clip) << chart.mp3;
        for (const auto& layer : layers)
            for (const auto& note : layer) EXPECT_LE(note.timeAppear + note.duration, clip->Length());
    }

    // The road cut: three roads, each running forward, the last 7 s past the song.
    float songLength = traps[0].back().time;
    for (int i = 1; i < 3; ++i)
        if (!traps[i].empty()) songLength = std::max(songLength, traps[i].back().time);
    const Road roads[3] = {
        {0.0f, t1 - kBreakGap}, {t1 + kBreakGap, t2 - kBreakGap}, {t2 + kBreakGap, songLength + 7.0f}};
    for (const auto& road : roads) EXPECT_LT(road.StartDistance() + 2 * kSpeed, road.EndDistance());

    // Every group is one the planner places; only the two breaks are dropped by it.
    const auto segments = LaneSegments(traps[2]);
    int boxesPerRoad[3] = {0, 0, 0};
    int obstacles = 0;
    for (const auto& trap : traps[0]) {
        const bool gate = trap.Is({0, 1, 2}) || trap.Is({0, 1, 2, 3});
        EXPECT_TRUE(trap.Lane() || trap.LaneMarker() || gate || trap.Is({4})) << "easy group at " << trap.time;
        if (trap.Lane() || trap.LaneMarker()) {
            EXPECT_TRUE(trap.codes[0] < 3 || IsFourLane(segments, trap.Distance()))
                << "easy ball in lane 3 of a three-lane road at " << trap.time;
        }
        if (!trap.Is({4})) ++obstacles;
    }
    for (const auto& trap : traps[1]) {
        EXPECT_TRUE(trap.Lane() || trap.LaneMarker() || trap.Is({0, 1}) || trap.Is({0, 2}))
            << "normal group at " << trap.time;
        if (trap.Lane()) {
            EXPECT_TRUE(trap.codes[0] < 3 || IsFourLane(segments, trap.Distance()))
                << "decoy in lane 3 of a three-lane road at " << trap.time;
        }
    }
    for (const auto& trap : traps[2]) {
        EXPECT_TRUE(trap.Lane() || trap.LaneMarker() || trap.Is({0, 1}) || trap.Is({0, 2}) || trap.Is({4}))
            << "advanced group at " << trap.time;
        if (trap.Lane()) {
            EXPECT_TRUE(trap.codes[0] < 3 || IsFourLane(segments, trap.Distance()))
                << "ball in lane 3 of a three-lane road at " << trap.time;
        }
        if (trap.Is({4})) {
            bool onRoad = false;
            for (int k = 0; k < 3; ++k)
                if (roads[k].StartDistance() < trap.Distance() && trap.Distance() < roads[k].EndDistance()) {
                    ++boxesPerRoad[k];
                    onRoad = true;
                }
            EXPECT_TRUE(onRoad) << "mystery box off the roads at " << trap.time;
        }
    }
    EXPECT_GT(obstacles, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(boxesPerRoad[k], 1) << "road " << k;
    // The road starts on three lanes and switches between three and four.
    if (!segments.empty()) {
        EXPECT_EQ(segments.front().second, 3);
    }
    for (std::size_t k = 1; k < segments.size(); ++k) EXPECT_NE(segments[k].second, segments[k - 1].second);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PackagedCharts, ::testing::ValuesIn(ShippedCharts()),
                         [](const ::testing::TestParamInfo<Chart>& info) { return info.param.name; });

TEST(PackagedCharts, EveryBuiltInChartIsShippedAndTheyDiffer) {
    std::vector<std::vector<std::uint8_t>> seen;
    for (int n = 1; n <= 40; ++n) {
        const auto bytes = ReadBytes(kSource / "assets/bin" / ("data_" + std::to_string(n) + ".bin"));
        ASSERT_FALSE(bytes.empty()) << "data_" << n;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), bytes), 0) << "data_" << n << " repeats another chart";
        seen.push_back(bytes);
    }
}

} // namespace
