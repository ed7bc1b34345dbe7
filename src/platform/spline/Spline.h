#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/spline/SplineControlPoint.h"
#include "platform/spline/SplinePose.h"

// A curve through an ordered list of control points (centripetal Catmull-Rom, so it passes through
// every point without cusps or loops), with a cached arc-length table and a road frame (forward, up,
// right) at every sample. The road builder edits the points and calls Refresh; the runner, the
// obstacle spawner and the mesh generator query it by arc length ("distance") or by the curve
// parameter, which runs from 0 at the first point to 1 at the last, evenly per segment.
// All queries answer in world space through the spline's transform; they refresh a stale cache first.
class Spline {
public:
    // One cached point of the curve. Segment k's samples start at its control point (t = 0); the
    // last sample sits on the last control point.
    struct Sample {
        int segment = 0;
        double t = 0.0;        // within the segment, 0 ... 1
        double distance = 0.0; // arc length from the spline's start
        glm::dvec3 position{0.0};
        glm::dvec3 tangent{0.0, 0.0, 1.0}; // unit
        glm::dvec3 up{0.0, 1.0, 0.0};      // unit, at right angles to the tangent
    };

    Spline();
    ~Spline();
    Spline(const Spline&) = delete;
    Spline& operator=(const Spline&) = delete;

    // Editing. A new point starts where its neighbour is (the one before it, or the old first point
    // when inserted at the front; the origin on an empty spline), with no rotation and no anchor;
    // Insert/Add return it for placing.
    SplineControlPoint& Add();
    SplineControlPoint& Add(const glm::vec3& worldPosition);
    SplineControlPoint& InsertAfter(int index); // -1 inserts at the front; past the end appends
    bool Delete(int index);
    void Clear();
    int Count() const { return static_cast<int>(points_.size()); }
    SplineControlPoint* ControlPoint(int index);             // nullptr when out of range
    const SplineControlPoint* ControlPoint(int index) const; // nullptr when out of range
    SplineControlPoint* LastControlPoint() { return ControlPoint(Count() - 1); }

    // The spline's own transform (its object's local-to-world matrix; no shear).
    void SetLocalToWorld(const glm::mat4& localToWorld);
    const glm::mat4& LocalToWorld() const { return localToWorld_; }

    // Room between cached samples along the curve, in world units (at least 4 samples a segment).
    void SetSampleSpacing(float spacing);
    float SampleSpacing() const { return sampleSpacing_; }

    // Rebuilds the cache now; queries also do it when something changed.
    void Refresh();
    bool IsDirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }

    float Length() const;
    int SegmentCount() const { return Count() > 1 ? Count() - 1 : 0; }
    float ControlPointDistance(int index) const;
    float SegmentLength(int index) const;

    // By arc length, clamped to 0 ... Length().
    glm::vec3 PositionAtDistance(float distance) const;
    glm::vec3 DirectionAtDistance(float distance) const;
    glm::vec3 UpAtDistance(float distance) const;
    glm::quat OrientationAtDistance(float distance) const;
    SplinePose PoseAtDistance(float distance) const;

    // By curve parameter, clamped to 0 ... 1.
    glm::vec3 PositionAt(float parameter) const;
    glm::vec3 DirectionAt(float parameter) const;
    glm::quat OrientationAt(float parameter) const;
    SplinePose PoseAt(float parameter) const;
    float DistanceToParameter(float distance) const;
    float ParameterToDistance(float parameter) const;

    // The curve parameter (or arc length) of the point of the curve nearest to a world position.
    float NearestParameter(const glm::vec3& worldPosition) const;
    float NearestDistance(const glm::vec3& worldPosition) const;

    const std::vector<Sample>& Samples() const;

private:
    struct Segment {
        glm::dvec3 p1{0.0}, p2{0.0}, m1{0.0}, m2{0.0}; // Hermite form
        int firstSample = 0;
        int sampleCount = 0; // samples that start in this segment
        double startDistance = 0.0;
        double length = 0.0;
        glm::dvec3 Position(double t) const;
        glm::dvec3 Derivative(double t) const;
        glm::dvec3 SecondDerivative(double t) const;
        double ArcLength(double t0, double t1) const;
    };
    // Where a query lands: a segment, the parameter in it and the cached sample at or before it.
    struct Location {
        int segment = 0;
        double t = 0.0;
        int sample = 0;
        double fraction = 0.0; // between that sample and the next, by arc length
    };
    struct Frame {
        glm::dvec3 position{0.0};
        glm::dvec3 tangent{0.0, 0.0, 1.0};
        glm::dvec3 up{0.0, 1.0, 0.0};
    };

    void EnsureCache() const;
    void Rebuild() const;
    void BuildSegments() const;
    void BuildSamples() const;
    void BuildFrames() const;
    // Only the points from `from` on move, so that adding at the end costs the same however long
    // the road already is.
    void Renumber(int from);
    glm::dvec3 WorldPosition(int index) const;
    glm::dquat WorldRotation(int index) const;
    Location LocateDistance(double distance) const;
    Location LocateParameter(double parameter) const;
    Frame Evaluate(const Location& location) const;
    double LocationToParameter(const Location& location) const;
    double LocationToDistance(const Location& location) const;
    static glm::quat ToQuat(const Frame& frame);

    std::vector<std::unique_ptr<SplineControlPoint>> points_;
    glm::mat4 localToWorld_{1.0f};
    float sampleSpacing_ = 4.0f;
    mutable bool dirty_ = true;
    mutable std::vector<Segment> segments_;
    mutable std::vector<Sample> samples_;
    mutable std::vector<double> pointDistances_;
};
