/*
 * Extrudes a flat strip or an open-ended box along a stretch of a spline. Refresh does the work:
 * it resolves the chosen range to two arc lengths, collects rings across the curve, lays the
 * section's vertices at each ring and joins neighbouring rings with triangles. The range and shape
 * setters only store values, so they take effect at the next Refresh. A failed Refresh returns
 * false and leaves the mesh empty.
 */
#include "platform/spline/SplineMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/Debug.h"
#include "platform/spline/Spline.h"

namespace {

// Rings closer than this along the road would only make slivers.
constexpr double kMinRingSpacing = 1e-4;

struct Ring {
    double distance;
    glm::vec3 position;
    glm::vec3 right;
    glm::vec3 up;
};

} // namespace

// This and SetDistanceRange exclude each other; the last one called decides how the range is read.
void SplineMeshGenerator::SetRange(int startControlPoint, int endControlPoint) {
    byControlPoints_ = true;
    startControlPoint_ = startControlPoint;
    endControlPoint_ = endControlPoint;
}

void SplineMeshGenerator::SetDistanceRange(float fromDistance, float toDistance) {
    byControlPoints_ = false;
    fromDistance_ = fromDistance;
    toDistance_ = toDistance;
}

void SplineMeshGenerator::SetShape(float width, float height) {
    width_ = width;
    height_ = height;
}

bool SplineMeshGenerator::ResolveRange(float& from, float& to) const {
    const float length = spline_->Length();
    if (byControlPoints_) {
        const int count = spline_->Count();
        // A negative end means the last point at build time: with 5 points it becomes 4, and a
        // later build follows the spline as it grows.
        const int last = endControlPoint_ < 0 ? count - 1 : endControlPoint_;
        if (startControlPoint_ < 0 || startControlPoint_ >= count || last >= count || last <= startControlPoint_) {
            Debug::LogError("SplineMeshGenerator: control points " + std::to_string(startControlPoint_) + " to " +
                            std::to_string(last) + " are not a stretch of a spline with " + std::to_string(count) +
                            " points");
            return false;
        }
        from = spline_->ControlPointDistance(startControlPoint_);
        to = spline_->ControlPointDistance(last);
    } else {
        if (!std::isfinite(fromDistance_) || !std::isfinite(toDistance_)) {
            Debug::LogError("SplineMeshGenerator: range is not a number");
            return false;
        }
        // Clamping can collapse a range: 120 to 150 on a curve 100 long becomes 100 to 100, which
        // the check below refuses.
        from = std::clamp(fromDistance_, 0.0f, length);
        to = std::clamp(toDistance_, 0.0f, length);
    }
    // Written as a negated comparison so that NaN fails as well; reversed ranges give a negative
    // difference and fail too.
    if (!(to - from > static_cast<float>(kMinRingSpacing))) {
        Debug::LogError("SplineMeshGenerator: empty range " + std::to_string(from) + " to " + std::to_string(to));
        return false;
    }
    return true;
}

bool SplineMeshGenerator::Refresh() {
    mesh_.Clear();
    // Until a build succeeds the end V equals the start V, as if no road had been laid.
    lastV_ = vOffset_;
    builtFrom_ = builtTo_ = 0.0f;
    if (!spline_) {
        Debug::LogError("SplineMeshGenerator: no spline to extrude");
        return false;
    }
    // The width is a divisor further down, so zero has to be refused here; the negated test also
    // catches NaN.
    if (!(width_ > 0.0f) || !std::isfinite(width_) || !std::isfinite(height_)) {
        Debug::LogError("SplineMeshGenerator: road width must be positive, got " + std::to_string(width_));
        return false;
    }
    float from = 0.0f, to = 0.0f;
    if (!ResolveRange(from, to)) return false;

    // Rings: both ends exactly, and every cached sample strictly between them.
    std::vector<Ring> rings;
    auto addPose = [&](double distance) {
        const SplinePose pose = spline_->PoseAtDistance(static_cast<float>(distance));
        rings.push_back({distance, pose.position, pose.Right(), pose.Up()});
    };
    addPose(from);
    const std::vector<Spline::Sample>& samples = spline_->Samples();
    // Finds the first sample strictly beyond the start, relying on samples being ordered by
    // distance. With samples at 0, 4, 8 and 12 and a range of 5 to 12, the rings are 5, 8 and 12,
    // the last one from addPose.
    auto it = std::upper_bound(samples.begin(), samples.end(), double(from),
                               [](double d, const Spline::Sample& s) { return d < s.distance; });
    for (; it != samples.end() && it->distance < double(to) - kMinRingSpacing; ++it) {
        // Skips a sample that nearly coincides with the ring before it, such as one just past the
        // start.
        if (it->distance - rings.back().distance < kMinRingSpacing) continue;
        // Up cross tangent points right: +y cross +z gives +x. Both are unit and perpendicular, so
        // the result needs no normalizing.
        const glm::dvec3 right = glm::cross(it->up, it->tangent);
        rings.push_back({it->distance, glm::vec3(it->position), glm::vec3(right), glm::vec3(it->up)});
    }
    addPose(to);

    // Faces of the cross-section as (first corner, second corner, normal) in ring-frame terms; the
    // corners go clockwise round the section seen looking down the road, the top face first.
    struct Corner {
        float across; // times half the width, to the right
        float lift;   // times half the height, up
    };
    struct Face {
        Corner a, b;
        float normalRight, normalUp;
    };
    // The top must stay first, because a flat road uses only that entry. There are no faces across
    // the ends of the box.
    static constexpr Face kBox[4] = {
        {{-1, 1}, {1, 1}, 0, 1},   // top, left to right
        {{1, 1}, {1, -1}, 1, 0},   // right side, top to bottom
        {{1, -1}, {-1, -1}, 0, -1}, // bottom, right to left
        {{-1, -1}, {-1, 1}, -1, 0}, // left side, bottom to top
    };
    // A height of zero or less selects the strip, which then lies on the curve itself instead of
    // half a height above it.
    const bool flat = !(height_ > 0.0f);
    const int faceCount = flat ? 1 : 4;
    const float halfWidth = 0.5f * width_;
    const float halfHeight = flat ? 0.0f : 0.5f * height_;
    // V advances by textureAspect_ for each road width travelled: with aspect 1 and width 8, it
    // rises by 1 every 8 units.
    const double vPerUnit = double(textureAspect_) / double(width_);

    const std::size_t ringCount = rings.size();
    mesh_.positions.reserve(ringCount * faceCount * 2);
    mesh_.normals.reserve(ringCount * faceCount * 2);
    mesh_.uvs.reserve(ringCount * faceCount * 2);
    mesh_.indices.reserve((ringCount - 1) * faceCount * 6);
    for (const Ring& ring : rings) {
        // Measured from the start of the range, so the first ring gets exactly vOffset_ wherever
        // on the spline the stretch begins.
        const float v = static_cast<float>(vOffset_ + (ring.distance - from) * vPerUnit);
        for (int f = 0; f < faceCount; ++f) {
            const Face& face = kBox[f];
            const glm::vec3 normal = ring.right * face.normalRight + ring.up * face.normalUp;
            // Each face adds its own two corners, so neighbouring faces share positions but not
            // normals and the edges stay sharp. That makes 8 vertices a ring for a box and 2 for a
            // strip.
            for (const Corner& c : {face.a, face.b}) {
                mesh_.positions.push_back(ring.position + ring.right * (c.across * halfWidth) +
                                          ring.up * (c.lift * halfHeight));
                mesh_.normals.push_back(normal);
            }
            mesh_.uvs.emplace_back(0.0f, v);
            mesh_.uvs.emplace_back(1.0f, v);
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(faceCount * 2);
    // Both ends always add a ring, so at least one pair exists. The order of vertices above fixes
    // the index arithmetic here: for a box, ring 1 and face 2 give a0 = 8 + 4 = 12, b0 = 13, a1 =
    // 20 and b1 = 21.
    for (std::uint32_t r = 0; r + 1 < ringCount; ++r) {
        for (std::uint32_t f = 0; f < static_cast<std::uint32_t>(faceCount); ++f) {
            const std::uint32_t a0 = r * stride + f * 2, b0 = a0 + 1;
            const std::uint32_t a1 = a0 + stride, b1 = b0 + stride;
            // Counter-clockwise seen from outside the face, as the renderer takes front faces.
            mesh_.indices.insert(mesh_.indices.end(), {a0, b1, a1, a0, b0, b1});
        }
    }
    // The V of the ring at the end of the range: from offset 0, 40 units at width 8 and aspect 1
    // end at 5.
    lastV_ = mesh_.uvs.back().y;
    builtFrom_ = from;
    builtTo_ = to;
    return true;
}
