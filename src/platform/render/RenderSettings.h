#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/RenderEnvironment.h"

class Material;

// A scene's fog, sky material and light, on an object of the scene; the scene walker takes the first
// active one. Game code sets the sky material's face textures and it shows from the next frame.
// Template settings: "fog", "fogColor", "fogStart", "fogEnd", "skybox" (material path), "ambient",
// "lightColor", "lightDirection", "fogFromSky" (the fog takes the sky's colour just under the
// horizon, so that far surfaces fade into the horizon whatever sky is shown).
class RenderSettings : public Component {
public:
    RenderEnvironment Environment() const;
    void Load(const PrefabNode& node, Resolver& resolver) override;

    Fog fog;
    bool fogFromSky = false;
    std::shared_ptr<Material> skybox;
    glm::vec4 ambientColor = RenderEnvironment{}.ambientColor;
    glm::vec4 lightColor = RenderEnvironment{}.lightColor;
    glm::vec3 lightDirection = RenderEnvironment{}.lightDirection;

    // The mean colour of the sky's four side faces along the row just under the horizon; the fog
    // colour when the sky has none of its side faces.
    static glm::vec4 HorizonColor(const Material& sky, glm::vec4 fallback);

private:
    // The horizon colour is read again only when a side face changes (another sky theme).
    struct HorizonCache {
        const void* faces[4] = {nullptr, nullptr, nullptr, nullptr};
        std::uint64_t versions[4] = {0, 0, 0, 0};
        glm::vec4 color{0.0f};
        bool valid = false;
    };
    mutable HorizonCache horizon_;
};
