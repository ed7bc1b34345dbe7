/*
 * Feeds the object's world position and the engine clock to a Trail in LateUpdate, and fills the
 * trail's settings and material from a prefab node in Load.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/engine/PrefabNode.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderAssets.h"

void TrailRenderer::LateUpdate() { trail.Update(transform().position(), static_cast<float>(Time::time())); }

void TrailRenderer::Load(const PrefabNode& node, Resolver&) {
    trail.time = node.GetFloat("time", trail.time);
    trail.startWidth = node.GetFloat("startWidth", trail.startWidth);
    trail.endWidth = node.GetFloat("endWidth", trail.endWidth);
    trail.minVertexDistance = node.GetFloat("minVertexDistance", trail.minVertexDistance);
    trail.emitting = node.GetBool("emitting", trail.emitting);
    if (node.Has("colorOverLifetime")) {
        const auto& keys = node.json()["colorOverLifetime"];
        if (keys.is_array() && keys.size() == 2) {
            // The two colours are given names because GetVec4 reads a member by name; a value that
            // is not a two-element array leaves the gradient as it was.
            const nlohmann::json ends{{"from", keys[0]}, {"to", keys[1]}};
            const PrefabNode pair(ends, node.where());
            trail.colorGradient = Gradient::Between(pair.GetVec4("from"), pair.GetVec4("to"));
        }
    }
    if (node.Has("material")) material = RenderAssets::LoadMaterial(node.GetString("material"));
}
