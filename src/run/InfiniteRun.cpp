#include "run/InfiniteRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/GSetting.h"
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
#include "run/ContentError.h"
#include "run/PrefabSupport.h"
#include "run/RunnerController.h"
#include "run/TrapString.h"

using com::Norv::Content::ContentError;
using com::Norv::Data::NoteData;

namespace {

constexpr float kStartDistance = 50.0f;
constexpr float kRoadWidth = 11.5f;
constexpr float kRoadThickness = 0.01f;
constexpr float kDropBetweenRoads = 20.0f;

std::string RoadName(int k) { return "road " + std::to_string(k); }

// Numbers in log lines as the game writes them everywhere: shortest general form ("0.2").
std::string Text(float value) { return TrapString::FormatTime(value); }

} // namespace

InfiniteRun::InfiniteRun() : random_(&Random::Default()) {}
InfiniteRun::~InfiniteRun() = default;

void InfiniteRun::Awake() {
    if (!Instance) Instance = this;
    speedIncrease = RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease);
    Debug::Log("speedIncrease: " + Text(speedIncrease));
}

void InfiniteRun::Load(const PrefabNode& node, Resolver& resolver) {
    if (node.Has("splines")) {
        ListSplines.clear();
        for (const std::string& reference : node.GetStrings("splines")) {
            ListSplines.emplace_back(resolver.Get<SplineComponent>(reference));
        }
    }
    if (node.Has("controller")) Controller = resolver.Get<RunnerController>(node, "controller");
    speedDefault = node.GetFloat("speedDefault", speedDefault);
}

bool InfiniteRun::Approximately(float a, float b) {
    return std::fabs(a - b) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

// ---------------------------------------------------------------------------------------------
// Planning

void InfiniteRun::StartGamePlay(const std::vector<NoteData>& easy, const std::vector<NoteData>& normal,
                                const std::vector<NoteData>& advance) {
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
        if (!last) continue;
        const float end = last->time * speedDefault + kStartDistance;
        if (end > endPosition) {
            GSetting::SongLength = last->time;
            endPosition = end;
        }
    }
}

InfiniteRun::TrapRow InfiniteRun::ReadTrap(Layer layer, const TrapString& trap) const {
    using Kind = TrapRow::Kind;
    const std::vector<int>& c = trap.codes;
    const auto lane = [](int code) { return code >= 0 && code <= 3; };
    const auto obstacle = [](ObstascleType type, int line) { return TrapRow{Kind::Obstacle, type, line}; };
    const std::size_t n = c.size();
    switch (layer) {
    case Layer::Easy:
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
    if (hooks.MisteryBox) return hooks.MisteryBox();
    return {false, false, false};
}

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
    std::stable_sort(listSwitchLineNumber.begin(), listSwitchLineNumber.end(), byStart);
    if (!listSwitchLineNumber.empty()) {
        const int other = listSwitchLineNumber.front().LineNumber == 3 ? 4 : 3;
        listSwitchLineNumber.push_back({kStartDistance, other});
        std::stable_sort(listSwitchLineNumber.begin(), listSwitchLineNumber.end(), byStart);
    }

    std::stable_sort(listObstasclePos.begin(), listObstasclePos.end(), &InfiniteRun::SortByDistance);

    const int segments = static_cast<int>(listSwitchLineNumber.size());
    for (int j = 0; j < static_cast<int>(listObstasclePos.size()); ++j) {
        CSplinePoint& point = listObstasclePos[j];
        point.roadId = j;
        point.isFourBall = false;
        for (int k = 0; k < segments; ++k) {
            if (point.distance > listSwitchLineNumber[k].StartDistance &&
                (k == segments - 1 || point.distance < listSwitchLineNumber[k + 1].StartDistance)) {
                point.isFourBall = listSwitchLineNumber[k].LineNumber != 3;
                break;
            }
        }
    }

    if (listObstasclePos.empty()) throw std::runtime_error("no obstacle to put the end gate after");
    const CSplinePoint endGate = GetCSplinePoint(false, listObstasclePos.back().distance + 1.5f * speedDefault, 0);
    if (hooks.SetEndGamePoint) {
        hooks.SetEndGamePoint(endGate);
    } else {
        Debug::LogWarning("End gate planned, but no run controller takes it");
    }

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
    for (int i = 1; i <= balls; ++i) maxScore += std::min(i, 20);
    Debug::Log("Max Score: " + std::to_string(maxScore));
    Debug::Log("Gold: " + std::to_string(gold));
}

int InfiniteRun::DrawIndex(int remaining) {
    // The integer part of a uniform number in [0, 100 x remaining - 1], divided by 100.
    const float drawn = random_->Range(0.0f, 100.0f * static_cast<float>(remaining) - 1.0f);
    return std::clamp(static_cast<int>(drawn) / 100, 0, remaining - 1);
}

void InfiniteRun::GenerateColor() {
    const int count = std::min(GSetting::ColorCount, static_cast<int>(GSetting::Colors.size()));
    if (count < 2) throw std::runtime_error("the ball palette has fewer than two colours");
    listCurrColor.assign(GSetting::Colors.begin(), GSetting::Colors.begin() + count);
    listStartColor.clear();
    while (listCurrColor.size() > 1) {
        const int index = DrawIndex(static_cast<int>(listCurrColor.size()));
        listStartColor.push_back(listCurrColor[index]);
        listCurrColor.erase(listCurrColor.begin() + index);
    }
    listStartColor.push_back(listCurrColor.front());

    listSwitchColor.clear();
    listSwitchColor.push_back(SwitchColor{0.0f, listStartColor, false});
    for (const CSplinePoint& point : listObstasclePos) {
        if (point.obstascleType != ObstascleType::COLOR_GATE) continue;
        listCurrColor = listSwitchColor.back().Colors;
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

    for (CSplinePoint& point : listObstasclePos) SetColor(point);
}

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
    ListSplineSettings.clear();
    std::vector<float> breaks;
    for (std::size_t i = 0; i < dataNoteEasy.size() && breaks.size() < 2; ++i) {
        const NoteData& note = dataNoteEasy[i];
        if (note.stringIndex != 4) continue;
        if (i > 0 && Approximately(note.timeAppear, dataNoteEasy[i - 1].timeAppear)) continue;
        breaks.push_back(note.timeAppear);
        if (breaks.size() == 1) {
            CreateSplineSetting(0.0f, note.timeAppear - 0.5f, speedDefault, 1.0f);
            if (hooks.SetStarPosition) hooks.SetStarPosition(0, note.timeAppear / GSetting::SongLength);
            Debug::Log("BreakRoad 1: " + Text(note.timeAppear));
        } else {
            CreateSplineSetting(breaks[0] + 0.5f, note.timeAppear - 0.5f, speedDefault, 1.0f);
            Debug::Log("BreakRoad 2: " + Text(note.timeAppear));
            CreateSplineSetting(note.timeAppear + 0.5f, GSetting::SongLength + 7.0f, speedDefault, 0.0f);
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
        if (!(road.EndDistance > road.StartDistance)) {
            throw ContentError("the break notes leave " + RoadName(k) + " without length");
        }
    }
    // Without an obstacle there is no place for the end gate, and the build would stop short.
    if (CountPlannedObstacles() == 0) throw ContentError("the chart gives no obstacle");
    for (int k = 0; k < 3; ++k) {
        if (!Road(k)) throw std::runtime_error("the scene has no spline for " + RoadName(k));
    }
    StartSequence(SetupSpline(Road(0)));
}

void InfiniteRun::CreateSplineSetting(float startTime, float endTime, float speed, float jumpTime) {
    const bool atStart = Approximately(startTime, 0.0f);
    SplineSetting s;
    s.StartTime = startTime;
    s.EndTime = endTime;
    s.JumpTime = jumpTime;
    float length = (endTime - startTime) * speed;
    if (atStart) length += kStartDistance;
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
    const float scale = s.CPStepSize / 250.0f;
    s.CurvationX = cx * scale;
    s.CurvationY = cy * scale;
    s.CurvationZ = cz * scale;
    s.HeadCP = 0;
    s.TailCP = 0;
    s.TotalCP = steps + 1;
    s.Sections = 3;
    s.SectionCPCount = static_cast<int>(std::lround(length / s.CPStepSize)) / 3 + 1;
    ListSplineSettings.push_back(std::move(s));
}

// ---------------------------------------------------------------------------------------------
// Road build

SplineComponent* InfiniteRun::Road(int k) const {
    return k >= 0 && k < static_cast<int>(ListSplines.size()) ? ListSplines[k].get() : nullptr;
}

int InfiniteRun::SplineIndex(const SplineComponent* spline) const {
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

Sequence InfiniteRun::SetupSpline(SplineComponent* splineComponent) {
    const Handle<SplineComponent> road(splineComponent);
    co_await NextFrame();
    const int k = SplineIndex(road.get());
    if (k < 0 || k >= static_cast<int>(ListSplineSettings.size())) {
        BuildFailed("no road setting for spline " + std::to_string(k));
        co_return;
    }
    try {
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
        mDir = glm::vec3(0.0f, 0.0f, 1.0f);
        if (k == 0) {
            spline.Add(glm::vec3(0.0f));
            spline.Add(glm::vec3(0.0f, 0.0f, s));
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
            const glm::vec3 p = previousSpline.ControlPoint(previousSpline.Count() - 2)->Position();
            const glm::vec3 start(p.x, p.y - kDropBetweenRoads, p.z + previous.JumpTime * speedDefault);
            if (k == 2) {
                Debug::Log("StartPos line 3: (" + Text(start.x) + ", " + Text(start.y) + ", " + Text(start.z) + ")");
            }
            for (int i = 0; i < 4; ++i) {
                spline.Add(start + glm::vec3(0.0f, 0.0f, s * static_cast<float>(i)));
            }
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
        for (int i = TailCP; i < spline.Count() - HeadCP; i += std::max(1, SectionCPCount)) {
            spline.ControlPoint(i)->SetOrientationAnchor(true);
        }
        spline.Refresh();

        mGenerators.clear();
        mInitState = false;
        for (int j = 0; j < Sections; ++j) mGenerators.push_back(buildGenerator(j));
    } catch (const std::exception& e) {
        BuildFailed(RoadName(k) + ": " + e.what());
        co_return;
    }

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
            const int to = j < Sections - 1 ? TailCP + (j + 1) * SectionCPCount : setting.TotalCP + TailCP - 1;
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
            StartSequence(SetupSpline(Road(k + 1)));
            co_return;
        }
        TrackSpline = ListSplines[0];
        GenerateSpeedStep();
        GenerateColor();
        PrepareData();
    } catch (const std::exception& e) {
        BuildFailed(RoadName(k) + ": " + e.what());
    }
}

void InfiniteRun::addTrackCP() {
    const float r1 = random_->Value();
    const float s1 = random_->Range(0, 2) == 0 ? -1.0f : 1.0f;
    const float r2 = random_->Value();
    const float s2 = random_->Range(0, 2) == 0 ? -1.0f : 1.0f;
    const float r3 = random_->Value();
    const float s3 = random_->Range(0, 2) == 0 ? -1.0f : 1.0f;
    mDir = Euler::ToQuat(glm::vec3(-r1 * CurvationX * s1, r2 * CurvationY * s2, r3 * CurvationZ * s3)) * mDir;
    Spline& spline = TrackSpline->GetSpline();
    const glm::vec3 last = spline.LastControlPoint()->Position();
    SplineControlPoint& point = spline.InsertAfter(spline.Count() - 1);
    point.SetOrientationAnchor(true);
    point.SetPosition(last + mDir * CPStepSize);
}

void InfiniteRun::addStrangeTrackCP() {
    Spline& spline = TrackSpline->GetSpline();
    const glm::vec3 last = spline.LastControlPoint()->Position();
    SplineControlPoint& point = spline.InsertAfter(spline.Count() - 1);
    point.SetOrientationAnchor(true);
    point.SetPosition(last + mDir * CPStepSize);
    point.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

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
    if (texture && texture->Height() > 0) {
        gen.mesh->SetTextureAspect(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
    }
    return gen;
}

bool InfiniteRun::updateSectionGenerator(Generator& gen, int startCP, int endCP) {
    if (!gen.mesh) return false;
    gen.mesh->SetRange(startCP, endCP);
    gen.mesh->SetVOffset(std::fmod(lastSectionEndV, 1.0f));
    if (!gen.mesh->Refresh()) return false;
    lastSectionEndV = gen.mesh->LastV();
    if (GameObject* object = gen.object.get()) {
        if (auto* filter = object->GetComponent<MeshFilter>()) filter->SetMeshData(gen.mesh->Mesh());
    }
    return true;
}

CSplinePoint InfiniteRun::GetCSplinePoint(bool isCheck, float distance, int roadType) const {
    CSplinePoint point;
    point.isRightSide = isCheck;
    point.roadType = roadType;
    point.distance = distance;
    int road = 0;
    for (int k = 0; k < static_cast<int>(ListSplineSettings.size()); ++k) {
        if (ListSplineSettings[k].StartDistance <= distance && distance <= ListSplineSettings[k].EndDistance) road = k;
    }
    const SplineComponent* spline = Road(road);
    if (!spline) return point;
    const float arc = road > 0 ? distance - ListSplineSettings[road].StartDistance : distance;
    const Spline& curve = spline->GetSpline();
    // The place is on the curve, so the curve parameter nearest to it is the one at that arc length.
    const float parameter = curve.DistanceToParameter(arc);
    point.position = curve.PositionAt(parameter);
    point.rotation = curve.OrientationAt(parameter);
    return point;
}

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
    if (ListSplines.empty()) return nullptr;
    return ListSplines[(k + 1) % static_cast<int>(ListSplines.size())].get();
}

int InfiniteRun::GetCurrSplineId() const { return std::max(0, SplineIndex(CurrSpline.get())); }

void InfiniteRun::SetRoad(int roadId) {
    Debug::Log("SetRoad " + std::to_string(roadId));
    const PrefabSupport* support = PrefabSupport::Instance.get();
    if (!support || support->roadMaterials.empty()) {
        Debug::LogWarning("SetRoad: no road materials");
        return;
    }
    const int count = static_cast<int>(support->roadMaterials.size());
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
    positionTimer = 0.0f;
    loadedObstascleId = -1;
    if (RunnerController* runner = Controller.get()) runner->SetSpeed(speedDefault);
    currSpeedStep = 0;
}

void InfiniteRun::PrepareData() {
    Debug::Log("initPos: " + std::to_string(static_cast<int>(kStartDistance)));
    currPosition = kStartDistance;
    CurrSpline = ListSplines.empty() ? Handle<SplineComponent>() : ListSplines[0];
    if (RunnerController* runner = Controller.get()) {
        runner->SwitchSpline(CurrSpline.get(), kStartDistance);
        const CSplinePoint place = GetCSplinePoint(false, kStartDistance, 0);
        runner->transform().SetPosition(place.position);
        runner->transform().SetRotation(place.rotation);
    }
    for (SwitchColor& segment : listSwitchColor) segment.isSwitched = false;
    roadBuilt_ = true;
    if (hooks.PrepareGamePlayDone) {
        hooks.PrepareGamePlayDone();
    } else {
        Debug::LogWarning("Roads built, but no run controller shows the play button");
    }
}
