/*
 * Sizes its rectangle once, in Start, from the screen metrics or the parent, as rectType says.
 * GSetting's metrics must therefore be set before Start runs.
 */
#include "screens/SetScreenRect.h"

#include "core/GSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"

void SetScreenRect::Load(const PrefabNode& node, Resolver& resolver) {
    Component::Load(node, resolver);
    // An unknown name keeps the current type.
    rectType = FromName<RectType>(node.GetString("rectType", ToName(rectType))).value_or(rectType);
}

void SetScreenRect::Awake() { rect = &RectTransform::Of(gameObject()); }

void SetScreenRect::Start() {
    RectTransform* r = rect.get();
    if (!r) return;
    // Read first so that FILL_X can keep the height and FILL_Y the width.
    const glm::vec2 size = r->sizeDelta();
    switch (rectType) {
    case RectType::FILL:
        // Without a parent rectangle the size stays as it is.
        if (RectTransform* parent = r->parentRect()) r->SetSizeDelta(parent->size());
        break;
    case RectType::FIT:
        // A ratio of 1.6 takes the first branch, 2.0 the second.
        if (GSetting::ScreenRatio <= 1.7777778f) {
            r->SetSizeDelta({GSetting::ScreenWidth, GSetting::ScreenHeight * GSetting::WidthRatio});
        } else {
            r->SetSizeDelta({1080.0f / GSetting::WidthRatio, GSetting::ScreenHeight / GSetting::WidthRatio});
        }
        break;
    case RectType::FILL_X: r->SetSizeDelta({GSetting::ScreenWidth, size.y}); break;
    case RectType::FILL_Y: r->SetSizeDelta({size.x, GSetting::ScreenHeight}); break;
    }
}
