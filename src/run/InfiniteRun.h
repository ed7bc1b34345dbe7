#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/SequenceHandle.h"
#include "platform/spline/SplineMeshGenerator.h"
#include "run/CSplinePoint.h"
#include "run/InfiniteRunHooks.h"
#include "run/NoteData.h"
#include "run/SplineSetting.h"
#include "run/SwitchColor.h"
#include "run/SwitchLineNumber.h"
#include "run/VibrateSetting.h"

class BallExplore;
class ColorBallTrap;
class ColorGate;
class GameObject;
class GoldItem;
class Image;
class Material;
class MisteryBox;
class MoveBall;
class StaticBall;
class WhiteGate;
class RandomSource;
class RunnerController;
class SplineComponent;
class Transform;
class TrapString;

// The road builder of a run, one per game scene. From the chart's three note layers it plans the
// run (obstacles sorted by road distance, colour and lane-count segments, vibration windows), cuts
// the song into three roads at the first two break notes and builds each road's spline and mesh
// over successive frames, then answers where a road distance lies. The run controller starts it
// with StartGamePlay; the spawner, the runner clock and the road objects read the plan.
// A chart the run cannot be played on (no easy notes, fewer than two break notes, a road without
// length, no obstacle) raises ContentError from StartGamePlay, which the song loader treats as an
// unreadable chart; a failure of the road code itself raises anything else, or, once the build
// has gone on in its sequence, is reported through hooks.RoadBuildFailed.
// Once built it runs the run: the fixed-step clock that puts the runner at play time x 75 x the
// round's rate + 50, the road objects spawned from their pools as the runner comes within the
// render distance of them, the jumps from road to road, and the song's end.
class InfiniteRun : public Component {
public:
    static inline Handle<InfiniteRun> Instance;

    // The three roads, from the scene.
    std::vector<Handle<SplineComponent>> ListSplines;
    std::vector<SplineSetting> ListSplineSettings;
    Handle<SplineComponent> TrackSpline;
    Handle<SplineComponent> CurrSpline;
    Handle<RunnerController> Controller;
    std::shared_ptr<Material> RoadMaterial;
    // Working copies of the road being built; every road build overwrites them with its setting.
    float CurvationX = 10.0f;
    float CurvationY = 10.0f;
    float CurvationZ = 10.0f;
    float CPStepSize = 20.0f;
    int HeadCP = 3;
    int TailCP = 2;
    int Sections = 6;
    int SectionCPCount = 2;
    // The generators of the road being built have all reported that they are ready.
    bool mInitState = false;
    // One mesh section of the road being built: its object (mesh filter and renderer) and the extruder.
    struct Generator {
        Handle<GameObject> object;
        std::unique_ptr<SplineMeshGenerator> mesh;
    };
    std::vector<Generator> mGenerators;
    // The last road's mesh ends at this distance (of the whole run); what lay past it is gone.
    void EndLastRoadAt(float distance);
    int mCurrentGen = 0;
    float lastSectionEndV = 0.0f;
    glm::vec3 mDir{0.0f, 0.0f, 1.0f};

    std::vector<com::Norv::Data::NoteData> dataNoteEasy;
    std::vector<com::Norv::Data::NoteData> dataNoteNormal;
    std::vector<com::Norv::Data::NoteData> dataNoteAdvance;
    std::vector<SwitchLineNumber> listSwitchLineNumber;
    std::vector<SwitchColor> listSwitchColor;

    float speedDefault = 75.0f;
    float positionTimer = 0.0f;
    float endPosition = 0.0f;
    float currPosition = 0.0f;
    int loadedObstascleId = -1;
    std::vector<CSplinePoint> listObstasclePos;
    int currSpeedStep = 0;
    float speedIncrease = 0.2f;
    std::vector<glm::vec4> listStartColor;
    std::vector<glm::vec4> listCurrColor;
    std::vector<std::string> dataTrapEasy;
    std::vector<std::string> dataTrapNormal;
    std::vector<std::string> dataTrapAdvance;
    std::vector<VibrateSetting> listVibrate;
    std::optional<VibrateSetting> currVibrate;

    // The run. The templates come with the scene; each has its pool.
    Handle<GameObject> obstascleParent;
    Handle<GameObject> goldItemPrefab;
    Handle<GameObject> colorGatePrefab;
    Handle<GameObject> whiteGatePrefab;
    Handle<GameObject> colorTrapPrefab;
    Handle<GameObject> staticBallTrapPrefab;
    Handle<GameObject> moveBallTrapPrefab;
    Handle<GameObject> misteryBoxPrefab;
    Handle<GameObject> ballExplorePrefab;
    // The spawned objects of each kind that are out of their pools (bursts are never listed).
    std::vector<Handle<GoldItem>> allGoldItems;
    std::vector<Handle<ColorGate>> allColorGates;
    std::vector<Handle<WhiteGate>> allWhiteGates;
    std::vector<Handle<ColorBallTrap>> allColorTraps;
    std::vector<Handle<StaticBall>> allStaticBallTraps;
    std::vector<Handle<MoveBall>> allMoveBallTraps;
    std::vector<Handle<MisteryBox>> allMisteryBoxs;
    std::vector<Handle<BallExplore>> allBallExplores;
    std::vector<Handle<GameObject>> allNotes;
    bool isPrepareRound = false;
    std::array<int, 2> roadScores{0, 0};
    std::array<bool, 2> isSetRoadScores{false, false};
    bool isCheckNoteEventTryDone = false;
    bool isJumping = false;
    // The black cover of the round change (full screen, from the scene).
    Handle<Image> roundSupport;

    static constexpr float kStartPosition = 50.0f;
    static constexpr float kJumpHeight = 25.0f;
    // The last road runs on this long (seconds) past the last note, for the end gate and the ball's
    // way out; a chart is only playable when its notes end within this of its music's end.
    static constexpr float kRoadEndMargin = 7.0f;
    // Initial pool sizes: gold, colour gate, white gate, ball row, standing ball, moving ball,
    // mystery box, burst.
    static constexpr int kPoolSizes[] = {10, 3, 3, 5, 5, 5, 3, 5};

    InfiniteRunHooks hooks;

    InfiniteRun();
    ~InfiniteRun() override;
    // The builder holds its scene's roads and sequences; a copy would share neither.
    InfiniteRun(const InfiniteRun&) = delete;

    void Awake() override;
    // Binds the scene's ball to the road objects it asks about.
    void Start() override;
    void FixedUpdate() override;
    // Spawning and the song's end, once per frame after the frame's updates.
    void LateUpdate() override;
    // Settings: "splines" (three references to objects with a SplineComponent), "controller" (the
    // runner), "speedDefault", and references to the road-object templates by their field names
    // ("goldItemPrefab" ... "ballExplorePrefab"), "roundSupport" (the round change's cover).
    void Load(const PrefabNode& node, Resolver& resolver) override;

    // |a - b| below a millionth of the larger, or below 8 x the smallest float.
    static bool Approximately(float a, float b);

    // Planning.
    void StartGamePlay(const std::vector<com::Norv::Data::NoteData>& easy,
                       const std::vector<com::Norv::Data::NoteData>& normal,
                       const std::vector<com::Norv::Data::NoteData>& advance);
    void PrepareNoteData();
    void GenerateSpeedStep();
    void GenerateColorTrap();
    void GenerateColor();
    void SetColor(CSplinePoint& point) const;
    static bool SortByDistance(const CSplinePoint& p1, const CSplinePoint& p2);
    void SetNoteData(const std::vector<com::Norv::Data::NoteData>& noteData) { dataNoteEasy = noteData; }

    // Roads.
    void CreateSplineSetting(float startTime, float endTime, float speed, float jumpTime);
    Sequence SetupSpline(SplineComponent* spline);
    void addTrackCP();
    void addStrangeTrackCP();
    Generator buildGenerator(int index);
    bool updateSectionGenerator(Generator& gen, int startCP, int endCP);
    CSplinePoint GetCSplinePoint(bool isCheck, float distance, int roadType) const;
    CSplinePoint GetStartPoint(SplineComponent* spline) const;
    SplineComponent* GetNextSpline(SplineComponent* currSpline) const;
    int GetCurrSplineId() const;
    void SetRoad(int roadId);
    GameObject* CreateBall(int currBall, Transform* parent);
    GameObject* CreateShadow(Transform* parent);

    // The run's start values and the prepared state after the build.
    void ResetValue();
    void PrepareData();

    // The run, called by the run controller, the ball and the result screen.
    void StartRun();
    void StopRun();
    void Replay();
    // The revive: the ball back on the road just before where it died, or at the start of its road
    // (ActiveDirectContinue off), with the score the run had there.
    void ContinuePlay();
    // Every listed object back to its pool, kind by kind; with isClearNote the event notes too.
    void Clear(bool isClearNote);
    // First pass: play time over the song's length, not clamped; any endless round: 1.
    float GetProgress() const;
    float GetTimer() const { return positionTimer; }
    int GetSpeedStep() const { return currSpeedStep; }
    void CreateBallExplore(const CSplinePoint& trans, glm::vec3 localPos, glm::vec4 color);
    // The round's rate (1 in the first pass) and the runner's speed in road units per second.
    float RoundRate() const { return 1.0f + speedIncrease * static_cast<float>(currSpeedStep); }
    float RunnerSpeed() const { return speedDefault * RoundRate(); }
    // The collector's work: a road object of a listed kind (known by its tag) off its list and
    // back to its pool; anything else is left alone.
    void RecycleRoadObject(GameObject& object);
    // Makes the eight pools (a pool already made is kept; the scene's Awake does it, a scene built
    // in code calls it once its templates are set).
    void CreatePools();

    // Spawning and road switching.
    void LoadColorTrap();
    void CreateGold(CSplinePoint& trans);
    void CreateThreeBallTrap(CSplinePoint& trans);
    void CreateStaticBallTrap(CSplinePoint& trans, bool isFakeBall);
    void CreateMoveBallTrap(CSplinePoint& trans, bool isFakeBall);
    void CreateColorGate(CSplinePoint& trans, bool isTrollGate);
    void CreateWhiteGate(CSplinePoint& trans);
    void CreateMisteryBox(CSplinePoint& trans);
    void SwitchSpline();
    Sequence Jump(glm::vec3 startPos, glm::vec3 endPos, float height, float timer);
    void CheckMusicEventTry();
    void EndRoad();
    Sequence _EndRoad();

    // Endless rounds: at the song's end the music and the runner slow down, the cover fades in,
    // and the same plan runs again from the start at the next round's rate.
    void EndRoadWithEndlessMode();
    void NextRound();
    // From the song's end in endless mode until the next round plays; the run may not be paused then.
    bool IsChangingRound() const { return roundChange_; }

    // True once the three roads and the plan are built (PrepareData has run).
    bool IsRoadBuilt() const { return roadBuilt_; }
    // The draws of the road turns and the colour order; the shared random source unless set.
    void SetRandomSource(RandomSource& random) { random_ = &random; }

private:
    // What one trap string asks for.
    struct TrapRow {
        enum class Kind { None, Obstacle, OpenVibrate, CloseVibrate, ThreeLanes, FourLanes };
        Kind kind = Kind::None;
        ObstascleType type = ObstascleType::NONE;
        int line = 0;
    };
    enum class Layer { Easy, Normal, Advanced };

    TrapRow ReadTrap(Layer layer, const TrapString& trap) const;
    std::array<bool, 3> MisteryBoxFlags() const;
    int CountPlannedObstacles() const;
    void SetSongLength();
    void CutRoads();
    int DrawIndex(int remaining);
    int SplineIndex(const SplineComponent* spline) const;
    SplineComponent* Road(int k) const;
    void BuildFailed(const std::string& reason);

    // An instance of a template from its pool, tagged, named and under the obstacle parent.
    GameObject* SpawnFrom(const Handle<GameObject>& prefab, const std::string& tag, const std::string& name);
    // Whether the tutorial arrow goes on an object at this distance.
    bool ShowsArrow(float distance) const;
    // The sensors the runner carries (the ball's, the collector's) start their next sweep where
    // they stand: after a jump or a move to another place, not a step along the road.
    void ResetSensorPaths();
    bool EventSongTry(bool requireTryPlay) const;
    // The runner at the start of road 0 with the ball in the first colour, nothing spawned yet.
    void PlaceAtStart();
    // The runner on road k at the run's distance currPosition.
    void PlaceOnRoad(int k);
    // The round change's sequences stop and its cover goes.
    void StopRoundChange();
    Sequence _EndRoadWithEndlessMode();
    Sequence _NextRound(float timer);
    Sequence InitNextRound();
    Sequence FadeRoundSupport(float from, float to, float time);

    RandomSource* random_ = nullptr;
    bool roadBuilt_ = false;
    bool songEnded_ = false;
    SequenceHandle jump_;
    SequenceHandle endRoad_;
    SequenceHandle roundCover_;
    SequenceHandle nextRound_;
    bool roundChange_ = false;
    // The score when the current round began: what a restart of road 0 goes back to.
    int roundStartScore_ = 0;
};
