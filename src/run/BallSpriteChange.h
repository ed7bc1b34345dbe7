#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Image;
struct Sprite;

// A flip-book of the ball sprites on an image: each frame the next of the five sprites, the frame
// counter kept in the preference "Ball" (the screen service deletes it at start). Scenes carry it
// on a ball picture.
class BallSpriteChange : public Component {
public:
    static constexpr const char* kPreference = "Ball";
    static constexpr int kFrames = 5;

    std::vector<std::shared_ptr<const Sprite>> ball;
    Handle<Image> ballimage;
    int count = 0;

    void Awake() override;
    void Update() override;
    // "ball": sprite paths, "ballimage": "@path" (default: the image on this object).
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    void OnCloned(const CloneMap& map) override;
};
