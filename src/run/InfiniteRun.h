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
#include "platform/spline/SplineMeshGenerator.h"
#include "run/CSplinePoint.h"
#include "run/InfiniteRunHooks.h"
#include "run/NoteData.h"
#include "run/SplineSetting.h"
#include "run/SwitchColor.h"
#include "run/SwitchLineNumber.h"
#include "run/VibrateSetting.h"

class GameObject;
class Material;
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

    InfiniteRunHooks hooks;

    InfiniteRun();
    ~InfiniteRun() override;
    // The builder holds its scene's roads and sequences; a copy would share neither.
    InfiniteRun(const InfiniteRun&) = delete;

    void Awake() override;
    // Settings: "splines" (three references to objects with a SplineComponent), "controller" (the
    // runner), "speedDefault".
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

    RandomSource* random_ = nullptr;
    bool roadBuilt_ = false;
};
