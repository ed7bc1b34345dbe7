#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/RenderEnvironment.h"

class Material;

// A scene's fog, sky material and light, on an object of the scene; the scene walker takes the first
// active one. Game code sets the sky material's face textures and it shows from the next frame.
// Template settings: "fog", "fogColor", "fogStart", "fogEnd", "skybox" (material path), "ambient",
// "lightColor", "lightDirection".
class RenderSettings : public Component {
public:
    RenderEnvironment Environment() const;
    void Load(const PrefabNode& node, Resolver& resolver) override;

    Fog fog;
    std::shared_ptr<Material> skybox;
    glm::vec4 ambientColor = RenderEnvironment{}.ambientColor;
    glm::vec4 lightColor = RenderEnvironment{}.lightColor;
    glm::vec3 lightDirection = RenderEnvironment{}.lightDirection;
};
