/*
 * Feeds pointer events into Input and logs what a component sees of them from FixedUpdate and
 * Update, which run at different rates. Events pushed between frames take effect in the next
 * engine.Frame. Update sees a press or release in that one frame, and a frame without a fixed step
 * keeps it for the next step.
 */
#include "platform/engine/Input.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace {

using enginetest::kFrame;
using Log = std::vector<std::string>;

class Watcher : public Component {
public:
    explicit Watcher(Log* log) : log_(log) {}
    void FixedUpdate() override { Look("fixed"); }
    void Update() override {
        Look("update");
        if (Input::GetBackDown()) log_->push_back("update back");
    }

private:
    // Down and up are tested separately, so a tap that begins and ends within one frame logs both.
    void Look(const std::string& where) {
        if (Input::GetMouseButtonDown(0)) log_->push_back(where + " down");
        if (Input::GetMouseButtonUp(0)) log_->push_back(where + " up");
    }
    Log* log_;
};

class InputTest : public ::testing::Test {
protected:
    // The body runs after log and engine are constructed, which Create depends on.
    InputTest() {
        GameObject::Create("W").AddComponent<Watcher>(&log);
        engine.Frame(kFrame);  // starts; 1/60 s
    }
    static void Tap(glm::vec2 at) {
        Input::Push({Input::Event::Type::PointerDown, at});
        Input::Push({Input::Event::Type::PointerUp, at});
    }
    Log log;
    Engine engine;
};

TEST_F(InputTest, ATapInAFrameWithoutAFixedStepIsSeenByTheNextFixedStep) {
    engine.Frame(kFrame);  // 2/60: fixed step at 0.02
    log.clear();
    Tap({10, 20});
    engine.Frame(kFrame);  // 3/60 = 0.05: fixed step at 0.04 runs in this frame
    EXPECT_EQ(log, (Log{"fixed down", "fixed up", "update down", "update up"}));
    log.clear();
    engine.Frame(kFrame);  // 0.0667: a step at 0.06; the tap was already seen
    EXPECT_TRUE(log.empty());

    // This tap and the next serve to move the clock to 0.1 s. The frame after that ends at 0.1167
    // s, short of the step at 0.12.
    Tap({1, 2});
    engine.Frame(kFrame);  // 0.0833: a step at 0.08
    log.clear();
    Tap({1, 2});
    engine.Frame(kFrame);  // 0.1: a step at 0.1
    log.clear();
    Tap({3, 4});
    engine.Frame(kFrame);  // 0.1167: no fixed step in this frame
    EXPECT_EQ(log, (Log{"update down", "update up"}));
    log.clear();
    engine.Frame(kFrame);  // 0.1333: a step at 0.12 sees the latched tap; Update does not
    EXPECT_EQ(log, (Log{"fixed down", "fixed up"}));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(3, 4));
}

TEST_F(InputTest, HoldMoveAndBack) {
    Input::Push({Input::Event::Type::PointerDown, {5, 5}});
    engine.Frame(kFrame);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    Input::Push({Input::Event::Type::PointerMove, {50, 5}});
    engine.Frame(kFrame);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 5));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::Push({Input::Event::Type::PointerUp, {50, 5}});
    Input::Push({Input::Event::Type::Back, {}});
    log.clear();
    engine.Frame(kFrame);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Counted rather than compared with a whole log, because the release adds lines of its own.
    EXPECT_EQ(std::count(log.begin(), log.end(), "update back"), 1);
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only one button";
}

} // namespace
