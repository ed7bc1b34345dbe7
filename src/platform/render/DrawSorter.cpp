/*
 * Turns the submitted items into a list of indices to draw. Unusable items and unseen layers drop
 * out first, then spheres outside the view volume, and the rest are sorted on keys taken once per
 * item. The items are not moved, so the indices hold only for the same span.
 */
#include "platform/render/DrawSorter.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "platform/render/RenderCamera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace {

struct Keyed {
    std::size_t index;
    int queue;
    int order;
    float distance;
};

// The six planes of the view volume from the combined matrix; a point p is inside when dot(plane, p) >= 0.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm indexes by column first, so each line gathers one row. A clip point is inside when -w <=
    // x <= w, hence row 3 plus and minus each other row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes) {
        // Unit normals make the dot product a distance in world units, comparable with a radius.
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return planes;
}

} // namespace

DrawSorter::Result DrawSorter::Sort(std::span<const DrawItem> items, const RenderCamera& camera, float aspect) {
    Result result;
    const auto planes = FrustumPlanes(camera.ViewProjection(aspect));
    const glm::vec3 eye = camera.Position();
    const glm::vec3 forward = camera.Forward();
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (item.mesh == nullptr || item.material == nullptr || item.mesh->Empty()) continue;
        if (item.layer < 0 || item.layer > 31 || (camera.cullingMask & (1u << item.layer)) == 0) continue;
        const glm::vec3 centre = glm::vec3(item.world * glm::vec4(item.mesh->BoundsCenter(), 1.0f));
        // The largest axis scale covers a stretched mesh: radius 2 at scale (1, 3, 1) becomes 6,
        // so a centre 5 units outside a plane is still kept.
        const float scale = std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                                      glm::length(glm::vec3(item.world[2]))});
        const float radius = item.mesh->BoundsRadius() * scale;
        bool outside = false;
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                outside = true;
                break;
            }
        }
        if (outside) {
            ++result.culled;
            continue;
        }
        keyed.push_back({i, item.material->RenderQueue(), item.order, glm::dot(centre - eye, forward)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        // Distances 5 and 9 draw as 5, 9 when opaque and as 9, 5 when transparent.
        if (a.queue >= Material::kFirstTransparentQueue) return a.distance > b.distance;
        return a.distance < b.distance;
    });
    result.order.reserve(keyed.size());
    for (const Keyed& k : keyed) result.order.push_back(k.index);
    return result;
}
