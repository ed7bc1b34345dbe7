/*
 * Steps a shared frame counter on each update and shows the sprite that belongs to it. As the
 * counter is static, two running flip-books advance it in turn, and each skips the frames the
 * other took. The store is read when no value is in memory, and written back in OnDisable if the
 * counter has moved.
 */
#include "run/BallSpriteChange.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/engine/Resolver.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"

void BallSpriteChange::Awake() {
    if (!ballimage) ballimage = GetComponent<Image>();
}

void BallSpriteChange::Update() {
    if (!frame_) frame_ = PlayerPrefs::GetInt(kPreference, 0);
    // Runs one ahead of the sprite index: a counter of 0 gives count 1 and sprite 0; a counter of
    // 4 gives count 5 and sprite 4, and the counter returns to 0.
    count = *frame_ + 1;
    // A counter at or past the last frame (also one left out of range in the store) starts over.
    frame_ = count >= kFrames ? 0 : count;
    unsaved_ = true;
    const int index = count - 1;
    // Reached with a negative stored counter or too few sprites; the counter has already moved on,
    // so the next update tries the following frame.
    if (index < 0 || index >= static_cast<int>(ball.size())) {
        Debug::LogWarning("BallSpriteChange: no ball sprite " + std::to_string(index));
        return;
    }
    if (Image* image = ballimage.get()) image->SetSprite(ball[index]);
}

void BallSpriteChange::OnDisable() {
    if (!unsaved_ || !frame_) return;
    // A missing key is read as 0, so deleting it keeps the same state.
    if (*frame_ == 0) {
        PlayerPrefs::DeleteKey(kPreference);
    } else {
        PlayerPrefs::SetInt(kPreference, *frame_);
    }
    unsaved_ = false;
}

void BallSpriteChange::ResetFrame() {
    frame_.reset();
    unsaved_ = false;
    PlayerPrefs::DeleteKey(kPreference);
}

void BallSpriteChange::Load(const PrefabNode& node, Resolver& resolver) {
    ball.clear();
    for (const std::string& path : node.GetStrings("ball")) ball.push_back(SpriteAtlas::Get(path));
    if (node.Has("ballimage")) ballimage = resolver.Get<Image>(node, "ballimage");
}

void BallSpriteChange::OnCloned(const CloneMap& map) { ballimage = map.Remap(ballimage); }
