#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Material;
class Texture;

// The sky of the 3D scenes: one six-sided sky material whose faces follow the song's theme. Kept
// across scene changes; the song row and the run ask it for a theme's sky.
class GameSupport : public Component {
public:
    static inline Handle<GameSupport> Instance;

    int currSkyId = -1;  // the theme whose sky is loaded
    std::shared_ptr<Material> matSkyBox;
    std::shared_ptr<Texture> skyFront, skyBack, skyLeft, skyRight, skyUp, skyDown;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Settings: "matSkyBox" (material path), "currSkyId".
    void Load(const PrefabNode& node, Resolver& resolver) override;

    // Puts the theme's six faces into the sky material (black ones for screen recording) and
    // returns it. Ids of 100 and more stand for id − 100; an unknown theme falls back to 1.
    Material* LoadSkybox(int id);
};
