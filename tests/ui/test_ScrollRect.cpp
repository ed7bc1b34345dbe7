/*
 * Drags, sets and copies a scroll view through the canvas fixture's pointer and frame helpers,
 * then reads where the content came to rest. The view is 600 high and the content 1800, so the
 * content's anchored y runs from 0 at the top to 1200 at the bottom, and the expected numbers
 * follow from that range. A listener gathers the reported vertical values in heard.
 */
#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"

namespace {

using uitest::CanvasFixture;

class Scrolling : public CanvasFixture {
protected:
    Scrolling() {
        Image& view = Panel("View", {600, 600});
        view.gameObject().AddComponent<Mask>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        content = &Rect("Content", {0, 1800}, {}, &view.transform());
        // Anchored along the view's top edge with the pivot at its own top, the content has y 0
        // when both tops meet, and y grows as the list scrolls up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0, 1800});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](glm::vec2 v) { heard.push_back(v.y); });
        Frames(1);
    }
    void DragBy(float dy) {
        Down({0, 0});
        for (int i = 1; i <= 10; ++i) Move({0, dy * static_cast<float>(i) / 10.0f});
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> heard;
};

// Pulling the top of the list down: the content follows less than the finger, then springs back.
TEST_F(Scrolling, AnOverscrollStretchesAgainstTheFingerAndSpringsBack) {
    DragBy(-300);
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -300.0f + 20.0f);
    Up({0, -300});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1.0f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 1.0f, 0.01f);
}

TEST_F(Scrolling, NormalizedPositionsRunFromTheBottomToTheTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 1200.0f, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Normalized 0.5 is half of the 1200 range; position 1 is y 0 and position 0 is y 1200.
    EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 1e-3f);
    EXPECT_NEAR(heard.back(), 0.5f, 1e-4f);
    // Content shorter than the viewport stays at the top.
    content->SetSizeDelta({0, 300});
    content->SetAnchoredPosition({0, 100});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1.0f);
}

TEST_F(Scrolling, AStopWithoutElasticityClampsAtTheEnd) {
    scroll->elastic = false;
    // The finger travels 800 beyond the 1200 the content can move.
    DragBy(2000);
    Up({0, 2000});
    Frames(30);
    EXPECT_NEAR(content->anchoredPosition().y, 1200.0f, 1.0f);
}

// Copying a live list copies its settings and points them at the copy's own content; listeners
// stay with whoever added them.
TEST_F(Scrolling, ACopiedScrollViewScrollsItsOwnContent) {
    GameObject& copy = EngineObject::Instantiate(scroll->gameObject(), &canvasObject->transform());
    auto* copied = copy.GetComponent<ScrollRect>();
    ASSERT_TRUE(copied);
    // Comparing pointers shows that the copy refers to its own child, not to the original's
    // content.
    EXPECT_EQ(copied->content(), copy.transform().Find("Content")->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(copied->onValueChanged.listenerCount(), 0);
}

} // namespace
