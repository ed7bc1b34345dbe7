#pragma once
#include "platform/engine/Component.h"
#include "platform/spline/Spline.h"

// A Spline placed in the scene: its control points live in the object's local space, so moving
// the object moves the curve. The road builder fills it; the runner and the mesh generators read
// it through GetSpline(), which brings the curve's transform up to date first.
class SplineComponent : public Component {
public:
    Spline& GetSpline();
    const Spline& GetSpline() const;

private:
    void SyncTransform() const;

    mutable Spline spline_;
};
