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
    // Sprite names of the ball skins (front and list pictures), as the atlases name them.
    std::vector<std::string> sprBallF;
    std::vector<std::string> sprBallL;

    // Takes the chosen ball's look (the player data's SetBallTexture link while the scene lives).
    void Awake() override;
    void OnDestroy() override;
    // Four textures, four front and four side sprites of one ball skin.
    void SetBallTexture(const std::vector<std::string>& textures, const std::vector<std::string>& front,
                        const std::vector<std::string>& side);
    // Settings: "ballPrefab", "ballPrefabFake", "shadowPrefab" (references to template objects),
    // "ballTextures" (texture paths), "blackTexture", "sprBallF", "sprBallL" (sprite names).
    void Load(const PrefabNode& node, Resolver& resolver) override;

    void LoadRoadMaterials();
};
