#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Image;
struct Sprite;

// A flip-book of the ball sprites on an image: each frame the next of the five sprites. The frame
// counter is shared by every flip-book and kept in memory; the preference "Ball" holds it between
// flip-books, read once and written when a flip-book stops, never once a frame (the screen service
// clears both at start, ResetFrame). Scenes carry it on a ball picture.
class BallSpriteChange : public Component {
public:
    static constexpr const char* kPreference = "Ball";
    static constexpr int kFrames = 5;

    std::vector<std::shared_ptr<const Sprite>> ball;
    Handle<Image> ballimage;
    int count = 0;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // A new session: no frame in memory nor in the store.
    static void ResetFrame();
    // "ball": sprite paths, "ballimage": "@path" (default: the image on this object).
    void Load(const PrefabNode& node, Resolver& resolver) override;

protected:
    void OnCloned(const CloneMap& map) override;

private:
    // The shared counter once read; whether it has changed since it was last written.
    static inline std::optional<int> frame_;
    static inline bool unsaved_ = false;
};
