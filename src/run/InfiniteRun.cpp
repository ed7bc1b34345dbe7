/*
 * Plans a run from three layers of chart notes, builds the three roads it is played on, and then
 * moves the runner along them by a clock. StartGamePlay turns the notes into trap rows, takes the
 * song length from them and cuts the roads; SetupSpline then builds one road after another over
 * several frames, since a later road starts from the end of the one before. After the last road,
 * GenerateSpeedStep lists the obstacles, GenerateColor gives them colours and PrepareData places
 * runner and ball. During play FixedUpdate turns positionTimer into currPosition, and LateUpdate
 * spawns the obstacles ahead of it and notices the song's end. Planning, spawning and road
 * switching share one measure, the distance along the whole run, which GetCSplinePoint turns into
 * a place on one road's curve.
 */
#include "run/InfiniteRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GSetting.h"
#include "data/MusicEvent.h"
#include "data/RemoteCfg.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Euler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/Random.h"
#include "platform/spline/SplineComponent.h"
#include "platform/spline/SplineMeshGenerator.h"
#include "platform/ui/Image.h"
#include "core/ObjectPool.h"
#include "core/ObjectPoolExtensions.h"
#include "core/MathParabola.h"
#include "data/AchievementData.h"
#include "data/AnalyticHelper.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Time.h"
#include "run/BallController.h"
#include "run/BallExplore.h"
#include "run/ColorBallTrap.h"
#include "run/ColorGate.h"
#include "run/ContentError.h"
#include "run/GameController.h"
#include "run/GoldItem.h"
#include "run/MisteryBox.h"
#include "run/MoveBall.h"
#include "run/PrefabSupport.h"
#include "run/RoadObjectCalls.h"
#include "run/RunnerController.h"
#include "run/StaticBall.h"
#include "services/SuperpoweredSDK.h"
#include "run/TrapString.h"
#include "run/WhiteGate.h"

using com::Norv::Content::ContentError;
using com::Norv::Data::NoteData;

namespace {

// The distance at which chart time zero lies. Turning a note's time into a distance adds it: with
// a speedDefault of 20, a note at 3 s lies at 3 x 20 + 50 = 110.
constexpr float kStartDistance = 50.0f;
constexpr float kRoadWidth = 11.5f;
// With no endless rounds the road ends this far past the end gate, not on into the distance: far
// enough for the ball to roll on under the second of white fade that the gate starts.
constexpr float kRoadPastEndGate = 80.0f;
constexpr float kRoadThickness = 0.01f;
// How much lower a road begins than the end of the one before it, so that the ball lands below the
// ramp it left.
constexpr float kDropBetweenRoads = 20.0f;

std::string RoadName(int k) { return "road " + std::to_string(k); }

// Numbers in log lines as the game writes them everywhere: shortest general form ("0.2").
std::string Num(float value) { return TrapString::FormatTime(value); }

} // namespace

// Road turns (addTrackCP) and colour shuffles (DrawIndex) draw from this one generator. The roads
// are built before the colours are drawn, so adding or removing a draw in the road build also
// changes the colours that follow.
InfiniteRun::InfiniteRun() : random_(&Random::Default()) {}
InfiniteRun::~InfiniteRun() = default;

void InfiniteRun::Awake() {
    if (!Instance) Instance = this;
    // Without a child of this name obstascleParent stays as it was, and SpawnFrom falls back to
    // this object's own transform when there is none.
    if (Transform* parent = transform().Find("Obstascle")) obstascleParent = &parent->gameObject();
    CreatePools();
    roadScores = {0, 0};
    isSetRoadScores = {false, false};
    speedIncrease = RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease);
    Debug::Log("speedIncrease: " + Num(speedIncrease));
}

void InfiniteRun::Start() {
    if (BallController* ball = BallController::Instance.get()) roadobjects::Bind(*ball);
}

void InfiniteRun::CreatePools() {
    // The order must match kPoolSizes, since both are read with the same index: moving an entry
    // here gives it another template's pool size. A template that was not set gets no pool.
    const Handle<GameObject>* templates[] = {&goldItemPrefab,       &colorGatePrefab,    &whiteGatePrefab,
                                             &colorTrapPrefab,      &staticBallTrapPrefab, &moveBallTrapPrefab,
                                             &misteryBoxPrefab,     &ballExplorePrefab};
    for (int i = 0; i < 8; ++i) {
        if (GameObject* prefab = templates[i]->get()) ObjectPool::CreatePool(prefab, kPoolSizes[i]);
    }
}

// A key that the node lacks leaves its field as it is, so defaults survive a partial node. The
// order of "splines" is the order of the roads: ListSplines[k] is later built from
// ListSplineSettings[k].
void InfiniteRun::Load(const PrefabNode& node, Resolver& resolver) {
    if (node.Has("splines")) {
        ListSplines.clear();
        for (const std::string& reference : node.GetStrings("splines")) {
            ListSplines.emplace_back(resolver.Get<SplineComponent>(reference));
        }
    }
    if (node.Has("controller")) Controller = resolver.Get<RunnerController>(node, "controller");
    speedDefault = node.GetFloat("speedDefault", speedDefault);
    const std::pair<const char*, Handle<GameObject>*> templates[] = {
        {"goldItemPrefab", &goldItemPrefab},           {"colorGatePrefab", &colorGatePrefab},
        {"whiteGatePrefab", &whiteGatePrefab},         {"colorTrapPrefab", &colorTrapPrefab},
        {"staticBallTrapPrefab", &staticBallTrapPrefab}, {"moveBallTrapPrefab", &moveBallTrapPrefab},
        {"misteryBoxPrefab", &misteryBoxPrefab},       {"ballExplorePrefab", &ballExplorePrefab}};
    for (const auto& [key, field] : templates) {
        if (node.Has(key)) *field = resolver.Get<GameObject>(node, key);
    }
    if (node.Has("roundSupport")) roundSupport = resolver.Get<Image>(node, "roundSupport");
}

// The tolerance grows with the numbers: one millionth of the larger one, so near 100 two values
// may differ by almost 0.0001. Against zero it is practically an exact test, because the tolerance
// shrinks with the other value: 0.001 is not taken as zero.
bool InfiniteRun::Approximately(float a, float b) {
    return std::fabs(a - b) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

// ---------------------------------------------------------------------------------------------
// Planning

void InfiniteRun::StartGamePlay(const std::vector<NoteData>& easy, const std::vector<NoteData>& normal,
                                const std::vector<NoteData>& advance) {
    // The order is fixed: SetSongLength reads the trap rows that PrepareNoteData builds, and
    // CutRoads needs the song length for the last road. CutRoads merely starts the build, so on
    // return the roads are not ready; PrepareData marks the moment they are.
    dataNoteEasy = easy;
    dataNoteNormal = normal;
    dataNoteAdvance = advance;
    roadBuilt_ = false;
    ResetValue();
    PrepareNoteData();
    SetSongLength();
    CutRoads();
}

void InfiniteRun::PrepareNoteData() {
    listObstasclePos.clear();
    dataTrapEasy = TrapString::Build(dataNoteEasy);
    dataTrapNormal = TrapString::Build(dataNoteNormal);
    dataTrapAdvance = TrapString::Build(dataNoteAdvance);
}

// Takes the length from the last row of each layer, so the rows must be in time order, and the
// latest of the three wins. With a speedDefault of 20, an easy layer ending at 60 s gives
// endPosition 1250; an advanced layer ending at 62 s raises it to 1290 and SongLength to 62. The
// easy layer is required, and the other two can only lengthen the song.
void InfiniteRun::SetSongLength() {
    if (dataTrapEasy.empty()) throw ContentError("the chart has no easy notes");
    const std::optional<TrapString> lastEasy = TrapString::Parse(dataTrapEasy.back());
    if (!lastEasy) throw ContentError("unreadable easy trap " + dataTrapEasy.back());
    GSetting::SongLength = lastEasy->time;
    endPosition = GSetting::SongLength * speedDefault + kStartDistance;
    const struct {
        const std::vector<std::string>* traps;
        const char* name;
    } others[] = {{&dataTrapNormal, "normal"}, {&dataTrapAdvance, "advanced"}};
    for (const auto& other : others) {
        if (other.traps->empty()) {
            Debug::Log(std::string("No ") + other.name + " notes for the song length");
            continue;
        }
        const std::optional<TrapString> last = TrapString::Parse(other.traps->back());
        // An unreadable last row leaves the length found so far, unlike in the easy layer, where
        // it stops the load.
        if (!last) continue;
        const float end = last->time * speedDefault + kStartDistance;
        if (end > endPosition) {
            GSetting::SongLength = last->time;
            endPosition = end;
        }
    }
}

// Tells what a row of string codes stands for; the layer decides, so equal codes differ in
// meaning. {0, 1} opens a vibration window in the normal layer but switches to three lanes in the
// advanced one. A combination not listed gives a default TrapRow, which the planner passes over,
// so a new pattern has to be added here to have an effect.
InfiniteRun::TrapRow InfiniteRun::ReadTrap(Layer layer, const TrapString& trap) const {
    using Kind = TrapRow::Kind;
    const std::vector<int>& c = trap.codes;
    const auto lane = [](int code) { return code >= 0 && code <= 3; };
    const auto obstacle = [](ObstascleType type, int line) { return TrapRow{Kind::Obstacle, type, line}; };
    const std::size_t n = c.size();
    switch (layer) {
    case Layer::Easy:
        // A single code from 0 to 3 is itself the lane. A second code of 4 is no lane but a mark
        // that changes the kind: {2} is a ball row at lane 2, {2, 4} is gold at lane 2.
        if (n == 1 && lane(c[0])) return obstacle(ObstascleType::THREE_BALL, c[0]);
        if (n == 2 && lane(c[0]) && c[1] == 4) return obstacle(ObstascleType::GOLD, c[0]);
        if (n == 3 && c[0] == 0 && c[1] == 1 && c[2] == 2) {
            return obstacle(RemoteCfg::GetBool(RemoteKey::ActiveWhiteGate) ? ObstascleType::WHITE_GATE
                                                                           : ObstascleType::COLOR_GATE,
                            0);
        }
        if (n == 4 && c[0] == 0 && c[1] == 1 && c[2] == 2 && c[3] == 3) return obstacle(ObstascleType::TROLL_GATE, 0);
        return {};
    case Layer::Normal:
        if (n == 2 && c[0] == 0 && c[1] == 1) return {Kind::OpenVibrate};
        if (n == 2 && c[0] == 0 && c[1] == 2) return {Kind::CloseVibrate};
        if (n == 2 && lane(c[0]) && c[1] == 4) return obstacle(ObstascleType::MOVE_FAKE_BALL, c[0]);
        if (n == 1 && lane(c[0])) return obstacle(ObstascleType::STATIC_FAKE_BALL, c[0]);
        return {};
    case Layer::Advanced: {
        if (n == 2 && c[0] == 0 && c[1] == 1) return {Kind::ThreeLanes};
        if (n == 2 && c[0] == 0 && c[1] == 2) return {Kind::FourLanes};
        if (n == 2 && lane(c[0]) && c[1] == 4) return obstacle(ObstascleType::MOVE_REAL_BALL, c[0]);
        if (n == 1 && lane(c[0])) return obstacle(ObstascleType::STATIC_REAL_BALL, c[0]);
        if (n == 1 && c[0] == 4) {
            // A lone 4 asks for a box on the road it falls on, and the road's index, not a lane,
            // goes into line; CreateMisteryBox reads it back in that sense. The roads must
            // therefore be cut before this is called, else no road matches. A row in the gap
            // between two roads gives nothing.
            const float distance = trap.time * speedDefault + kStartDistance;
            const std::array<bool, 3> boxes = MisteryBoxFlags();
            for (int k = 0; k < static_cast<int>(ListSplineSettings.size()) && k < 3; ++k) {
                const SplineSetting& road = ListSplineSettings[k];
                if (road.StartDistance < distance && distance < road.EndDistance) {
                    return boxes[k] ? obstacle(ObstascleType::MISTERY_BOX, k) : TrapRow{};
                }
            }
        }
        return {};
    }
    }
    return {};
}

std::array<bool, 3> InfiniteRun::MisteryBoxFlags() const {
    // Without a hook no road has a box, so box rows are dropped from the plan.
    if (hooks.MisteryBox) return hooks.MisteryBox();
    return {false, false, false};
}

// Counts through ReadTrap, the same reader GenerateColorTrap uses, so that the check in CutRoads
// and the later plan agree on what an obstacle is. It has to run after the road settings exist,
// since box rows are matched against them.
int InfiniteRun::CountPlannedObstacles() const {
    int count = 0;
    const struct {
        const std::vector<std::string>* traps;
        Layer layer;
    } lists[] = {{&dataTrapEasy, Layer::Easy}, {&dataTrapNormal, Layer::Normal}, {&dataTrapAdvance, Layer::Advanced}};
    for (const auto& list : lists) {
        for (const std::string& text : *list.traps) {
            const std::optional<TrapString> trap = TrapString::Parse(text);
            if (trap && ReadTrap(list.layer, *trap).kind == TrapRow::Kind::Obstacle) ++count;
        }
    }
    return count;
}

void InfiniteRun::GenerateSpeedStep() {
    Debug::Log("GenerateSpeedStep");
    currSpeedStep = 0;
    GenerateColorTrap();
}

// Makes the obstacle plan in steps that build on each other: collect from the three layers, sort,
// number and mark four-lane stretches, place the end gate, fit the vibration windows to the
// obstacles. It needs finished roads, because the end gate is placed on a curve and EndLastRoadAt
// may cut the last road's meshes.
void InfiniteRun::GenerateColorTrap() {
    listObstasclePos.clear();
    listSwitchLineNumber.clear();
    listVibrate.clear();
    const struct {
        const std::vector<std::string>* traps;
        Layer layer;
    } lists[] = {{&dataTrapEasy, Layer::Easy}, {&dataTrapNormal, Layer::Normal}, {&dataTrapAdvance, Layer::Advanced}};
    for (const auto& list : lists) {
        for (const std::string& text : *list.traps) {
            const std::optional<TrapString> trap = TrapString::Parse(text);
            if (!trap) continue;
            const TrapRow row = ReadTrap(list.layer, *trap);
            const float distance = trap->time * speedDefault + kStartDistance;
            switch (row.kind) {
            case TrapRow::Kind::None:
                break;
            case TrapRow::Kind::Obstacle: {
                CSplinePoint point;
                point.timeAppear = trap->time;
                point.distance = distance;
                point.line = row.line;
                point.obstascleType = row.type;
                listObstasclePos.push_back(std::move(point));
                break;
            }
            case TrapRow::Kind::OpenVibrate:
                // An opening is held in currVibrate until its close arrives; a second opening
                // before that replaces the first, so an unclosed window never reaches listVibrate.
                currVibrate = VibrateSetting{trap->time, 0.0f};
                break;
            case TrapRow::Kind::CloseVibrate:
                if (currVibrate && currVibrate->startTime != 0.0f) {
                    currVibrate->endTime = trap->time;
                    listVibrate.push_back(*currVibrate);
                }
                break;
            case TrapRow::Kind::ThreeLanes:
                listSwitchLineNumber.push_back({distance, 3});
                break;
            case TrapRow::Kind::FourLanes:
                listSwitchLineNumber.push_back({distance, 4});
                break;
            }
        }
    }

    Debug::Log("listSwitchLineNumber count " + std::to_string(listSwitchLineNumber.size()));
    const auto byStart = [](const SwitchLineNumber& a, const SwitchLineNumber& b) {
        return a.StartDistance < b.StartDistance;
    };
    // The switches must be in order first, since the next step looks at the earliest one to find
    // out how the run begins.
    std::stable_sort(listSwitchLineNumber.begin(), listSwitchLineNumber.end(), byStart);
    if (!listSwitchLineNumber.empty()) {
        // The chart marks only the changes, so the lane count before the first change is the other
        // one. A first switch to 3 at distance 400 gives the entries {50, 4} and {400, 3}. Without
        // switches the list stays empty and no obstacle is marked as four-lane.
        const int other = listSwitchLineNumber.front().LineNumber == 3 ? 4 : 3;
        listSwitchLineNumber.push_back({kStartDistance, other});
        // The entry for the start was appended at the end, so the list is sorted again; the search
        // for an obstacle's stretch compares an entry with its follower and needs ascending
        // starts.
        std::stable_sort(listSwitchLineNumber.begin(), listSwitchLineNumber.end(), byStart);
    }

    // LoadColorTrap stops at the first obstacle beyond its range, so it relies on this order. The
    // sort is stable: obstacles at the same distance keep the order easy, normal, advanced in
    // which they were collected.
    std::stable_sort(listObstasclePos.begin(), listObstasclePos.end(), &InfiniteRun::SortByDistance);

    const int segments = static_cast<int>(listSwitchLineNumber.size());
    for (int j = 0; j < static_cast<int>(listObstasclePos.size()); ++j) {
        CSplinePoint& point = listObstasclePos[j];
        // This is the obstacle's index in the sorted list, not the number of a road. It prefixes
        // the names of spawned objects, as in "12-golditem".
        point.roadId = j;
        point.isFourBall = false;
        for (int k = 0; k < segments; ++k) {
            // The stretch is the one whose start lies before the obstacle and whose follower
            // starts after it; the last stretch has no upper end. With {50, 4} and {400, 3}, an
            // obstacle at 300 is four-lane and one at 500 is not.
            if (point.distance > listSwitchLineNumber[k].StartDistance &&
                (k == segments - 1 || point.distance < listSwitchLineNumber[k + 1].StartDistance)) {
                point.isFourBall = listSwitchLineNumber[k].LineNumber != 3;
                break;
            }
        }
    }

    // The list's last element is read next, which is undefined on an empty list.
    if (listObstasclePos.empty()) throw std::runtime_error("no obstacle to put the end gate after");
    // The end gate stands one and a half seconds of running behind the last obstacle: with a
    // speedDefault of 20 and a last obstacle at 1250, at 1280.
    const CSplinePoint endGate = GetCSplinePoint(false, listObstasclePos.back().distance + 1.5f * speedDefault, 0);
    if (hooks.SetEndGamePoint) {
        hooks.SetEndGamePoint(endGate);
    } else {
        Debug::LogWarning("End gate planned, but no run controller takes it");
    }
    if (GSetting::IsDisableEndlessMode) EndLastRoadAt(endGate.distance + kRoadPastEndGate);

    // Pulls each window inward onto obstacle times: the start moves up to the next obstacle, the
    // end back to the one before. With obstacles at 2, 4, 6 and 8 s, a window from 3 to 7 becomes
    // 4 to 6. The strict lower bound keeps a start that has just been moved from moving again in
    // the next step.
    for (VibrateSetting& window : listVibrate) {
        for (std::size_t a = 0; a + 1 < listObstasclePos.size(); ++a) {
            const float before = listObstasclePos[a].timeAppear;
            const float after = listObstasclePos[a + 1].timeAppear;
            if (before < window.startTime && window.startTime <= after) window.startTime = after;
            if (before < window.endTime && window.endTime <= after) {
                window.endTime = before;
                break;
            }
        }
    }

    int balls = 0;
    int gold = 0;
    for (const CSplinePoint& point : listObstasclePos) {
        switch (point.obstascleType) {
        case ObstascleType::THREE_BALL:
        case ObstascleType::FOUR_BALL:
        case ObstascleType::STATIC_REAL_BALL:
        case ObstascleType::MOVE_REAL_BALL:
            ++balls;
            break;
        case ObstascleType::GOLD:
            ++gold;
            break;
        default:
            break;
        }
    }
    long long maxScore = 0;
    // The n-th ball counts n points, but at most 20: 25 balls give 210 for the first twenty and 5
    // x 20 for the rest, 310 together. The sum is used for the log alone.
    for (int i = 1; i <= balls; ++i) maxScore += std::min(i, 20);
    Debug::Log("Max Score: " + std::to_string(maxScore));
    Debug::Log("Gold: " + std::to_string(gold));
}

// With three left, a drawn 250 gives index 2. The clamp keeps the result a valid index whatever
// the ends of the range yield, which matters because callers erase at that position.
int InfiniteRun::DrawIndex(int remaining) {
    // The integer part of a uniform number in [0, 100 x remaining - 1], divided by 100.
    const float drawn = random_->Range(0.0f, 100.0f * static_cast<float>(remaining) - 1.0f);
    return std::clamp(static_cast<int>(drawn) / 100, 0, remaining - 1);
}

// Shuffles the palette for the start, then derives a new colour order for each colour gate from
// the order before it. It reads the COLOR_GATE entries of listObstasclePos, so the obstacle plan
// has to be complete and sorted.
void InfiniteRun::GenerateColor() {
    const int count = std::min(GSetting::ColorCount, static_cast<int>(GSetting::Colors.size()));
    // Two is the least that works: a gate takes the first colour out and must still find another
    // to put in its place.
    if (count < 2) throw std::runtime_error("the ball palette has fewer than two colours");
    listCurrColor.assign(GSetting::Colors.begin(), GSetting::Colors.begin() + count);
    listStartColor.clear();
    // Moves randomly picked colours over one by one; the last one left needs no draw and is
    // appended after the loop.
    while (listCurrColor.size() > 1) {
        const int index = DrawIndex(static_cast<int>(listCurrColor.size()));
        listStartColor.push_back(listCurrColor[index]);
        listCurrColor.erase(listCurrColor.begin() + index);
    }
    listStartColor.push_back(listCurrColor.front());

    listSwitchColor.clear();
    // The first stretch begins at distance 0, so an obstacle before the first gate finds a stretch
    // too.
    listSwitchColor.push_back(SwitchColor{0.0f, listStartColor, false});
    for (const CSplinePoint& point : listObstasclePos) {
        if (point.obstascleType != ObstascleType::COLOR_GATE) continue;
        listCurrColor = listSwitchColor.back().Colors;
        // The colour in front is taken out of the shuffle and put last, so the leading colour
        // changes at each gate. From {A, B, C} the rest {B, C} may become {C, B}, giving {C, B,
        // A}. With two colours the inner loop does not run and they simply change places.
        const glm::vec4 old = listCurrColor.front();
        listCurrColor.erase(listCurrColor.begin());
        SwitchColor segment;
        segment.Distance = point.distance;
        while (listCurrColor.size() > 1) {
            const int index = DrawIndex(static_cast<int>(listCurrColor.size()));
            segment.Colors.push_back(listCurrColor[index]);
            listCurrColor.erase(listCurrColor.begin() + index);
        }
        segment.Colors.push_back(listCurrColor.front());
        segment.Colors.push_back(old);
        listSwitchColor.push_back(std::move(segment));
    }

    // Runs after the last stretch is known, since SetColor needs the start of the following
    // stretch to tell where one ends.
    for (CSplinePoint& point : listObstasclePos) SetColor(point);
}

// A stretch includes its start and excludes the next one's, so a gate itself already carries the
// colours that follow it. The colours are appended to the point's list, so a point should pass
// through here once; GenerateColorTrap makes fresh points with each plan.
void InfiniteRun::SetColor(CSplinePoint& point) const {
    for (std::size_t k = 0; k < listSwitchColor.size(); ++k) {
        const bool last = k + 1 == listSwitchColor.size();
        if (listSwitchColor[k].Distance <= point.distance &&
            (last || point.distance < listSwitchColor[k + 1].Distance)) {
            const std::vector<glm::vec4>& colors = listSwitchColor[k].Colors;
            point.listColor.insert(point.listColor.end(), colors.begin(), colors.end());
            return;
        }
    }
}

bool InfiniteRun::SortByDistance(const CSplinePoint& p1, const CSplinePoint& p2) { return p1.distance < p2.distance; }

// ---------------------------------------------------------------------------------------------
// Road cut and road settings

void InfiniteRun::CutRoads() {
    // Cuts the song at the first two break notes of the easy layer into three roads, checks that a
    // build can succeed and starts it with the first road. Breaks at 20 and 40 s give roads from 0
    // to 19.5, 20.5 to 39.5 and 40.5 to the song's end plus a margin; the second left free around
    // a break is the jump.
    ListSplineSettings.clear();
    std::vector<float> breaks;
    for (std::size_t i = 0; i < dataNoteEasy.size() && breaks.size() < 2; ++i) {
        const NoteData& note = dataNoteEasy[i];
        if (note.stringIndex != 4) continue;
        // A string 4 note at the same time as the note before it belongs to a row such as {2, 4},
        // which ReadTrap takes for gold, and makes no break. The comparison looks one note back,
        // so it relies on the notes being in time order.
        if (i > 0 && Approximately(note.timeAppear, dataNoteEasy[i - 1].timeAppear)) continue;
        breaks.push_back(note.timeAppear);
        if (breaks.size() == 1) {
            CreateSplineSetting(0.0f, note.timeAppear - 0.5f, speedDefault, 1.0f);
            // Stars are placed as a share of the song: a break at 20 s in a song of 80 s puts the
            // first one at 0.25. The third stands at the very end.
            if (hooks.SetStarPosition) hooks.SetStarPosition(0, note.timeAppear / GSetting::SongLength);
            Debug::Log("BreakRoad 1: " + Num(note.timeAppear));
        } else {
            // The middle road can be made only now, as it needs both breaks. Its settings are
            // added before those of the last road, so that index k in the list is road k.
            CreateSplineSetting(breaks[0] + 0.5f, note.timeAppear - 0.5f, speedDefault, 1.0f);
            Debug::Log("BreakRoad 2: " + Num(note.timeAppear));
            // The last road has no jump behind it, hence the jump time of 0; the margin keeps road
            // under the ball after the last note.
            CreateSplineSetting(note.timeAppear + 0.5f, GSetting::SongLength + kRoadEndMargin, speedDefault, 0.0f);
            if (hooks.SetStarPosition) {
                hooks.SetStarPosition(1, note.timeAppear / GSetting::SongLength);
                hooks.SetStarPosition(2, 1.0f);
            }
        }
    }
    Debug::Log("Setting Count: " + std::to_string(ListSplineSettings.size()));

    // Without three roads the build would never end and the loading screen would stay for ever.
    if (ListSplineSettings.size() < 3) {
        throw ContentError("the chart has " + std::to_string(breaks.size()) + " break notes; a run needs two");
    }
    for (int k = 0; k < 3; ++k) {
        const SplineSetting& road = ListSplineSettings[k];
        // Breaks less than a second apart leave nothing between them: 20 and 20.8 s would make the
        // middle road run from 20.5 to 20.3. Written as a negated comparison, the test also
        // refuses a distance that is not a number.
        if (!(road.EndDistance > road.StartDistance)) {
            throw ContentError("the break notes leave " + RoadName(k) + " without length");
        }
    }
    // Without an obstacle there is no place for the end gate, and the build would stop short.
    if (CountPlannedObstacles() == 0) throw ContentError("the chart gives no obstacle");
    // The three splines are checked before the first is touched, so a scene lacking one fails here
    // and not halfway through the build.
    for (int k = 0; k < 3; ++k) {
        if (!Road(k)) throw std::runtime_error("the scene has no spline for " + RoadName(k));
    }
    StartSequence(SetupSpline(Road(0)));
}

// Turns a stretch of song time into distances and a number of control points. From 0 to 19.5 s at
// speed 20 the length is 390 + 50 = 440, in 7 steps of about 62.9, so TotalCP is 8 and the road
// covers the distances 0 to 440. Settings are appended, so callers must add the roads in running
// order.
void InfiniteRun::CreateSplineSetting(float startTime, float endTime, float speed, float jumpTime) {
    const bool atStart = Approximately(startTime, 0.0f);
    SplineSetting s;
    s.StartTime = startTime;
    s.EndTime = endTime;
    s.JumpTime = jumpTime;
    float length = (endTime - startTime) * speed;
    // The first road also carries the run-up before chart time zero, so its length matches a
    // StartDistance of 0.
    if (atStart) length += kStartDistance;
    // One step per started 250 units, but at least 7. SetupSpline and the three sections depend on
    // that minimum: with 6 steps the sections would be 0 to 3, 3 to 6 and an empty 6 to 6.
    const int steps = std::max(7, static_cast<int>(length / 250.0f) + 1);
    s.CPStepSize = length / static_cast<float>(steps);
    s.StartDistance = atStart ? 0.0f : startTime * speed + kStartDistance;
    s.EndDistance = endTime * speed + kStartDistance;
    float cx = 10.0f, cy = 30.0f, cz = 10.0f;
    if (GSetting::IsActiveRemoteCurvature) {
        cx = RemoteCfg::GetFloat(RemoteKey::CurvationX);
        cy = RemoteCfg::GetFloat(RemoteKey::CurvationY);
        cz = RemoteCfg::GetFloat(RemoteKey::CurvationZ);
    }
    // The turn limits are meant for steps of 250 units and shrink with the step, so a finely
    // divided road does not wind more sharply. A step of 62.9 lowers a limit of 30 degrees to
    // about 7.5.
    const float scale = s.CPStepSize / 250.0f;
    s.CurvationX = cx * scale;
    s.CurvationY = cy * scale;
    s.CurvationZ = cz * scale;
    s.HeadCP = 0;
    s.TailCP = 0;
    s.TotalCP = steps + 1;
    s.Sections = 3;
    // The steps in one section. Seven steps give 7 / 3 + 1 = 3, so the sections run 0 to 3, 3 to 6
    // and 6 to 7; the last one takes what remains.
    s.SectionCPCount = static_cast<int>(std::lround(length / s.CPStepSize)) / 3 + 1;
    ListSplineSettings.push_back(std::move(s));
}

// ---------------------------------------------------------------------------------------------
// Road build

SplineComponent* InfiniteRun::Road(int k) const {
    // Null for an index outside the list, so callers may ask for the road after the last one and
    // test the result.
    return k >= 0 && k < static_cast<int>(ListSplines.size()) ? ListSplines[k].get() : nullptr;
}

int InfiniteRun::SplineIndex(const SplineComponent* spline) const {
    // A null spline is turned away first, as it would otherwise match the first entry whose spline
    // is gone.
    if (!spline) return -1;
    for (int k = 0; k < static_cast<int>(ListSplines.size()); ++k) {
        if (ListSplines[k].get() == spline) return k;
    }
    return -1;
}

void InfiniteRun::BuildFailed(const std::string& reason) {
    Debug::LogError("Road build failed: " + reason);
    if (hooks.RoadBuildFailed) hooks.RoadBuildFailed(reason);
}

// Builds one road and then starts itself for the next; after the third it plans the obstacles and
// hands over to PrepareData. It runs over several frames, so errors cannot reach the caller:
// exceptions are caught here and reported through BuildFailed, which ends the chain.
Sequence InfiniteRun::SetupSpline(SplineComponent* splineComponent) {
    // The raw pointer would not notice if the spline were destroyed while the sequence waits. The
    // handle is asked again after each wait.
    const Handle<SplineComponent> road(splineComponent);
    co_await NextFrame();
    const int k = SplineIndex(road.get());
    if (k < 0 || k >= static_cast<int>(ListSplineSettings.size())) {
        BuildFailed("no road setting for spline " + std::to_string(k));
        co_return;
    }
    try {
        // addTrackCP, addStrangeTrackCP and buildGenerator take the road and its measures from
        // these members, not from arguments, so they must be set before the first of those calls.
        TrackSpline = road;
        const SplineSetting& setting = ListSplineSettings[k];
        CurvationX = setting.CurvationX;
        CurvationY = setting.CurvationY;
        CurvationZ = setting.CurvationZ;
        CPStepSize = setting.CPStepSize;
        HeadCP = setting.HeadCP;
        TailCP = setting.TailCP;
        Sections = setting.Sections;
        SectionCPCount = setting.SectionCPCount;

        Spline& spline = road->GetSpline();
        spline.Clear();
        const float s = CPStepSize;
        // Each road starts out straight ahead; addTrackCP turns this direction a little further
        // with each point.
        mDir = glm::vec3(0.0f, 0.0f, 1.0f);
        if (k == 0) {
            spline.Add(glm::vec3(0.0f));
            spline.Add(glm::vec3(0.0f, 0.0f, s));
            // Two points are set already and the ramp adds three, so the road ends with TotalCP +
            // 1 points. The additional one lies beyond the road's end: the mesh and the jump stop
            // at the point before it. The first three added here go straight on, so the run begins
            // without a bend.
            for (int i = 0; i < setting.TotalCP - 4; ++i) {
                if (i < 3) {
                    addStrangeTrackCP();
                } else {
                    addTrackCP();
                }
            }
        } else {
            const SplineSetting& previous = ListSplineSettings[k - 1];
            const SplineComponent* previousRoad = Road(k - 1);
            if (!previousRoad) throw std::runtime_error("the road before it is gone");
            const Spline& previousSpline = previousRoad->GetSpline();
            // The second to last point is where the previous road ends for the runner; the last
            // one only carries the curve past it. The previous road must be finished, which the
            // chain of sequences ensures.
            const glm::vec3 p = previousSpline.ControlPoint(previousSpline.Count() - 2)->Position();
            // The new road starts as far ahead as the ball travels during the jump: one second at
            // speed 20 makes 20 units, the same gap the road distances have.
            const glm::vec3 start(p.x, p.y - kDropBetweenRoads, p.z + previous.JumpTime * speedDefault);
            if (k == 2) {
                Debug::Log("StartPos line 3: (" + Num(start.x) + ", " + Num(start.y) + ", " + Num(start.z) + ")");
            }
            // Four points in a straight line make an even landing place. Jump relies on it when it
            // sets the runner down along z.
            for (int i = 0; i < 4; ++i) {
                spline.Add(start + glm::vec3(0.0f, 0.0f, s * static_cast<float>(i)));
            }
            // The middle road gets a ramp of three more points and the last road none, so both
            // counts lead to the same total of TotalCP + 1: 4 + (T - 6) + 3 and 4 + (T - 3).
            const int turned = setting.TotalCP - (k == 1 ? 6 : 3);
            for (int i = 0; i < turned; ++i) addTrackCP();
        }
        if (k < 2) {
            // The ramp: rising 10, 30 and 60 degrees, to throw the ball over the gap.
            const glm::vec3 d1 = Euler::ToQuat(glm::vec3(-10.0f, 0.0f, 0.0f)) * glm::vec3(0.0f, 0.0f, s);
            const glm::vec3 d2 = Euler::ToQuat(glm::vec3(-20.0f, 0.0f, 0.0f)) * d1;
            const glm::vec3 d3 = Euler::ToQuat(glm::vec3(-30.0f, 0.0f, 0.0f)) * d2;
            const glm::vec3 q = spline.LastControlPoint()->Position();
            for (const glm::vec3& p : {q + d1, q + d1 + d2, q + d1 + d2 + d3}) {
                spline.InsertAfter(spline.Count() - 1).SetPosition(p);
            }
        }
        // Anchors the orientation where a section begins, at points 0, 3 and 6 for sections of 3.
        // The step is held at 1 or more, as a step of 0 would never end the loop.
        for (int i = TailCP; i < spline.Count() - HeadCP; i += std::max(1, SectionCPCount)) {
            spline.ControlPoint(i)->SetOrientationAnchor(true);
        }
        spline.Refresh();

        // The list holds the sections of one road at a time. After the last road it therefore
        // contains that road's sections, the ones EndLastRoadAt looks through.
        mGenerators.clear();
        mInitState = false;
        for (int j = 0; j < Sections; ++j) mGenerators.push_back(buildGenerator(j));
    } catch (const std::exception& e) {
        BuildFailed(RoadName(k) + ": " + e.what());
        co_return;
    }

    // The sections can be extruded only once their generators are ready. The test reads
    // mGenerators each time, so the list must not be refilled by another build during the wait.
    co_await WaitUntil([this] {
        return std::all_of(mGenerators.begin(), mGenerators.end(),
                           [](const Generator& g) { return g.mesh && g.mesh->IsInitialized(); });
    });
    mInitState = true;
    if (!road) {
        BuildFailed(RoadName(k) + ": its spline went while the road was built");
        co_return;
    }

    try {
        const SplineSetting& setting = ListSplineSettings[k];
        for (int j = 0; j < Sections; ++j) {
            const int from = TailCP + j * SectionCPCount;
            // Neighbouring sections share their border point, which leaves no gap between their
            // meshes. The last one runs to TotalCP - 1, one point short of the curve's end.
            const int to = j < Sections - 1 ? TailCP + (j + 1) * SectionCPCount : setting.TotalCP + TailCP - 1;
            // Sections must be built in order, since each continues the texture where the one
            // before stopped. A failed section ends the loop for this road, but the build goes on
            // with the next one.
            if (!updateSectionGenerator(mGenerators[j], from, to)) {
                Debug::LogError("Section " + std::to_string(j) + " of " + RoadName(k) + " could not be built");
                break;
            }
        }
        if (RunnerController* runner = Controller.get()) {
            const float distance = road->GetSpline().ControlPointDistance(TailCP + 1);
            runner->SetAbsolutePosition(distance);
            runner->SetInitialPosition(distance);
        }
        mCurrentGen = 0;

        if (k < 2) {
            // The next road gets a sequence of its own and this one ends. The planning below has
            // to wait for the third road, because the end gate may be placed on it.
            StartSequence(SetupSpline(Road(k + 1)));
            co_return;
        }
        TrackSpline = ListSplines[0];
        // Obstacles first, because the colour gates among them define the colour stretches;
        // PrepareData last, because it already spawns the first obstacles and gives the ball its
        // start colour.
        GenerateSpeedStep();
        GenerateColor();
        PrepareData();
    } catch (const std::exception& e) {
        BuildFailed(RoadName(k) + ": " + e.what());
    }
}

// Turns the direction by a random angle on each axis, between zero and the road's limit and to
// either side, and sets a point one step further. With a CurvationY of 7.5, a value of 0.4 and a
// minus sign the road turns by -3 degrees. The turn is applied to the present direction, so bends
// add up along the road.
void InfiniteRun::addTrackCP() {
    const float r1 = random_->Value();
    const float s1 = random_->Range(0, 2) == 0 ? -1.0f : 1.0f;
    const float r2 = random_->Value();
    const float s2 = random_->Range(0, 2) == 0 ? -1.0f : 1.0f;
    const float r3 = random_->Value();
    const float s3 = random_->Range(0, 2) == 0 ? -1.0f : 1.0f;
    mDir = Euler::ToQuat(glm::vec3(-r1 * CurvationX * s1, r2 * CurvationY * s2, r3 * CurvationZ * s3)) * mDir;
    Spline& spline = TrackSpline->GetSpline();
    // Read before the insertion, since afterwards the last control point is the new one itself.
    const glm::vec3 last = spline.LastControlPoint()->Position();
    SplineControlPoint& point = spline.InsertAfter(spline.Count() - 1);
    point.SetOrientationAnchor(true);
    point.SetPosition(last + mDir * CPStepSize);
}

// Goes on in the present direction without a turn or a random draw, which gives the first road its
// straight beginning.
void InfiniteRun::addStrangeTrackCP() {
    Spline& spline = TrackSpline->GetSpline();
    const glm::vec3 last = spline.LastControlPoint()->Position();
    SplineControlPoint& point = spline.InsertAfter(spline.Count() - 1);
    point.SetOrientationAnchor(true);
    point.SetPosition(last + mDir * CPStepSize);
    point.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Makes the object and an empty mesh generator for one section. Nothing is extruded yet: that
// happens in updateSectionGenerator, once the generator is ready and its range is known. The
// road's material is read here, so SetRoad has to come before the build to have an effect.
InfiniteRun::Generator InfiniteRun::buildGenerator(int index) {
    Generator gen;
    SplineComponent* road = TrackSpline.get();
    GameObject& object = GameObject::Create("Generator " + std::to_string(index), road ? &road->transform() : nullptr);
    // The extruder writes world positions, so the section object sits at the world's origin.
    object.transform().SetPosition(glm::vec3(0.0f));
    object.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.AddComponent<MeshFilter>();
    object.AddComponent<MeshRenderer>().SetSharedMaterial(RoadMaterial);
    gen.object = &object;
    gen.mesh = std::make_unique<SplineMeshGenerator>(road ? &road->GetSpline() : nullptr);
    gen.mesh->SetShape(kRoadWidth, kRoadThickness);
    const Texture* texture = RoadMaterial ? RoadMaterial->TexturePtr(Material::kMainTex) : nullptr;
    // Checked because the aspect divides by the height.
    if (texture && texture->Height() > 0) {
        gen.mesh->SetTextureAspect(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
    }
    return gen;
}

void InfiniteRun::EndLastRoadAt(float distance) {
    if (ListSplineSettings.empty()) return;
    const int last = static_cast<int>(ListSplineSettings.size()) - 1;
    const SplineComponent* road = Road(last);
    if (!road) return;
    // Sections measure along their own road, while the argument counts from the start of the run.
    const float arc = distance - ListSplineSettings[last].StartDistance;
    for (Generator& gen : mGenerators) {
        // Only the last road's sections are cut; they are the ones built last.
        if (!gen.mesh || gen.mesh->GetSpline() != &road->GetSpline() || gen.mesh->BuiltTo() <= arc) continue;
        MeshFilter* filter = gen.object ? gen.object->GetComponent<MeshFilter>() : nullptr;
        // A section that ends before the cut is left alone, one that starts behind it loses its
        // mesh, and one across it is built again up to the cut. With sections 0 to 300, 300 to 600
        // and 600 to 700 and a cut at 450, the first stays, the second becomes 300 to 450 and the
        // third is emptied.
        if (gen.mesh->BuiltFrom() >= arc) {
            if (filter) filter->SetMeshData(MeshData{});
            continue;
        }
        gen.mesh->SetDistanceRange(gen.mesh->BuiltFrom(), arc);
        if (gen.mesh->Refresh() && filter) filter->SetMeshData(gen.mesh->Mesh());
    }
}

bool InfiniteRun::updateSectionGenerator(Generator& gen, int startCP, int endCP) {
    if (!gen.mesh) return false;
    gen.mesh->SetRange(startCP, endCP);
    // Starts the texture where the previous section ended. The whole repeats are dropped, since
    // they look the same: an end at 12.25 continues at 0.25, which also keeps the coordinates
    // small over a long run.
    gen.mesh->SetVOffset(std::fmod(lastSectionEndV, 1.0f));
    if (!gen.mesh->Refresh()) return false;
    lastSectionEndV = gen.mesh->LastV();
    if (GameObject* object = gen.object.get()) {
        if (auto* filter = object->GetComponent<MeshFilter>()) filter->SetMeshData(gen.mesh->Mesh());
    }
    return true;
}

// Finds the road a distance belongs to and the place on its curve. With roads over 0 to 440 and
// 460 to 840, distance 500 is 40 units into road 1. A distance on no road, such as 450 in the gap,
// is looked up on road 0. If that road has no spline, position and rotation keep their defaults.
CSplinePoint InfiniteRun::GetCSplinePoint(bool isCheck, float distance, int roadType) const {
    CSplinePoint point;
    point.isRightSide = isCheck;
    point.roadType = roadType;
    point.distance = distance;
    int road = 0;
    for (int k = 0; k < static_cast<int>(ListSplineSettings.size()); ++k) {
        // Both ends count as on the road. The search runs to the end of the list, so if two roads
        // held the same distance the later one would win.
        if (ListSplineSettings[k].StartDistance <= distance && distance <= ListSplineSettings[k].EndDistance) road = k;
    }
    const SplineComponent* spline = Road(road);
    if (!spline) return point;
    // The first road starts at distance 0, so there the distance is the arc length already.
    const float arc = road > 0 ? distance - ListSplineSettings[road].StartDistance : distance;
    const Spline& curve = spline->GetSpline();
    // The place is on the curve, so the curve parameter nearest to it is the one at that arc length.
    const float parameter = curve.DistanceToParameter(arc);
    point.position = curve.PositionAt(parameter);
    point.rotation = curve.OrientationAt(parameter);
    return point;
}

// Jump uses this to learn the rotation in which the runner has to land; a null spline gives the
// default rotation.
CSplinePoint InfiniteRun::GetStartPoint(SplineComponent* spline) const {
    CSplinePoint point;
    if (!spline) return point;
    const Spline& curve = spline->GetSpline();
    point.position = curve.PositionAt(0.0f);
    point.rotation = curve.OrientationAt(0.0f);
    return point;
}

SplineComponent* InfiniteRun::GetNextSpline(SplineComponent* currSpline) const {
    const int k = SplineIndex(currSpline);
    // Tested before the remainder below, which would divide by zero on an empty list. After the
    // last road comes the first again, and an unknown spline, with index -1, also leads to the
    // first.
    if (ListSplines.empty()) return nullptr;
    return ListSplines[(k + 1) % static_cast<int>(ListSplines.size())].get();
}

// An unknown or missing current road counts as road 0, so callers need not check for -1.
int InfiniteRun::GetCurrSplineId() const { return std::max(0, SplineIndex(CurrSpline.get())); }

void InfiniteRun::SetRoad(int roadId) {
    Debug::Log("SetRoad " + std::to_string(roadId));
    const PrefabSupport* support = PrefabSupport::Instance.get();
    if (!support || support->roadMaterials.empty()) {
        Debug::LogWarning("SetRoad: no road materials");
        return;
    }
    const int count = static_cast<int>(support->roadMaterials.size());
    // Road ids count from 1 and out-of-range ones go to the nearest end: with four materials, id 0
    // takes the first and id 9 the fourth.
    const int id = std::clamp(roadId, 1, count);
    RoadMaterial = GSetting::IsActiveCgRecord ? support->roadMaterials.back() : support->roadMaterials[id - 1];
}

GameObject* InfiniteRun::CreateBall(int currBall, Transform* parent) {
    (void)currBall;
    const PrefabSupport* support = PrefabSupport::Instance.get();
    GameObject* prefab = support ? support->ballPrefab.get() : nullptr;
    if (!prefab) {
        Debug::LogError("CreateBall: no ball template");
        return nullptr;
    }
    GameObject& ball = Instantiate(*prefab, parent);
    ball.SetTag("ColorBall");
    // The angles and positions set here are relative to the given parent, so the ball follows it.
    ball.transform().SetLocalEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
    ball.transform().SetLocalPosition(glm::vec3(0.0f));
    return &ball;
}

GameObject* InfiniteRun::CreateShadow(Transform* parent) {
    const PrefabSupport* support = PrefabSupport::Instance.get();
    GameObject* prefab = support ? support->shadowPrefab.get() : nullptr;
    if (!prefab) {
        Debug::LogError("CreateShadow: no shadow template");
        return nullptr;
    }
    GameObject& shadow = Instantiate(*prefab, parent);
    shadow.SetName("Shadow");
    shadow.transform().SetLocalScale(glm::vec3(1.0f));
    shadow.transform().SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    shadow.transform().SetLocalPosition(glm::vec3(1.25f, -0.88f, 0.0f));
    return &shadow;
}

// ---------------------------------------------------------------------------------------------
// Run state

void InfiniteRun::ResetValue() {
    // Resets the clock and the counters of a run but moves nothing; PlaceAtStart does that. A
    // loadedObstascleId of -1 means that nothing is spawned yet, since LoadColorTrap begins at the
    // index after it.
    positionTimer = 0.0f;
    loadedObstascleId = -1;
    if (RunnerController* runner = Controller.get()) runner->SetSpeed(speedDefault);
    currSpeedStep = 0;
    songEnded_ = false;
    roundStartScore_ = 0;
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SetSpeed(1.0f);
}

// Puts runner, ball, clock and spawning back to the beginning of the first road. It recycles no
// obstacles, so callers clear the old ones first, or the next LoadColorTrap would set a second
// copy beside them.
void InfiniteRun::PlaceAtStart() {
    // A jump still under way would go on moving the runner in the following frames and take it off
    // the start.
    StopSequence(jump_);
    isJumping = false;
    currPosition = kStartPosition;
    positionTimer = 0.0f;
    loadedObstascleId = -1;
    CurrSpline = ListSplines.empty() ? Handle<SplineComponent>() : ListSplines[0];
    if (RunnerController* runner = Controller.get()) {
        runner->SwitchSpline(CurrSpline.get(), kStartPosition);
        const CSplinePoint place = GetCSplinePoint(false, kStartPosition, 0);
        runner->transform().SetPosition(place.position);
        runner->transform().SetRotation(place.rotation);
    }
    if (BallController* ball = BallController::Instance.get()) {
        ball->transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        // The colour order is missing until GenerateColor has run; the ball then keeps the colour
        // it has.
        if (!listStartColor.empty()) ball->SetColor(listStartColor[0]);
    }
    ResetSensorPaths();
}

// Places the runner at currPosition, so callers must set that first. The runner wants the place
// along its own road, hence the subtraction of the road's start: 500 on a road that starts at 460
// is 40.
void InfiniteRun::PlaceOnRoad(int k) {
    CurrSpline = Road(k) ? Handle<SplineComponent>(Road(k)) : CurrSpline;
    const float start = k < static_cast<int>(ListSplineSettings.size()) ? ListSplineSettings[k].StartDistance : 0.0f;
    if (RunnerController* runner = Controller.get()) {
        runner->SwitchSpline(CurrSpline.get(), currPosition - start);
        const CSplinePoint place = GetCSplinePoint(false, currPosition, 0);
        runner->transform().SetPosition(place.position);
        runner->transform().SetRotation(place.rotation);
    }
    ResetSensorPaths();
}

// The common last step of a fresh build and of a replay. Running sequences are stopped before the
// placement, and the obstacles are loaded after it, because LoadColorTrap works from currPosition
// and loadedObstascleId.
void InfiniteRun::PrepareData() {
    Debug::Log("initPos: " + std::to_string(static_cast<int>(kStartPosition)));
    // A replay may come while a jump, the end's slow-down or a round change is under way; none
    // may go on.
    StopSequence(endRoad_);
    StopRoundChange();
    songEnded_ = false;
    PlaceAtStart();
    LoadColorTrap();
    isSetRoadScores = {false, false};
    for (SwitchColor& segment : listSwitchColor) segment.isSwitched = false;
    roadBuilt_ = true;
    if (GameController* game = GameController::Instance.get()) game->GenerateNoteEvent();
    if (hooks.PrepareGamePlayDone) {
        hooks.PrepareGamePlayDone();
    } else {
        Debug::LogWarning("Roads built, but no run controller shows the play button");
    }
}

// ---------------------------------------------------------------------------------------------
// The run

void InfiniteRun::StartRun() {
    if (RunnerController* runner = Controller.get()) runner->Play();
}

void InfiniteRun::StopRun() {
    if (RunnerController* runner = Controller.get()) runner->Stop();
}

// Starts again on the same roads with the same obstacles and colours; nothing is planned or built
// anew. Clear comes before PrepareData, which spawns the first obstacles and would otherwise have
// them recycled at once.
void InfiniteRun::Replay() {
    Clear(true);
    ResetValue();
    if (BallController* ball = BallController::Instance.get()) ball->Revive(false);
    PrepareData();
}

// Brings the ball back after a death in one of two ways, chosen by the remote setting: a little
// before the place of death with the score kept, or at the start of the road it died on with the
// score it had there. Either way position, clock, music and loadedObstascleId must agree before
// LoadColorTrap runs at the end.
void InfiniteRun::ContinuePlay() {
    // A death in the middle of a jump or of a round change: the revive takes over from both, and
    // the song's end may come again (in endless mode it then starts the next round).
    StopSequence(jump_);
    StopSequence(endRoad_);
    isJumping = false;
    StopRoundChange();
    songEnded_ = false;
    BallController* ball = BallController::Instance.get();
    if (ball) {
        ball->Revive(true);
        ball->transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    }
    Clear(false);
    GameController* game = GameController::Instance.get();
    SuperpoweredSDK* music = SuperpoweredSDK::Instance.get();
    const int k = GetCurrSplineId();
    const int roads = static_cast<int>(ListSplineSettings.size());
    const float roadStart = k < roads ? ListSplineSettings[k].StartDistance : 0.0f;
    const float r = RoundRate();
    // The music waits at its place; the run's Play starts it with the runner, so that the two
    // keep together however long the player takes to touch.
    if (RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue)) {
        const float a = currPosition;
        // Backs off by half a second of running, or by 0.2 seconds if that would end up close to
        // the start of a later road. At speed 20, a death at 475 on a road starting at 460 gives
        // 465, within 10 of the start, so 471 is taken.
        currPosition = a - 0.5f * speedDefault;
        for (int j = 1; j < std::min(roads, 3); ++j) {
            if (std::fabs(currPosition - ListSplineSettings[j].StartDistance) <= 0.5f * speedDefault) {
                currPosition = a - 0.2f * speedDefault;
                break;
            }
        }
        // Never back off the road the ball died on, nor before the run's start.
        currPosition = std::max({currPosition, roadStart, kStartPosition});
        PlaceOnRoad(k);
        // First the time in the song, which the music needs; after the division below, the run's
        // clock, which goes faster through the song in a faster round. At speed 20 and rate 1.5,
        // 300 units are 15 s of song but 10 s of clock, and FixedUpdate turns those back into 10 x
        // 20 x 1.5 = 300.
        positionTimer = (currPosition - kStartPosition) / speedDefault;
        if (music) music->SetPosition(positionTimer, true);
        positionTimer /= r;
        // What killed the ball and everything after it comes back; what it had passed does not.
        loadedObstascleId = -1;
        for (int i = 0; i < static_cast<int>(listObstasclePos.size()) && listObstasclePos[i].distance < a - 5.0f; ++i) {
            loadedObstascleId = i;
        }
    } else {
        for (SwitchColor& segment : listSwitchColor) segment.isSwitched = false;
        if (k == 0) {
            PlaceAtStart();
            if (music) music->SetPosition(0.0f, true);
            // On the first road the score goes back to what it was when the round began, which in
            // a later endless round is more than zero.
            if (game) game->SetScore(roundStartScore_);
        } else {
            positionTimer = 15.0f / RunnerSpeed() + (k < roads ? ListSplineSettings[k].StartTime : 0.0f) / r;
            currPosition = RunnerSpeed() * positionTimer + kStartPosition;
            loadedObstascleId = -1;
            // Obstacles up to the road's start count as loaded, so that those of earlier roads are
            // not spawned again.
            for (int j = 0; j < static_cast<int>(listObstasclePos.size()) && listObstasclePos[j].distance <= roadStart; ++j) {
                loadedObstascleId = j;
            }
            PlaceOnRoad(k);
            // The clock runs in real time, so it is multiplied by the round's rate to get the
            // place in the song.
            if (music) music->SetPosition(positionTimer * r, true);
            // The ball takes the colour of the stretch it starts on.
            for (int i = static_cast<int>(listSwitchColor.size()) - 1; i >= 0; --i) {
                SwitchColor& segment = listSwitchColor[i];
                if (segment.Distance > currPosition || segment.Colors.empty()) continue;
                if (ball && segment.Colors[0] != ball->currColor) {
                    // The ball has the stretch's colour already, so its gate is marked as passed.
                    // The first stretch begins at the start of the run and has no gate to mark.
                    if (i > 0) segment.isSwitched = true;
                    ball->SetColor(segment.Colors[0]);
                }
                break;
            }
            // The score stored when the road before was left: entry 0 for road 1, entry 1 for road
            // 2.
            const int score = roadScores[std::min(k - 1, 1)];
            Debug::Log("Set Score " + std::to_string(score));
            if (game) game->SetScore(score);
        }
    }
    LoadColorTrap();
    if (game) {
        game->UpdateProgress();
        game->PrepareGamePlayDone();
    }
}

namespace {

// The object's component of the kind off the list and the object back to its pool; false when
// the object has no such component.
template <class T>
bool TakeBack(std::vector<Handle<T>>& list, GameObject& object) {
    T* c = object.GetComponent<T>();
    if (!c) return false;
    // Drops handles whose object is gone along with the wanted one, so the list does not fill up
    // with dead entries.
    list.erase(std::remove_if(list.begin(), list.end(), [c](const Handle<T>& h) { return !h || h.get() == c; }),
               list.end());
    ObjectPool::Recycle(&object);
    return true;
}

} // namespace

// Takes the spawned obstacles off the road. They return to their pools, while notes are destroyed,
// and those only on request: a continued run keeps them.
void InfiniteRun::Clear(bool isClearNote) {
    ObjectPoolExtensions::RecycleList(allColorGates);
    ObjectPoolExtensions::RecycleList(allColorTraps);
    ObjectPoolExtensions::RecycleList(allStaticBallTraps);
    ObjectPoolExtensions::RecycleList(allMoveBallTraps);
    ObjectPoolExtensions::RecycleList(allGoldItems);
    ObjectPoolExtensions::RecycleList(allMisteryBoxs);
    ObjectPoolExtensions::RecycleList(allBallExplores);
    ObjectPoolExtensions::RecycleList(allWhiteGates);
    if (isClearNote) {
        for (const Handle<GameObject>& note : allNotes) Destroy(note.get());
        allNotes.clear();
    }
}

// The tag SpawnFrom gave the object names the list it is kept in, so the strings here must match
// those in the Create methods. An object with another tag is left alone.
void InfiniteRun::RecycleRoadObject(GameObject& object) {
    const std::string& tag = object.tag();
    if (tag == "ColorGate") {
        TakeBack(allColorGates, object);
    } else if (tag == "WhiteGate") {
        TakeBack(allWhiteGates, object);
    } else if (tag == "ColorTrap") {
        TakeBack(allColorTraps, object);
    } else if (tag == "StaticBall") {
        TakeBack(allStaticBallTraps, object);
    } else if (tag == "MoveBall") {
        TakeBack(allMoveBallTraps, object);
    } else if (tag == "GoldItem") {
        TakeBack(allGoldItems, object);
    } else if (tag == "MisteryBox") {
        TakeBack(allMisteryBoxs, object);
    } else if (tag == "BallExplore") {
        TakeBack(allBallExplores, object);
    }
}

float InfiniteRun::GetProgress() const {
    // After the first round the song has been played through once, so progress stays full in the
    // later ones.
    if (currSpeedStep > 0) return 1.0f;
    return GSetting::SongLength > 0.0f ? positionTimer / GSetting::SongLength : 0.0f;
}

// Called after the runner has been set to a new place. Its sensors follow a path from step to
// step, and without the reset they would sweep from the old place to the new one and meet what
// lies between.
void InfiniteRun::ResetSensorPaths() {
    RunnerController* runner = Controller.get();
    if (!runner) return;
    for (Collider* c : runner->gameObject().GetComponentsInChildren<Collider>(true)) {
        if (c->sensor()) c->ResetPath();
    }
}

// Moves the run on by the clock. The place is computed afresh from positionTimer in each step, not
// added up, so runner and music keep the same relation throughout a round. While the game is not
// playing, the clock stands still.
void InfiniteRun::FixedUpdate() {
    GameController* game = GameController::Instance.get();
    if (!game) return;
    RunnerController* runner = Controller.get();
    if (!game->isPlaying) {
        if (runner && runner->IsPlaying()) runner->Stop();
        return;
    }
    // Takes the runner up again after a pause, but not during a jump, for which SwitchSpline
    // stopped it on purpose; Jump starts it again on landing.
    if (runner && !runner->IsPlaying() && !isJumping) runner->Play();
    positionTimer += Time::fixedDeltaTime();
    currPosition = positionTimer * speedDefault * RoundRate() + kStartPosition;
    if (runner) {
        const CSplinePoint place = GetCSplinePoint(false, currPosition, 0);
        runner->transform().SetPosition(place.position);
        runner->transform().SetRotation(place.rotation);
        // In the air the runner's place by the clock is no path it travels (it leaps to the next
        // road when the clock gets there, and the flight moves it between steps): a placement.
        if (isJumping) ResetSensorPaths();
    }
    const std::size_t roads = ListSplineSettings.size();
    // The flag makes each road end count once per round: currPosition stays beyond it from now on
    // and would start a new jump in each step. The score is stored before the switch, because
    // ContinuePlay returns to it if the ball dies on the next road.
    if (roads > 0 && currPosition > ListSplineSettings[0].EndDistance && !isSetRoadScores[0]) {
        isSetRoadScores[0] = true;
        roadScores[0] = game->totalScore;
        SwitchSpline();
    } else if (roads > 1 && currPosition > ListSplineSettings[1].EndDistance && !isSetRoadScores[1]) {
        isSetRoadScores[1] = true;
        roadScores[1] = game->totalScore;
        SwitchSpline();
    }
    if (GSetting::isEventNote && !isCheckNoteEventTryDone && roads > 0 &&
        AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) <= 2 &&
        currPosition >= ListSplineSettings[0].EndDistance - speedDefault) {
        isCheckNoteEventTryDone = true;
        CheckMusicEventTry();
    }
}

// Runs after the step that moved the runner, so spawning uses the new position. Half a second
// beyond endPosition the song counts as over; songEnded_ lets that happen once until a new round,
// a replay or a revive clears it.
void InfiniteRun::LateUpdate() {
    GameController* game = GameController::Instance.get();
    if (!game || !game->isPlaying) return;
    if (currPosition >= endPosition + 0.5f * speedDefault && !isPrepareRound) {
        if (!songEnded_) {
            songEnded_ = true;
            game->OnEndSong();
            if (GSetting::IsDisableEndlessMode) {
                EndRoad();
            } else {
                EndRoadWithEndlessMode();
            }
        }
    } else {
        LoadColorTrap();
    }
    if (GSetting::IsFirstPlay && !ListSplineSettings.empty() && currPosition > ListSplineSettings[0].EndDistance) {
        AnalyticHelper::Tutorial_Finish();
        GSetting::IsFirstPlay = false;
    }
}

// True while the event is on, its earned count is at most 2 and the selected song is the event's
// song. With requireTryPlay the run must also be a try play.
bool InfiniteRun::EventSongTry(bool requireTryPlay) const {
    if (requireTryPlay && !GSetting::IsTryPlay) return false;
    if (!GSetting::isEventNote || AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) > 2) return false;
    const Song* song = GSetting::SelectedSong();
    return song && !song->Path.empty() && song->Path == MusicEvent::SongPath();
}

void InfiniteRun::CheckMusicEventTry() {
    if (!EventSongTry(true)) return;
    if (GameController* game = GameController::Instance.get()) game->ShowEndTryMusicEvent();
}

// ---------------------------------------------------------------------------------------------
// Spawning

void InfiniteRun::LoadColorTrap() {
    // Spawns the planned obstacles that have come within the render distance. It resumes behind
    // the last loaded index, so calling it in each frame costs little when nothing is due.
    const float ahead = RemoteCfg::GetFloat(RemoteKey::RenderDistance);
    for (int i = loadedObstascleId + 1; i < static_cast<int>(listObstasclePos.size()); ++i) {
        CSplinePoint& point = listObstasclePos[i];
        // The list is sorted, so nothing after the first obstacle out of range can be due. At
        // position 100 with 150 ahead, one at 249 is spawned and one at 250 waits.
        if (!(point.distance < currPosition + ahead)) break;
        const CSplinePoint place = GetCSplinePoint(false, point.distance, 0);
        point.position = place.position;
        point.rotation = place.rotation;
        switch (point.obstascleType) {
        case ObstascleType::GOLD: CreateGold(point); break;
        case ObstascleType::THREE_BALL: CreateThreeBallTrap(point); break;
        case ObstascleType::STATIC_FAKE_BALL: CreateStaticBallTrap(point, true); break;
        case ObstascleType::MOVE_FAKE_BALL: CreateMoveBallTrap(point, true); break;
        case ObstascleType::STATIC_REAL_BALL: CreateStaticBallTrap(point, false); break;
        case ObstascleType::MOVE_REAL_BALL: CreateMoveBallTrap(point, false); break;
        case ObstascleType::COLOR_GATE: CreateColorGate(point, false); break;
        case ObstascleType::TROLL_GATE: CreateColorGate(point, true); break;
        case ObstascleType::WHITE_GATE: CreateWhiteGate(point); break;
        case ObstascleType::MISTERY_BOX: CreateMisteryBox(point); break;
        default: break;
        }
        // Moves on even if nothing was created, for instance for lack of a template or for a
        // closed box, so the same obstacle is not tried again in each frame.
        loadedObstascleId = i;
    }
}

// Fetches an object from the template's pool. Tag, name and scale are set each time, because a
// pooled object may still carry those of its last use; RecycleRoadObject depends on the tag.
GameObject* InfiniteRun::SpawnFrom(const Handle<GameObject>& prefab, const std::string& tag, const std::string& name) {
    GameObject* source = prefab.get();
    if (!source) {
        Debug::LogError("No template for " + name);
        return nullptr;
    }
    Transform* parent = obstascleParent ? &obstascleParent->transform() : &transform();
    GameObject* object = ObjectPool::Spawn(source, parent);
    if (!object) return nullptr;
    object->SetTag(tag);
    object->SetName(name);
    object->transform().SetLocalScale(glm::vec3(1.0f));
    return object;
}

bool InfiniteRun::ShowsArrow(float distance) const {
    return GSetting::IsFirstPlay && !ListSplineSettings.empty() && distance < ListSplineSettings[0].EndDistance;
}

namespace {

template <class T>
T* ComponentOrRecycle(GameObject* object) {
    if (!object) return nullptr;
    if (T* c = object->GetComponent<T>()) return c;
    Debug::LogError("Road object \"" + object->name() + "\" lacks its component");
    // Without its component the object would go on none of the lists that Clear recycles, so it
    // goes back to its pool right away.
    ObjectPool::Recycle(object);
    return nullptr;
}

} // namespace

void InfiniteRun::CreateGold(CSplinePoint& trans) {
    GoldItem* gold = ComponentOrRecycle<GoldItem>(SpawnFrom(goldItemPrefab, "GoldItem", std::to_string(trans.roadId) + "-golditem"));
    if (!gold) return;
    // The point is handed over before Init runs, so the object starts from its new place and not
    // from that of its last use. The other Create methods keep the same order, and add the object
    // to a list after Init.
    gold->customTrans = trans;
    gold->Init();
    if (ShowsArrow(trans.distance)) gold->EnableArrow();
    allGoldItems.emplace_back(gold);
}

void InfiniteRun::CreateThreeBallTrap(CSplinePoint& trans) {
    ColorBallTrap* row = ComponentOrRecycle<ColorBallTrap>(SpawnFrom(colorTrapPrefab, "ColorTrap", std::to_string(trans.roadId) + "-colorball"));
    if (!row) return;
    row->point = trans;
    row->Init();
    row->SetLineColor(trans.line);
    if (ShowsArrow(trans.distance)) row->EnableArrow();
    allColorTraps.emplace_back(row);
}

void InfiniteRun::CreateStaticBallTrap(CSplinePoint& trans, bool isFakeBall) {
    StaticBall* ball = ComponentOrRecycle<StaticBall>(SpawnFrom(staticBallTrapPrefab, "StaticBall", std::to_string(trans.roadId) + "-staticball"));
    if (!ball) return;
    ball->point = trans;
    ball->Init(trans.line, isFakeBall);
    // Only the balls worth catching get an arrow on the first play; the fake ones get none.
    if (!isFakeBall && ShowsArrow(trans.distance)) ball->EnableArrow();
    allStaticBallTraps.emplace_back(ball);
}

void InfiniteRun::CreateMoveBallTrap(CSplinePoint& trans, bool isFakeBall) {
    MoveBall* ball = ComponentOrRecycle<MoveBall>(SpawnFrom(moveBallTrapPrefab, "MoveBall", std::to_string(trans.roadId) + "-moveball"));
    if (!ball) return;
    ball->point = trans;
    ball->Init(2, isFakeBall);
    if (!isFakeBall && ShowsArrow(trans.distance)) ball->EnableArrow();
    allMoveBallTraps.emplace_back(ball);
}

void InfiniteRun::CreateColorGate(CSplinePoint& trans, bool isTrollGate) {
    ColorGate* gate = ComponentOrRecycle<ColorGate>(SpawnFrom(colorGatePrefab, "ColorGate", std::to_string(trans.roadId) + "-colorgate"));
    if (!gate) return;
    gate->point = trans;
    gate->Init(isTrollGate, currPosition);
    allColorGates.emplace_back(gate);
}

void InfiniteRun::CreateWhiteGate(CSplinePoint& trans) {
    WhiteGate* gate = ComponentOrRecycle<WhiteGate>(SpawnFrom(whiteGatePrefab, "WhiteGate", std::to_string(trans.roadId) + "-whitegate"));
    if (!gate) return;
    gate->point = trans;
    gate->Init();
    allWhiteGates.emplace_back(gate);
}

void InfiniteRun::CreateMisteryBox(CSplinePoint& trans) {
    const GameController* game = GameController::Instance.get();
    // The plan was made with the boxes open at that time. This asks again at the moment of
    // spawning, with line as the road's index, so a box closed since then does not appear.
    const bool open = game && trans.line >= 0 && trans.line < 3 && game->misteryBox[trans.line];
    if (!open) return;
    Debug::Log("CreateMisteryBox ");
    MisteryBox* box = ComponentOrRecycle<MisteryBox>(SpawnFrom(misteryBoxPrefab, "MisteryBox", std::to_string(trans.roadId) + "-mistery"));
    if (!box) return;
    box->customTrans = trans;
    box->Init();
    allMisteryBoxs.emplace_back(box);
}

void InfiniteRun::CreateBallExplore(const CSplinePoint& trans, glm::vec3 localPos, glm::vec4 color) {
    BallExplore* burst = ComponentOrRecycle<BallExplore>(SpawnFrom(ballExplorePrefab, "BallExplore", std::to_string(trans.roadId) + "-explore"));
    if (!burst) return;
    burst->point = trans;
    burst->Init(localPos, color);
}

// ---------------------------------------------------------------------------------------------
// Road switching and the song's end

void InfiniteRun::SwitchSpline() {
    // Set before the runner is stopped, since FixedUpdate would otherwise start it again in its
    // next step.
    isJumping = true;
    // Read before CurrSpline moves on, as the jump time belongs to the road being left. A faster
    // round covers the gap sooner: one second at rate 1.5 becomes about 0.67.
    const int k = GetCurrSplineId();
    const float jumpTime = k < static_cast<int>(ListSplineSettings.size()) ? ListSplineSettings[k].JumpTime / RoundRate() : 0.0f;
    Debug::Log("animationTimer " + Num(jumpTime));
    RunnerController* runner = Controller.get();
    if (runner) runner->Stop();
    SplineComponent* current = CurrSpline.get();
    glm::vec3 start = runner ? runner->transform().position() : glm::vec3(0.0f);
    if (current && current->GetSpline().Count() >= 2) {
        // The flight starts from the road's end point, not from where the runner stands, since a
        // time step may have carried it somewhat beyond. It is also the point the next road was
        // laid out from.
        start = current->GetSpline().ControlPoint(current->GetSpline().Count() - 2)->Position();
    }
    // From here on the new road is the current one. Jump takes its landing rotation and its
    // distance from it, so this has to come before the sequence starts.
    CurrSpline = Road(k + 1);
    glm::vec3 end = start;
    if (SplineComponent* next = CurrSpline.get(); next && next->GetSpline().Count() > 0) {
        end = next->GetSpline().ControlPoint(0)->Position();
    }
    jump_ = StartSequence(Jump(start, end, kJumpHeight, jumpTime));
    // This step placed the runner where the gap maps (on the first road): its sensors start there
    // rather than sweep to it from the ramp across the road just left, as they do after landing.
    ResetSensorPaths();
}

// Flies the runner over the gap on a parabola while its rotation blends into that of the new road,
// then sets it down and starts it again. The runner is held by a handle, as it may be gone after a
// wait.
Sequence InfiniteRun::Jump(glm::vec3 startPos, glm::vec3 endPos, float height, float timer) {
    Debug::Log("Jump Timer: " + Num(timer));
    RunnerController* runner = Controller.get();
    const Handle<RunnerController> runnerHandle(runner);
    const glm::quat startRot = runner ? runner->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat endRot = GetStartPoint(CurrSpline.get()).rotation;
    if (BallController* ball = BallController::Instance.get()) ball->Jump();
    // A jump without duration goes straight to the landing, which also keeps the division by the
    // timer out of reach.
    if (timer > 0.0f) {
        float t = 0.0f;
        for (;;) {
            co_await NextFrame();
            if (t >= 1.0f) break;
            t += Time::deltaTime() / timer;
            if (RunnerController* r = runnerHandle.get()) {
                r->transform().SetPosition(MathParabola::Parabola(startPos, endPos, height, t));
                const float dot = glm::dot(startRot, endRot);
                // A quaternion and its negative are the same rotation. Taking the one on the side
                // of the start rotation makes the blend turn the short way.
                const glm::quat target = dot < 0.0f ? -endRot : endRot;
                // The last step may carry t a little above 1; the rotation blend must not go
                // beyond its target.
                const float c = std::clamp(t, 0.0f, 1.0f);
                r->transform().SetRotation(glm::normalize(startRot * (1.0f - c) + target * c));
            }
        }
    }
    // Landing.
    if (BallController* ball = BallController::Instance.get()) ball->StopJump();
    const int k = GetCurrSplineId();
    // The clock ran on during the flight, so the runner lands as far into the road as the clock
    // says: position 463 on a road from 460 gives 3 units. The straight start of the road lets
    // this be added along z.
    const float onRoad = k < static_cast<int>(ListSplineSettings.size()) ? currPosition - ListSplineSettings[k].StartDistance
                                                                          : 0.0f;
    if (RunnerController* r = runnerHandle.get()) {
        r->SwitchSpline(CurrSpline.get(), 0.0f);
        r->transform().SetPosition(glm::vec3(endPos.x, endPos.y, endPos.z + onRoad));
        r->SetAbsolutePosition(onRoad);
        r->Play();
    }
    ResetSensorPaths();
    isJumping = false;
    if (EventSongTry(true)) {
        if (RunnerController* r = runnerHandle.get()) r->Stop();
    }
}

void InfiniteRun::EndRoad() { endRoad_ = StartSequence(_EndRoad()); }

Sequence InfiniteRun::_EndRoad() {
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SmoothStop(2.5f);
    if (GameController* game = GameController::Instance.get()) game->CameraEndGame(2.75f);
    RunnerController* runner = Controller.get();
    const Handle<RunnerController> runnerHandle(runner);
    const float from = runner ? runner->Speed() : 0.0f;
    constexpr float kSlowDown = 4.0f;
    for (float k = 0.0f; k < 1.0f;) {
        co_await NextFrame();
        // Ends at exactly 1, so the last step sets the speed to zero. From speed 20 the runner has
        // 15 left after one second of the four.
        k = std::min(1.0f, k + Time::deltaTime() / kSlowDown);
        if (RunnerController* r = runnerHandle.get()) r->SetSpeed(from * (1.0f - k));
    }
}

// ---------------------------------------------------------------------------------------------
// Endless rounds

void InfiniteRun::EndRoadWithEndlessMode() {
    // Marks endRoad_ as part of a round change, so that StopRoundChange knows it may stop it. It
    // is set before the sequence starts.
    roundChange_ = true;
    endRoad_ = StartSequence(_EndRoadWithEndlessMode());
}

// Slows the runner to a halt under a darkening cover and then starts the next round. The times are
// scaled by p, so a faster round also ends faster: at 1.5 times the default speed p is 0.67 and
// the slow-down takes about 1.7 s instead of 2.5.
Sequence InfiniteRun::_EndRoadWithEndlessMode() {
    RunnerController* runner = Controller.get();
    const Handle<RunnerController> runnerHandle(runner);
    // A runner that is stopped or missing gives no usable speed, so the round's own speed is
    // taken; p divides by it.
    const float from = runner && runner->Speed() > 0.0f ? runner->Speed() : RunnerSpeed();
    const float p = speedDefault / from;
    Debug::Log("Rate - " + Num(p));
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) music->SmoothStop(p);
    if (GameController* game = GameController::Instance.get()) game->CameraEndGame(1.75f * p);
    // At p = 1 the cover starts to darken after 2 s and is closed after 2.5, just as the runner
    // stands still. At a smaller p the fade of half a second ends later than the slow-down;
    // InitNextRound then stops it and closes the cover at once.
    roundCover_ = StartSequence(_NextRound(2.0f * p));
    const float slowDown = 2.5f * p;
    for (float k = 0.0f; k < 1.0f;) {
        co_await NextFrame();
        k = std::min(1.0f, k + Time::deltaTime() / slowDown);
        if (RunnerController* r = runnerHandle.get()) r->SetSpeed(from * (1.0f - k));
    }
    isPrepareRound = true;
    NextRound();
}

Sequence InfiniteRun::_NextRound(float timer) {
    co_await WaitForSeconds(timer);
    Sequence fade = FadeRoundSupport(0.0f, 1.0f, 0.5f);
    co_await std::move(fade);
}

// Blends the cover's opacity from one value to the other in the given time: from 0 to 1 in 0.5 s,
// it is half closed after 0.25. The cover stays active afterwards even at zero, so whoever fades
// it out has to switch it off.
Sequence InfiniteRun::FadeRoundSupport(float from, float to, float time) {
    Image* cover = roundSupport.get();
    if (!cover) co_return;
    const Handle<Image> handle(cover);
    cover->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, from));
    cover->gameObject().SetActive(true);
    for (float t = 0.0f; t < 1.0f;) {
        co_await NextFrame();
        t = std::min(1.0f, t + Time::deltaTime() / time);
        if (Image* c = handle.get()) c->SetAlpha(from + (to - from) * t);
    }
}

void InfiniteRun::NextRound() {
    GameController* game = GameController::Instance.get();
    // A death during the slow-down has the run's way out under way: no further round.
    if (game && game->IsEnding()) {
        StopRoundChange();
        return;
    }
    // Halts the clock, since FixedUpdate moves nothing while the game is not playing.
    // InitNextRound starts it again through Play when the cover is open.
    if (game) game->isPlaying = false;
    StopRun();
    nextRound_ = StartSequence(InitNextRound());
}

// Prepares the next endless round behind the closed cover and then opens it. Roads, obstacles and
// colours are those of the round before; speed and music rate are set anew.
Sequence InfiniteRun::InitNextRound() {
    isSetRoadScores = {false, false};
    StopSequence(roundCover_);
    if (Image* cover = roundSupport.get()) {
        cover->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        cover->gameObject().SetActive(true);
    }
    // Raised before the round's rate and the runner's speed are asked for, so that both are those
    // of the new round.
    ++currSpeedStep;
    const float r = RoundRate();
    if (RunnerController* runner = Controller.get()) runner->SetSpeed(RunnerSpeed());
    GameController* game = GameController::Instance.get();
    if (game) {
        game->ResetObject();
        game->ShowEndlessMode();
        // Kept so that a death on the first road of this round goes back to this score and not to
        // zero.
        roundStartScore_ = game->totalScore;
    }
    Clear(true);
    for (SwitchColor& segment : listSwitchColor) segment.isSwitched = false;
    // The old obstacles are cleared before this and the new ones are loaded after it. songEnded_
    // is released only once the position is back at the start, where the end condition no longer
    // holds.
    PlaceAtStart();
    songEnded_ = false;
    LoadColorTrap();

    co_await WaitForSeconds(2.0f);
    if (SuperpoweredSDK* music = SuperpoweredSDK::Instance.get()) {
        music->SetSpeed(r);
        music->SetPosition(0.0f, true);
    }
    if (GameController* g = GameController::Instance.get()) g->SetupMainCamera();
    Sequence fade = FadeRoundSupport(1.0f, 0.0f, 0.5f);
    co_await std::move(fade);
    if (Image* cover = roundSupport.get()) cover->gameObject().SetActive(false);
    // Cleared before Play, so that a replay or revive during the new round does not take it for a
    // round change still under way.
    roundChange_ = false;
    if (GameController* g = GameController::Instance.get()) g->Play();
    isPrepareRound = false;
}

// Ends a round change at whatever stage it is and takes the cover away. Outside a round change
// endRoad_ may hold the plain slow-down of EndRoad, which is left running here; PrepareData and
// ContinuePlay stop that themselves.
void InfiniteRun::StopRoundChange() {
    StopSequence(roundCover_);
    StopSequence(nextRound_);
    if (roundChange_) StopSequence(endRoad_);
    roundChange_ = false;
    isPrepareRound = false;
    if (Image* cover = roundSupport.get()) cover->gameObject().SetActive(false);
}
