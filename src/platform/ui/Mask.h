#pragma once
#include "platform/engine/Component.h"

// Clips everything below its object to its rectangle (drawing and the pointer alike): the
// viewport of a scroll view. showMaskGraphic off hides the object's own graphic, keeping the clip.
class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }
    // "showMaskGraphic".
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    bool showMaskGraphic_ = true;
};
