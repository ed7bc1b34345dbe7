/*
 * Checks where vertical and grid layout groups put their children and how they fit their own
 * height to them. Each test sets up a group, adds children and runs a frame before measuring,
 * since the layout is applied during the frame.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/GridLayoutGroup.h"

namespace {

using uitest::CanvasFixture;

// World corners start at the bottom left and go clockwise, so index 1 is the top left.
glm::vec2 TopLeft(const RectTransform& rt) { return glm::vec2(rt.GetWorldCorners()[1]); }

TEST_F(CanvasFixture, AVerticalGroupStacksActiveChildrenAndFitsItsHeight) {
    RectTransform& list = Rect("List", {600, 10});
    // With the pivot on the top edge, a change of height moves only the bottom edge, and the top
    // stays at 500.
    list.SetPivot({0.5f, 1.0f});
    list.SetAnchoredPosition({0, 500});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    group.SetPadding({20, 20, 30, 40});
    group.SetFitHeight(true);
    RectTransform& a = Rect("A", {100, 100}, {}, &list.transform());
    RectTransform& hidden = Rect("Hidden", {100, 100}, {}, &list.transform());
    hidden.gameObject().SetActive(false);
    RectTransform& b = Rect("B", {100, 50}, {}, &list.transform());
    Frames(1);
    EXPECT_EQ(TopLeft(a), glm::vec2(-300 + 20, 500 - 30));
    EXPECT_EQ(TopLeft(b), glm::vec2(-300 + 20, 500 - 30 - 100 - 10));
    EXPECT_EQ(a.size().x, 560.0f);  // the group's width less the padding
    // The hidden child takes neither height nor spacing: the sum is 230, not 340.
    EXPECT_EQ(list.size().y, 30.0f + 100 + 10 + 50 + 40);
    hidden.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(TopLeft(b).y, 500 - 30 - 100 - 10 - 100 - 10);
}

TEST_F(CanvasFixture, AGridPlacesCellsRowByRowCentredAcross) {
    RectTransform& grid = Rect("Grid", {500, 10});
    grid.SetPivot({0.5f, 1.0f});
    auto& group = grid.gameObject().AddComponent<GridLayoutGroup>();
    group.SetCellSize({100, 80});
    group.SetSpacing({20, 10});
    group.SetColumns(3);
    group.SetFitHeight(true);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Rect("Cell", {1, 1}, {}, &grid.transform()));
    Frames(1);
    // Three columns take 340 of 500: 80 to spare on each side.
    EXPECT_EQ(TopLeft(*cells[0]), glm::vec2(-250 + 80, 0));
    EXPECT_EQ(TopLeft(*cells[2]), glm::vec2(-250 + 80 + 240, 0));
    // The fourth cell wraps to the second row, one cell height plus spacing lower: 80 + 10 = 90.
    EXPECT_EQ(TopLeft(*cells[3]), glm::vec2(-250 + 80, -90));
    EXPECT_EQ(cells[4]->size(), glm::vec2(100, 80));
    EXPECT_EQ(grid.size().y, 80.0f + 10 + 80);
}

} // namespace
