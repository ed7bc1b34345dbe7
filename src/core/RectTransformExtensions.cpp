/*
 * Turns named presets into fractions of a rectangle, with x running from 0 at the left to 1 at the
 * right and y from 0 at the bottom to 1 at the top. Anchors are picked by a switch and pivots by a
 * table lookup, and both results are written straight to the rectangle passed in, so nothing is
 * kept between calls.
 */
#include "core/RectTransformExtensions.h"

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"

void RectTransformExtensions::SetAnchor(RectTransform& source, AnchorPresets allign, float offsetX, float offsetY) {
    source.SetAnchoredPosition({offsetX, offsetY});
    // Starting from the current anchors means a preset that assigns nothing writes back the same
    // values.
    glm::vec2 min = source.anchorMin();
    glm::vec2 max = source.anchorMax();
    switch (allign) {
    case AnchorPresets::TopLeft: min = max = {0.0f, 1.0f}; break;
    case AnchorPresets::TopCenter: min = max = {0.5f, 1.0f}; break;
    case AnchorPresets::TopRight: min = max = {1.0f, 1.0f}; break;
    case AnchorPresets::MiddleLeft: min = max = {0.0f, 0.5f}; break;
    case AnchorPresets::MiddleCenter: min = max = {0.5f, 0.5f}; break;
    case AnchorPresets::MiddleRight: min = max = {1.0f, 0.5f}; break;
    case AnchorPresets::BottomLeft: min = max = {0.0f, 0.0f}; break;
    case AnchorPresets::BottonCenter: min = max = {0.5f, 0.0f}; break;
    case AnchorPresets::BottomRight: min = max = {1.0f, 0.0f}; break;
    case AnchorPresets::BottomStretch: break;
    // A stretch preset lets min and max differ only along the stretched axis: here x stays 0 for
    // both while y spans 0 to 1.
    case AnchorPresets::VertStretchLeft: min = {0.0f, 0.0f}; max = {0.0f, 1.0f}; break;
    case AnchorPresets::VertStretchRight: min = {1.0f, 0.0f}; max = {1.0f, 1.0f}; break;
    case AnchorPresets::VertStretchCenter: min = {0.5f, 0.0f}; max = {0.5f, 1.0f}; break;
    case AnchorPresets::HorStretchTop: min = {0.0f, 1.0f}; max = {1.0f, 1.0f}; break;
    case AnchorPresets::HorStretchMiddle: min = {0.0f, 0.5f}; max = {1.0f, 0.5f}; break;
    case AnchorPresets::HorStretchBottom: min = {0.0f, 0.0f}; max = {1.0f, 0.0f}; break;
    case AnchorPresets::StretchAll: min = {0.0f, 0.0f}; max = {1.0f, 1.0f}; break;
    }
    source.SetAnchors(min, max);
}

void RectTransformExtensions::SetPivot(RectTransform& source, PivotPresets preset) {
    // Indexed by the enumerator's value, so the order must match PivotPresets: MiddleRight is 5
    // and picks {1.0, 0.5}.
    static constexpr glm::vec2 kPivots[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                            {1.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    const int i = static_cast<int>(preset);
    // A value cast from outside the enumeration leaves the pivot unchanged instead of reading past
    // the table.
    if (i >= 0 && i < 9) source.SetPivot(kPivots[i]);
}
