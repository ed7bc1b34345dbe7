#pragma once
#include "core/EnumNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class RectTransform;

// How SetScreenRect sizes its rectangle: the parent's size, the 1080 x 1920 picture scaled to
// cover the screen, or the screen's width or height only.
enum class RectType { FILL = 0, FIT = 1, FILL_X = 2, FILL_Y = 3 };

template <>
struct EnumNames<RectType> {
    static constexpr std::array<EnumName<RectType>, 4> table{{
        {RectType::FILL, "FILL"}, {RectType::FIT, "FIT"}, {RectType::FILL_X, "FILL_X"}, {RectType::FILL_Y, "FILL_Y"}}};
};

// Sizes its own rectangle once, on its first frame, for the screen's aspect ratio (backgrounds
// that must cover any phone screen).
class SetScreenRect : public Component {
public:
    RectType rectType = RectType::FILL;
    Handle<RectTransform> rect;

    void Awake() override;
    void Start() override;
    // "rectType".
    void Load(const PrefabNode& node, Resolver& resolver) override;
};
