#include "platform/render/RenderSettings.h"

#include <glm/geometric.hpp>

#include "platform/engine/PrefabNode.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

RenderEnvironment RenderSettings::Environment() const {
    RenderEnvironment env;
    env.fog = fog;
    if (fogFromSky && skybox) {
        bool same = true;
        for (int i = 0; i < 4; ++i) {
            const Texture* face = skybox->TexturePtr(Material::kSkyboxSlots[i]);
            // The version is compared as well as the pointer, because a face can get new pixels in
            // place, as when its background decode finishes. All four entries are refreshed even
            // after a mismatch, so the next call compares against the current faces.
            same = same && horizon_.faces[i] == face && (!face || horizon_.versions[i] == face->Version());
            horizon_.faces[i] = face;
            horizon_.versions[i] = face ? face->Version() : 0;
        }
        if (!same || !horizon_.valid) {
            horizon_.color = HorizonColor(*skybox, fog.color);
            horizon_.valid = true;
        }
        env.fog.color = horizon_.color;
    }
    env.skybox = skybox.get();
    env.ambientColor = ambientColor;
    env.lightColor = lightColor;
    // A direction too short to normalize leaves the environment's default light direction in
    // place.
    if (glm::length(lightDirection) > 1e-6f) env.lightDirection = glm::normalize(lightDirection);
    return env;
}

glm::vec4 RenderSettings::HorizonColor(const Material& sky, glm::vec4 fallback) {
    // A side face spans 45 degrees each way from its centre; the row a little under the middle is
    // the sky just below the horizon, where the far road meets it. Its middle half is averaged, as
    // the road mostly runs towards the middle of a face.
    constexpr float kBelowHorizon = 0.485f;
    glm::vec4 sum(0.0f);
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const std::shared_ptr<Texture> face = sky.GetTexture(Material::kSkyboxSlots[i]);
        // Its pixels stay after the upload: the next scene under this sky reads them again.
        if (face) face->readable = true;
        if (!face || face->Width() == 0 || face->Height() == 0 || !face->HasPixels()) continue;
        const int y = static_cast<int>(kBelowHorizon * static_cast<float>(face->Height()));
        for (int x = face->Width() / 4; x < face->Width() * 3 / 4; ++x) {
            sum += face->GetPixel(x, y);
            ++count;
        }
    }
    if (count == 0) return fallback;
    glm::vec4 mean = sum / static_cast<float>(count);
    mean.a = 1.0f;
    return mean;
}

// Each current value is passed as the default, so a key absent from the template changes nothing.
void RenderSettings::Load(const PrefabNode& node, Resolver&) {
    fog.enabled = node.GetBool("fog", fog.enabled);
    fog.color = node.GetVec4("fogColor", fog.color);
    fog.start = node.GetFloat("fogStart", fog.start);
    fog.end = node.GetFloat("fogEnd", fog.end);
    fogFromSky = node.GetBool("fogFromSky", fogFromSky);
    ambientColor = node.GetVec4("ambient", ambientColor);
    lightColor = node.GetVec4("lightColor", lightColor);
    lightDirection = node.GetVec3("lightDirection", lightDirection);
    if (node.Has("skybox")) skybox = RenderAssets::LoadMaterial(node.GetString("skybox"));
}
