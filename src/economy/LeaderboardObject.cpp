/*
 * Turns the player in itemInfor into the visible content of one pooled row. The window stores
 * itemInfor first and then calls Init, which finds the parts, starts a new use, puts the
 * placeholder up and asks the window for the real avatar.
 */
#include "economy/LeaderboardObject.h"

#include <algorithm>

#include "economy/LeaderboardUI.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "services/UIParts.h"

namespace {

constexpr const char* kMedals[] = {"event/medal_gold", "event/medal_silver", "event/medal_bronze"};

} // namespace

void LeaderboardObject::FindParts() {
    // The flag is set before the lookups, so they run once per object, even if a part is missing,
    // and not at each reuse.
    if (found_) return;
    found_ = true;
    lbId = UIParts::Find<Text>(*this, "Id");
    sprTop = UIParts::Find<Image>(*this, "Top");
    sprAvatar = UIParts::Find<RawImage>(*this, "Avatar/Mask/Pic");
    lbName = UIParts::Find<Text>(*this, "Name");
    lbScore = UIParts::Find<Text>(*this, "Score");
}

void LeaderboardObject::ShowPlaceholder() {
    RawImage* avatar = sprAvatar.get();
    if (!avatar) return;
    const auto sprite = SpriteAtlas::Get("event/avatar_holder");
    if (!sprite || !sprite->texture) return;
    // The UV rect is the sprite's share of its texture: x 256 and width 128 in a texture 1024 wide
    // give 0.25 and 0.125. The minimum of 1 prevents a division by zero.
    const float w = static_cast<float>(std::max(1, sprite->texture->Width()));
    const float h = static_cast<float>(std::max(1, sprite->texture->Height()));
    avatar->SetTexture(sprite->texture);
    avatar->SetUvRect({sprite->rect.x / w, sprite->rect.y / h, sprite->rect.z / w, sprite->rect.w / h});
}

void LeaderboardObject::Init(int i, const std::string& boardId) {
    FindParts();
    // This must precede LoadAvatar, which notes the current use.
    ++use_;
    ShowPlaceholder();
    const bool medal = i >= 0 && i < 3;
    // Both parts are set each time, because the row may have held a medal before. Index 2 gets
    // bronze, index 3 reads "4.".
    UIParts::Show(sprTop, medal);
    UIParts::Show(lbId, !medal);
    if (medal) {
        if (Image* top = sprTop.get()) top->SetSprite(std::string(kMedals[i]));
    } else {
        UIParts::SetText(lbId, std::to_string(i + 1) + ".");
    }
    UIParts::SetText(lbName, itemInfor.name);
    const auto score = itemInfor.scores.find(boardId);
    UIParts::SetText(lbScore, "Score: " + std::to_string(score != itemInfor.scores.end() ? score->second : 0));
    if (LeaderboardUI* window = LeaderboardUI::Instance.get()) window->LoadAvatar(*this, itemInfor.photoUrl, i);
}
