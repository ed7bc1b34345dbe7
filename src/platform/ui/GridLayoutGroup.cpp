/*
 * Lays active children out as equal cells, overwriting their anchors, size and position on each
 * pass. The column count comes from the setting or the group's width, and inactive children leave
 * no gap. The group's height is set last, from the number of children placed.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabNode.h"
#include "platform/ui/RectTransform.h"

void GridLayoutGroup::ApplyLayout() {
    RectTransform& own = RectTransform::Of(gameObject());
    const float width = own.rect().size.x - padding_.x - padding_.y;
    int columns = columns_;
    if (columns <= 0) {
        // The last column needs no gap after it, hence the added spacing: width 320, cells 100 and
        // spacing 10 give 330 / 110 = 3. The inner max avoids dividing by zero.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing_.x) / std::max(1.0f, cellSize_.x + spacing_.x))));
    }
    const float gridWidth = columns * cellSize_.x + (columns - 1) * spacing_.x;
    const float left = padding_.x + (width - gridWidth) * 0.5f;
    int index = 0;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        RectTransform& rt = RectTransform::Of(child);
        rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rt.SetSizeDelta(cellSize_);
        const int col = index % columns;
        const int row = index / columns;
        const float x = left + col * (cellSize_.x + spacing_.x);
        const float y = padding_.z + row * (cellSize_.y + spacing_.y);
        // Anchored to the top left with y pointing up, so rows go negative; the pivot's share of
        // the cell is added because the position places the pivot.
        rt.SetAnchoredPosition({x + rt.pivot().x * cellSize_.x, -(y + (1.0f - rt.pivot().y) * cellSize_.y)});
        ++index;
    }
    if (fitHeight_) {
        // Rounds up: 7 children in 3 columns need 3 rows.
        const int rows = (index + columns - 1) / columns;
        SetOwnHeight(padding_.z + padding_.w + rows * cellSize_.y + std::max(0, rows - 1) * spacing_.y);
    }
}

void GridLayoutGroup::Load(const PrefabNode& node, Resolver& resolver) {
    LayoutGroup::Load(node, resolver);
    cellSize_ = node.GetVec2("cellSize", cellSize_);
    spacing_ = node.GetVec2("spacing", spacing_);
    columns_ = node.GetInt("columns", columns_);
}
