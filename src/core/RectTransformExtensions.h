#pragma once
#include "core/AnchorPresets.h"
#include "core/PivotPresets.h"

class RectTransform;

// Places a rectangle by a named anchor preset with an offset, and sets its pivot by a named
// preset. The screen service, the home screen and the achievement notice place their notices,
// headers and panels with SetAnchor.
class RectTransformExtensions {
public:
    // The anchored position becomes (offsetX, offsetY), then the anchors are set by the preset;
    // BottomStretch leaves the anchors as they are.
    static void SetAnchor(RectTransform& source, AnchorPresets allign, float offsetX = 0.0f, float offsetY = 0.0f);
    static void SetPivot(RectTransform& source, PivotPresets preset);
};
