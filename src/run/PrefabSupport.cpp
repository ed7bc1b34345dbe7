#include "run/PrefabSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

void PrefabSupport::Awake() {
    if (!Instance) Instance = this;
    LoadRoadMaterials();
}

void PrefabSupport::LoadRoadMaterials() {
    roadMaterials.clear();
    for (const char* path : kRoadMaterialPaths) roadMaterials.push_back(RenderAssets::LoadMaterial(path));
}

namespace {
// The texture setting's name; read like the others, but it names a texture, not a text to look up.
constexpr const char* kBlackTexture = "blackTexture";
} // namespace

void PrefabSupport::Load(const PrefabNode& node, Resolver& resolver) {
    if (node.Has("ballPrefab")) ballPrefab = resolver.Get<GameObject>(node, "ballPrefab");
    if (node.Has("ballPrefabFake")) ballPrefabFake = resolver.Get<GameObject>(node, "ballPrefabFake");
    if (node.Has("shadowPrefab")) shadowPrefab = resolver.Get<GameObject>(node, "shadowPrefab");
    if (node.Has("ballTextures")) {
        ballTextures.clear();
        for (const std::string& path : node.GetStrings("ballTextures")) ballTextures.push_back(RenderAssets::LoadTexture(path));
    }
    if (node.Has(kBlackTexture)) blackTexture = RenderAssets::LoadTexture(node.GetString(kBlackTexture));
    if (node.Has("sprBallF")) sprBallF = node.GetStrings("sprBallF");
    if (node.Has("sprBallL")) sprBallL = node.GetStrings("sprBallL");
}
