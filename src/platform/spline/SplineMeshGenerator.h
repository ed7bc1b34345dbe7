#pragma once
#include "platform/render/MeshData.h"

class Spline;

// Extrudes a rectangular cross-section (a flat road of some width and a small thickness) along a
// stretch of a spline into a MeshData in world space, for a mesh object at the world origin. One
// generator makes one section of a road; the road builder sets its range and V offset and calls
// Refresh, then hands Mesh() to the renderer. A ring of vertices stands at every cached sample of
// the spline inside the range and at both ends, so the mesh follows the curve as closely as the
// cache does. V runs along the road, scaled so that the texture keeps its aspect across the
// width, and starts at the V offset; LastV() reads where it ended, for the next section to go on
// without a seam. U runs 0 ... 1 across each face (left to right on the top). Every face of the
// slab is front-facing from outside (counter-clockwise, as MeshData has it), with flat normals.
class SplineMeshGenerator {
public:
    SplineMeshGenerator() = default;
    explicit SplineMeshGenerator(const Spline* spline) : spline_(spline) {}

    void SetSpline(const Spline* spline) { spline_ = spline; }
    const Spline* GetSpline() const { return spline_; }
    // Ready to build once it has a spline.
    bool IsInitialized() const { return spline_ != nullptr; }

    // The stretch to build: from one control point to another, or between two arc lengths
    // (clipped to the spline). The most recent call decides.
    void SetRange(int startControlPoint, int endControlPoint);
    void SetDistanceRange(float fromDistance, float toDistance);

    // Cross-section: width across the road, height (thickness) centred on the curve. A height of 0
    // or less builds the top face only.
    void SetShape(float width, float height);
    float Width() const { return width_; }
    float Height() const { return height_; }

    // Texture width over height; V grows by aspect / width per unit of length.
    void SetTextureAspect(float aspect) { textureAspect_ = aspect; }
    void SetVOffset(float vOffset) { vOffset_ = vOffset; }
    float VOffset() const { return vOffset_; }

    // Builds the mesh. False (and a line in the debug log) when there is no spline, the shape has
    // no width or the range is empty; the previous mesh is cleared then.
    bool Refresh();
    const MeshData& Mesh() const { return mesh_; }
    float LastV() const { return lastV_; }
    // Arc lengths the last build covered.
    float BuiltFrom() const { return builtFrom_; }
    float BuiltTo() const { return builtTo_; }

private:
    bool ResolveRange(float& from, float& to) const;

    const Spline* spline_ = nullptr;
    bool byControlPoints_ = true;
    int startControlPoint_ = 0;
    int endControlPoint_ = -1; // -1: the last point
    float fromDistance_ = 0.0f;
    float toDistance_ = 0.0f;
    float width_ = 1.0f;
    float height_ = 0.0f;
    float textureAspect_ = 1.0f;
    float vOffset_ = 0.0f;
    float lastV_ = 0.0f;
    float builtFrom_ = 0.0f;
    float builtTo_ = 0.0f;
    MeshData mesh_;
};
