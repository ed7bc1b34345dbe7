#pragma once
#include <glm/vec2.hpp>

#include "platform/ui/LayoutGroup.h"

// Places the active children in cells of one size, row by row from the top left, a fixed number
// of columns (or as many as fit when columns is 0), the grid centred across the group. Shop items.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 size) { cellSize_ = size; }
    glm::vec2 spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 spacing) { spacing_ = spacing; }
    int columns() const { return columns_; }
    void SetColumns(int columns) { columns_ = columns; }

    void ApplyLayout() override;
    // "cellSize", "spacing": [x, y], "columns", and the group's settings.
    void Load(const PrefabNode& node, Resolver& resolver) override;

private:
    glm::vec2 cellSize_{100.0f};
    glm::vec2 spacing_{0.0f};
    int columns_ = 0;
};
