#include "platform/render/RenderSettings.h"

#include <glm/geometric.hpp>

#include "platform/engine/PrefabNode.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"

RenderEnvironment RenderSettings::Environment() const {
    RenderEnvironment env;
    env.fog = fog;
    env.skybox = skybox.get();
    env.ambientColor = ambientColor;
    env.lightColor = lightColor;
    if (glm::length(lightDirection) > 1e-6f) env.lightDirection = glm::normalize(lightDirection);
    return env;
}

void RenderSettings::Load(const PrefabNode& node, Resolver&) {
    fog.enabled = node.GetBool("fog", fog.enabled);
    fog.color = node.GetVec4("fogColor", fog.color);
    fog.start = node.GetFloat("fogStart", fog.start);
    fog.end = node.GetFloat("fogEnd", fog.end);
    ambientColor = node.GetVec4("ambient", ambientColor);
    lightColor = node.GetVec4("lightColor", lightColor);
    lightDirection = node.GetVec3("lightDirection", lightDirection);
    if (node.Has("skybox")) skybox = RenderAssets::LoadMaterial(node.GetString("skybox"));
}
