#include "run/PrefabSupport.h"

#include <algorithm>

#include "data/DataLinks.h"
#include "data/PlayerData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

void PrefabSupport::Awake() {
    if (!Instance) Instance = this;
    LoadRoadMaterials();
    if (Instance.get() != this) return;
    DataLinks::SetBallTexture = [](const std::vector<std::string>& textures, const std::vector<std::string>& front,
                                   const std::vector<std::string>& side) {
        if (PrefabSupport* support = Instance.get()) support->SetBallTexture(textures, front, side);
    };
    // The ball chosen in the shop; the scene's own textures are the first ball's.
    if (PlayerData* data = PlayerData::Instance.get(); data && data->CurrBall > 0) data->SetBallTexture(data->CurrBall);
}

void PrefabSupport::OnDestroy() {
    if (Instance.get() == this || !Instance) DataLinks::SetBallTexture = nullptr;
}

void PrefabSupport::SetBallTexture(const std::vector<std::string>& textures, const std::vector<std::string>& front,
                                   const std::vector<std::string>& side) {
    std::vector<std::shared_ptr<Texture>> loaded;
    for (const std::string& path : textures) loaded.push_back(RenderAssets::LoadTexture(path));
    // A skin whose textures are missing keeps the look the ball has.
    if (loaded.empty() || std::any_of(loaded.begin(), loaded.end(), [](const auto& t) { return !t; })) {
        Debug::LogWarning("SetBallTexture: a texture of " + (textures.empty() ? std::string("?") : textures.front()) + " is missing");
        return;
    }
    ballTextures = std::move(loaded);
    sprBallF = front;
    sprBallL = side;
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
