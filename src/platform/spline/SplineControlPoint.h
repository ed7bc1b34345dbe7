#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class Spline;

// One control point of a Spline: the curve passes through its position; its rotation gives the
// road's up direction where the point is an orientation anchor. Owned by its spline (stable
// address until deleted); every change marks the spline for a rebuild of its cache.
class SplineControlPoint {
public:
    explicit SplineControlPoint(Spline& spline) : spline_(&spline) {}
    SplineControlPoint(const SplineControlPoint&) = delete;
    SplineControlPoint& operator=(const SplineControlPoint&) = delete;

    // Position in the spline's own space, and in world space through the spline's transform.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& worldPosition);

    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& worldRotation);

    // At an anchor the road's up is this point's rotated up; between anchors it is carried along
    // the curve and the remaining twist is spread evenly. The first point always acts as one.
    bool OrientationAnchor() const { return orientationAnchor_; }
    void SetOrientationAnchor(bool anchor);

    int Index() const { return index_; }
    // Arc length from the spline's start to this point, and of the segment that starts here
    // (0 for the last point).
    float Distance() const;
    float SegmentLength() const;

    Spline& GetSpline() const { return *spline_; }

private:
    friend class Spline;
    Spline* spline_;
    int index_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool orientationAnchor_ = false;
};
