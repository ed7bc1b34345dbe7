/*
 * Holds the templates, textures and materials that the road objects look up through Instance. Load
 * fills them from the scene settings, Awake loads the road materials and publishes a ball-skin
 * hook in DataLinks, and a later skin choice replaces the three picture lists through that hook.
 * Only the registered instance sets or clears the hook.
 */
#include "run/PrefabSupport.h"

#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

void PrefabSupport::Awake() {
    if (!Instance) Instance = this;
    LoadRoadMaterials();
    if (Instance.get() == this) {
        DataLinks::SetBallTexture = [this](const std::vector<std::string>& textures, const std::vector<std::string>& front,
                                           const std::vector<std::string>& side) { SetBallTexture(textures, front, side); };
        // The screen service asks for the chosen ball before this scene exists: take it now.
        if (PlayerData* data = PlayerData::Instance.get(); data && data->CurrBall > 0) data->SetBallTexture(data->CurrBall);
    }
}

void PrefabSupport::OnDestroy() {
    // The hook captures this object, so it has to go when the object does; a duplicate leaves the
    // registered one's hook in place.
    if (Instance.get() != this) return;
    Instance = nullptr;
    DataLinks::SetBallTexture = nullptr;
}

namespace {
std::vector<std::shared_ptr<Texture>> LoadTextures(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<Texture>> out;
    // Each path adds one entry even when its load gives null, so index 2 still means the third
    // colour; skipping failures would shift the later colours.
    for (const std::string& path : paths) out.push_back(RenderAssets::LoadTexture(path));
    return out;
}
} // namespace

void PrefabSupport::SetBallTexture(const std::vector<std::string>& textures, const std::vector<std::string>& front,
                                   const std::vector<std::string>& side) {
    // The lists are replaced whole, never appended to, so indexes start at 0 for the new skin.
    ballTextures = LoadTextures(textures);
    sprBallF = LoadTextures(front);
    sprBallL = LoadTextures(side);
}

void PrefabSupport::LoadRoadMaterials() {
    roadMaterials.clear();
    for (const char* path : kRoadMaterialPaths) roadMaterials.push_back(RenderAssets::LoadMaterial(path));
}

namespace {
// The texture setting's name; read like the others, but it names a texture, not a text to look up.
constexpr const char* kBlackTexture = "blackTexture";
} // namespace

// A setting that is absent leaves its field as it was.
void PrefabSupport::Load(const PrefabNode& node, Resolver& resolver) {
    if (node.Has("ballPrefab")) ballPrefab = resolver.Get<GameObject>(node, "ballPrefab");
    if (node.Has("ballPrefabFake")) ballPrefabFake = resolver.Get<GameObject>(node, "ballPrefabFake");
    if (node.Has("shadowPrefab")) shadowPrefab = resolver.Get<GameObject>(node, "shadowPrefab");
    if (node.Has("ballTextures")) ballTextures = LoadTextures(node.GetStrings("ballTextures"));
    if (node.Has(kBlackTexture)) blackTexture = RenderAssets::LoadTexture(node.GetString(kBlackTexture));
    if (node.Has("sprBallF")) sprBallF = LoadTextures(node.GetStrings("sprBallF"));
    if (node.Has("sprBallL")) sprBallL = LoadTextures(node.GetStrings("sprBallL"));
}
