#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class GameObject;
class Material;
class Texture;

// The run scene's shared looks: the ball and shadow templates of the ball rows, the ball textures
// and sprites, and the road materials (one per road skin, then the screen-recording one), which it
// loads itself when created. One per game scene; the road builder and the road objects read it.
// While it lives, the player data's choice of ball loads that skin's textures and sprites into it.
class PrefabSupport : public Component {
public:
    static inline Handle<PrefabSupport> Instance;

    // Loaded in this order when created; a missing one stays a null entry.
    static constexpr const char* kRoadMaterialPaths[] = {"Materials/Road/Road_0", "Materials/Road/Road_1",
                                                         "Materials/Road/Road_2", "Materials/Road/Road_3",
                                                         "Materials/Road/Road_4", "Materials/Road/RoadCG"};

    Handle<GameObject> ballPrefab;
    Handle<GameObject> ballPrefabFake;
    Handle<GameObject> shadowPrefab;
    std::vector<std::shared_ptr<Material>> roadMaterials;
    std::vector<std::shared_ptr<Texture>> ballTextures;
    std::shared_ptr<Texture> blackTexture;
    // The flat pictures of the current skin's four colours, seen from the front (standing balls and
    // rows) and from the side (sliding balls); a missing picture is a null entry.
    std::vector<std::shared_ptr<Texture>> sprBallF;
    std::vector<std::shared_ptr<Texture>> sprBallL;

    void Awake() override;
    void OnDestroy() override;
    // Settings: "ballPrefab", "ballPrefabFake", "shadowPrefab" (references to template objects),
    // "ballTextures" (texture paths), "blackTexture", "sprBallF", "sprBallL" (picture paths).
    void Load(const PrefabNode& node, Resolver& resolver) override;

    void LoadRoadMaterials();
    // A skin's look: four ball textures, four front and four side pictures, by resource path.
    void SetBallTexture(const std::vector<std::string>& textures, const std::vector<std::string>& front,
                        const std::vector<std::string>& side);
};
