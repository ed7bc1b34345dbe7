/*
 * Keeps one sky material alive across scenes and swaps its six face textures when a song asks for
 * another theme. LoadSkybox normalises the id, fills the faces, writes them into the material and
 * remembers the id in currSkyId, which lets a repeated request return early.
 */
#include "run/GameSupport.h"

#include <array>
#include <string>

#include "core/GSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "run/PrefabSupport.h"

void GameSupport::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    currSkyId = node.GetInt("currSkyId", currSkyId);
    const std::string material = node.GetString("matSkyBox");
    if (!material.empty()) matSkyBox = RenderAssets::LoadMaterial(material);
}

void GameSupport::Awake() {
    if (!Instance) Instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameSupport::Start() { LoadSkybox(currSkyId); }

void GameSupport::OnDestroy() {
    // A duplicate that goes away leaves the registered instance in place.
    if (Instance == this) Instance.reset();
}

Material* GameSupport::LoadSkybox(int id) {
    // The 100 comes off before the range check, so 103 is checked as theme 3.
    if (id >= 100) id -= 100;
    if (id > GSetting::MaxThemeId) id = 1;
    // The faces, kSuffix and Material::kSkyboxSlots are walked with one index, so their orders
    // must match.
    const std::array<std::shared_ptr<Texture>*, 6> faces = {&skyFront, &skyBack, &skyLeft, &skyRight, &skyUp, &skyDown};
    if (GSetting::IsActiveCgRecord) {
        std::shared_ptr<Texture> black = PrefabSupport::Instance ? PrefabSupport::Instance->blackTexture : nullptr;
        for (auto* face : faces) *face = black;
    } else if (id != currSkyId) {
        static constexpr std::array<const char*, 6> kSuffix = {"_front", "_back", "_left", "_right", "_up", "_down"};
        for (std::size_t i = 0; i < faces.size(); ++i) {
            *faces[i] = RenderAssets::LoadTexture("Textures/SkyBox/" + std::to_string(id) + kSuffix[i]);
        }
    } else {
        return matSkyBox.get();
    }
    if (matSkyBox) {
        for (std::size_t i = 0; i < faces.size(); ++i) matSkyBox->SetTexture(Material::kSkyboxSlots[i], *faces[i]);
    }
    currSkyId = id;
    return matSkyBox.get();
}
