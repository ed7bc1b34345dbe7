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

    // Settings: "sampleSpacing" (world units between cached samples) and "points", a list of
    // local positions [x, y, z] for a fixed curve (each an orientation anchor); roads built at run
    // time leave it out.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    void SyncTransform() const;

    mutable Spline spline_;
};
