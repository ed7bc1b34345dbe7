/*
 * Checks how a chart becomes a playable run: its break notes cut the song into three roads, its
 * trap strings become a list of obstacles sorted by distance, and colours are dealt out over that
 * list. Plan tests fill the dataTrap lists by hand and call GenerateColorTrap, then GenerateColor,
 * while road tests go through StartGamePlay and step frames until the roads are built. An
 * obstacle's time turns into a distance as time x 75 + 50. Random choices follow the scene's seed,
 * so a layout can be repeated. The mode switches in GSetting are static and outlive a scene, so
 * tests that flip one set it back.
 */
#include "run/InfiniteRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "data/DataLinks.h"
#include "RoadTestSupport.h"
#include "core/GSetting.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Transform.h"
#include "platform/midi/MidiWriter.h"
#include "platform/render/RegisterRenderComponents.h"
#include "platform/spline/RegisterSplineComponents.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineComponent.h"
#include "platform/store/PlayerPrefs.h"
#include "run/ContentError.h"
#include "run/CryptoHelper.h"
#include "run/NoteGeneration.h"
#include "run/PrefabSupport.h"
#include "run/RunComponents.h"
#include "run/RunnerController.h"
#include "run/TrapString.h"

namespace {

using com::Norv::Content::ContentError;
using roadtest::EasyWithBreaks;
using roadtest::Make;
using roadtest::Note;
using roadtest::Notes;
using roadtest::RoadScene;

// ---------------------------------------------------------------------------------------------
// The obstacle plan, read straight from trap strings (no roads needed).

// The first obstacle made from one trap string of one layer; a far ball row keeps the plan from
// being empty, so a dropped string leaves only that row.
struct TypeCase {
    // Picks the trap list that receives the string. The same codes mean different things in each
    // layer: "3|2|4" is a moving real ball in the advanced layer, while a line followed by 4 is
    // gold in the easy layer and a moving fake ball in the normal one.
    int layer; // 0 easy, 1 normal, 2 advanced
    const char* trap;
    ObstascleType type; // NONE: dropped
    // For balls and gold this is the lane named in the string. Gates expect 0, and a mystery box
    // expects the index of its road, so "100|4" gives 2.
    int line;
};

// "easy_3_0_1_2" for the easy trap "3|0|1|2".
std::string TypeCaseName(const ::testing::TestParamInfo<TypeCase>& info) {
    static const char* const layers[] = {"easy", "normal", "advanced"};
    std::string name = std::string(layers[info.param.layer]) + "_";
    // GoogleTest allows only letters, digits and underscores in these names and wants them unique.
    // The bar is therefore replaced, and the layer goes in front because "3|0|1" occurs in all
    // three layers.
    for (const char* c = info.param.trap; *c; ++c) name += *c == '|' ? '_' : *c;
    return name;
}

class ObstacleTyping : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ObstacleTyping, TrapStringBecomesItsObstacle) {
    const TypeCase& c = GetParam();
    RoadScene scene;
    InfiniteRun& run = *scene.run;
    // The mystery box cases depend on these spans: 10 s falls on road 0, 30 s on road 1, 100 s on
    // road 2, and 20 s in the gap between 19.5 and 20.5 s. With the flags below, only road 1 has
    // its box switched off.
    run.CreateSplineSetting(0.0f, 19.5f, 75.0f, 1.0f);
    run.CreateSplineSetting(20.5f, 49.5f, 75.0f, 1.0f);
    run.CreateSplineSetting(50.5f, 127.0f, 75.0f, 0.0f);
    scene.misteryBox = {true, false, true};
    std::vector<std::string>* lists[] = {&run.dataTrapEasy, &run.dataTrapNormal, &run.dataTrapAdvance};
    lists[c.layer]->push_back(c.trap);
    // This row lies at 1000 x 75 + 50 = 75050, beyond the latest time in the table (100 s), so a
    // string that is kept always ends up at the front of the sorted list.
    run.dataTrapEasy.push_back("1000|0");
    run.GenerateColorTrap();
    ASSERT_FALSE(run.listObstasclePos.empty());
    const CSplinePoint& first = run.listObstasclePos.front();
    if (c.type == ObstascleType::NONE) {
        EXPECT_EQ(run.listObstasclePos.size(), 1u);
        EXPECT_EQ(first.timeAppear, 1000.0f);
        return;
    }
    ASSERT_EQ(run.listObstasclePos.size(), 2u);
    EXPECT_EQ(first.obstascleType, c.type);
    EXPECT_EQ(first.line, c.line);
    const float time = TrapString::Parse(c.trap)->time;
    EXPECT_EQ(first.timeAppear, time);
    // For "3|2" this is 3 x 75 + 50 = 275: the road speed is 75 units a second and the run begins
    // 50 units along.
    EXPECT_FLOAT_EQ(first.distance, time * 75.0f + 50.0f);
    // roadId is the obstacle's index in the sorted list, not the number of a road. The front entry
    // therefore has 0 even for "100|4", which lies on road 2.
    EXPECT_EQ(first.roadId, 0);
    EXPECT_EQ(first.roadType, 0);
    EXPECT_FALSE(first.isRightSide);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ObstacleTyping,
    ::testing::Values(TypeCase{0, "3|2", ObstascleType::THREE_BALL, 2}, TypeCase{0, "3|3|4", ObstascleType::GOLD, 3},
                      TypeCase{0, "3|0|1|2", ObstascleType::COLOR_GATE, 0},
                      TypeCase{0, "3|0|1|2|3", ObstascleType::TROLL_GATE, 0},
                      TypeCase{0, "3|2|0|1", ObstascleType::NONE, 0}, // not a gate: the order counts
                      TypeCase{0, "3|4", ObstascleType::NONE, 0},     // a break note
                      TypeCase{0, "3|0|1", ObstascleType::NONE, 0},
                      TypeCase{1, "3|3", ObstascleType::STATIC_FAKE_BALL, 3},
                      TypeCase{1, "3|1|4", ObstascleType::MOVE_FAKE_BALL, 1},
                      TypeCase{1, "3|0|4", ObstascleType::MOVE_FAKE_BALL, 0},
                      TypeCase{1, "3|0|1", ObstascleType::NONE, 0}, // opens a vibration window
                      TypeCase{1, "3|0|2", ObstascleType::NONE, 0},
                      TypeCase{1, "3|0|1|2", ObstascleType::NONE, 0},
                      TypeCase{2, "3|1", ObstascleType::STATIC_REAL_BALL, 1},
                      TypeCase{2, "3|2|4", ObstascleType::MOVE_REAL_BALL, 2},
                      TypeCase{2, "3|0|1", ObstascleType::NONE, 0}, // a lane switch
                      TypeCase{2, "3|5", ObstascleType::NONE, 0},
                      TypeCase{2, "10|4", ObstascleType::MISTERY_BOX, 0},   // road 0, flag on
                      TypeCase{2, "30|4", ObstascleType::NONE, 0},          // road 1, flag off
                      TypeCase{2, "20|4", ObstascleType::NONE, 0},          // in the jump between roads
                      TypeCase{2, "100|4", ObstascleType::MISTERY_BOX, 2}),
    TypeCaseName);

// Only the three-line gate "0|1|2" changes its type; the four-line "0|1|2|3" stays a troll gate.
// The switch is stored before the RemoteCfg component is added.
TEST(ObstaclePlan, WhiteGatesTakeTheColourGatesPlaceWhenSwitchedOn) {
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("rc_ActiveWhiteGate", 1);
    RoadScene scene;
    GameObject::Create("RemoteCfg").AddComponent<RemoteCfg>();
    scene.run->dataTrapEasy = {"1|0|1|2", "2|0|1|2|3"};
    scene.run->GenerateColorTrap();
    ASSERT_EQ(scene.run->listObstasclePos.size(), 2u);
    EXPECT_EQ(scene.run->listObstasclePos[0].obstascleType, ObstascleType::WHITE_GATE);
    EXPECT_EQ(scene.run->listObstasclePos[1].obstascleType, ObstascleType::TROLL_GATE);
    PlayerPrefs::Close();
}

// Points per counted obstacle grow by one up to 20 and then stay there, so the 27 counted ones
// give 210 + 7 x 20 = 350. One more ball row in this plan would raise the expected score by 20 and
// the obstacle count by one.
TEST(ObstaclePlan, SortsAllLayersByDistanceNumbersThemAndLogsTheScore) {
    RoadScene scene;
    InfiniteRun& run = *scene.run;
    // The rows stand at 1, 3, 5 ... 49 s, which leaves gaps for the obstacles of the other two
    // layers to be sorted into.
    for (int i = 0; i < 25; ++i) run.dataTrapEasy.push_back(std::to_string(2 * i + 1) + "|" + std::to_string(i % 4));
    run.dataTrapEasy.push_back("60|1|4");
    run.dataTrapNormal = {"0.5|2", "30.5|3"};
    run.dataTrapAdvance = {"2|1", "61|1|4"};
    run.GenerateColorTrap();
    // 25 rows, one gold, two static fake balls and two real balls, one static and one moving, make
    // 30; none of these strings is dropped.
    ASSERT_EQ(run.listObstasclePos.size(), 30u);
    for (std::size_t j = 0; j < run.listObstasclePos.size(); ++j) {
        EXPECT_EQ(run.listObstasclePos[j].roadId, static_cast<int>(j));
        if (j > 0) {
            EXPECT_LE(run.listObstasclePos[j - 1].distance, run.listObstasclePos[j].distance);
        }
    }
    // The fake ball at 0.5 s comes from the normal layer and must pass the easy row at 1 s, which
    // shows that the sort runs across layers and not within each one.
    EXPECT_EQ(run.listObstasclePos.front().obstascleType, ObstascleType::STATIC_FAKE_BALL);
    // 25 rows and 2 real balls count; the fake balls and the gold do not. 1 + 2 + ... + 20 + 7 x 20.
    EXPECT_TRUE(scene.Logged("Max Score: 350"));
    EXPECT_TRUE(scene.Logged("Gold: 1"));
    // The end gate stands 1.5 s of road after the last obstacle.
    ASSERT_EQ(scene.endGate.size(), 1u);
    // The last obstacle is the real ball at 61 s, at 4625; 1.5 s at 75 units a second adds 112.5,
    // so the gate stands at 4737.5.
    EXPECT_FLOAT_EQ(scene.endGate[0].distance, 61.0f * 75.0f + 50.0f + 112.5f);
}

struct LaneCase {
    const char* what;
    // "t|0|1" switches to three lanes at time t and "t|0|2" switches to four.
    std::vector<std::string> advanced; // lane switches
    std::vector<std::string> easy;     // ball rows
    std::vector<bool> fourBall;        // per row, in time order
};

TEST(ObstaclePlan, LaneSegmentsDecideFourBallRows) {
    const LaneCase cases[] = {
        {"no switches: three lanes throughout", {}, {"0|0", "5|1", "50|2"}, {false, false, false}},
        {"a first switch to three lanes: the road starts with four",
         {"10|0|1"},
         {"0.1|0", "5|1", "15|2"},
         {true, true, false}},
        {"a first switch to four lanes: the road starts with three",
         {"10|0|2", "20|0|1"},
         {"5|1", "15|2", "25|3"},
         {false, true, false}},
        {"an obstacle at the start or exactly at a switch is in no segment",
         {"10|0|2"},
         {"0|0", "10|1", "10.5|2"},
         {false, false, true}},
        {"switches are sorted by distance", {"20|0|1", "10|0|2"}, {"5|1", "15|2", "25|3"}, {false, true, false}},
    };
    for (const LaneCase& c : cases) {
        RoadScene scene;
        InfiniteRun& run = *scene.run;
        run.dataTrapAdvance = c.advanced;
        run.dataTrapEasy = c.easy;
        run.GenerateColorTrap();
        // Lane switches produce no obstacles of their own, so the list has one entry per ball row
        // and index i matches the table. The rows are written in time order for the same reason.
        ASSERT_EQ(run.listObstasclePos.size(), c.fourBall.size()) << c.what;
        // A row must lie strictly inside a segment to get its lane count. The row at 0.1 s is at
        // 57.5, past the first segment's start at 50, and gets four balls; a row at 0 s sits
        // exactly on that start and falls back to three.
        for (std::size_t i = 0; i < c.fourBall.size(); ++i) {
            EXPECT_EQ(run.listObstasclePos[i].isFourBall, c.fourBall[i]) << c.what << ", row " << i;
        }
        EXPECT_TRUE(scene.Logged("listSwitchLineNumber count " + std::to_string(c.advanced.size()))) << c.what;
        if (!c.advanced.empty()) {
            // There is one segment more than there are switches, because the stretch before the
            // first switch gets its own. It starts at 50, the distance of 0 s, and has the lane
            // count that the first switch turns away from.
            ASSERT_EQ(run.listSwitchLineNumber.size(), c.advanced.size() + 1) << c.what;
            EXPECT_EQ(run.listSwitchLineNumber.front().StartDistance, 50.0f) << c.what;
            EXPECT_NE(run.listSwitchLineNumber[0].LineNumber, run.listSwitchLineNumber[1].LineNumber) << c.what;
        }
    }
}

TEST(ObstaclePlan, VibrationWindowsOpenCloseAndFitTheObstacles) {
    RoadScene scene;
    InfiniteRun& run = *scene.run;
    // The rows at 4 s and 8 s lie outside the windows opened below, so a window that was stretched
    // instead of shrunk would show up in the checked times.
    run.dataTrapEasy = {"1|0", "2|1", "3|2", "4|3", "6|0", "8|1"};
    // A close with nothing open is ignored; a window opened at 0 s is never kept; 1.5-3.5 s
    // shrinks to the obstacles inside it (2-3 s); 5-7 s holds only the obstacle at 6 s.
    run.dataTrapNormal = {"0.5|0|2", "0|0|1", "0.2|0|2", "1.5|0|1", "3.5|0|2", "5|0|1", "7|0|2"};
    run.GenerateColorTrap();
    // Four closing strings leave only two windows: the one at 0.5 s comes after the window opened
    // at 0 s, and neither that close nor the one at 0.2 s puts an entry in the list.
    ASSERT_EQ(run.listVibrate.size(), 2u);
    EXPECT_EQ(run.listVibrate[0].startTime, 2.0f);
    EXPECT_EQ(run.listVibrate[0].endTime, 3.0f);
    // A window with a single obstacle inside shrinks to zero length and is still kept.
    EXPECT_EQ(run.listVibrate[1].startTime, 6.0f);
    EXPECT_EQ(run.listVibrate[1].endTime, 6.0f);
    ASSERT_TRUE(run.currVibrate);
    // currVibrate keeps the charted opening time of the last window, 5 s, although the list entry
    // made from it was moved to 6 s. Shrinking therefore does not write back into currVibrate.
    EXPECT_EQ(run.currVibrate->startTime, 5.0f);
}

// ---------------------------------------------------------------------------------------------
// Colour segments

TEST(ColorPlan, SegmentsArePermutationsAndEveryGateChangesTheColourOverManySeeds) {
    RoadScene scene;
    InfiniteRun& run = *scene.run;
    run.dataTrapEasy = {"1|0", "2|0|1|2", "2|1", "3|0|1|2", "4|0|1|2|3", "5|2", "6|0|1|2", "7|3"};
    run.dataTrapNormal = {"3|1"};
    run.GenerateColorTrap();
    const std::vector<glm::vec4> palette(GSetting::Colors.begin(), GSetting::Colors.begin() + 4);
    const auto sorted = [](std::vector<glm::vec4> colours) {
        // glm vectors have no ordering of their own, so the four components are compared one after
        // the other. Sorting both sides lets two lists be compared as sets, whatever order the
        // colours were dealt in.
        std::sort(colours.begin(), colours.end(), [](const glm::vec4& a, const glm::vec4& b) {
            return std::lexicographical_compare(&a.x, &a.x + 4, &b.x, &b.x + 4);
        });
        return colours;
    };
    std::map<int, int> startCounts;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        scene.random.Seed(seed);
        // The obstacle plan is made once and reused for all 400 seeds. The old colours are removed
        // so that the lists checked below hold only what this seed dealt.
        for (CSplinePoint& p : run.listObstasclePos) p.listColor.clear();
        run.GenerateColor();
        ASSERT_EQ(sorted(run.listStartColor), sorted(palette)) << seed;
        // The key is the palette index of the first start colour. The permutation check above has
        // already made sure that the search finds it.
        startCounts[static_cast<int>(std::find(palette.begin(), palette.end(), run.listStartColor[0]) - palette.begin())]++;
        // One segment at the start and one per colour gate; troll gates open none.
        ASSERT_EQ(run.listSwitchColor.size(), 4u) << seed;
        // The first segment starts at 0 and not at 50, so an obstacle placed before the first gate
        // always has a segment to take its colours from.
        EXPECT_EQ(run.listSwitchColor[0].Distance, 0.0f);
        EXPECT_EQ(run.listSwitchColor[0].Colors, run.listStartColor);
        for (std::size_t k = 1; k < run.listSwitchColor.size(); ++k) {
            const auto& previous = run.listSwitchColor[k - 1].Colors;
            const auto& colours = run.listSwitchColor[k].Colors;
            ASSERT_EQ(sorted(colours), sorted(palette)) << seed;
            // A gate must bring a new leading colour, and the colour that led before it moves to
            // the last place. For a segment that starts with A, the next one may start with B, C
            // or D and must end with A.
            EXPECT_NE(colours.front(), previous.front()) << seed;
            EXPECT_EQ(colours.back(), previous.front()) << seed;
        }
        // Every obstacle carries its segment's colours; one at a gate's distance is in the new segment.
        for (const CSplinePoint& p : run.listObstasclePos) {
            // Finds the last segment that starts at or before the obstacle. The easy row at 2 s
            // shares the distance 200 with the first gate, so it takes the gate's new colours and
            // not the start colours.
            std::size_t k = 0;
            while (k + 1 < run.listSwitchColor.size() && run.listSwitchColor[k + 1].Distance <= p.distance) ++k;
            EXPECT_EQ(p.listColor, run.listSwitchColor[k].Colors) << seed << " at " << p.timeAppear;
        }
    }
    // Each colour starts a run about as often as any other.
    ASSERT_EQ(startCounts.size(), 4u);
    // 400 seeds over four colours give 100 starts each on average, with a standard deviation of
    // about 8.7. The margin of 35 is roughly four deviations, wide enough for chance but too
    // narrow for a clearly uneven choice.
    for (const auto& [colour, count] : startCounts) EXPECT_NEAR(count, 100, 35) << colour;
}

TEST(ColorPlan, TheSameSeedGivesTheSamePlan) {
    const auto plan = [](std::uint64_t seed) {
        // Each call builds and drops its own scene, so the two plans compared below share no
        // InfiniteRun object. The comparison flattens three segments, the start and two gates,
        // into twelve colours.
        RoadScene scene(seed);
        scene.run->dataTrapEasy = {"1|0", "2|0|1|2", "3|0|1|2"};
        scene.run->GenerateColorTrap();
        scene.run->GenerateColor();
        std::vector<glm::vec4> all;
        for (const SwitchColor& s : scene.run->listSwitchColor) all.insert(all.end(), s.Colors.begin(), s.Colors.end());
        return all;
    };
    EXPECT_EQ(plan(7), plan(7));
}

// ---------------------------------------------------------------------------------------------
// Road settings and the road cut

struct SettingCase {
    const char* what;
    // Start and end are in seconds, as is jump, which is the pause before the next road.
    float start, end, jump;
    int steps;
    // The expected distances are those of the run as a whole, not of the road itself. curveX is
    // checked against CurvationZ as well, since both are the step size divided by 25.
    float step, curveX, curveY, startDistance, endDistance;
    // Control points per mesh section. Three sections have to cover the road's steps: seven steps
    // need 3 each, 13 need 5 and 23 need 8.
    int sectionCP;
};

TEST(RoadSettings, StepsCurvatureAndSectionsFollowTheRoadsLength) {
    // Lengths of 750 and 1512.5 units both get seven steps, so short roads are not cut into fewer.
    // The longer rows grow with length: 3000 units get 13 steps and 5737.5 get 23.
    const SettingCase cases[] = {
        {"10 s", 5.0f, 15.0f, 1.0f, 7, 750.0f / 7, 750.0f / 7 / 25, 750.0f / 7 * 30 / 250, 425.0f, 1175.0f, 3},
        {"40 s", 60.0f, 100.0f, 0.0f, 13, 3000.0f / 13, 9.2307692f, 27.692308f, 4550.0f, 7550.0f, 5},
        {"from the start: 50 more units", 0.0f, 19.5f, 1.0f, 7, 1512.5f / 7, 1512.5f / 7 / 25, 1512.5f / 7 * 30 / 250,
         0.0f, 1512.5f, 3},
        {"a long road", 50.5f, 127.0f, 0.0f, 23, 5737.5f / 23, 5737.5f / 23 / 25, 5737.5f / 23 * 30 / 250, 3837.5f,
         9575.0f, 8},
    };
    for (const SettingCase& c : cases) {
        RoadScene scene;
        scene.run->CreateSplineSetting(c.start, c.end, 75.0f, c.jump);
        const SplineSetting& s = scene.run->ListSplineSettings.back();
        // A road of n steps needs n + 1 points to bound them, hence 8 for seven steps.
        EXPECT_EQ(s.TotalCP, c.steps + 1) << c.what;
        EXPECT_NEAR(s.CPStepSize, c.step, 1e-3f) << c.what;
        EXPECT_NEAR(s.CurvationX, c.curveX, 1e-4f) << c.what;
        EXPECT_NEAR(s.CurvationY, c.curveY, 1e-4f) << c.what;
        EXPECT_NEAR(s.CurvationZ, c.curveX, 1e-4f) << c.what;
        // A road that starts at 0 s begins at distance 0 and not at 50, which is why 19.5 s give
        // 19.5 x 75 + 50 = 1512.5 units. A later road starts at time x 75 + 50, so 5 s gives 425.
        EXPECT_FLOAT_EQ(s.StartDistance, c.startDistance) << c.what;
        EXPECT_FLOAT_EQ(s.EndDistance, c.endDistance) << c.what;
        EXPECT_EQ(s.SectionCPCount, c.sectionCP) << c.what;
        EXPECT_EQ(s.Sections, 3) << c.what;
        EXPECT_EQ(s.HeadCP, 0) << c.what;
        EXPECT_EQ(s.TailCP, 0) << c.what;
        EXPECT_EQ(s.JumpTime, c.jump) << c.what;
    }
}

TEST(RoadCut, TheFirstTwoBreakNotesCutThreeRoadsAndMarkTheStars) {
    RoadScene scene;
    Notes easy = EasyWithBreaks(20.0f, 50.0f, 120.0f);
    easy.push_back(Note(121.0f, 4)); // a third break changes nothing
    scene.run->StartGamePlay(easy, {}, {});
    const auto& roads = scene.run->ListSplineSettings;
    ASSERT_EQ(roads.size(), 3u);
    // Each break note takes half a second off both neighbouring roads: the break at 20 s ends road
    // 0 at 19.5 and starts road 1 at 20.5. The last road runs 7 s past the song's last note, 121 +
    // 7 = 128, and has no jump after it.
    const float spans[3][3] = {{0.0f, 19.5f, 1.0f}, {20.5f, 49.5f, 1.0f}, {50.5f, 128.0f, 0.0f}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(roads[k].StartTime, spans[k][0]) << k;
        EXPECT_FLOAT_EQ(roads[k].EndTime, spans[k][1]) << k;
        EXPECT_EQ(roads[k].JumpTime, spans[k][2]) << k;
    }
    EXPECT_EQ(GSetting::SongLength, 121.0f);
    EXPECT_FLOAT_EQ(scene.run->endPosition, 121.0f * 75.0f + 50.0f);
    ASSERT_EQ(scene.stars.size(), 3u);
    // The first two stars sit on the progress bar where the breaks fall in the song, as a share of
    // SongLength. The third one is always at the full bar.
    EXPECT_FLOAT_EQ(scene.stars[0].second, 20.0f / 121.0f);
    EXPECT_FLOAT_EQ(scene.stars[1].second, 50.0f / 121.0f);
    EXPECT_EQ(scene.stars[2], std::make_pair(2, 1.0f));
    EXPECT_TRUE(scene.Logged("Setting Count: 3"));
    EXPECT_TRUE(scene.Logged("BreakRoad 1: 20"));
    EXPECT_TRUE(scene.Logged("BreakRoad 2: 50"));
}

TEST(RoadCut, SongLengthIsTheLatestLastGroupOfTheThreeLayers) {
    RoadScene scene;
    scene.run->StartGamePlay(EasyWithBreaks(20.0f, 50.0f, 120.0f), Make({{10.0f, 1}, {130.5f, 2}}),
                             Make({{125.0f, 1}}));
    EXPECT_EQ(GSetting::SongLength, 130.5f);
    // The end follows the longest layer: 130.5 s from the normal notes plus 7 s, although the easy
    // notes end earlier.
    EXPECT_FLOAT_EQ(scene.run->ListSplineSettings[2].EndTime, 137.5f);
    EXPECT_FLOAT_EQ(scene.stars[0].second, 20.0f / 130.5f);
}

TEST(RoadCut, ABreakCodeAtTheTimeOfTheNoteBeforeItIsNoBreak) {
    RoadScene scene;
    Notes easy = Make({{1.0f, 0}, {10.0f, 1}, {10.0f, 4}, {20.0f, 4}, {30.0f, 2}, {40.0f, 4}, {60.0f, 3}});
    scene.run->StartGamePlay(easy, {}, {});
    ASSERT_EQ(scene.run->ListSplineSettings.size(), 3u);
    EXPECT_FLOAT_EQ(scene.run->ListSplineSettings[0].EndTime, 19.5f);
    EXPECT_FLOAT_EQ(scene.run->ListSplineSettings[1].EndTime, 39.5f);
}

// A chart the run cannot be played on must end the load with a chart error (the loader deletes
// the chart and shows the notice) instead of leaving the build waiting for ever; a fault of the
// scene is no chart error.
TEST(RoadCut, UnplayableChartsAreChartErrorsAndSceneFaultsAreNot) {
    // For the notes that are too close, the middle road would have to run from 10.5 to 10.3 s, so
    // it would end before it starts. In the last case the chart has both its breaks, but the only
    // other group is "30|0|1", which makes no easy obstacle.
    const struct {
        const char* what;
        Notes easy;
        bool chartError;
    } cases[] = {
        {"no easy notes", {}, true},
        {"one break note", Make({{1.0f, 0}, {10.0f, 4}, {20.0f, 1}}), true},
        {"no break note", Make({{1.0f, 0}, {20.0f, 1}}), true},
        {"break notes too close for the road between", Make({{1.0f, 0}, {10.0f, 4}, {10.8f, 4}, {20.0f, 1}}), true},
        {"no obstacle", Make({{10.0f, 4}, {20.0f, 4}, {30.0f, 0}, {30.0f, 1}}), true},
    };
    for (const auto& c : cases) {
        RoadScene scene;
        EXPECT_THROW(scene.run->StartGamePlay(c.easy, {}, {}), ContentError) << c.what;
        // The failed load must not leave a build running that later announces success, so frames
        // are stepped after the throw and no prepared signal may arrive.
        EXPECT_EQ(scene.BuildFrames(5), 5) << c.what;
        EXPECT_EQ(scene.preparedCount, 0) << c.what;
    }
    // Builds the scene without its road splines. The chart itself is playable, so the exception
    // that follows can only come from the scene.
    RoadScene noSplines(1, false);
    try {
        noSplines.run->StartGamePlay(EasyWithBreaks(), {}, {});
        ADD_FAILURE() << "a scene without road splines must fail";
    } catch (const ContentError&) {
        ADD_FAILURE() << "a missing spline is not the chart's fault";
    } catch (const std::runtime_error&) {
    }
}

TEST(RoadCut, AMysteryBoxAloneMakesTheChartPlayableOnlyWhereItsRoadHasOne) {
    // The easy layer holds nothing but breaks, so it adds no obstacle. Road 1 runs from 10.5 to
    // 19.5 s, and the advanced 4 at 15 s falls on it.
    const Notes easy = Make({{10.0f, 4}, {20.0f, 4}, {30.0f, 4}});
    const Notes advance = Make({{15.0f, 4}});
    {
        RoadScene scene;
        scene.misteryBox = {false, true, false};
        scene.run->StartGamePlay(easy, {}, advance);
        scene.BuildFrames();
        EXPECT_TRUE(scene.run->IsRoadBuilt());
        ASSERT_EQ(scene.run->listObstasclePos.size(), 1u);
        EXPECT_EQ(scene.run->listObstasclePos[0].line, 1);
    }
    RoadScene scene;
    // The same notes without the flag for road 1 leave the plan empty, which counts as a fault of
    // the chart.
    EXPECT_THROW(scene.run->StartGamePlay(easy, {}, advance), ContentError);
}

// ---------------------------------------------------------------------------------------------
// The three roads

class BuiltRoads : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can rely on
    // three finished roads. Their notes include one normal and one advanced obstacle besides the
    // easy rows.
    void SetUp() override {
        scene.run->StartGamePlay(EasyWithBreaks(20.0f, 50.0f, 120.0f), Make({{30.0f, 1}}), Make({{40.0f, 2}}));
        frames = scene.BuildFrames();
        ASSERT_TRUE(scene.run->IsRoadBuilt());
    }
    const Spline& Road(int k) const { return scene.splines[k]->GetSpline(); }
    const SplineSetting& Setting(int k) const { return scene.run->ListSplineSettings[k]; }

    RoadScene scene;
    int frames = 0;
};

TEST_F(BuiltRoads, AreBuiltOverSuccessiveFramesThenThePlanAndThePlayButton) {
    // Three roads over at least three frames: the work must be spread out and not done in one long
    // frame during loading.
    EXPECT_GE(frames, 3);
    EXPECT_EQ(scene.preparedCount, 1);
    EXPECT_TRUE(scene.failures.empty());
    EXPECT_TRUE(scene.Logged("GenerateSpeedStep"));
    EXPECT_EQ(scene.run->currSpeedStep, 0);
    EXPECT_FALSE(scene.run->listObstasclePos.empty());
    // Colours are dealt as part of the build, so no separate call to GenerateColor is needed after
    // StartGamePlay.
    EXPECT_EQ(scene.run->listSwitchColor.front().Colors, scene.run->listStartColor);
    EXPECT_EQ(scene.endGate.size(), 1u);
    // The runner waits on road 0 at distance 50.
    EXPECT_EQ(scene.run->CurrSpline.get(), scene.splines[0]);
    EXPECT_EQ(scene.runner->GetSpline(), scene.splines[0]);
    // Distance 50 is the place of 0 s, which lines the runner up with the obstacles' time x 75 +
    // 50.
    EXPECT_FLOAT_EQ(scene.runner->AbsolutePosition(), 50.0f);
    const CSplinePoint start = scene.run->GetCSplinePoint(false, 50.0f, 0);
    EXPECT_LT(glm::distance(scene.runner->transform().position(), start.position), 1e-3f);
    EXPECT_EQ(scene.run->GetCurrSplineId(), 0);
    // The order of roads wraps round, so the road after the last one is road 0.
    EXPECT_EQ(scene.run->GetNextSpline(scene.splines[2]), scene.splines[0]);
}

TEST_F(BuiltRoads, EachRoadHasItsControlPointsAndRoadsZeroAndOneEndInARamp) {
    // The spline holds one point more than TotalCP. A road of seven steps has TotalCP 8 and nine
    // control points, a difference that matters for the indices counted from the end below.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Road(k).Count(), Setting(k).TotalCP + 1) << k;
    // Road 0 starts with five points on the z axis, one step apart.
    const float s0 = Setting(0).CPStepSize;
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 p = Road(0).ControlPoint(i)->Position();
        EXPECT_NEAR(glm::distance(p, glm::vec3(0.0f, 0.0f, s0 * i)), 0.0f, 1e-3f) << i;
    }
    // The next road begins 20 lower and one jump further than the middle of the ramp, then runs
    // straight for three steps.
    for (int k = 1; k < 3; ++k) {
        // The ramp is made of the last three steps, between points n - 4 and n - 1. Point n - 2 is
        // the end of its second step, and the next road is placed from there and not from the
        // road's last point.
        const glm::vec3 p = Road(k - 1).ControlPoint(Road(k - 1).Count() - 2)->Position();
        // The 75 units ahead are the one second of jump at 75 units a second. Changing the speed
        // or the jump time moves the next road's start with it.
        const glm::vec3 start = p + glm::vec3(0.0f, -20.0f, 75.0f);
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 q = Road(k).ControlPoint(i)->Position();
            EXPECT_LT(glm::distance(q, start + glm::vec3(0.0f, 0.0f, Setting(k).CPStepSize * i)), 1e-2f) << k << "," << i;
        }
    }
    // The ramp rises 10, 30 and 60 degrees, straight ahead.
    for (int k = 0; k < 2; ++k) {
        const int n = Road(k).Count();
        const float rises[3] = {10.0f, 30.0f, 60.0f};
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 d = Road(k).ControlPoint(n - 3 + i)->Position() - Road(k).ControlPoint(n - 4 + i)->Position();
            EXPECT_NEAR(glm::length(d), Setting(k).CPStepSize, 1e-2f);
            // The sine of the climb is the height gained over the step's length. Since the steps
            // keep their full length, a steeper step covers less ground ahead.
            EXPECT_NEAR(glm::degrees(std::asin(d.y / glm::length(d))), rises[i], 1e-2f) << k << "," << i;
            EXPECT_NEAR(d.x, 0.0f, 1e-3f);
        }
    }
    // Road 2 has no ramp: its last step is a plain turned step.
    const int n2 = Road(2).Count();
    const glm::vec3 last = Road(2).ControlPoint(n2 - 1)->Position() - Road(2).ControlPoint(n2 - 2)->Position();
    // The last step of a ramp climbs 60 degrees, so a limit of 45 tells the two apart without
    // fixing the random turn of road 2.
    EXPECT_LT(std::fabs(last.y) / glm::length(last), std::sin(glm::radians(45.0f)));
}

TEST_F(BuiltRoads, EachRoadHasThreeMeshSectionsThatLeaveTheRampsTopOut) {
    for (int k = 0; k < 3; ++k) {
        const Transform& t = scene.splines[k]->transform();
        for (int j = 0; j < 3; ++j) {
            // The section objects hang below their road's spline under these names, so the meshes
            // of earlier roads can still be found after mGenerators has moved on to the next road.
            const Transform* child = t.Find("Generator " + std::to_string(j));
            ASSERT_NE(child, nullptr) << k << "," << j;
            const MeshFilter* filter = child->gameObject().GetComponent<MeshFilter>();
            ASSERT_TRUE(filter && filter->mesh()) << k << "," << j;
            EXPECT_FALSE(filter->mesh()->Empty()) << k << "," << j;
        }
    }
    // The generators of the last road built (road 2): section j spans its control points, the
    // last ends one point short of the end, and V runs on from section to section.
    const auto& gens = scene.run->mGenerators;
    ASSERT_EQ(gens.size(), 3u);
    const int c = Setting(2).SectionCPCount;
    // With 23 steps, TotalCP is 24 and a section takes 8 points, so the bounds are 0, 8, 16 and
    // 23. The last section takes what is left, and point 24 at the very end of the spline stays
    // without mesh.
    const int ends[4] = {0, c, 2 * c, Setting(2).TotalCP - 1};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(gens[j].mesh->BuiltFrom(), Road(2).ControlPointDistance(ends[j]), 1e-2f) << j;
        EXPECT_NEAR(gens[j].mesh->BuiltTo(), Road(2).ControlPointDistance(ends[j + 1]), 1e-2f) << j;
        EXPECT_EQ(gens[j].mesh->Width(), 11.5f);
        if (j > 0) {
            // Only the fraction of the previous V is carried over. For a repeating texture 7.25
            // and 0.25 look the same, so the pattern meets at the seam while the numbers stay
            // small.
            EXPECT_FLOAT_EQ(gens[j].mesh->VOffset(), std::fmod(gens[j - 1].mesh->LastV(), 1.0f)) << j;
        }
    }
}

// With no endless rounds the last road ends just past the end gate, instead of going on into the
// distance behind the finish; its sections past the gate are left empty.
TEST(RoadEnd, WithoutEndlessRoundsTheLastRoadEndsJustPastTheEndGate) {
    const bool endless = GSetting::IsDisableEndlessMode;
    GSetting::IsDisableEndlessMode = true;
    RoadScene scene;
    scene.run->StartGamePlay(EasyWithBreaks(20.0f, 50.0f, 120.0f), Make({{30.0f, 1}}), Make({{40.0f, 2}}));
    scene.BuildFrames();
    // The switch is restored right after the build and before the first ASSERT, since a failed
    // ASSERT leaves the test at once and would otherwise hand the changed value to later tests.
    GSetting::IsDisableEndlessMode = endless;
    ASSERT_TRUE(scene.run->IsRoadBuilt());
    ASSERT_EQ(scene.endGate.size(), 1u);
    // The end gate is given as a distance along the whole run, while BuiltTo counts from the start
    // of the road, so the road's own start is subtracted.
    const float gate = scene.endGate[0].distance - scene.run->ListSplineSettings[2].StartDistance;
    const float length = scene.splines[2]->GetSpline().Length();
    // Guards the meaning of the test: if the spline ended near the gate, the limits below would
    // hold without the road having been cut short.
    ASSERT_LT(gate + 100.0f, length) << "the road ends at the gate already: nothing to show";
    float furthest = 0.0f;
    for (const auto& gen : scene.run->mGenerators) {
        const MeshFilter* filter = gen.object->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter);
        // Sections that lie wholly past the cut have no mesh or an empty one, and must not count
        // towards the furthest point built.
        if (!filter->mesh() || filter->mesh()->Empty()) continue;
        furthest = std::max(furthest, gen.mesh->BuiltTo());
    }
    // At 75 units a second, one second of rolling needs 75 units of road past the gate. The upper
    // limit of 100 leaves 25 units of slack.
    EXPECT_GT(furthest, gate + 75.0f) << "the ball rolls on for the second of the end fade";
    EXPECT_LT(furthest, gate + 100.0f);
}

TEST_F(BuiltRoads, ADistanceMapsToItsRoadAndTheJumpGapsCountAsRoadZero) {
    // With these breaks road 0 ends at 1512.5 and road 1 starts at 1587.5, so the middle of the
    // first jump is 1550.
    const float end0 = Setting(0).EndDistance, start1 = Setting(1).StartDistance;
    const float end1 = Setting(1).EndDistance, start2 = Setting(2).StartDistance, end2 = Setting(2).EndDistance;
    // Both ends of a road belong to that road. The arc is the distance less the road's start, so
    // 400 units into road 1 give arc 400. In the gaps and past the last road the full distance is
    // used as an arc on road 0, with nothing subtracted.
    const struct {
        const char* what;
        float distance;
        int road;
        float arc;
    } cases[] = {
        {"the run's start", 50.0f, 0, 50.0f},
        {"road 0's end", end0, 0, end0},
        {"the first jump", (end0 + start1) / 2, 0, (end0 + start1) / 2},
        {"road 1's start", start1, 1, 0.0f},
        {"inside road 1", start1 + 400.0f, 1, 400.0f},
        {"road 1's end", end1, 1, end1 - start1},
        {"the second jump", (end1 + start2) / 2, 0, (end1 + start2) / 2},
        {"road 2's start", start2, 2, 0.0f},
        {"road 2's end", end2, 2, end2 - start2},
        {"past the last road", end2 + 500.0f, 0, end2 + 500.0f},
    };
    for (const auto& c : cases) {
        const CSplinePoint p = scene.run->GetCSplinePoint(false, c.distance, 0);
        const Spline& road = Road(c.road);
        EXPECT_LT(glm::distance(p.position, road.PositionAtDistance(c.arc)), 1e-2f) << c.what;
        const glm::quat expected = road.OrientationAtDistance(c.arc);
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped before it is compared with 1.
        EXPECT_GT(std::fabs(glm::dot(p.rotation, expected)), 0.9999f) << c.what;
        EXPECT_EQ(p.distance, c.distance) << c.what;
    }
    // Road 1 begins at its first control point.
    EXPECT_LT(glm::distance(scene.run->GetCSplinePoint(false, start1, 0).position, Road(1).ControlPoint(0)->Position()),
              1e-3f);
    EXPECT_LT(glm::distance(scene.run->GetStartPoint(scene.splines[2]).position, Road(2).ControlPoint(0)->Position()),
              1e-3f);
}

TEST(RoadBuild, TheSameSeedLaysTheSameRoads) {
    const auto lay = [](std::uint64_t seed) {
        // The scene is created anew inside the call, so two results can only agree if the seed
        // alone decides the control points. Seed 4 is the counter-check that the layout does
        // depend on the seed.
        RoadScene scene(seed);
        scene.run->StartGamePlay(EasyWithBreaks(), {}, {});
        scene.BuildFrames();
        std::vector<glm::vec3> points;
        for (SplineComponent* s : scene.splines)
            for (int i = 0; i < s->GetSpline().Count(); ++i) points.push_back(s->GetSpline().ControlPoint(i)->Position());
        return points;
    };
    const auto a = lay(3);
    EXPECT_EQ(a, lay(3));
    EXPECT_NE(a, lay(4));
}

TEST(RoadBuild, ASplineLostDuringTheBuildIsReportedNotWaitedOn) {
    RoadScene scene;
    scene.run->StartGamePlay(EasyWithBreaks(), {}, {});
    // The spline goes after StartGamePlay has accepted the scene but before any build frame is
    // stepped, so the checks made at the start cannot catch it and the build itself has to.
    GameObject::Destroy(&scene.splines[1]->gameObject());
    scene.BuildFrames();
    EXPECT_FALSE(scene.run->IsRoadBuilt());
    // Exactly one failure is expected: the build stops at the first one and does not report it
    // again on later frames.
    ASSERT_EQ(scene.failures.size(), 1u);
    EXPECT_EQ(scene.preparedCount, 0);
}

// A chart made the way our tools make them: read three times and handed to the builder.
TEST(RoadBuild, AChartFromTheContentFileIsPlannedAndBuilt) {
    MidiWriter writer(480);
    writer.Tempo(0, 0, 500000); // 120 bpm: a beat is 0.5 s
    for (int beat = 0; beat < 240; ++beat) {
        // 480 ticks make one beat, so a beat index is half a second: beat 60 is 30 s and beat 140
        // is 70 s.
        const auto tick = static_cast<std::uint64_t>(beat) * 480;
        if (beat == 60 || beat == 140) {
            // Key 72 stands for easy code 0, which makes 76 the break code. It must be the only
            // easy note at its time, or the group would not count as a break.
            writer.Note(1, tick, 76, 60); // break: easy code 4
            continue;
        }
        // These beats lie exactly half a second from a break, right where one road ends and the
        // next begins, so they carry no notes.
        if (beat == 59 || beat == 61 || beat == 139 || beat == 141) continue;
        writer.Note(1, tick, static_cast<std::uint8_t>(72 + beat % 4), 60);
        // Beats 8, 24, 40 up to 232 match, which makes 15 gates. Each stands half a beat after its
        // ball row, so the three gate notes form a group of their own and do not merge with the
        // row.
        if (beat % 16 == 8) {
            for (std::uint8_t key : {72, 73, 74}) writer.Note(1, tick + 240, key, 60); // a colour gate
        }
        if (beat % 3 == 0) writer.Note(2, tick + 120, static_cast<std::uint8_t>(84 + beat % 4), 60);
        if (beat % 5 == 0) writer.Note(2, tick + 240, static_cast<std::uint8_t>(97 + beat % 3), 60);
    }
    const std::vector<std::uint8_t> chart = com::Norv::Content::CryptoHelper::EnCryptContentFile(writer.Bytes());
    Notes layers[3];
    const Difficulty difficulties[3] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Advanced};
    for (int i = 0; i < 3; ++i) {
        // The callback stores each layer by reference, and the layers are used as soon as the loop
        // ends, so it has to be called before LoadFileContent returns.
        com::Norv::Data::NoteGeneration::LoadFileContent(
            chart, difficulties[i], [&](const Notes& notes) { layers[i] = notes; }, nullptr);
    }
    RoadScene scene;
    scene.run->StartGamePlay(layers[0], layers[1], layers[2]);
    scene.BuildFrames();
    ASSERT_TRUE(scene.run->IsRoadBuilt());
    // The break at beat 60 falls at 30 s and the one at beat 140 at 70 s; half a second on either
    // side gives the ends checked here.
    EXPECT_FLOAT_EQ(scene.run->ListSplineSettings[0].EndTime, 29.5f);
    EXPECT_FLOAT_EQ(scene.run->ListSplineSettings[1].StartTime, 30.5f);
    EXPECT_FLOAT_EQ(scene.run->ListSplineSettings[1].EndTime, 69.5f);
    int gates = 0;
    for (const CSplinePoint& p : scene.run->listObstasclePos) gates += p.obstascleType == ObstascleType::COLOR_GATE;
    EXPECT_EQ(gates, 15);
    // One segment for the start and one for each of the 15 gates.
    EXPECT_EQ(scene.run->listSwitchColor.size(), 16u);
}

// ---------------------------------------------------------------------------------------------
// Road looks

TEST(RoadLooks, PrefabSupportLoadsTheSixRoadMaterialsAndSetRoadPicksOne) {
    RoadScene scene;
    PrefabSupport& support = GameObject::Create("PrefabSupport").AddComponent<PrefabSupport>();
    ASSERT_EQ(PrefabSupport::Instance.get(), &support);
    ASSERT_EQ(support.roadMaterials.size(), 6u);
    for (const auto& m : support.roadMaterials) {
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m->mainTexture(), nullptr);
    }
    // Road ids count from 1 and materials from 0, so id 3 takes material 2. Ids of 0 and below
    // fall back to the first material and ids above 6 to the last. With IsActiveCgRecord set the
    // id is ignored: 2 would give material 1 but gives 5.
    const struct {
        int roadId;
        bool cgRecord;
        int material;
    } cases[] = {{0, false, 0}, {-3, false, 0}, {1, false, 0}, {3, false, 2}, {6, false, 5}, {99, false, 5}, {2, true, 5}};
    for (const auto& c : cases) {
        GSetting::IsActiveCgRecord = c.cgRecord;
        scene.run->SetRoad(c.roadId);
        EXPECT_EQ(scene.run->RoadMaterial, support.roadMaterials[c.material]) << c.roadId;
        EXPECT_TRUE(scene.Logged("SetRoad " + std::to_string(c.roadId)));
    }
    // The flag is static and would force the last material in the check that follows and in later
    // tests.
    GSetting::IsActiveCgRecord = false;
    // The chosen material goes onto the road sections.
    scene.run->SetRoad(2);
    // The material is chosen before the build starts. Id 2 means index 1, which differs from the
    // default first material, so a section that ignored the choice would be noticed.
    scene.run->StartGamePlay(EasyWithBreaks(), {}, {});
    scene.BuildFrames();
    const GameObject* section = scene.run->mGenerators[0].object.get();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetComponent<MeshRenderer>()->sharedMaterial(), support.roadMaterials[1]);
}

TEST(RoadLooks, BallsAndShadowsAreMadeFromTheTemplates) {
    RoadScene scene;
    PrefabSupport& support = GameObject::Create("PrefabSupport").AddComponent<PrefabSupport>();
    GameObject& ball = GameObject::Create("BallTemplate");
    GameObject& shadow = GameObject::Create("ShadowTemplate");
    support.ballPrefab = &ball;
    support.shadowPrefab = &shadow;
    GameObject& row = GameObject::Create("Row");
    // The row is moved away from the origin so that the check of the local position below can tell
    // a ball placed at its parent from one left at the world's origin.
    row.transform().SetPosition({5.0f, 1.0f, 2.0f});
    GameObject* b = scene.run->CreateBall(3, &row.transform());
    GameObject* s = scene.run->CreateShadow(&b->transform());
    ASSERT_TRUE(b && s);
    EXPECT_EQ(b->tag(), "ColorBall");
    EXPECT_EQ(&b->transform().parent()->gameObject(), &row);
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(b->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(s->name(), "Shadow");
    // The offset is relative to the ball, which is itself turned 90 degrees about y, so along the
    // row's axes the 1.25 points elsewhere. The shadow is a child of the ball and moves with it.
    EXPECT_EQ(s->transform().localPosition(), glm::vec3(1.25f, -0.88f, 0.0f));
    EXPECT_NEAR(s->transform().localEulerAngles().x, 90.0f, 1e-3f);
}

// The player's ball choice reaches the run's looks while they exist: a skin's textures and its
// front and side pictures are loaded by path (a missing one stays an empty entry).
TEST(RunLooksHolder, TakesTheChosenSkinThroughThePlayerDataLink) {
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    Debug::SetEchoToStderr(false);
    {
        GameObject& holder = GameObject::Create("PrefabSupport");
        PrefabSupport& support = holder.AddComponent<PrefabSupport>();
        ASSERT_TRUE(DataLinks::SetBallTexture);
        DataLinks::Call(DataLinks::SetBallTexture, std::vector<std::string>{"Textures/Ball/ball_2_0", "Textures/Ball/nothing"},
                        std::vector<std::string>{"Textures/BallSprite/ball_2_0_f"}, std::vector<std::string>{"Textures/BallSprite/ball_2_0_l"});
        ASSERT_EQ(support.ballTextures.size(), 2u);
        EXPECT_NE(support.ballTextures[0], nullptr);
        // The missing texture keeps its place as a null entry. Two paths give two entries, so
        // index i still belongs to path i, but users of the list have to check for null.
        EXPECT_EQ(support.ballTextures[1], nullptr);
        ASSERT_EQ(support.sprBallF.size(), 1u);
        EXPECT_NE(support.sprBallF[0], nullptr);
        ASSERT_EQ(support.sprBallL.size(), 1u);
        EXPECT_NE(support.sprBallL[0], support.sprBallF[0]);
        engine.Destroy(holder);
        // A frame is run after Destroy and before the link is checked. The block then ends, which
        // takes the references to the destroyed holder out of scope.
        engine.Frame(0.02);
    }
    // The link must be cleared along with its holder, since a later call through it would
    // otherwise reach a destroyed component.
    EXPECT_FALSE(DataLinks::SetBallTexture) << "the link outlives the holder";
    Debug::SetEchoToStderr(true);
}

// The game scene names the builder, its roads, the runner and the road looks by their registered
// types; a road set up that way builds.
TEST(RunSceneTemplate, TheBuilderTheRunnerAndTheLooksComeFromATemplate) {
    Engine engine;
    engine.resources().SetRoot(std::string(SONGROAD_SOURCE_DIR) + "/assets");
    Debug::SetEchoToStderr(false);
    GSetting::Init();
    // The template refers to its component types by string, so they are registered before the
    // prefab is parsed and instantiated.
    RegisterSplineComponents(engine.registry());
    RegisterRenderComponents(engine.registry());
    RegisterRunComponents(engine.registry());
    // An "@Name" entry points to another object of the same template, and the field decides what
    // arrives: "@Road2" in splines becomes its SplineComponent, while "@Ball" in ballPrefab
    // becomes the object itself.
    const auto prefab = Prefab::Parse(R"({ "name": "Game", "children": [
        { "name": "Ball", "active": false },
        { "name": "Support", "components": [ { "type": "PrefabSupport", "ballPrefab": "@Ball", "shadowPrefab": "@Ball",
                                               "sprBallF": ["Textures/BallSprite/ball_0_0_f"] } ] },
        { "name": "Road0", "components": [ { "type": "SplineComponent" } ] },
        { "name": "Road1", "components": [ { "type": "SplineComponent" } ] },
        { "name": "Road2", "components": [ { "type": "SplineComponent" } ] },
        { "name": "Runner", "components": [ { "type": "RunnerController", "spline": "@Road0" } ] },
        { "name": "InfiniteRun", "components": [ { "type": "InfiniteRun", "splines": ["@Road0", "@Road1", "@Road2"],
                                                   "controller": "@Runner", "speedDefault": 75 } ] } ] })",
                                      "Game");
    ASSERT_NE(prefab, nullptr);
    GameObject* game = prefab->Instantiate();
    ASSERT_NE(game, nullptr);
    InfiniteRun* run = InfiniteRun::Instance.get();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->ListSplines.size(), 3u);
    // Checks the order as well as the link: the place in the splines list is the road's number, so
    // a swapped entry would build the roads on the wrong objects.
    EXPECT_EQ(run->ListSplines[2].get(), game->transform().Find("Road2")->gameObject().GetComponent<SplineComponent>());
    EXPECT_EQ(run->Controller.get(), RunnerController::Instance.get());
    ASSERT_NE(PrefabSupport::Instance.get(), nullptr);
    EXPECT_EQ(PrefabSupport::Instance->ballPrefab.get(), &game->transform().Find("Ball")->gameObject());
    ASSERT_EQ(PrefabSupport::Instance->sprBallF.size(), 1u);
    EXPECT_NE(PrefabSupport::Instance->sprBallF[0], nullptr);
    run->SetRoad(1);
    run->StartGamePlay(EasyWithBreaks(), {}, {});
    // The loop is limited to ten frames so that a build that never finishes fails the check below
    // instead of hanging the test run.
    for (int i = 0; i < 10 && !run->IsRoadBuilt(); ++i) engine.Frame(roadtest::kFrame);
    EXPECT_TRUE(run->IsRoadBuilt());
    // The template already gives the runner Road0, and after the build it must still stand on the
    // first entry of the builder's list.
    EXPECT_EQ(RunnerController::Instance->GetSpline(), run->ListSplines[0].get());
    Debug::SetEchoToStderr(true);
}

} // namespace
